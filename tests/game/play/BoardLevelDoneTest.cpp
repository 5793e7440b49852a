// The board's end of a level: its booking goes to the application's profile, high scores,
// statistics, duel tally and level (real stores in a temporary documents folder), and the
// end-of-level dialog shows the outcome; the rules' answers come from a fake, the dialog and the
// application's level moves are recorded. The bookings themselves are tested in LevelBookingTest.

#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "game/model/LevelResults.h"
#include "game/model/TrophyInfo.h"
#include "game/play/Board.h"
#include "game/play/EndLevelDialog.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/LevelEndSupport.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/StatsMgr.h"
#include "game/records/TrophyStats.h"
#include "game/rules/LogicMgr.h"
#include "platform/PlatformEnvironment.h"
#include "support/TempDir.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Vask;

namespace
{

// The end-of-level dialog, writing down how it was filled.
struct RecordingEndDialog : EndLevelDialog
{
    using EndLevelDialog::EndLevelDialog;
    // The base version runs as well, because it sets the mode that Outcome() reads from the
    // dialog. Of the list only its presence is kept, not the pointer.
    void Init(EndLevelMode mode, std::list<HighScoreEntry>* scores) override
    {
        EndLevelDialog::Init(mode, scores);
        ++mInits;
        mHadScores = scores != nullptr;
    }
    int mInits = 0;
    bool mHadScores = false;
};

// The application as the end of a level sees it: it counts the adventure's moves on.
struct LevelDoneApp : SkelvanderApp
{
    // The base version is not called, so the application stays on its level and just the requested
    // moves are added up. The callback runs after the count, if one is set.
    void IncLevel(int count) override
    {
        mLevelMoves += count;
        if (mOnIncLevel)
            mOnIncLevel();
    }
    int mLevelMoves = 0;
    std::function<void()> mOnIncLevel;
};

class BoardLevelDone : public ::testing::Test
{
  protected:
    BoardLevelDone()
    {
        // The images belong to the fixture and are put behind two global pointers, which the
        // destructor sets back to null.
        for (Image* image : {&mMenuImage, &mReplayImage})
        {
            image->mWidth = 60;
            image->mHeight = 80;
        }
        IMAGE_IP_MENU = &mMenuImage;
        IMAGE_IP_INSTANTREPLAY = &mReplayImage;
        mBoard = std::make_unique<Board>(&mApp);
        PlatformEnvironment::SetDocumentsDir(mDocs.Path());
        // Two stages of five levels in the bundle, ace score 100,000 each.
        PlatformEnvironment::SetBundleDir(mBundle.Path());
        VaskTest::WriteTwoStageCatalogue(mBundle.Path());
        // Reads the file written in the line before, so the two must stay in this order.
        mStages.ReadConfig(mBundle / "stages.cfg");

        // The application's own stores are kept aside, in the order the struct declares them,
        // while the fixture's take their place.
        mSaved = {mApp.mHighScoreMgr, mApp.mStageMgr, mApp.mStatsMgr, mApp.mPlayerInfo};
        mApp.mHighScoreMgr = &mScores;
        mApp.mStageMgr = &mStages;
        mApp.mStatsMgr = &mStats;
        mApp.mPlayerInfo = &mProfile;
        mProfile.mName = "Ada";
        Vask::BoardTestAccess::Of(mBoard)->mLevelResults = &mResults;
        Vask::BoardTestAccess::Of(mBoard)->mEndLevelDialog =
            std::make_unique<RecordingEndDialog>(mBoard.get());
        Vask::BoardTestAccess::Of(mBoard)->mLevelName = "/bundle/levels/s1l2.dat";
        Play(GAMEMODE_QUICKPLAY);
    }
    // The application gets its own stores back because the fixture's are destroyed before it. The
    // board goes while the application and the images still exist.
    ~BoardLevelDone() override
    {
        mApp.mHighScoreMgr = mSaved.mScores;
        mApp.mStageMgr = mSaved.mStages;
        mApp.mStatsMgr = mSaved.mStats;
        mApp.mPlayerInfo = mSaved.mProfile;
        mBoard.reset();
        IMAGE_IP_MENU = nullptr;
        IMAGE_IP_INSTANTREPLAY = nullptr;
        PlatformEnvironment::SetDocumentsDir("");
        PlatformEnvironment::SetBundleDir("");
    }

    LogicMgr& Rules() { return *Vask::BoardTestAccess::Of(mBoard)->mLogicMgr; }

    // The application and the board each hold a mode, and the rules hold a two-player flag. All
    // three are set together so that they agree.
    void Play(GameMode mode)
    {
        mApp.mGameMode = mode;
        Vask::BoardTestAccess::Of(mBoard)->mGameMode = mode;
        Vask::LogicMgrTestAccess::Of(Rules()).mTwoPlayer = mode == GAMEMODE_DUEL;
    }

