// The board's end of a level: the outcome and its bookings, with the real profile, high scores,
// statistics and stage catalogue in a temporary documents folder; the rules' answers come from a
// fake, the end-of-level dialog and the application's level moves are recorded.

#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "game/model/LevelResults.h"
#include "game/model/TrophyInfo.h"
#include "game/play/Board.h"
#include "game/play/EndLevelDialog.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/StatsMgr.h"
#include "game/records/TrophyStats.h"
#include "game/rules/LogicMgr.h"
#include "platform/PlatformEnvironment.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Vask;

namespace
{

struct FakeResults : LevelResults
{
    bool BeatLevel() override { return mBeat; }
    bool ClearedLevel(bool) override { return mCleared; }
    bool AllPegsCleared() override { return mAllCleared; }
    int GetScore(int player) override { return mScore[player]; }
    std::string GetPlayerName(int player) override { return player == 0 ? "Ada" : "Bo"; }
    bool IsComputer(int player) override { return player == 1 && mSecondIsComputer; }
    bool HasTypedPower(int player) override { return player == 0 && mTypedPower; }
    int GetStyleShotsLeft(StyleShot shot) override { return mStyleLeft[shot]; }
    int GetUniqueStyleShots() override { return mUnique; }
    int GetStyleScore() override { return mStyleScore; }
    int GetAdventureLevelReplayBonus() override { return mReplayBonus; }

    bool mBeat = false, mCleared = false, mAllCleared = false, mTypedPower = false;
    bool mSecondIsComputer = true;
    int mScore[2] = {0, 0};
    int mStyleLeft[NUM_STYLESHOTS] = {};
    int mUnique = 0, mStyleScore = 0, mReplayBonus = 0;
};

// The end-of-level dialog, writing down how it was filled.
struct RecordingEndDialog : EndLevelDialog
{
    using EndLevelDialog::EndLevelDialog;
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
        for (Image* image : {&mMenuImage, &mReplayImage})
        {
            image->mWidth = 60;
            image->mHeight = 80;
        }
        IMAGE_IP_MENU = &mMenuImage;
        IMAGE_IP_INSTANTREPLAY = &mReplayImage;
        mBoard = std::make_unique<Board>(&mApp);
        PlatformEnvironment::SetDocumentsDir(mDocs.Path());
        // Two stages of five levels, ace score 100,000 each, with their files in the bundle.
        PlatformEnvironment::SetBundleDir(mBundle.Path());
        std::filesystem::create_directories(mBundle / "levels");
        std::ofstream cfg(mBundle / "stages.cfg", std::ios::binary);
        std::wstring text;
        for (int s = 1; s <= 2; ++s)
        {
            text += L"Stage S\n{\n";
            for (int l = 1; l <= 5; ++l)
            {
                const std::string name = "s" + std::to_string(s) + "l" + std::to_string(l);
                std::ofstream(mBundle / ("levels/" + name + ".dat")) << "";
                text += L"  Level: " + std::wstring(name.begin(), name.end()) + L", L, 100000\n";
            }
            text += L"}\n";
        }
        cfg.put(char(0xFF)).put(char(0xFE));
        for (wchar_t c : text)
            cfg.put(char(c & 0xFF)).put(char(c >> 8));
        cfg.close();
        mStages.ReadConfig(mBundle / "stages.cfg");

        mSaved = {mApp.mHighScoreMgr, mApp.mStageMgr, mApp.mStatsMgr, mApp.mPlayerInfo};
        mApp.mHighScoreMgr = &mScores;
        mApp.mStageMgr = &mStages;
        mApp.mStatsMgr = &mStats;
        mApp.mPlayerInfo = &mProfile;
        mProfile.mName = "Ada";
        mBoard->mLevelResults = &mResults;
        mBoard->mEndLevelDialog = std::make_unique<RecordingEndDialog>(mBoard.get());
        mBoard->mLevelName = "/bundle/levels/s1l2.dat";
        Play(GAMEMODE_QUICKPLAY);
    }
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

    LogicMgr& Rules() { return *mBoard->mLogicMgr; }

