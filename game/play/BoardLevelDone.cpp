// The board's end of a level: its booking into the application's stores, and the end-of-level
// dialog that shows it.

#include "framework/core/PathUtil.h"
#include "framework/core/Win32Emulation.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/LevelResults.h"
#include "game/play/Board.h"
#include "game/play/EndLevelDialog.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"

#include <utility>

namespace Vask
{

// Results held by the board itself come before those of the rules. Null means that neither has
// any, and each caller in this file tests for it.
LevelResults* Board::GetLevelResults()
{
    if (mLevelResults != nullptr)
        return mLevelResults;
    return mLogicMgr ? mLogicMgr->GetLevelResults() : nullptr;
}

// Built anew for each question or booking, so it sees the board's present mode, level name and
// challenge. Without rules the level counts as single player and has no shot statistics.
LevelBooking Board::Booking(LevelResults& results)
{
    FinishedLevel level;
    level.mMode = mGameMode;
    level.mAppMode = mApp->mGameMode;
    level.mLevelName = mLevelName;
    level.mTwoPlayer = mLogicMgr && mLogicMgr->mTwoPlayer;
    level.mShotStats = mLogicMgr ? mLogicMgr->mShotStats : nullptr;
    level.mChallenge = mTrophyInfo;
    level.mChallengeLevelIndex = mTrophyLevelIndex;
    AppRoles* app = mApp;
    // The lambda copies the app pointer instead of referring to the local variable, so it stays
    // usable after this function returns.
    BookingStores stores{app->mPlayerInfo, app->mHighScoreMgr, app->mStatsMgr,
                         app->mStageMgr,   &app->mDuelTally,   [app] { app->IncLevel(1); }};
    return LevelBooking(results, std::move(level), mBookings, std::move(stores));
}

void Board::DoLevelDone()
{
    LevelResults* results = GetLevelResults();
    if (!results)
    {
        OutputDebugStringA("DoLevelDone: no rules results; nothing booked\n");
        return;
    }
    // Booking comes first because its result is the mode that the dialog is then set up with.
    mEndLevelDialog->mMode = Booking(*results).Book();
    InitEndLevelDialog(mEndLevelDialog->mMode, true);
    mTipPending = !mEndLevelDialog->mTip.empty();
}

bool Board::IsCurTrophyBeaten(bool final)
{
    LevelResults* results = GetLevelResults();
    return results && Booking(*results).ChallengeBeaten(final);
}

// Reset calls this before it changes anything, while the board still describes the level being
// left.
void Board::SubmitTotalStats()
{
    if (LevelResults* results = GetLevelResults())
        Booking(*results).SubmitTotalStats();
}

void Board::InitEndLevelDialog(EndLevelMode mode, bool scroll)
{
    // The dialog keeps the store's own list: the entered name and the cleared fresh flags land
    // in the high scores that are saved.
    HighScoreMgr::ScoreList* scores = nullptr;
    // Outside quick play and a won adventure the dialog gets a null list.
    if ((mGameMode == GAMEMODE_QUICKPLAY || mode == ENDLEVEL_ADVENTURE_WON) && mApp->mHighScoreMgr)
        scores = mApp->mHighScoreMgr->GetScores(GetFileName(mLevelName, true), true, -1);
    mEndLevelDialog->Init(mode, scores);
    ResizeEndLevelDialog();
    if (scroll)
        mEndLevelDialog->DoScroll(1, Display());
}

void Board::FinishHighScoreEntryDialog(const std::string& name)
{
    mEndLevelDialog->FinishHighScoreEntryDialog(name);
}

// The place is relative to the board's own corner, so this must run again if the board moves.
void Board::ResizeEndLevelDialog()
{
    mEndLevelDialog->Resize(mX + BOARD_END_LEVEL_DIALOG_X, mY + BOARD_END_LEVEL_DIALOG_Y,
                            BOARD_END_LEVEL_DIALOG_W, SCREEN_HEIGHT);
}

void Board::ShowEndLevelDialog()
{
    PlayerInfo* profile = mApp->mPlayerInfo;
    // The first end-of-level dialog of a two-player game switches the duel rules off in the
    // profile. mDirty is set with it, as Reset does after its own change to the profile.
    if (mLogicMgr->mTwoPlayer && profile && profile->mShowDuelRules)
    {
        profile->mShowDuelRules = false;
        profile->mDirty = true;
    }
    mApp->PlayMenuMusic();
    EndLevelDialog* dialog = mEndLevelDialog.get();
    dialog->SetVisible(true);
    // The record can call this for a dialog that is already on screen; the test keeps it from
    // being added twice.
    if (WidgetManager* manager = mApp->mWidgetManager; manager && !manager->HasWidget(dialog))
        manager->AddWidget(dialog);
    dialog->Move(mX + BOARD_END_LEVEL_DIALOG_X, dialog->mY);
}

} // namespace Vask