    // A challenge of the given levels, played at levelIndex.
    void PlayChallenge(int levels, int levelIndex, int tries)
    {
        // The level index counts from 0, so a call with 3 levels and index 2 plays the last one.
        Play(GAMEMODE_CHALLENGE);
        mTrophy.mId = 7;
        mTrophy.mLevels.assign(size_t(levels), "s1l1");
        Vask::BoardTestAccess::Of(mBoard)->mTrophyInfo = &mTrophy;
        Vask::BoardTestAccess::Of(mBoard)->mTrophyLevelIndex = levelIndex;
        Vask::BoardTestAccess::Of(mBoard)->mBookings.mTriesLeft = tries;
    }

    // Runs the board's real end of a level, with its bookings, and reads the result from the
    // dialog's mode. A second call books a second time.
    EndLevelMode Outcome()
    {
        mBoard->DoLevelDone();
        return Vask::BoardTestAccess::Of(mBoard)->mEndLevelDialog->mMode;
    }

    // The cast holds because the constructor put a RecordingEndDialog into the board.
    RecordingEndDialog& Dialog()
    {
        return static_cast<RecordingEndDialog&>(*Vask::BoardTestAccess::Of(mBoard)->mEndLevelDialog);
    }

    bool HighScoreBooked(const std::string& key, int score)
    {
        return VaskTest::HighScoreBooked(mScores, key, score);
    }

    Image mMenuImage, mReplayImage;
    LevelDoneApp mApp;
    std::unique_ptr<Board> mBoard;
    VaskTest::TempDir mDocs, mBundle;
    VaskTest::FakeLevelResults mResults;
    HighScoreMgr mScores;
    StageMgr mStages{nullptr};
    StatsMgr mStats;
    PlayerInfo mProfile;
    TrophyInfo mTrophy;
    // Borrowed pointers to the stores the application had before the test.
    struct
    {
        HighScoreMgr* mScores;
        StageMgr* mStages;
        StatsMgr* mStats;
        PlayerInfo* mProfile;
    } mSaved{};
};

} // namespace

TEST_F(BoardLevelDone, TheOutcomeFillsTheDialogOnceWithTheListOfAFreshHighScore)
{
    struct Case
    {
        const char* level;
        int score;
        bool listShown;
    };
    // A score under the list's defaults books nothing new: no list.
    const Case cases[] = {{"s1l3", 0, false}, {"s1l4", 150000, true}};
    for (const Case& c : cases)
    {
        Vask::BoardTestAccess::Of(mBoard)->mLevelName = std::string("/bundle/levels/") + c.level + ".dat";
        // Counts from zero for each level, so that 1 means the dialog was filled once for this
        // outcome.
        Dialog().mInits = 0;
        mResults.mScore[0] = c.score;
        mResults.mBeat = true;
        EXPECT_EQ(Outcome(), ENDLEVEL_OTHER) << c.level;
        EXPECT_EQ(Dialog().mInits, 1) << c.level;
        EXPECT_EQ(Dialog().mHadScores, c.listShown) << c.level;
        EXPECT_EQ(HighScoreBooked(c.level, c.score), c.listShown) << c.level;
        // The bare file name is the key for both high scores and aced levels, without folder or
        // ending. 150000 passes the ace score of 100,000 and 0 does not.
        EXPECT_EQ(mProfile.GetmAcedLevelSet().count(c.level), c.listShown ? 1u : 0u)
            << "the catalogue's ace score";
    }
}

TEST_F(BoardLevelDone, AChallengeCountsTheBoardsTriesAndTheApplicationsStatistics)
{
    mTrophy.mScoreReset = true;
    // The last of three levels with two tries. The first loss leaves one try and offers a retry;
    // the second ends the challenge.
    PlayChallenge(3, 2, 2);
    mResults.mBeat = false;
    EXPECT_FALSE(mBoard->IsCurTrophyBeaten(true));
    EXPECT_EQ(Outcome(), ENDLEVEL_CHALLENGE_RETRY);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mBookings.mTriesLeft, 1);
    EXPECT_EQ(Outcome(), ENDLEVEL_LOST);
    // One loss for two lost tries: the statistics count the challenge, not the attempt.
    EXPECT_EQ(mStats.GetStatsForTrophy(7).mNumLosses, 1);

    // Sets the tries again, since the losses above used them up. Winning the last level then
    // completes the challenge and adds the trophy to the profile.
    PlayChallenge(3, 2, 1);
    mResults.mBeat = true;
    EXPECT_TRUE(mBoard->IsCurTrophyBeaten(true));
    EXPECT_EQ(Outcome(), ENDLEVEL_CHALLENGE_COMPLETE);
    EXPECT_EQ(mStats.GetStatsForTrophy(7).mNumWins, 1);
    EXPECT_TRUE(mProfile.GetmTrophySet().count(7));
}