    void Play(GameMode mode)
    {
        mApp.mGameMode = mode;
        mBoard->mGameMode = mode;
        Rules().mTwoPlayer = mode == GAMEMODE_DUEL;
    }

    // A challenge of the given levels, played at levelIndex.
    void PlayChallenge(int levels, int levelIndex, int tries)
    {
        Play(GAMEMODE_CHALLENGE);
        mTrophy.mId = 7;
        mTrophy.mLevels.assign(size_t(levels), "s1l1");
        mBoard->mTrophyInfo = &mTrophy;
        mBoard->mTrophyLevelIndex = levelIndex;
        mBoard->mTrophyTriesLeft = tries;
    }

    EndLevelMode Outcome()
    {
        mBoard->DoLevelDone();
        return mBoard->mEndLevelDialog->mMode;
    }

    RecordingEndDialog& Dialog() { return static_cast<RecordingEndDialog&>(*mBoard->mEndLevelDialog); }

    // The level's list holds a fresh entry of the score.
    bool HighScoreBooked(const std::string& key, int score)
    {
        const HighScoreMgr::ScoreList* list = mScores.FindScores(key, 0);
        if (!list)
            return false;
        for (const HighScoreEntry& e : *list)
            if (e.mScore == score && e.mName == "Ada")
                return true;
        return false;
    }

    Image mMenuImage, mReplayImage;
    LevelDoneApp mApp;
    std::unique_ptr<Board> mBoard;
    VaskTest::TempDir mDocs, mBundle;
    FakeResults mResults;
    HighScoreMgr mScores;
    StageMgr mStages{nullptr};
    StatsMgr mStats;
    PlayerInfo mProfile;
    TrophyInfo mTrophy;
    struct
    {
        HighScoreMgr* mScores;
        StageMgr* mStages;
        StatsMgr* mStats;
        PlayerInfo* mProfile;
    } mSaved{};
};

} // namespace

TEST_F(BoardLevelDone, OutcomeByModeAndResult)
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
        mBoard->CalcEndLevelDialog();
        EXPECT_EQ(mBoard->mEndLevelDialog->mMode, c.outcome) << c.mode << " beat " << c.beat;
    }
    // The whole booking fills and slides in the dialog once; no new high score, no list.
    EXPECT_EQ(Outcome(), ENDLEVEL_OTHER);
    EXPECT_EQ(Dialog().mInits, 1);
    EXPECT_FALSE(Dialog().mHadScores);
}

TEST_F(BoardLevelDone, TwoLevelChallengeWithoutScoreReset)
{
    mTrophy.mScoreReset = false;
    // The first level goes on to the second whatever happened.
    for (bool beat : {false, true})
    {
        PlayChallenge(2, 0, 1);
        mResults.mBeat = beat;
        EXPECT_EQ(Outcome(), ENDLEVEL_CHALLENGE_CONTINUES);
        EXPECT_EQ(mBoard->mTrophyTriesLeft, 1);
    }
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
    EXPECT_EQ(mStats.GetStatsForTrophy(7).mNumLosses, 1);
    EXPECT_TRUE(mProfile.GetmTrophySet().count(7));
    EXPECT_TRUE(mTrophy.mJustWon);

    // With lives left a lost level is tried again; a won level before the last goes on.
    mTrophy.mScoreReset = true;
    PlayChallenge(3, 0, 2);
    mResults.mBeat = false;
    EXPECT_EQ(Outcome(), ENDLEVEL_CHALLENGE_RETRY);
    EXPECT_EQ(mBoard->mTrophyTriesLeft, 1);
    mResults.mBeat = true;
    EXPECT_EQ(Outcome(), ENDLEVEL_CHALLENGE_LEVEL_WON);
}

TEST_F(BoardLevelDone, ScoreCeilingCountsOnlyScoresBelowItAndKeepsTheLowest)
{
    mTrophy.mScoreCeil = 50000;
    mResults.mBeat = mResults.mCleared = true;
    struct Case
    {
        int score;
        EndLevelMode outcome;
        int best;
    };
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
        mResults.mCleared = c.outcome == ENDLEVEL_CHALLENGE_COMPLETE;
        EXPECT_EQ(mBoard->IsCurTrophyBeaten(true), c.outcome == ENDLEVEL_CHALLENGE_COMPLETE) << c.score;
        EXPECT_EQ(Outcome(), c.outcome) << c.score;
        EXPECT_EQ(mProfile.GetTrophyTopScore(7), c.best) << c.score;
    }
}

