/*
 * Turns the rules' answers about one finished level into an outcome and into changes to the
 * player's records. Book() runs the steps in a fixed order: the duel tally, the outcome, the high
 * scores, the cleared level, the won challenge and the ace, then the totals and the adventure. A
 * missing store skips the booking that needs it. The steps share mGame, which outlives the level
 * and carries the tries left and the once-per-game flag. Outcome() changes state, so calling it
 * again would count a lost try or a challenge result twice.
 */
#include "game/records/LevelBooking.h"

#include "framework/core/PathUtil.h"
#include "framework/core/Win32Emulation.h"
#include "game/model/DuelTally.h"
#include "game/model/GameStats.h"
#include "game/model/LevelResults.h"
#include "game/model/TrophyInfo.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/StatsMgr.h"
#include "game/records/TrophyStats.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Vask
{

namespace
{

// Running duel point totals restart past this.
constexpr int kMaxTwoPlayerPoints = 999999999;

// One positive count is enough to make style shots a requirement; with none, the shots left are
// not looked at.
bool RequiresStyleShots(const TrophyInfo& trophy)
{
    return std::any_of(std::begin(trophy.mStyleShots), std::end(trophy.mStyleShots),
                       [](int n) { return n > 0; });
}

// The challenge changed the level's orange count from the usual 25.
bool ChangedOrangeCount(const TrophyInfo* trophy)
{
    // A count below 1 means no change, so 0 and 25 both give false while 30 gives true.
    return trophy && trophy->mNumOrange >= 1 && trophy->mNumOrange != 25;
}

} // namespace

// The results and the game's bookings are held by reference and must outlive this object. The
// level and the stores are taken by value, but the pointers in them still refer to the caller's
// objects.
LevelBooking::LevelBooking(LevelResults& results, FinishedLevel level, GameBookings& game,
                           BookingStores stores)
    : mResults(results), mLevel(std::move(level)), mGame(game), mStores(std::move(stores))
{
}

EndLevelMode LevelBooking::Book()
{
    if (mLevel.mTwoPlayer)
        BookDuel();
    // Decided before BookChallengeWon(), which needs the outcome.
    const EndLevelMode outcome = Outcome();
    SubmitHighScore();
    BookClear();
    if (mLevel.mMode == GAMEMODE_CHALLENGE)
        BookChallengeWon(outcome);
    BookAce();
    if (PlayerInfo* profile = mStores.mProfile)
    {
        SubmitTotalStats();
        BookAdventure();
        // BookClear(), BookAce() and BookAdventure() only mark the profile dirty, so the save has
        // to come after them.
        profile->SaveIfDirty();
    }
    return outcome;
}

void LevelBooking::BookAdventure()
{
    PlayerInfo* profile = mStores.mProfile;
    if (!IsAdventureMode(mLevel.mMode) || !mResults.BeatLevel())
        return;
    // The level's score joins the total first, so the final score worked out below already
    // contains it.
    profile->SetmAdventureScore(profile->GetmAdventureScore() + mResults.GetScore(0) +
                                mResults.GetAdventureLevelReplayBonus());
    profile->mDirty = true;
    // The advance comes before the JustBeatAdventure() check, which is to see the profile after
    // the move.
    if (mStores.mAdvanceLevel)
        mStores.mAdvanceLevel();
    mGame.mLevelAdvanced = true;
    if (profile->JustBeatAdventure())
    {
        // The efficiency bonus is added on completion and stored back, so the table and the
        // profile receive the same figure: a total of 500000 with a bonus of 20000 is submitted as
        // 520000.
        const int score = profile->GetmAdventureScore() + profile->GetAdventureEfficiencyBonus();
        profile->SetmAdventureScore(score);
        // Completed adventures have no level to take an ace score from, so the base score is -1,
        // as AceScore() gives for an unlisted level.
        if (mStores.mHighScores)
            mStores.mHighScores->Submit("_adventure", profile->mName, score, true, true, -1);
        profile->SubmitAdventureHighScore(score);
    }
}

// Modes other than adventure and challenge, and a challenge without its TrophyInfo, end as
// ENDLEVEL_OTHER. In a challenge of three levels with mScoreReset, a win at index 0 or 1 gives
// ENDLEVEL_CHALLENGE_LEVEL_WON and one at index 2 gives ENDLEVEL_CHALLENGE_COMPLETE.
EndLevelMode LevelBooking::Outcome()
{
    const TrophyInfo* trophy = mLevel.mChallenge;
    bool beat = mResults.BeatLevel();
    // The challenge's own conditions can take a win away; with mNoForceWin they can also grant one
    // where the level itself was not beaten.
    if (trophy && (beat || trophy->mNoForceWin))
        beat = ChallengeBeaten(true);

    EndLevelMode mode = ENDLEVEL_OTHER;
    if (IsAdventureMode(mLevel.mMode))
        mode = beat ? ENDLEVEL_ADVENTURE_WON : ENDLEVEL_LOST;
    else if (mLevel.mMode == GAMEMODE_CHALLENGE && trophy)
    {
        // The size is cast before the subtraction, so an empty level list gives -1 instead of
        // wrapping round.
        const int lastLevel = static_cast<int>(trophy->mLevels.size()) - 1;
        const int index = mLevel.mChallengeLevelIndex;
        // Without mScoreReset, a level before the last one continues the challenge whether won or
        // not, and costs no try. Otherwise a failure takes one: from 2 tries the result is a retry
        // with 1 left, from 1 it is a loss.
        if (!trophy->mScoreReset && index < lastLevel)
            mode = ENDLEVEL_CHALLENGE_CONTINUES;
        else if (!beat)
            mode = --mGame.mTriesLeft <= 0 ? ENDLEVEL_LOST : ENDLEVEL_CHALLENGE_RETRY;
        else
            mode = index < lastLevel ? ENDLEVEL_CHALLENGE_LEVEL_WON : ENDLEVEL_CHALLENGE_COMPLETE;
        // Only a final result reaches the statistics; a retry or a win before the last level is
        // not counted.
        if (mode == ENDLEVEL_LOST)
            RecordChallengeResult(false);
        else if (mode == ENDLEVEL_CHALLENGE_COMPLETE)
            RecordChallengeResult(true);
    }
    return mode;
}

bool LevelBooking::ChallengeBeaten(bool final) const
{
    if (!mLevel.mChallenge)
        return false;
    const TrophyInfo& trophy = *mLevel.mChallenge;
    bool beaten = mResults.BeatLevel();
    // With mNoForceWin the level's own win is ignored: a final call passes this step, a non-final
    // one only when mNoEndOnWin is unset.
    if (trophy.mNoForceWin)
        beaten = final || !trophy.mNoEndOnWin;
    // Score limits apply on the last level only, and both are strict: with mScoreReq at 100000, a
    // score of 100000 fails and 100001 passes. A limit of 0 or less is not applied.
    if (mLevel.mChallengeLevelIndex >= static_cast<int>(trophy.mLevels.size()) - 1)
    {
        const int score = mResults.GetScore(0);
        if (trophy.mScoreCeil > 0)
            beaten = beaten && score < trophy.mScoreCeil;
        if (trophy.mScoreReq > 0)
            beaten = beaten && score > trophy.mScoreReq;
    }
    return beaten && StyleShotsCompleted();
}

bool LevelBooking::StyleShotsCompleted() const
{
    if (!mLevel.mChallenge)
        return true;
    const TrophyInfo& trophy = *mLevel.mChallenge;
    if (RequiresStyleShots(trophy))
        for (int shot = 0; shot < NUM_STYLESHOTS; ++shot)
            if (mResults.GetStyleShotsLeft(static_cast<StyleShot>(shot)) > 0)
                return false;
    // A negative unique-shot requirement stands for none and is met by a count of zero.
    return mResults.GetUniqueStyleShots() >= trophy.mUniqueStyleShotsReq &&
           mResults.GetStyleScore() >= trophy.mStyleScoreReq;
}

void LevelBooking::RecordChallengeResult(bool won)
{
    if (mLevel.mMode != GAMEMODE_CHALLENGE || !mLevel.mChallenge || !mStores.mStats)
        return;
    TrophyStats& stats = mStores.mStats->GetStatsForTrophy(mLevel.mChallenge->mId);
    ++(won ? stats.mNumWins : stats.mNumLosses);
    // Saved at once, apart from the profile; a failure is printed and does not change the outcome.
    if (!mStores.mStats->Save(nullptr))
        OutputDebugStringA("RecordTrophyResult: the statistics could not be saved\n");
}

void LevelBooking::SubmitHighScore()
{
    // BookClear() and BookAce() build their key with the same call, so all these records name a
    // level alike.
    const std::string key = GetFileName(mLevel.mLevelName, true);
    const TrophyInfo* trophy = mLevel.mChallenge;
    if (mLevel.mTwoPlayer || (trophy && trophy->mClearLevel) || ChangedOrangeCount(trophy) ||
        mResults.HasTypedPower(0) || mLevel.mMode == GAMEMODE_SCREENSAVER ||
        (trophy && trophy->mLevels.size() > 1 && !trophy->mScoreReset) || key.empty())
        return;

    if (mLevel.mMode == GAMEMODE_CHALLENGE && trophy)
    {
        if (!trophy->mNoForceWin && !mResults.ClearedLevel(false))
            return;
        const bool scoreKind = trophy->mScoreReq != 0 || trophy->mScoreCeil != 0;
        const bool styleScoreKind = trophy->mStyleScoreReq > 0;
        const bool uniqueKind = trophy->mUniqueStyleShotsReq >= 0;
        const bool styleShotKind = RequiresStyleShots(*trophy);
        // Each kind adds 0 or 1. A challenge that mixes two, such as a score and unique shots,
        // gives 2 and keeps no best value, as no single number ranks it. With none of them the
        // plain score is used.
        if (scoreKind + styleScoreKind + uniqueKind + styleShotKind > 1 || !mStores.mProfile)
            return;
        int value = mResults.GetScore(0);
        bool lowerIsBetter = false;
        // A ceiling asks for a score below it, so the smaller value ranks higher.
        if (scoreKind)
            lowerIsBetter = trophy->mScoreCeil > 0;
        else if (styleScoreKind)
            value = mResults.GetStyleScore();
        else if (uniqueKind)
            value = mResults.GetUniqueStyleShots();
        else if (styleShotKind)
        {
            // Adds up the shots made, required less left: with 3 and 2 required and 1 and 0 left,
            // the value is 2 + 2 = 4.
            value = 0;
            for (int shot = 0; shot < NUM_STYLESHOTS; ++shot)
                value += trophy->mStyleShots[shot] - mResults.GetStyleShotsLeft(static_cast<StyleShot>(shot));
        }
        mStores.mProfile->CheckTrophyTopScore(trophy->mId, value, lowerIsBetter);
        return;
    }

    if (!mStores.mHighScores)
        return;
    const int ace = AceScore(key);
    // The file is read until one score has been entered; after that the table in memory is current
    // and the next player's score skips the reading.
    bool reload = true;
    for (int player = 0; player < 2; ++player)
        if (!mResults.IsComputer(player) &&
            mStores.mHighScores->Submit(key, mResults.GetPlayerName(player), mResults.GetScore(player), true,
                                        reload, ace))
            reload = false;
}

void LevelBooking::BookClear()
{
    const GameMode mode = mLevel.mMode;
    if (mLevel.mTwoPlayer || mode == GAMEMODE_SCREENSAVER || mode == GAMEMODE_CHALLENGE)
        return;
    const std::string key = GetFileName(mLevel.mLevelName, true);
    PlayerInfo* profile = mStores.mProfile;
    // The insertion stands last, so the key enters the set only when the other conditions hold,
    // and a level cleared before does not make the profile dirty again.
    if (mResults.AllPegsCleared() && !key.empty() && profile &&
        profile->GetmClearedLevelSet().insert(key).second)
        profile->mDirty = true;
}

void LevelBooking::BookChallengeWon(EndLevelMode outcome)
{
    PlayerInfo* profile = mStores.mProfile;
    TrophyInfo* trophy = mLevel.mChallenge;
    if (!profile || !trophy || mLevel.mMode == GAMEMODE_SCREENSAVER)
        return;
    if (StyleShotsCompleted() && outcome == ENDLEVEL_CHALLENGE_COMPLETE)
    {
        profile->AwardTrophy(trophy->mId);
        // The flag is set on the caller's own challenge object, so it outlasts this booking.
        trophy->mJustWon = true;
    }
}

void LevelBooking::BookAce()
{
    const GameMode mode = mLevel.mMode;
    const TrophyInfo* trophy = mLevel.mChallenge;
    if (mode == GAMEMODE_CHALLENGE || mLevel.mTwoPlayer || mode == GAMEMODE_SCREENSAVER ||
        (trophy && trophy->mClearLevel) || ChangedOrangeCount(trophy) || mResults.HasTypedPower(0))
        return;
    const std::string key = GetFileName(mLevel.mLevelName, true);
    if (!mResults.BeatLevel() || trophy || key.empty())
        return;
    const int ace = AceScore(key);
    PlayerInfo* profile = mStores.mProfile;
    // A score equal to the ace score is enough. The -1 of an unlisted level is refused first,
    // since otherwise a score of 0 would count as an ace.
    if (ace >= 0 && mResults.GetScore(0) >= ace && profile && profile->GetmAcedLevelSet().insert(key).second)
        profile->mDirty = true;
}

void LevelBooking::SubmitTotalStats()
{
    const GameMode mode = mLevel.mAppMode;
    if (mGame.mTotalStatsSubmitted || mLevel.mTwoPlayer)
        return;
    if (!IsAdventureMode(mode) && mode != GAMEMODE_QUICKPLAY && mode != GAMEMODE_CHALLENGE)
        return;
    // A game without a shot leaves the flag unset, so a later booking of the same game can still
    // submit.
    if (!mLevel.mShotStats || mLevel.mShotStats[0].mNumShots < 1)
        return;
    mGame.mTotalStatsSubmitted = true;
    if (mStores.mProfile)
        mStores.mProfile->AddTotalStats(mLevel.mShotStats[0], mode);
}

void LevelBooking::BookDuel()
{
    if (!mStores.mDuel)
        return;
    DuelTally& tally = *mStores.mDuel;
    const int score[2] = {mResults.GetScore(0), mResults.GetScore(1)};
    const int winner = score[0] > score[1] ? 0 : score[1] > score[0] ? 1 : -1;
    // A tie is nobody's win.
    if (winner >= 0)
        ++tally.mWins[winner];
    // Ties form streaks too, as -1 is compared like a player. After two wins of player 0, a win of
    // player 1 restarts the streak at 1.
    if (winner == tally.mWinner)
        ++tally.mWinStreak;
    else
    {
        tally.mWinner = winner;
        tally.mWinStreak = 1;
    }
    // Missing statistics skip both players here, while the points below are still added.
    for (int player = 0; player < 2 && mLevel.mShotStats; ++player)
        tally.mStats[player].Add(mLevel.mShotStats[player]);
    // Tested before the addition, so a total may stand above the limit until the next duel:
    // 999999990 plus 20000 is kept as 1000019990, then both totals restart together.
    if (tally.mPoints[0] > kMaxTwoPlayerPoints || tally.mPoints[1] > kMaxTwoPlayerPoints)
        tally.mPoints[0] = tally.mPoints[1] = 0;
    for (int player = 0; player < 2; ++player)
        tally.mPoints[player] += score[player];
}

int LevelBooking::AceScore(const std::string& key) const
{
    const LevelInfo* level = mStores.mStages ? mStores.mStages->GetLevelInfoByName(key) : nullptr;
    return level ? level->mAceScore : -1;
}

} // namespace Vask
