// The end of a level without a board: the outcome and its bookings, with the real profile, high
// scores, statistics and stage catalogue in a temporary documents folder; the rules' answers come
// from a fake and the adventure's moves on are counted.

#include "game/records/LevelBooking.h"

#include "game/model/DuelTally.h"
#include "game/model/GameStats.h"
#include "game/model/LevelResults.h"
#include "game/model/TrophyInfo.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/LevelEndSupport.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/StatsMgr.h"
#include "game/records/TrophyStats.h"
#include "platform/PlatformEnvironment.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <iterator>

using namespace Vask;

namespace
{

// Owns everything that a booking reads or writes, so a test can change one answer, book, and look
// at the stores. The stores keep their contents from one booking to the next within a test, and
// many expected values are running totals for that reason.
class LevelBookingTest : public ::testing::Test
{
  protected:
    LevelBookingTest()
    {
        PlatformEnvironment::SetDocumentsDir(mDocs.Path());
        // Two stages of five levels in the bundle, ace score 100,000 each.
        PlatformEnvironment::SetBundleDir(mBundle.Path());
        // The catalogue and its level files must be on disk before ReadConfig reads them.
        VaskTest::WriteTwoStageCatalogue(mBundle.Path());
        mStages.ReadConfig(mBundle / "stages.cfg");

        mProfile.mName = "Ada";
        // Scores and profile sets are keyed by the bare name, "s1l2", without folder and
        // extension.
        mLevel.mLevelName = "/bundle/levels/s1l2.dat";
        // Refers to the fixture's array, so shot counts set later in a test reach the booking.
        mLevel.mShotStats = mShotStats;
        Play(GAMEMODE_QUICKPLAY);
    }
    // Both paths are kept outside the fixture and are cleared before the temporary folders, which
    // are members, go away.
    ~LevelBookingTest() override
    {
        PlatformEnvironment::SetDocumentsDir("");
        PlatformEnvironment::SetBundleDir("");
    }

    // Sets both mode fields alike and marks two players for a duel alone. Calling it again
    // switches the same level to another mode.
    void Play(GameMode mode)
    {
        mLevel.mMode = mLevel.mAppMode = mode;
        mLevel.mTwoPlayer = mode == GAMEMODE_DUEL;
    }

    // A challenge of the given levels, played at levelIndex.
    void PlayChallenge(int levels, int levelIndex, int tries)
    {
        // Same level name throughout; what counts is the length of the list, since the level is
        // the last one when levelIndex equals levels - 1.
        Play(GAMEMODE_CHALLENGE);
        mTrophy.mId = 7;
        mTrophy.mLevels.assign(size_t(levels), "s1l1");
        // The challenge is passed by address, so requirements that a test sets on mTrophy before
        // or after this call both take effect.
        mLevel.mChallenge = &mTrophy;
        mLevel.mChallengeLevelIndex = levelIndex;
        mGame.mTriesLeft = tries;
    }

    // Builds a new LevelBooking at each call, so results carry over only through the fixture's
    // members, such as mTriesLeft and the flags in mGame.
    LevelBooking Booking()
    {
        return LevelBooking(
            mResults, mLevel, mGame,
            BookingStores{&mProfile, &mScores, &mStats, &mStages, &mDuel, [this] { Advance(); }});
    }

    // Runs the complete booking with its effects on the stores, unlike Booking().Outcome(), so
    // each call moves totals and tries on.
    EndLevelMode Outcome() { return Booking().Book(); }

    // Counts first and then runs the test's hook, which can change the profile in the middle of a
    // booking, as finishing an adventure would.
    void Advance()
    {
        ++mLevelMoves;
        if (mOnAdvance)
            mOnAdvance();
    }

    bool HighScoreBooked(const std::string& key, int score)
    {
        return VaskTest::HighScoreBooked(mScores, key, score);
    }

    VaskTest::TempDir mDocs, mBundle;
    VaskTest::FakeLevelResults mResults;
    GameStats mShotStats[2];
    FinishedLevel mLevel;
    GameBookings mGame;
    HighScoreMgr mScores;
    StageMgr mStages{nullptr};
    StatsMgr mStats;
    PlayerInfo mProfile;
    DuelTally mDuel;
    TrophyInfo mTrophy;
    int mLevelMoves = 0;
    std::function<void()> mOnAdvance;
};

} // namespace