TEST_F(BoardLevelDone, StyleRequirementsOfAChallenge)
{
    PlayChallenge(1, 0, 1);
    mResults.mBeat = true;
    mTrophy.mStyleShots[STYLESHOT_LONGSHOT] = 2;
    mResults.mStyleLeft[STYLESHOT_LONGSHOT] = 1;
    EXPECT_FALSE(mBoard->VerifyStyleShotsCompleted());
    mResults.mStyleLeft[STYLESHOT_LONGSHOT] = 0;
    EXPECT_TRUE(mBoard->VerifyStyleShotsCompleted());
    mTrophy.mUniqueStyleShotsReq = 3;
    mResults.mUnique = 2;
    EXPECT_FALSE(mBoard->IsCurTrophyBeaten(true));
    mResults.mUnique = 3;
    mTrophy.mStyleScoreReq = 5000;
    mResults.mStyleScore = 4999;
    EXPECT_FALSE(mBoard->IsCurTrophyBeaten(true));
    mResults.mStyleScore = 5000;
    EXPECT_TRUE(mBoard->IsCurTrophyBeaten(true));
}

TEST_F(BoardLevelDone, DuelTally)
{
    Play(GAMEMODE_DUEL);
    struct Case
    {
        int score0, score1;
        int wins0, wins1, winner, streak;
    };
    const Case cases[] = {
        {10000, 10000, 0, 0, -1, 1}, // a tie is nobody's win and starts a streak of ties
        {10000, 10000, 0, 0, -1, 2}, {20000, 10000, 1, 0, 0, 1},
        {30000, 10000, 2, 0, 0, 2},  {0, 5000, 2, 1, 1, 1},
    };
    for (const Case& c : cases)
    {
        mResults.mScore[0] = c.score0;
        mResults.mScore[1] = c.score1;
        Rules().mShotStats[0].mNumShots = 3;
        EXPECT_EQ(Outcome(), ENDLEVEL_OTHER);
        EXPECT_EQ(mApp.mTwoPlayerWins[0], c.wins0) << c.score0 << ":" << c.score1;
        EXPECT_EQ(mApp.mTwoPlayerWins[1], c.wins1);
        EXPECT_EQ(mApp.mTwoPlayerWinner, c.winner);
        EXPECT_EQ(mApp.mTwoPlayerWinStreak, c.streak);
    }
    EXPECT_EQ(mApp.mTwoPlayerStats[0].mNumShots, 15);
    EXPECT_EQ(mApp.mTwoPlayerPoints[0], 70000);
    EXPECT_EQ(mApp.mTwoPlayerPoints[1], 45000);
    // Nothing of a duel goes to the high scores, the profile's sets or its totals.
    EXPECT_EQ(mScores.FindScores("s1l2", 0), nullptr);
    EXPECT_EQ(mProfile.mTotalStats.mNumShots, 0);

    // Point totals restart once one of them has passed 999,999,999.
    mApp.mTwoPlayerPoints[0] = 1000000000;
    mResults.mScore[0] = 100;
    mBoard->UpdateTwoPlayerStats();
    EXPECT_EQ(mApp.mTwoPlayerPoints[0], 100);
    EXPECT_EQ(mApp.mTwoPlayerPoints[1], 5000);
}

