// The board's end of a level: the outcome for the end-of-level dialog and its bookings in the
// duel tally, the high scores, the profile's sets and totals, the challenge statistics and the
// adventure's score and position.

#include "framework/core/PathUtil.h"
#include "framework/core/Win32Emulation.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/LevelResults.h"
#include "game/model/TrophyInfo.h"
#include "game/play/Board.h"
#include "game/play/EndLevelDialog.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/StatsMgr.h"
#include "game/records/TrophyStats.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <iterator>

namespace Vask
{

namespace
{

// Running duel point totals restart past this.
constexpr int kMaxTwoPlayerPoints = 999999999;

bool RequiresStyleShots(const TrophyInfo& trophy)
{
    return std::any_of(std::begin(trophy.mStyleShots), std::end(trophy.mStyleShots),
                       [](int n) { return n > 0; });
}

// The challenge changed the level's orange count from the usual 25.
bool ChangedOrangeCount(const TrophyInfo* trophy)
{
    return trophy && trophy->mNumOrange >= 1 && trophy->mNumOrange != 25;
}

// The level's ace score from the stage catalogue; -1 for a level it does not list.
int AceScoreOf(const AppRoles& app, const std::string& key)
{
    const LevelInfo* level = app.mStageMgr ? app.mStageMgr->GetLevelInfoByName(key) : nullptr;
    return level ? level->mAceScore : -1;
}

} // namespace

LevelResults* Board::GetLevelResults()
{
    if (mLevelResults != nullptr)
        return mLevelResults;
    return mLogicMgr ? mLogicMgr->GetLevelResults() : nullptr;
}

void Board::DoLevelDone()
{
    if (!GetLevelResults())
    {
        OutputDebugStringA("DoLevelDone: no rules results; nothing booked\n");
        return;
    }
    PlayerInfo* profile = mApp->mPlayerInfo;
    if (mLogicMgr->mTwoPlayer)
        UpdateTwoPlayerStats();
    CalcEndLevelDialog();
    SubmitHighScore();
    CheckClearAccomplishment();
    if (mGameMode == GAMEMODE_CHALLENGE)
        CheckTrophyAccomplishments();
    CheckAcedAccomplishment();
    if (profile)
    {
        SubmitTotalStats();
        if (IsAdventureMode(mGameMode) && GetLevelResults()->BeatLevel())
        {
            profile->SetmAdventureScore(profile->GetmAdventureScore() + GetLevelResults()->GetScore(0) +
                                        GetLevelResults()->GetAdventureLevelReplayBonus());
            profile->mDirty = true;
            mApp->IncLevel(1);
            mLevelAdvanced = true;
            if (profile->JustBeatAdventure())
            {
                const int score = profile->GetmAdventureScore() + profile->GetAdventureEfficiencyBonus();
                profile->SetmAdventureScore(score);
                if (mApp->mHighScoreMgr)
                    mApp->mHighScoreMgr->Submit("_adventure", profile->mName, score, true, true, -1);
                profile->SubmitAdventureHighScore(score);
            }
        }
        profile->SaveIfDirty();
    }
    InitEndLevelDialog(mEndLevelDialog->mMode, true);
    mTipPending = !mEndLevelDialog->mTip.empty();
}

void Board::CalcEndLevelDialog()
{
    bool beat = GetLevelResults()->BeatLevel();
    if (mTrophyInfo && (beat || mTrophyInfo->mNoForceWin))
        beat = IsCurTrophyBeaten(true);

    EndLevelMode mode = ENDLEVEL_OTHER;
    if (IsAdventureMode(mGameMode))
        mode = beat ? ENDLEVEL_ADVENTURE_WON : ENDLEVEL_LOST;
    else if (mGameMode == GAMEMODE_CHALLENGE && mTrophyInfo)
    {
        const int lastLevel = static_cast<int>(mTrophyInfo->mLevels.size()) - 1;
        if (!mTrophyInfo->mScoreReset && mTrophyLevelIndex < lastLevel)
            mode = ENDLEVEL_CHALLENGE_CONTINUES;
        else if (!beat)
            mode = --mTrophyTriesLeft <= 0 ? ENDLEVEL_LOST : ENDLEVEL_CHALLENGE_RETRY;
        else
            mode = mTrophyLevelIndex < lastLevel ? ENDLEVEL_CHALLENGE_LEVEL_WON : ENDLEVEL_CHALLENGE_COMPLETE;
        if (mode == ENDLEVEL_LOST)
            RecordTrophyResult(false);
        else if (mode == ENDLEVEL_CHALLENGE_COMPLETE)
            RecordTrophyResult(true);
    }
    mEndLevelDialog->mMode = mode;
}

bool Board::IsCurTrophyBeaten(bool final)
{
    if (!mTrophyInfo || !GetLevelResults())
        return false;
    const TrophyInfo& trophy = *mTrophyInfo;
    bool beaten = GetLevelResults()->BeatLevel();
    if (trophy.mNoForceWin)
        beaten = final || !trophy.mNoEndOnWin;
    if (mTrophyLevelIndex >= static_cast<int>(trophy.mLevels.size()) - 1)
    {
        const int score = GetLevelResults()->GetScore(0);
        if (trophy.mScoreCeil > 0)
            beaten = beaten && score < trophy.mScoreCeil;
        if (trophy.mScoreReq > 0)
            beaten = beaten && score > trophy.mScoreReq;
    }
    return beaten && VerifyStyleShotsCompleted();
}

bool Board::VerifyStyleShotsCompleted()
{
    if (!mTrophyInfo || !GetLevelResults())
        return true;
    const TrophyInfo& trophy = *mTrophyInfo;
    if (RequiresStyleShots(trophy))
        for (int shot = 0; shot < NUM_STYLESHOTS; ++shot)
            if (GetLevelResults()->GetStyleShotsLeft(static_cast<StyleShot>(shot)) > 0)
                return false;
    return GetLevelResults()->GetUniqueStyleShots() >= trophy.mUniqueStyleShotsReq &&
           GetLevelResults()->GetStyleScore() >= trophy.mStyleScoreReq;
}

void Board::RecordTrophyResult(bool won)
{
    if (mGameMode != GAMEMODE_CHALLENGE || !mTrophyInfo || !mApp->mStatsMgr)
        return;
    TrophyStats& stats = mApp->mStatsMgr->GetStatsForTrophy(mTrophyInfo->mId);
    ++(won ? stats.mNumWins : stats.mNumLosses);
    if (!mApp->mStatsMgr->Save(nullptr))
        OutputDebugStringA("RecordTrophyResult: the statistics could not be saved\n");
}

void Board::SubmitHighScore()
{
    const std::string key = GetFileName(mLevelName, true);
    const TrophyInfo* trophy = mTrophyInfo;
    if (mLogicMgr->mTwoPlayer || (trophy && trophy->mClearLevel) || ChangedOrangeCount(trophy) ||
        GetLevelResults()->HasTypedPower(0) || mGameMode == GAMEMODE_SCREENSAVER ||
        (trophy && trophy->mLevels.size() > 1 && !trophy->mScoreReset) || key.empty())
        return;

    if (mGameMode == GAMEMODE_CHALLENGE && trophy)
    {
        if (!trophy->mNoForceWin && !GetLevelResults()->ClearedLevel(false))
            return;
        const bool scoreKind = trophy->mScoreReq != 0 || trophy->mScoreCeil != 0;
        const bool styleScoreKind = trophy->mStyleScoreReq > 0;
        const bool uniqueKind = trophy->mUniqueStyleShotsReq >= 0;
        const bool styleShotKind = RequiresStyleShots(*trophy);
        if (scoreKind + styleScoreKind + uniqueKind + styleShotKind > 1 || !mApp->mPlayerInfo)
            return;
        int value = GetLevelResults()->GetScore(0);
        bool lowerIsBetter = false;
        if (scoreKind)
            lowerIsBetter = trophy->mScoreCeil > 0;
        else if (styleScoreKind)
            value = GetLevelResults()->GetStyleScore();
        else if (uniqueKind)
            value = GetLevelResults()->GetUniqueStyleShots();
        else if (styleShotKind)
        {
            value = 0;
            for (int shot = 0; shot < NUM_STYLESHOTS; ++shot)
                value += trophy->mStyleShots[shot] -
                         GetLevelResults()->GetStyleShotsLeft(static_cast<StyleShot>(shot));
        }
        mApp->mPlayerInfo->CheckTrophyTopScore(trophy->mId, value, lowerIsBetter);
        return;
    }

    if (!mApp->mHighScoreMgr)
        return;
    const int ace = AceScoreOf(*mApp, key);
    bool reload = true;
    for (int player = 0; player < 2; ++player)
        if (!GetLevelResults()->IsComputer(player) &&
            mApp->mHighScoreMgr->Submit(key, GetLevelResults()->GetPlayerName(player),
                                        GetLevelResults()->GetScore(player), true, reload, ace))
            reload = false;
}

void Board::CheckClearAccomplishment()
{
    if (mLogicMgr->mTwoPlayer || mGameMode == GAMEMODE_SCREENSAVER || mGameMode == GAMEMODE_CHALLENGE)
        return;
    const std::string key = GetFileName(mLevelName, true);
    PlayerInfo* profile = mApp->mPlayerInfo;
    if (GetLevelResults()->AllPegsCleared() && !key.empty() && profile &&
        profile->GetmClearedLevelSet().insert(key).second)
        profile->mDirty = true;
}

void Board::CheckTrophyAccomplishments()
{
    PlayerInfo* profile = mApp->mPlayerInfo;
    if (!profile || !mTrophyInfo || mGameMode == GAMEMODE_SCREENSAVER)
        return;
    if (VerifyStyleShotsCompleted() && mEndLevelDialog->mMode == ENDLEVEL_CHALLENGE_COMPLETE)
    {
        profile->AwardTrophy(mTrophyInfo->mId);
        mTrophyInfo->mJustWon = true;
    }
}

void Board::CheckAcedAccomplishment()
{
    if (mGameMode == GAMEMODE_CHALLENGE || mLogicMgr->mTwoPlayer || mGameMode == GAMEMODE_SCREENSAVER ||
        (mTrophyInfo && mTrophyInfo->mClearLevel) || ChangedOrangeCount(mTrophyInfo) ||
        GetLevelResults()->HasTypedPower(0))
        return;
    const std::string key = GetFileName(mLevelName, true);
    if (!GetLevelResults()->BeatLevel() || mTrophyInfo || key.empty())
        return;
    const int ace = AceScoreOf(*mApp, key);
    PlayerInfo* profile = mApp->mPlayerInfo;
    if (ace >= 0 && GetLevelResults()->GetScore(0) >= ace && profile &&
        profile->GetmAcedLevelSet().insert(key).second)
        profile->mDirty = true;
}

void Board::SubmitTotalStats()
{
    const GameMode mode = mApp->mGameMode;
    if (mTotalStatsSubmitted || mLogicMgr->mTwoPlayer)
        return;
    if (!IsAdventureMode(mode) && mode != GAMEMODE_QUICKPLAY && mode != GAMEMODE_CHALLENGE)
        return;
    const GameStats& stats = mLogicMgr->mShotStats[0];
    if (stats.mNumShots < 1)
        return;
    mTotalStatsSubmitted = true;
    if (mApp->mPlayerInfo)
        mApp->mPlayerInfo->AddTotalStats(stats, mode);
}

void Board::UpdateTwoPlayerStats()
{
    AppRoles& app = *mApp;
    const int score[2] = {GetLevelResults()->GetScore(0), GetLevelResults()->GetScore(1)};
    const int winner = score[0] > score[1] ? 0 : score[1] > score[0] ? 1 : -1;
    // A tie is nobody's win.
    if (winner >= 0)
        ++app.mTwoPlayerWins[winner];
    if (winner == app.mTwoPlayerWinner)
        ++app.mTwoPlayerWinStreak;
    else
    {
        app.mTwoPlayerWinner = winner;
        app.mTwoPlayerWinStreak = 1;
    }
    for (int player = 0; player < 2; ++player)
        app.mTwoPlayerStats[player].Add(mLogicMgr->mShotStats[player]);
    if (app.mTwoPlayerPoints[0] > kMaxTwoPlayerPoints || app.mTwoPlayerPoints[1] > kMaxTwoPlayerPoints)
        app.mTwoPlayerPoints[0] = app.mTwoPlayerPoints[1] = 0;
    for (int player = 0; player < 2; ++player)
        app.mTwoPlayerPoints[player] += score[player];
}

void Board::InitEndLevelDialog(EndLevelMode mode, bool scroll)
{
    // The dialog keeps the store's own list: the entered name and the cleared fresh flags land
    // in the high scores that are saved.
    HighScoreMgr::ScoreList* scores = nullptr;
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

void Board::ResizeEndLevelDialog()
{
    mEndLevelDialog->Resize(mX + BOARD_END_LEVEL_DIALOG_X, mY + BOARD_END_LEVEL_DIALOG_Y,
                            BOARD_END_LEVEL_DIALOG_W, SCREEN_HEIGHT);
}

void Board::ShowEndLevelDialog()
{
    PlayerInfo* profile = mApp->mPlayerInfo;
    if (mLogicMgr->mTwoPlayer && profile && profile->mShowDuelRules)
    {
        profile->mShowDuelRules = false;
        profile->mDirty = true;
    }
    mApp->PlayMenuMusic();
    EndLevelDialog* dialog = mEndLevelDialog.get();
    dialog->SetVisible(true);
    if (WidgetManager* manager = mApp->mWidgetManager; manager && !manager->HasWidget(dialog))
        manager->AddWidget(dialog);
    dialog->Move(mX + BOARD_END_LEVEL_DIALOG_X, dialog->mY);
}

} // namespace Vask