TEST_F(LevelBookingTest, OutcomeByModeAndResult)
{
    struct Case
    {
        GameMode mode;
        bool beat;
        EndLevelMode outcome;
    };
    const Case cases[] = {
        {GAMEMODE_ADVENTURE, true, ENDLEVEL_ADVENTURE_WON}, {GAMEMODE_ADVENTURE, false, ENDLEVEL_LOST},
        {GAMEMODE_ADVENTURE_DUSKLEN, false, ENDLEVEL_LOST}, {GAMEMODE_QUICKPLAY, true, ENDLEVEL_OTHER},
        {GAMEMODE_QUICKPLAY, false, ENDLEVEL_OTHER},        {GAMEMODE_DUEL, false, ENDLEVEL_OTHER},
        {GAMEMODE_SCREENSAVER, true, ENDLEVEL_OTHER},
    };
    for (const Case& c : cases)
    {
        Play(c.mode);
        mResults.mBeat = c.beat;
        // Winning changes the result of an adventure level, whereas quick play gives the same
        // outcome either way.
        EXPECT_EQ(Booking().Outcome(), c.outcome) << c.mode << " beat " << c.beat;
    }
    // The loop leaves the screen saver mode set, so this is a full booking in that mode.
    EXPECT_EQ(Outcome(), ENDLEVEL_OTHER);
}

TEST_F(LevelBookingTest, TwoLevelChallengeWithoutScoreReset)
{
    mTrophy.mScoreReset = false;
    // The first level goes on to the second whatever happened.
    for (bool beat : {false, true})
    {
        PlayChallenge(2, 0, 1);
        mResults.mBeat = beat;
        EXPECT_EQ(Outcome(), ENDLEVEL_CHALLENGE_CONTINUES);
        // PlayChallenge set one try, and the lost first level does not use it up.
        EXPECT_EQ(mGame.mTriesLeft, 1);
    }
    // Neither a win nor a loss is counted while the challenge is still going on.
    EXPECT_EQ(mStats.GetStatsForTrophy(7).mNumLosses + mStats.GetStatsForTrophy(7).mNumWins, 0);

    // Losing the last level with one try left loses the challenge.
    PlayChallenge(2, 1, 1);
    mResults.mBeat = false;
    EXPECT_EQ(Outcome(), ENDLEVEL_LOST);
    EXPECT_EQ(mStats.GetStatsForTrophy(7).mNumLosses, 1);
    EXPECT_FALSE(mProfile.GetmTrophySet().count(7));

    // Winning it completes the challenge, counts a win and gives the profile the challenge.
    PlayChallenge(2, 1, 1);
    mResults.mBeat = true;
    EXPECT_EQ(Outcome(), ENDLEVEL_CHALLENGE_COMPLETE);
    EXPECT_EQ(mStats.GetStatsForTrophy(7).mNumWins, 1);
    // The loss booked above stays; a win is counted beside it.
    EXPECT_EQ(mStats.GetStatsForTrophy(7).mNumLosses, 1);
    EXPECT_TRUE(mProfile.GetmTrophySet().count(7));
    EXPECT_TRUE(mTrophy.mJustWon);

    // With lives left a lost level is tried again; a won level before the last goes on.
    mTrophy.mScoreReset = true;
    // Three levels at index 0 with two tries: the loss takes one and leaves one, which is enough
    // to retry. The win that follows is on the first of three levels, so the challenge is not
    // complete.
    PlayChallenge(3, 0, 2);
    mResults.mBeat = false;
    EXPECT_EQ(Outcome(), ENDLEVEL_CHALLENGE_RETRY);
    EXPECT_EQ(mGame.mTriesLeft, 1);
    mResults.mBeat = true;
    EXPECT_EQ(Outcome(), ENDLEVEL_CHALLENGE_LEVEL_WON);
}

TEST_F(LevelBookingTest, ScoreCeilingCountsOnlyScoresBelowItAndKeepsTheLowest)
{
    mTrophy.mScoreCeil = 50000;
    mResults.mBeat = mResults.mCleared = true;
    struct Case
    {
        int score;
        EndLevelMode outcome;
        int best;
    };
    // The ceiling itself is too high, so 50,000 loses. The best score is the lowest one: 45,000
    // completes the challenge but leaves 42,000 standing, and 30,000 then replaces it. A best of 0
    // means that none is booked.
    const Case cases[] = {
        {60000, ENDLEVEL_LOST, 0},
        {50000, ENDLEVEL_LOST, 0},
        {42000, ENDLEVEL_CHALLENGE_COMPLETE, 42000},
        {45000, ENDLEVEL_CHALLENGE_COMPLETE, 42000},
        {30000, ENDLEVEL_CHALLENGE_COMPLETE, 30000},
    };
    for (const Case& c : cases)
    {
        PlayChallenge(1, 0, 1);
        mResults.mScore[0] = c.score;
        // The fake does not look at the ceiling, so its answer is set to fit each score.
        mResults.mCleared = c.outcome == ENDLEVEL_CHALLENGE_COMPLETE;
        EXPECT_EQ(Booking().ChallengeBeaten(true), c.outcome == ENDLEVEL_CHALLENGE_COMPLETE) << c.score;
        EXPECT_EQ(Outcome(), c.outcome) << c.score;
        EXPECT_EQ(mProfile.GetTrophyTopScore(7), c.best) << c.score;
    }
}