TEST_F(BoardLevelDone, TypedPowerBooksNoHighScoreOrAceButClearAndStatistics)
{
    mResults.mBeat = mResults.mAllCleared = true;
    mResults.mScore[0] = 150000; // above the ace score
    Rules().mShotStats[0].mNumShots = 9;
    struct Case
    {
        const char* level;
        bool typedPower;
        int shotsBooked;
    };
    const Case cases[] = {{"s1l3", true, 9}, {"s1l4", false, 18}};
    for (const Case& c : cases)
    {
        mBoard->mLevelName = std::string("/bundle/levels/") + c.level + ".dat";
        mBoard->mTotalStatsSubmitted = false;
        mResults.mTypedPower = c.typedPower;
        EXPECT_EQ(Outcome(), ENDLEVEL_OTHER);
        EXPECT_EQ(HighScoreBooked(c.level, 150000), !c.typedPower) << c.level;
        EXPECT_EQ(mProfile.GetmAcedLevelSet().count(c.level), c.typedPower ? 0u : 1u) << c.level;
        EXPECT_TRUE(mProfile.GetmClearedLevelSet().count(c.level)) << c.level;
        EXPECT_EQ(mProfile.mTotalStats.mNumShots, c.shotsBooked) << c.level;
    }
    // The new high score is shown with the level's list.
    EXPECT_TRUE(Dialog().mHadScores);
}

TEST_F(BoardLevelDone, AdventureMovesOnAndBooksItsScore)
{
    Play(GAMEMODE_ADVENTURE);
    mResults.mBeat = true;
    mResults.mScore[0] = 80000;
    mResults.mReplayBonus = 50000; // won on the second try
    Rules().mShotStats[0].mNumShots = 4;
    mProfile.SetmAdventureScore(1000);
    EXPECT_EQ(Outcome(), ENDLEVEL_ADVENTURE_WON);
    EXPECT_EQ(mProfile.GetmAdventureScore(), 1000 + 80000 + 50000);
    EXPECT_EQ(mApp.mLevelMoves, 1);
    EXPECT_TRUE(mBoard->mLevelAdvanced);
    EXPECT_EQ(mScores.FindScores("_adventure", 0), nullptr);
    EXPECT_FALSE(mProfile.mDirty); // saved

    // Beating the pack's last level: the move on finishes the adventure.
    mApp.mOnIncLevel = [&]
    {
        mProfile.SetmAdventureWinCount(1);
        mProfile.SetmLastStageStage(mProfile.mPackLastStage + 1);
        mProfile.SetmLastStageLevel(0);
    };
    mProfile.SetmAdventureNumRetries(2);
    mBoard->mTotalStatsSubmitted = false;
    EXPECT_EQ(Outcome(), ENDLEVEL_ADVENTURE_WON);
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
    mApp.mOnIncLevel = nullptr;
    mResults.mBeat = false;
    mBoard->mLevelAdvanced = false;
    EXPECT_EQ(Outcome(), ENDLEVEL_LOST);
    EXPECT_EQ(mApp.mLevelMoves, 2);
    EXPECT_FALSE(mBoard->mLevelAdvanced);
}

TEST_F(BoardLevelDone, LevelOutsideTheCatalogueAndStatisticsOncePerGame)
{
    mBoard->mLevelName = "/bundle/levels/harbour.dat";
    mResults.mBeat = true;
    mResults.mScore[0] = 2000000;
    Rules().mShotStats[0].mNumShots = 5;
    EXPECT_EQ(Outcome(), ENDLEVEL_OTHER);
    // The list is made from the defaults of a level without an ace score.
    const HighScoreMgr::ScoreList* list = mScores.FindScores("harbour", 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->front().mScore, 2000000);
    EXPECT_EQ(std::next(list->begin())->mScore, 300000);
    EXPECT_FALSE(mProfile.GetmAcedLevelSet().count("harbour"));
    EXPECT_EQ(mProfile.mTotalStats.mNumShots, 5);

    // A second booking in the same game, as a restart does, adds nothing.
    mBoard->SubmitTotalStats();
    EXPECT_EQ(mProfile.mTotalStats.mNumShots, 5);
}

TEST_F(BoardLevelDone, EndLevelDialogIsPlacedBesideTheBoardAndShown)
{
    Play(GAMEMODE_DUEL);
    mProfile.mShowDuelRules = true;
    mBoard->Move(30, 0);
    mBoard->InitEndLevelDialog(ENDLEVEL_OTHER, false);
    EndLevelDialog& dialog = *mBoard->mEndLevelDialog;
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
    EXPECT_TRUE(mProfile.mDirty);
}
