// Starting games, building the board and moving the adventure on.
#include "framework/core/VaskCommon.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "game/SkelvanderApp.h"
#include "game/model/DialogId.h"
#include "game/play/Board.h"
#include "game/records/GameLevelPack.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/StageThemes.h"
#include "game/records/TrophyMgr.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainMenu.h"

#include <algorithm>

namespace Vask
{

namespace
{

constexpr DialogId kLoadErrorDialog = DialogId::LoadError;
constexpr int kMaxWinCount = 1000000;

} // namespace

// Sets the stage range that GoToLastAdventurePosition and IncLevel rely on, so it has to run
// before them whenever the pack changes. The two ranges adjoin: the first pack ends one stage
// before FIRST_PACK_STAGES, where the second begins. Without a profile, just the pack is recorded.
void SkelvanderApp::SetLevelPack(int pack)
{
    mGameLevelPack = pack;
    SetGameLevelPack(pack);
    if (mPlayerInfo == nullptr)
        return;
    mPlayerInfo->mPackFirstStage = pack == 1 ? StageMgr::FIRST_PACK_STAGES : 0;
    mPlayerInfo->mPackLastStage = pack == 1 ? 22 : StageMgr::FIRST_PACK_STAGES - 1;
}

void SkelvanderApp::StartGame(int mode)
{
    if ((mode != GAMEMODE_ADVENTURE && mode != GAMEMODE_ADVENTURE_DUSKLEN) || mPlayerInfo == nullptr)
        return;
    const bool second = mode == GAMEMODE_ADVENTURE_DUSKLEN;
    SetLevelPack(second ? 1 : 0);
    mGameMode = GameMode(mode);
    // The pack's last adventure position, as the main menu shows it.
    mCurStage = std::max(mPlayerInfo->GetmLastStageStage(), second ? StageMgr::FIRST_PACK_STAGES : 0);
    mCurLevel = std::max(mPlayerInfo->GetmLastStageLevel(), 0);
    // A true result ends the start here; otherwise StartAdventureGame works out the position
    // again, this time with upper limits.
    if (CheckSaveGame(true, false))
        return;
    StartAdventureGame(GameMode(mode));
}

// Needs a profile whose pack range is already set. IncLevel stores stage 23 once stage 22 is
// finished, and the clamp brings that back to 22.
void SkelvanderApp::GoToLastAdventurePosition()
{
    mCurStage = std::clamp(mPlayerInfo->GetmLastStageStage(), mPlayerInfo->mPackFirstStage,
                           mPlayerInfo->mPackLastStage);
    // A stored level past the stage's end is its last level.
    const StageInfo* stage = mStageMgr->GetStageInfo(mCurStage);
    // The test for more than zero levels keeps the upper bound from becoming -1, which std::clamp
    // does not allow with a lower bound of 0. With five levels, a stored level 7 becomes 4.
    const int lastLevel = stage != nullptr && stage->GetNumLevels() > 0 ? stage->GetNumLevels() - 1 : 4;
    mCurLevel = std::clamp(mPlayerInfo->GetmLastStageLevel(), 0, lastLevel);
}

void SkelvanderApp::StartAdventureGame(GameMode mode)
{
    if (mPlayerInfo == nullptr)
        return;
    SetLevelPack(mode == GAMEMODE_ADVENTURE_DUSKLEN ? 1 : 0);
    // The restart comes before the position is read, so that the game starts from what the restart
    // leaves in the profile.
    if (mPlayerInfo->JustBeatAdventure())
        mPlayerInfo->RestartAdventure();
    mGameMode = mode;
    GoToLastAdventurePosition();
    if (mPlayerInfo->GetmNeedShowStory() && mCurLevel == 0)
        ShowStoryScreen(false, false);
    else
        ShowBoard(false, true, false);
}

// Just the second argument has an effect: without reset the board is placed but no level is
// loaded.
void SkelvanderApp::ShowBoard(bool, bool reset, bool)
{
    CheckScrollOff(mLoadingScreen, 1, true);
    CheckScrollOff(mMainMenu, 1, true);
    CheckScrollOff(mLevelScreen, 1, true);
    CheckScrollOff(mTrophyScreen, 1, true);
    CheckScrollOff(mHelpScreen, 1, true);
    CheckScrollOff(mStoryScreen, 1, true);
    CheckScrollOff(mAdventureScreen, 1, true);
    CheckScrollOff(mTrophyRoom, 1, true);
    CleanupScreens(true, true);
    if (mPlayerInfo != nullptr)
        SetColorblind(mPlayerInfo->mColorblind);
    // The assignment does not free a board the pointer may still hold, so CleanupScreens has to
    // come first.
    mBoard = new Board(this);
    PlaceScreen(mBoard, 0);
    if (!reset)
        return;
    // The catalogue modes need the current level to exist before the board starts it.
    const bool catalogueLevel = mGameMode == GAMEMODE_ADVENTURE || mGameMode == GAMEMODE_ADVENTURE_DUSKLEN ||
                                mGameMode == GAMEMODE_QUICKPLAY || mGameMode == GAMEMODE_DUEL;
    // A catalogue mode without a current level goes straight to the error path, and Reset is not
    // called.
    if ((!catalogueLevel || GetCurLevelInfo() != nullptr) && mBoard->Levels().Reset())
        return;

    // The level would not load: back to the menu, with the board's error or one naming the level.
    std::wstring header = mLoc.GetString(25, L"Load Error");
    std::wstring lines =
        L"The level could not be loaded: " + VaskCommon::UTF8StringToWString(mBoard->LevelName());
    std::wstring footer = mLoc.GetString(26, L"Ok");
    // The texts are copied before the menu replaces the board, because the dialog is raised anew
    // on top of the menu.
    if (Dialog* shown = GetDialog(kLoadErrorDialog))
    {
        header = shown->mDialogHeader;
        lines = shown->mDialogLines;
        footer = shown->mDialogFooter;
    }
    ShowMainMenu();
    DoDialogScroll(kLoadErrorDialog, true, header, lines, footer, 3);
}

// Moves by delta levels and crosses at most one stage border; any overshoot is dropped. In a
// five-level stage, level 4 plus 1 gives 5, which becomes level 0 of the next stage. From level 0,
// a step of -1 lands on the last level of the stage before.
void SkelvanderApp::IncLevel(int delta)
{
    const StageInfo* stage = mStageMgr->GetStageInfo(mCurStage);
    if (stage == nullptr)
        return;
    if (mBoard != nullptr)
        mBoard->SetLevelAttempt(0);
    const int oldLevel = mCurLevel;
    mCurLevel += delta;
    // Cleared first and set again below when the step enters the next stage, which is what makes
    // StartAdventureGame show the story.
    if (mPlayerInfo != nullptr)
        mPlayerInfo->SetmNeedShowStory(false);
    if (mCurLevel < stage->GetNumLevels())
    {
        if (mCurLevel < 0)
        {
            const StageInfo* previous = mCurStage >= 1 ? mStageMgr->GetStageInfo(mCurStage - 1) : nullptr;
            if (previous == nullptr)
            {
                // Before the first stage, or a stage the catalogue lacks: the step is undone.
                mCurLevel = oldLevel;
            }
            else
            {
                --mCurStage;
                mCurLevel = previous->GetNumLevels() - 1;
            }
        }
    }
    else if (mPlayerInfo == nullptr || mCurStage > mPlayerInfo->mPackLastStage)
    {
        // Without a profile there is no pack range to move through, and past the pack's last stage
        // there is nowhere to go, so the level is restored.
        mCurLevel = oldLevel;
    }
    else
    {
        mCurLevel = 0;
        ++mCurStage;
        mPlayerInfo->SetmNeedShowStory(true);
    }

    PlayerInfo* player = mPlayerInfo;
    if (player == nullptr)
        return;
    player->SetmAdventureLevelReplay(0);
    // Must come before the max level comparison below. Going from a best of stage 4, level 3 to
    // stage 5 resets the best level to 0; otherwise levels 1 to 3 of stage 5 would not register as
    // progress.
    if (mCurStage > player->GetmMaxStage())
    {
        player->SetmMaxStage(mCurStage);
        player->SetmMaxLevel(0);
        if (mGameMode == GAMEMODE_ADVENTURE || mGameMode == GAMEMODE_ADVENTURE_DUSKLEN)
            player->SetSelCharacter(
                GetCharacterForStage(mCurStage - player->mPackFirstStage, mGameLevelPack));
    }
    // Stepping beyond the last stage of the pack is what counts as a win.
    if (mCurStage > player->mPackLastStage && player->GetmAdventureWinCount() < kMaxWinCount)
        player->SetmAdventureWinCount(player->GetmAdventureWinCount() + 1);
    if (mCurStage == player->GetmMaxStage() && mCurLevel > player->GetmMaxLevel())
        player->SetmMaxLevel(mCurLevel);
    player->SetmLastStageLevel(mCurLevel);
    player->SetmLastStageStage(mCurStage);
    CheckMaxStage();
    // Saved last, so that the position, the maxima and the win count are written together.
    player->SaveDetails();
}

int SkelvanderApp::GetMaxLevel() const
{
    return mPlayerInfo != nullptr ? mPlayerInfo->GetMaxLevel() : 0;
}

// Answers false without a profile, although GetMaxLevel then gives 0, which could match the
// current level.
bool SkelvanderApp::OnMaxLevel() const
{
    return mPlayerInfo != nullptr && mPlayerInfo->GetMaxLevel() == GetCurLevel();
}

LevelInfo* SkelvanderApp::GetCurLevelInfo()
{
    const StageInfo* stage = mStageMgr->GetStageInfo(mCurStage);
    return stage ? stage->GetLevelInfo(mCurLevel) : nullptr;
}

// Ranks build on each other: a win gives 1, all trophies as well give 2, all levels cleared on top
// give 3. The result is compared with mMenuRank, the rank already shown. Neither that nor
// mShowedAcedTrophy is changed here, so the answer stays true until other code updates them.
bool SkelvanderApp::TryShowNewTrophy()
{
    PlayerInfo* player = mPlayerInfo;
    if (player == nullptr || mGameLevelPack == 1)
        return false;
    int rank = 0;
    bool aced = false;
    const int shown = player->mMenuRank;
    const size_t numLevels = size_t(mStageMgr->GetNumLevelsCurGame());
    if (player->mAdventureWinCount[0] > 0)
    {
        rank = 1;
        if (player->GetmTrophySet().size() >= size_t(mTrophyMgr->GetNumTrophiesCurGame()))
        {
            rank = 2;
            if (player->GetmClearedLevelSet().size() >= numLevels)
                rank = 3;
        }
    }
    // An empty catalogue has no levels to ace.
    if (numLevels > 0 && player->GetmAcedLevelSet().size() >= numLevels && !player->mShowedAcedTrophy)
    {
        aced = true;
        // A new rank takes precedence over the aced story: with rank 2 shown and rank 3 reached
        // the flag is false, with rank 3 already shown it is true.
        mShowAcedStory = shown >= rank;
    }
    if (rank <= shown && !aced)
        return false;
    ShowStoryScreen(true, false);
    return true;
}

} // namespace Vask