TEST_F(LevelBookingTest, StyleRequirementsOfAChallenge)
{
    PlayChallenge(1, 0, 1);
    mResults.mBeat = true;
    // Two long shots are required, but the decision rests on how many the rules report as left:
    // one left fails, none left passes.
    mTrophy.mStyleShots[STYLESHOT_LONGSHOT] = 2;
    mResults.mStyleLeft[STYLESHOT_LONGSHOT] = 1;
    EXPECT_FALSE(Booking().StyleShotsCompleted());
    mResults.mStyleLeft[STYLESHOT_LONGSHOT] = 0;
    EXPECT_TRUE(Booking().StyleShotsCompleted());
    // From here each requirement is added to those already met, so a refusal comes from the newest
    // one. Reaching the number exactly is enough: 3 of 3 unique shots, 5,000 of 5,000 points.
    mTrophy.mUniqueStyleShotsReq = 3;
    mResults.mUnique = 2;
    EXPECT_FALSE(Booking().ChallengeBeaten(true));
    mResults.mUnique = 3;
    mTrophy.mStyleScoreReq = 5000;
    mResults.mStyleScore = 4999;
    EXPECT_FALSE(Booking().ChallengeBeaten(true));
    mResults.mStyleScore = 5000;
    EXPECT_TRUE(Booking().ChallengeBeaten(true));
}

TEST_F(LevelBookingTest, DuelTally)
{
    Play(GAMEMODE_DUEL);
    struct Case
    {
        int score0, score1;
        int wins0, wins1, winner, streak;
    };
    // The rows build on each other, since mDuel is kept between them. The third row ends the
    // streak of ties and starts player 0's at 1; the last gives player 1 a first win, and the
    // streak starts at 1 again.
    const Case cases[] = {
        {10000, 10000, 0, 0, -1, 1}, // a tie is nobody's win and starts a streak of ties
        {10000, 10000, 0, 0, -1, 2}, {20000, 10000, 1, 0, 0, 1},
        {30000, 10000, 2, 0, 0, 2},  {0, 5000, 2, 1, 1, 1},
    };
    for (const Case& c : cases)
    {
        mResults.mScore[0] = c.score0;
        mResults.mScore[1] = c.score1;
        mShotStats[0].mNumShots = 3;
        EXPECT_EQ(Outcome(), ENDLEVEL_OTHER);
        EXPECT_EQ(mDuel.mWins[0], c.wins0) << c.score0 << ":" << c.score1;
        EXPECT_EQ(mDuel.mWins[1], c.wins1);
        EXPECT_EQ(mDuel.mWinner, c.winner);
        EXPECT_EQ(mDuel.mWinStreak, c.streak);
    }
    // Five duels of three shots each. The points add up likewise: 10,000 + 10,000 + 20,000 +
    // 30,000 + 0 = 70,000 for the first player.
    EXPECT_EQ(mDuel.mStats[0].mNumShots, 15);
    EXPECT_EQ(mDuel.mPoints[0], 70000);
    EXPECT_EQ(mDuel.mPoints[1], 45000);
    // Nothing of a duel goes to the high scores, the profile's sets or its totals.
    EXPECT_EQ(mScores.FindScores("s1l2", 0), nullptr);
    EXPECT_EQ(mProfile.mTotalStats.mNumShots, 0);

    // Point totals restart once one of them has passed 999,999,999.
    mDuel.mPoints[0] = 1000000000;
    mResults.mScore[0] = 100;
    Booking().BookDuel();
    // Both totals start again although just the first was too large. The second drops from 45,000
    // to 5,000, its score left over from the last row.
    EXPECT_EQ(mDuel.mPoints[0], 100);
    EXPECT_EQ(mDuel.mPoints[1], 5000);
}

