#pragma once

#include "game/model/DialogId.h"
#include "game/records/HighScoreMgr.h"
#include "game/screens/ThumbnailDialog.h"

#include <string>

namespace Vask
{

class AppRoles;

// The card over the level picker: the level's thumbnail with its ribbons and ace score, and in
// quick play its top five scores; in a duel or a challenge a line about the mode instead.
class LevelDetailsDialog : public ThumbnailDialog
{
  public:
    static constexpr DialogId kDialogId = DialogId::LevelDetails;
    static constexpr int kTopScores = 5;

    LevelDetailsDialog(AppRoles* app, ThumbnailDialogListener* listener);
    ~LevelDetailsDialog() override;

    void DrawContent(Graphics* g) override;

    HighScoreMgr::ScoreList* mScores; // owned by the high-score manager
    bool mCleared;
    bool mAced;
    std::wstring mAceScoreText;
    AppRoles* mApp; // not owned
    int mStage;
    int mLevel;
};

// The colour of rank 1 to 5 in a top-five list.
Color TopScoreColor(int rank);

} // namespace Vask
