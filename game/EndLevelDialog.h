#pragma once

#include "game/EndLevelMode.h"
#include "game/HighScoreEntry.h"
#include "game/SkelvDialog.h"

#include <string>
#include <vector>

namespace Vask
{

class Board;

// The end-of-level results (dialog id 12, not modal, two buttons), owned by the board for its
// whole life and slid in over it when a level ends. So far it holds the outcome and the tip it
// showed, which the board reads; its filling, layout and drawing come with the end-of-level
// screens.
class EndLevelDialog : public SkelvDialog
{
  public:
    static constexpr int kDialogId = 12;

    explicit EndLevelDialog(Board* board);

    // Fills the dialog for the outcome; scores (may be null) is the level's top-ten list.
    virtual void Init(EndLevelMode mode, const std::vector<HighScoreEntry>* scores);

    Board* mBoard; // not owned
    EndLevelMode mEndLevelMode = ENDLEVEL_ADVENTURE_WON;
    int mTipId = 0; // the tip shown; the board counts it as seen
};

} // namespace Vask
