#pragma once

#include "game/SkelvDialog.h"

namespace Vask
{

class Board;

// The replay controls bar (dialog id 22, modal, no dialog buttons), owned by the board. So far
// it holds the mode and the fast flag the board reads, and takes touches or ignores them as the
// board says; its buttons and drawing come with the replay screens.
class ReplayDialog : public SkelvDialog
{
  public:
    static constexpr int kDialogId = 22;

    explicit ReplayDialog(Board* board);

    // viewer: the board shows a replay file; severalPoints: the board holds two or more
    // snapshots.
    void SetMode(bool viewer, bool severalPoints, bool);
    // Whether the bar takes touches.
    void SetMouseVisibility(bool visible) { mMouseVisible = visible; }
    // The replay runs in fast mode.
    bool IsFast() const { return mFast; }
    void StopBlinkingButtons() {}
    int GetPreferredHeight(int) override { return 0; }

    Board* mBoard; // not owned
    bool mFileReplay = false;
    bool mMultiSnapshot = false;
    bool mFast = false;
};

} // namespace Vask
