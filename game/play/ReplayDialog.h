#pragma once

#include "framework/widgets/DialogListener.h"
#include "game/model/DialogId.h"
#include "game/ui/SkelvDialog.h"

namespace Vask
{

class Board;
class SkelvButton;

// The replay controls bar (DialogId::ReplayControls, modal, no dialog buttons), owned by the board: play,
// save and stop in one column over a frame, in the wheel's column in place of the wheel. A finger held on the
// field plays the replay in slow motion; save asks for a caption (DialogId::ReplayCaption) and writes a
// replay file.
class ReplayDialog : public SkelvDialog, public DialogListener
{
  public:
    static constexpr DialogId kDialogId = DialogId::ReplayControls;
    static constexpr DialogId kSaveDialogId = DialogId::ReplayCaption;
    static constexpr DialogId kFileErrorDialogId = DialogId::ReplayFileError;
    enum ButtonId
    {
        PLAY = 0,
        SAVE = 1,
        STOP = 2
    };

    explicit ReplayDialog(Board* board);
    ~ReplayDialog() override;

    // fileReplay: the board shows a replay file; multiSnapshot: keep the play index on one of
    // several snapshots; reset: play the newest again.
    void SetMode(bool fileReplay, bool multiSnapshot, bool reset);
    // Whether the buttons take touches.
    void SetMouseVisibility(bool visible);
    // Fast forward: the secondary button held over the board (never on a touch screen).
    bool IsFast() const;
    void BlinkDoneButton();
    void StopBlinkingButtons();

    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    using SkelvDialog::Resize;
    void Resize(int x, int y, int w, int h) override;
    using SkelvDialog::MouseDown;
    void MouseDown(int, int, int) override {}
    int GetPreferredHeight(int width) override;
    using SkelvDialog::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;

    Board* mBoard; // not owned
    SkelvButton* mButtons[3] = {};
    int mReplayIndex = -1; // snapshot the play button replays; -1 the newest
    bool mSlowMo = false;  // the bar turned the board's slow motion on
    bool mMultiSnapshot = false;
    bool mFileReplay = false;

    // Where the frame stands in the bar: the whole bar round three buttons, closer round fewer.
    TRect<int> FrameRect() const;

  private:
    // Stands the shown buttons in the bar's column: at their layout rows when all three show,
    // else at the same pitch together in the frame's middle.
    void PlaceButtons();
    void SaveReplay();
    int SnapshotCount() const;
    bool FingerOnBoard() const;
};

} // namespace Vask