TEST_F(LevelBookingTest, TypedPowerBooksNoHighScoreOrAceButClearAndStatistics)
{
    mResults.mBeat = mResults.mAllCleared = true;
    mResults.mScore[0] = 150000; // above the ace score
    mShotStats[0].mNumShots = 9;
    struct Case
    {
        const char* level;
        bool typedPower;
        int shotsBooked;
    };
    // Different levels are used because the profile's sets keep what was booked before. The shot
    // total runs on over both: 9, then 9 + 9 = 18.
    const Case cases[] = {{"s1l3", true, 9}, {"s1l4", false, 18}};
    for (const Case& c : cases)
    {
        mLevel.mLevelName = std::string("/bundle/levels/") + c.level + ".dat";
        // Totals are booked once per game, so the flag is cleared to let the second case count as
        // a new game.
        mGame.mTotalStatsSubmitted = false;
        mResults.mTypedPower = c.typedPower;
        EXPECT_EQ(Outcome(), ENDLEVEL_OTHER);
        EXPECT_EQ(HighScoreBooked(c.level, 150000), !c.typedPower) << c.level;
        EXPECT_EQ(mProfile.GetmAcedLevelSet().count(c.level), c.typedPower ? 0u : 1u) << c.level;
        EXPECT_TRUE(mProfile.GetmClearedLevelSet().count(c.level)) << c.level;
        EXPECT_EQ(mProfile.mTotalStats.mNumShots, c.shotsBooked) << c.level;
    }
}

TEST_F(LevelBookingTest, AdventureMovesOnAndBooksItsScore)
{
    Play(GAMEMODE_ADVENTURE);
    mResults.mBeat = true;
    mResults.mScore[0] = 80000;
    mResults.mReplayBonus = 50000; // won on the second try
    mShotStats[0].mNumShots = 4;
    mProfile.SetmAdventureScore(1000);
    EXPECT_EQ(Outcome(), ENDLEVEL_ADVENTURE_WON);
    EXPECT_EQ(mProfile.GetmAdventureScore(), 1000 + 80000 + 50000);
    EXPECT_EQ(mLevelMoves, 1);
    EXPECT_TRUE(mGame.mLevelAdvanced);
    // A level won on the way adds to the profile's adventure score, but the high score list is
    // left alone until the adventure is finished.
    EXPECT_EQ(mScores.FindScores("_adventure", 0), nullptr);
    EXPECT_FALSE(mProfile.mDirty); // saved

    // Beating the pack's last level: the move on finishes the adventure.
    mOnAdvance = [&]
    {
        // This is the state of a finished pack: one win counted and the position moved past the
        // last stage, to its level 0.
        mProfile.SetmAdventureWinCount(1);
        mProfile.SetmLastStageStage(mProfile.mPackLastStage + 1);
        mProfile.SetmLastStageLevel(0);
    };
    mProfile.SetmAdventureNumRetries(2);
    mGame.mTotalStatsSubmitted = false;
    EXPECT_EQ(Outcome(), ENDLEVEL_ADVENTURE_WON);
    // Both wins count 130,000 each, and finishing adds 10,000,000 less 200,000 for each of the two
    // retries: 1,000 + 260,000 + 9,600,000 = 9,861,000.
    const int total = 1000 + 2 * (80000 + 50000) + (10000000 - 2 * 200000);
    EXPECT_EQ(mProfile.GetmAdventureScore(), total);
    const HighScoreMgr::ScoreList* adventure = mScores.FindScores("_adventure", 0);
    ASSERT_NE(adventure, nullptr);
    bool found = false;
    for (const HighScoreEntry& e : *adventure)
        found = found || (e.mScore == total && e.mName == "Ada");
    EXPECT_TRUE(found);
    EXPECT_TRUE(mProfile.mAdventureHighScores.count(total));

    // A lost adventure level stays where it is.
    mOnAdvance = nullptr;
    mResults.mBeat = false;
    // The earlier wins left the flag set, so it is cleared to show that a loss does not set it.
    // The count of moves stays at the 2 from those wins.
    mGame.mLevelAdvanced = false;
    EXPECT_EQ(Outcome(), ENDLEVEL_LOST);
    EXPECT_EQ(mLevelMoves, 2);
    EXPECT_FALSE(mGame.mLevelAdvanced);
}

TEST_F(LevelBookingTest, LevelOutsideTheCatalogueAndStatisticsOncePerGame)
{
    // A name that the catalogue does not list, so the level has no ace score and even 2,000,000
    // points cannot ace it.
    mLevel.mLevelName = "/bundle/levels/harbour.dat";
    mResults.mBeat = true;
    mResults.mScore[0] = 2000000;
    mShotStats[0].mNumShots = 5;
    EXPECT_EQ(Outcome(), ENDLEVEL_OTHER);
    // The list is made from the defaults of a level without an ace score.
    const HighScoreMgr::ScoreList* list = mScores.FindScores("harbour", 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->front().mScore, 2000000);
    EXPECT_EQ(std::next(list->begin())->mScore, 300000);
    EXPECT_FALSE(mProfile.GetmAcedLevelSet().count("harbour"));
    EXPECT_EQ(mProfile.mTotalStats.mNumShots, 5);

    // A second booking in the same game, as a restart does, adds nothing.
    Booking().SubmitTotalStats();
    EXPECT_EQ(mProfile.mTotalStats.mNumShots, 5);
}