// Player 0 wins by 20000 to 10000. Points and shots of both players go to the application's tally,
// while the profile's own totals stay at 0.
TEST_F(BoardLevelDone, ADuelGoesToTheApplicationsTallyWithTheRulesStatistics)
{
    Play(GAMEMODE_DUEL);
    mResults.mScore[0] = 20000;
    mResults.mScore[1] = 10000;
    Vask::LogicMgrTestAccess::Of(Rules()).mShotStats[0].mNumShots = 3;
    Vask::LogicMgrTestAccess::Of(Rules()).mShotStats[1].mNumShots = 4;
    EXPECT_EQ(Outcome(), ENDLEVEL_OTHER);
    EXPECT_EQ(mApp.mDuelTally.mWins[0], 1);
    EXPECT_EQ(mApp.mDuelTally.mWinner, 0);
    EXPECT_EQ(mApp.mDuelTally.mStats[0].mNumShots, 3);
    EXPECT_EQ(mApp.mDuelTally.mStats[1].mNumShots, 4);
    EXPECT_EQ(mApp.mDuelTally.mPoints[1], 10000);
    EXPECT_EQ(mProfile.mTotalStats.mNumShots, 0);
}

TEST_F(BoardLevelDone, AWonAdventureLevelMovesTheApplicationOn)
{
    Play(GAMEMODE_ADVENTURE);
    mResults.mBeat = true;
    mResults.mScore[0] = 80000;
    EXPECT_EQ(Outcome(), ENDLEVEL_ADVENTURE_WON);
    // The move is asked of the application once, and the board remembers that it has advanced.
    EXPECT_EQ(mApp.mLevelMoves, 1);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mBookings.mLevelAdvanced);
    EXPECT_EQ(mProfile.GetmAdventureScore(), 80000);
    EXPECT_FALSE(mProfile.mDirty); // saved
}

TEST_F(BoardLevelDone, StatisticsJoinTheTotalsOncePerGameByTheApplicationsMode)
{
    Vask::LogicMgrTestAccess::Of(Rules()).mShotStats[0].mNumShots = 5;
    // The application's mode decides: a replay shown adds nothing.
    mApp.mGameMode = GAMEMODE_REPLAY;
    mBoard->SubmitTotalStats();
    EXPECT_EQ(mProfile.mTotalStats.mNumShots, 0);
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    mBoard->SubmitTotalStats();
    EXPECT_EQ(mProfile.mTotalStats.mNumShots, 5);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mBookings.mTotalStatsSubmitted);
    // A second booking in the same game, as a restart does, adds nothing.
    mBoard->SubmitTotalStats();
    mResults.mBeat = true;
    EXPECT_EQ(Outcome(), ENDLEVEL_OTHER);
    // Two more bookings of 5 shots would have made 15. The flag checked above keeps the total at
    // 5.
    EXPECT_EQ(mProfile.mTotalStats.mNumShots, 5);
}

TEST_F(BoardLevelDone, EndLevelDialogIsPlacedBesideTheBoardAndShown)
{
    Play(GAMEMODE_DUEL);
    mProfile.mShowDuelRules = true;
    // The board is moved away from 0 so that the test can tell a dialog placed beside the board
    // from one placed on the screen.
    mBoard->Move(30, 0);
    mBoard->InitEndLevelDialog(ENDLEVEL_OTHER, false);
    EndLevelDialog& dialog = *Vask::BoardTestAccess::Of(mBoard)->mEndLevelDialog;
    EXPECT_EQ(dialog.mX, 30 + BOARD_END_LEVEL_DIALOG_X);
    EXPECT_EQ(dialog.mY, BOARD_END_LEVEL_DIALOG_Y);
    EXPECT_EQ(dialog.mWidth, BOARD_END_LEVEL_DIALOG_W);
    EXPECT_EQ(dialog.mHeight, SCREEN_HEIGHT);

    dialog.SetVisible(false);
    mBoard->ShowEndLevelDialog();
    EXPECT_TRUE(dialog.mVisible);
    EXPECT_EQ(dialog.mX, 30 + BOARD_END_LEVEL_DIALOG_X);
    // The duel rules have been seen once a duel has ended.
    EXPECT_FALSE(mProfile.mShowDuelRules);
    // Showing the dialog marks the profile as changed but does not save it, unlike the won
    // adventure level above.
    EXPECT_TRUE(mProfile.mDirty);
}
