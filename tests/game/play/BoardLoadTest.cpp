#include "game/BoardFixture.h"
#include "support/TempDir.h"
#include "support/TestPhoto.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "TarnLib/DataWriter.h"
#include "framework/app/VaskAppBase.h"
#include "framework/core/MTRand.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageService.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/Emitter.h"
#include "game/Field/Gun.h"
#include "game/Field/Hole.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/LevelFile.h"
#include "game/Field/Poly.h"
#include "game/model/DialogId.h"
#include "game/model/TrophyInfo.h"
#include "game/play/SlotMachineDialog.h"
#include "game/records/GameLevelPack.h"
#include "game/records/LevelInfo.h"
#include "game/records/LoadCatalogues.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/StageThemes.h"
#include "game/records/TrophyMgr.h"
#include "game/ui/SkelvDialog.h"
#include "platform/PlatformEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using Vask::DialogId;

using Vask::Board;
using Vask::LevelFile;
using Vask::LevelSetup;
using Vask::PhysObj;
using Vask::SmartPtr;

namespace
{

// The closing slash is needed, because file names are appended to it directly.
const std::string kBundle = std::string(VASK_BINARY_DIR) + "/bundle/";

// The application as level loading sees it: records the dialogs it opens and the music it
// starts.
struct LoadApp : VaskTest::BoardTestApp
{
    // Packs the call into one line: the dialog's number, header, text, footer and button mode, as
    // in "17 Load Error: Save game version is too new. [Ok 3]". No dialog is made, so the caller
    // gets null.
    Vask::SkelvDialog* DoDialogScroll(Vask::DialogId id, bool, const std::wstring& header,
                                      const std::wstring& lines, const std::wstring& footer,
                                      int buttonMode) override
    {
        mDialogs.push_back(std::to_string(int(id)) + " " + Vask::WStringToString(header) + ": " +
                           Vask::WStringToString(lines) + " [" + Vask::WStringToString(footer) + " " +
                           std::to_string(buttonMode) + "]");
        return nullptr;
    }
    void PlayLevelMusicTrack() override { mMusic.push_back("level"); }
    void PlayChallengeTrack() override { mMusic.push_back("challenge"); }
    std::vector<std::string> mDialogs;
    std::vector<std::string> mMusic;
};

// A rules engine that writes down level set-up and the masters it is given.
struct SetupRules : Vask::LogicMgr
{
    explicit SetupRules(Board* board)
        : LogicMgr(Vask::BoardTestAccess::Of(board)->mField, Vask::BoardTestAccess::Of(board)->mRulesContext,
                   *Vask::BoardTestAccess::Of(board)->mRulesListener,
                   *Vask::BoardTestAccess::Of(board)->mFloatingTextMgr)
    {
        Vask::BoardTestAccess::Of(board)->mRulesListener->Follow(*this);
    }
    // Keeps the first flag and leaves out the engine's own set-up. Ball counts and scores read by
    // the tests are therefore those of the board's set-up or of the test itself.
    void InitLevel(bool noChallenge, bool, bool) override { mInits.push_back(noChallenge); }
    // The base version runs too, and the newest pair is the last in the list.
    void SetCharacters(int first, int second) override
    {
        LogicMgr::SetCharacters(first, second);
        mMasters.emplace_back(first, second);
    }
    std::vector<bool> mInits;
    std::vector<std::pair<int, int>> mMasters;
};

// A board over the generated bundle (catalogues, levels, base file and backgrounds at the base
// resolution), with a profile and a recording rules engine.
class BoardLoadTest : public ::testing::Test
{
  protected:
    BoardLoadTest()
    {
        Vask::PlatformEnvironment::SetBundleDir(kBundle);
        // The prefix is static and outlives the fixture, so the old value is kept for the
        // destructor.
        mSavedPrefix = Vask::VaskAppBase::mResPathPrefix;
        Vask::VaskAppBase::mResPathPrefix = "480x320/";
        // The loader answers with an error text; an empty one means that both catalogues were
        // read.
        EXPECT_EQ(Vask::LoadCatalogues(*mApp.mStageMgr, *mApp.mTrophyMgr), L"");
        mProfile.mName = "Ann";
        mApp.mPlayerInfo = &mProfile;
        mApp.SetImageService(&mImages);
        mBoard = std::make_unique<Board>(&mApp);
        auto rules = std::make_unique<SetupRules>(mBoard.get());
        mRules = rules.get();
        Vask::BoardTestAccess::Of(mBoard)->mLogicMgr = std::move(rules);
        // The last random draw is remembered outside the board. Without this, an earlier test
        // could change the masters that the seeded test expects.
        LevelSetup::ForgetRandomCharacters();
    }
    ~BoardLoadTest() override
    {
        mBoard.reset();
        // mProfile is declared after mApp and so destroyed before it; the application has to let
        // go of it first.
        mApp.mPlayerInfo = nullptr;
        Vask::VaskAppBase::mResPathPrefix = mSavedPrefix;
        Vask::PlatformEnvironment::SetBundleDir("");
        Vask::SetGameLevelPack(0);
    }

    // Plays stage/level of the catalogue in mode.
    void Select(Vask::GameMode mode, int stage, int level)
    {
        mApp.mGameMode = mode;
        mApp.mCurStage = stage;
        mApp.mCurLevel = level;
    }

    // Copies the field's list into a vector so that tests can use an index. The pointers are
    // borrowed and should not be kept across another load.
    std::vector<PhysObj*> Objects()
    {
        std::vector<PhysObj*> objects;
        for (PhysObj* obj : Vask::BoardTestAccess::Of(mBoard)->mField.mObjects)
            objects.push_back(obj);
        return objects;
    }

    Vask::ImageService mImages; // decodes pictures without drawing
    LoadApp mApp;
    Vask::PlayerInfo mProfile;
    std::unique_ptr<Board> mBoard;
    SetupRules* mRules = nullptr;
    std::string mSavedPrefix;
};

TEST_F(BoardLoadTest, AGeneratedLevelLoadsBaseObjectsThenItsBackgroundThenItsOwnObjects)
{
    // The same two files are read without the board, which gives the expected objects and their
    // order.
    LevelFile::ObjectList base, own;
    ASSERT_TRUE(Vask::LevelFile::ReadFile(kBundle + "levels/_base.dat", base));
    ASSERT_TRUE(Vask::LevelFile::ReadFile(kBundle + "levels/s01l2.dat", own));
    ASSERT_FALSE(base.empty());

    Select(Vask::GAMEMODE_QUICKPLAY, 0, 1);
    ASSERT_TRUE(mBoard->Levels().Reset());
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mLevelName, kBundle + "levels/s01l2.dat");
    const std::vector<PhysObj*> objects = Objects();
    // The extra one is the background picture, which stands between the two lists.
    ASSERT_EQ(objects.size(), base.size() + 1 + own.size());
    size_t i = 0;
    for (const SmartPtr<PhysObj>& obj : base)
    {
        EXPECT_TRUE(objects[i]->mBaseObj);
        EXPECT_EQ(objects[i]->GetClass(), obj->GetClass()) << i;
        ++i;
    }
    for (const SmartPtr<PhysObj>& obj : own)
    {
        // i runs on from the base objects and the 1 steps over the background. With 3 base
        // objects, the background has index 3 and the level's first object index 4.
        EXPECT_EQ(objects[i + 1]->GetClass(), obj->GetClass()) << i;
        ++i;
    }
    PhysObj* background = objects[base.size()];
    EXPECT_TRUE(background->mBackground);
    // The background counts as a base object too, so the objects of the level itself are the ones
    // after it.
    EXPECT_TRUE(background->mBaseObj);
    EXPECT_FALSE(background->mCollidable);
    ASSERT_NE(background->mImage, nullptr);
    EXPECT_EQ(background->mImageName, "levels/480x320/s01l2");
    for (size_t j = base.size() + 1; j < objects.size(); ++j)
        EXPECT_FALSE(objects[j]->mBaseObj) << j;
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mHasBackgroundObj);
    // Stays false although base objects were loaded; it is a level such as "_own" further down
    // that sets it.
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mBaseLevelLoaded);
    EXPECT_EQ(mRules->mInits, std::vector<bool>{true});
    EXPECT_EQ(mApp.mMusic, std::vector<std::string>{"level"});
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mGameNum, 1);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mLevelAttempt, 1);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(mRules)->mPlayerName[0], "Ann");
    // Just the first name comes from the profile; the second is a default.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(mRules)->mPlayerName[1], "Player2");
}

class BoardLevelFileTest : public BoardLoadTest
{
  protected:
    // The base constructor has already read the catalogues from the generated bundle. Only what is
    // loaded from here on comes from the temporary folder, whose picture folder matches the
    // prefix.
    BoardLevelFileTest()
    {
        std::filesystem::create_directories(mDir.Path() + "/levels/480x320");
        Vask::PlatformEnvironment::SetBundleDir(mDir.Path() + "/");
    }

    // A level file of n plain pegs, with the given version.
    std::string WriteLevel(const std::string& name, int n, int version = Vask::LevelFile::kVersion)
    {
        // The list's smart pointers hold the pegs until the file is written. The version goes to
        // the writer, so a test can make a file that claims another one.
        LevelFile::ObjectList objects;
        for (int i = 0; i < n; ++i)
        {
            auto* peg = new Vask::Ball(true);
            // Pegs stand in a row 20 units apart: 100, 120, 140 and so on, all at height 200.
            peg->SetPos(100.0f + 20.0f * i, 200.0f);
            objects.emplace_back(peg);
        }
        const std::string path = mDir.Path() + "/levels/" + name + ".dat";
        std::string error;
        EXPECT_TRUE(Vask::LevelFile::WriteFile(path, objects, &error, version)) << error;
        return path;
    }
    void WriteBase(int n) { WriteLevel("_base", n); }
    void WritePicture(const std::string& name, int w, int h)
    {
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(VaskTest::WriteRgbaPng(mDir.Path() + "/levels/480x320/" + name + ".png", w, h,
                                           VaskTest::GradientRgba(w, h)));
    }

    VaskTest::TempDir mDir;
};

TEST_F(BoardLevelFileTest, AnEmptyLevelGetsBaseAndBackgroundAndAnUnderscoreLevelNeither)
{
    WriteBase(2);
    const std::string empty = WriteLevel("empty", 0);
    WritePicture("empty", 100, 80);
    ASSERT_TRUE(mBoard->Levels().LoadLevel(empty));
    // Two base objects, none of the level's own, and the background, which is therefore at index
    // 2.
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.size(), 3u);
    EXPECT_TRUE(Objects()[2]->mBackground);

    const std::string own = WriteLevel("_own", 1);
    WritePicture("_own", 100, 80);
    ASSERT_TRUE(mBoard->Levels().LoadLevel(own));
    // The picture for "_own" exists and the base file is still there, so it is the leading
    // underscore that keeps both out.
    ASSERT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.size(), 1u);
    EXPECT_FALSE(Objects()[0]->mBaseObj);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mBaseLevelLoaded);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mLevelName, own);
}

TEST_F(BoardLevelFileTest, TheStandardPictureStandsAtItsPointAnyOtherIsCentred)
{
    // With an empty base file and empty levels, the background is the one object in the field.
    WriteBase(0);
    struct Case
    {
        int w, h;
        float x, y;
    };
    int n = 0;
    // The second picture is a single pixel taller than the first and is already centred, so the
    // special place needs the exact size of 345 x 290.
    for (const Case& c : {Case{345, 290, 325, 284}, Case{345, 291, 325, 260}, Case{200, 100, 325, 260}})
    {
        const std::string name = "pic" + std::to_string(n++);
        const std::string path = WriteLevel(name, 0);
        WritePicture(name, c.w, c.h);
        ASSERT_TRUE(mBoard->Levels().LoadLevel(path));
        ASSERT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.size(), 1u);
        PhysObj* background = Objects()[0];
        ASSERT_NE(background->mImage, nullptr);
        EXPECT_FLOAT_EQ(background->GetXPos(), c.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(background->GetYPos(), c.y) << c.w << "x" << c.h;
    }
}

TEST_F(BoardLevelFileTest, AVersionTooNewOrADamagedFileShowsTheLoadErrorAndClearsTheBoard)
{
    WriteBase(1);
    WritePicture("v87", 100, 80);
    // 87 is the newest version accepted and 88 the first one refused, so the pair pins the limit.
    ASSERT_TRUE(mBoard->Levels().LoadLevel(WriteLevel("v87", 2, 87)));
    EXPECT_TRUE(mApp.mDialogs.empty());

    EXPECT_FALSE(mBoard->Levels().LoadLevel(WriteLevel("v88", 2, 88)));
    ASSERT_EQ(mApp.mDialogs.size(), 1u);
    EXPECT_EQ(mApp.mDialogs[0], "17 Load Error: Save game version is too new. [Ok 3]");
    // The pegs of the version 87 level were still on the board; the failed load removes them and
    // the level's name as well.
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.empty());
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mLevelName.empty());

    // Cut short: the reader's own message.
    const std::string cut = WriteLevel("cut", 3);
    // Five bytes are cut off the end, so the reader runs out of data.
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 5);
    EXPECT_FALSE(mBoard->Levels().LoadLevel(cut));
    ASSERT_EQ(mApp.mDialogs.size(), 2u);
    // rfind with position 0 tests for a beginning. The reader's own wording after it is left open.
    EXPECT_EQ(mApp.mDialogs[1].rfind("17 Load Error: ", 0), 0u) << mApp.mDialogs[1];
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.empty());

    // A missing level file fails without a dialog; a missing base file is no error.
    EXPECT_FALSE(mBoard->Levels().LoadLevel(mDir.Path() + "/levels/none.dat"));
    EXPECT_EQ(mApp.mDialogs.size(), 2u);
    std::filesystem::remove(mDir.Path() + "/levels/_base.dat");
    EXPECT_TRUE(mBoard->Levels().LoadLevel(WriteLevel("nobase", 2)));
    // Just the level's two pegs: there is no base file any more, and no picture was written for
    // this level.
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.size(), 2u);
}

// A level whose holes' exits loop, over a damaged base file: the load fails and lets the level's
// holes go (a sanitizer build reports them otherwise).
TEST_F(BoardLevelFileTest, ALevelWhoseHolesLoopLetsThemGoWhenTheBaseFileFails)
{
    WriteBase(3);
    const std::string base = mDir.Path() + "/levels/_base.dat";
    std::filesystem::resize_file(base, std::filesystem::file_size(base) - 5);
    for (const bool pair : {false, true})
    {
        SCOPED_TRACE(pair ? "two holes exiting at each other" : "a hole exiting at itself");
        SmartPtr<Vask::Hole> hole = new Vask::Hole();
        // Without pair both pointers hold the same hole, which then exits at itself. With pair
        // there are two holes that exit at each other.
        SmartPtr<Vask::Hole> exit = pair ? new Vask::Hole() : hole.get();
        hole->mExitHole = exit.get();
        exit->mExitHole = hole.get();
        const std::string path = mDir.Path() + "/levels/loop.dat";
        std::string error;
        // Just the first hole is in the list; the second hangs on it through the exit.
        const bool written = LevelFile::WriteFile(path, {SmartPtr<PhysObj>(hole.get())}, &error);
        // The loop is broken before the ASSERT, which may leave the test. Holes that still held
        // each other would never be freed.
        hole->mExitHole = exit->mExitHole = nullptr;
        ASSERT_TRUE(written) << error;

        mApp.mDialogs.clear();
        // The level file itself is whole, so the error comes from the shortened base file.
        EXPECT_FALSE(mBoard->Levels().LoadLevel(path));
        ASSERT_EQ(mApp.mDialogs.size(), 1u);
        EXPECT_EQ(mApp.mDialogs[0].rfind("17 Load Error: ", 0), 0u) << mApp.mDialogs[0];
        EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.empty());
    }
}

// A background picture that is missing or cannot be read: the level plays without it, and the
// player is told once a run for each picture.
TEST_F(BoardLevelFileTest, AMissingOrDamagedBackgroundIsToldOnceAndTheLevelPlaysWithoutIt)
{
    WriteBase(1);
    std::ofstream(mDir.Path() + "/levels/480x320/junk.png") << "not a picture";
    // "bare" has no picture at all and "junk" has a file that is no picture. Both are reported, so
    // the first message does not silence the second.
    for (const char* name : {"bare", "junk"})
    {
        SCOPED_TRACE(name);
        mApp.mDialogs.clear();
        const std::string path = WriteLevel(name, 2);
        // Each level is loaded twice and must still leave one dialog. The load itself succeeds
        // both times.
        for (int load = 0; load < 2; ++load)
        {
            ASSERT_TRUE(mBoard->Levels().LoadLevel(path));
            EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.size(), 3u)
                << "the base object and the level's two pegs";
            EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mHasBackgroundObj);
        }
        ASSERT_EQ(mApp.mDialogs.size(), 1u);
        EXPECT_EQ(mApp.mDialogs[0],
                  std::string("17 Load Error: The level's background picture levels/480x320/") + name +
                      " is missing or damaged; the level is played without it. [Ok 3]");
    }
}

TEST_F(BoardLevelFileTest, AResetWhoseLevelFailsPlaysNoMusicAndSetsNothingUp)
{
    mApp.mGameMode = Vask::GAMEMODE_QUICKPLAY;
    Vask::BoardTestAccess::Of(mBoard)->mLevelName = mDir.Path() + "/levels/none.dat";
    Vask::BoardTestAccess::Of(mBoard)->mEasterEggLevel = true; // keeps the name
    // The level cannot be read, so Reset stops before the music and before the rules' InitLevel.
    EXPECT_FALSE(mBoard->Levels().Reset());
    EXPECT_TRUE(mApp.mMusic.empty());
    EXPECT_TRUE(mRules->mInits.empty());
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.empty());
}

TEST_F(BoardLevelFileTest, HiddenLevelsLoadOnlyInQuickPlayAndDuelAndOnlyWhenPresent)
{
    WriteBase(0);
    WriteLevel("harbour", 4);
    for (Vask::GameMode mode : {Vask::GAMEMODE_ADVENTURE, Vask::GAMEMODE_CHALLENGE})
    {
        mApp.mGameMode = mode;
        // The file exists, so it is the mode that refuses it. A refusal must also leave the flag
        // unset.
        EXPECT_FALSE(mBoard->Levels().LoadEasterEggLevel("harbour", 0));
        EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mEasterEggLevel);
    }
    mApp.mGameMode = Vask::GAMEMODE_QUICKPLAY;
    EXPECT_FALSE(mBoard->Levels().LoadEasterEggLevel("piano", 1)) << "missing";
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mEasterEggLevel);
    EXPECT_TRUE(mBoard->Levels().LoadEasterEggLevel("harbour", 0));
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mEasterEggLevel);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.size(), 4u);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mLevelName, mDir.Path() + "/levels/harbour.dat");
}

TEST_F(BoardLoadTest, ChallengeValuesApplyOnTheFirstGame)
{
    Vask::TrophyInfo trophy;
    trophy.mLevels = {"s01l1"};
    // The board keeps a pointer to this local trophy, so changes made in the loop reach it without
    // setting it again.
    Vask::BoardTestAccess::Of(mBoard)->mTrophyInfo = &trophy;
    struct Case
    {
        int balls, orange, lives;
        bool duel;
        int wantBalls, wantOrange, wantTries;
    };
    // Zero stands for the default: 10 balls, or 6 in a duel, 25 orange pegs and one try. Other
    // values are taken as they are.
    for (const Case& c :
         {Case{0, 0, 0, false, 10, 25, 1}, Case{0, 0, 0, true, 6, 25, 1}, Case{7, 40, 3, false, 7, 40, 3}})
    {
        trophy.mBalls = c.balls;
        trophy.mNumOrange = c.orange;
        trophy.mLives = c.lives;
        Vask::LogicMgrTestAccess::Of(mRules)->mTwoPlayer = c.duel;
        // Set again for each case, because the challenge's values are applied in the first game
        // only.
        Vask::BoardTestAccess::Of(mBoard)->mGameNum = 1;
        mBoard->Levels().SetupLevel();
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(mRules)->mNumBalls[0], c.wantBalls);
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(mRules)->mNumGoalPegs, c.wantOrange);
        EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mBookings.mTriesLeft, c.wantTries);
    }
    // A later game keeps the tries and the balls, at least one ball.
    Vask::LogicMgrTestAccess::Of(mRules)->mNumBalls[0] = 0;
    Vask::LogicMgrTestAccess::Of(mRules)->mScore[0] = 500;
    trophy.mScoreReset = false;
    Vask::BoardTestAccess::Of(mBoard)->mGameNum = 2;
    Vask::BoardTestAccess::Of(mBoard)->mBookings.mTriesLeft = 2;
    mBoard->Levels().SetupLevel();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(mRules)->mNumBalls[0], 1);
    // The score survives because mScoreReset is off.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(mRules)->mScore[0], 500);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mBookings.mTriesLeft, 2);
    EXPECT_EQ(mRules->mInits.back(), false) << "a challenge is played";
}

TEST_F(BoardLoadTest, AChallengeIndexPastItsLevelsEndsTheMode)
{
    // Takes trophy 0 if the catalogue has it and trophy 1 otherwise.
    const int id = mApp.mTrophyMgr->GetTrophyInfoById(0) ? 0 : 1;
    Vask::TrophyInfo* trophy = mApp.mTrophyMgr->GetTrophyInfoById(id);
    ASSERT_NE(trophy, nullptr);
    mApp.mCurTrophyId = id;
    mApp.mGameMode = Vask::GAMEMODE_CHALLENGE;
    // The last valid index is one less than the size, so this is the first one past the end.
    Vask::BoardTestAccess::Of(mBoard)->mTrophyLevelIndex = static_cast<int>(trophy->mLevels.size());
    Vask::BoardTestAccess::Of(mBoard)->mGameMode = Vask::GAMEMODE_CHALLENGE;
    mBoard->Levels().SyncModeOptions();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mGameMode, Vask::GAMEMODE_NONE);
    // The mode is dropped in the application as well as in the board, and no level name is left.
    EXPECT_EQ(mApp.mGameMode, Vask::GAMEMODE_NONE);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mLevelName.empty());
}

TEST_F(BoardLoadTest, ChallengeEntriesRandPickAndNames)
{
    Vask::TrophyInfo* trophy = nullptr;
    // Searches the first 200 ids and stops at the first trophy found; its level list is then
    // rewritten for each part of the test.
    for (int id = 0; id < 200 && !trophy; ++id)
        trophy = mApp.mTrophyMgr->GetTrophyInfoById(id);
    ASSERT_NE(trophy, nullptr);
    mApp.mCurTrophyId = trophy->mId;
    Vask::BoardTestAccess::Of(mBoard)->mGameMode = Vask::GAMEMODE_CHALLENGE;
    Vask::BoardTestAccess::Of(mBoard)->mTrophyLevelIndex = 0;
    const std::string levels = kBundle + "levels/";

    // Excluded levels are drawn only without skipExcluded: mark every level but one excluded.
    Vask::StageMgr& stages = *mApp.mStageMgr;
    // Leaves s01l3 as the one level that a draw with skipExcluded can give, so a random result can
    // be checked exactly.
    for (int s = 0; s < stages.GetNumStages(); ++s)
        for (auto& level : stages.GetStageInfo(s)->mLevels)
            level->mExcludeFromRand = level->mName != "s01l3";
    mProfile.mMaxStage[0] = 10;
    mProfile.mMaxLevel[0] = 4;
    trophy->mLevels = {"RAND2"};
    for (int i = 0; i < 5; ++i)
    {
        mBoard->Levels().SyncModeOptions();
        EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mLevelName, levels + "s01l3.dat")
            << "skipExcluded draws the one level left";
    }
    // "RAND2" skips excluded levels and "randx" does not. The loop ends at the first other level;
    // twenty draws that all gave s01l3 would fail the test.
    trophy->mLevels = {"randx"};
    bool other = false;
    for (int i = 0; i < 20 && !other; ++i)
    {
        mBoard->Levels().SyncModeOptions();
        other = Vask::BoardTestAccess::Of(mBoard)->mLevelName != levels + "s01l3.dat";
    }
    EXPECT_TRUE(other) << "without skipExcluded any level may come";

    trophy->mLevels = {"Pick"};
    Vask::BoardTestAccess::Of(mBoard)->mLevelName = "kept";
    // Stage 99 does not exist, so there is nothing picked and the level name must stay as it was.
    mApp.mCurStage = 99;
    mBoard->Levels().SyncModeOptions();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mLevelName, "kept");
    mApp.mCurStage = 0;
    // Indices count from 0 and file names from 1: stage 0, level 4 is s01l5.
    mApp.mCurLevel = 4;
    mBoard->Levels().SyncModeOptions();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mLevelName, levels + "s01l5.dat");
    // An entry that is no keyword names the level file directly.
    trophy->mLevels = {"s02l1"};
    mBoard->Levels().SyncModeOptions();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mLevelName, levels + "s02l1.dat");
}

TEST(BoardSetupTest, OpponentDifficultyCodes)
{
    // The codes -1, 1 and 2 have their own skill: -1, 1 and 10. The tested codes without one, 0
    // and 3, give 0.
    const std::pair<int, int> cases[] = {{-1, -1}, {1, 1}, {2, 10}, {0, 0}, {3, 0}};
    for (const auto& [code, skill] : cases)
        EXPECT_EQ(LevelSetup::OpponentSkill(code), skill) << code;
}

TEST_F(BoardLoadTest, RandomMastersFollowTheSeededGeneratorAndAvoidTheLastDraw)
{
    mApp.mCharacterMgr->InitDefault();
    mProfile.mMaxStage[0] = 10;
    mProfile.mMaxStage[1] = 0;
    mProfile.mSelCharacters[0] = 11;
    mProfile.mSelCharacters[1] = 11;
    Select(Vask::GAMEMODE_QUICKPLAY, 0, 0);
    Vask::BoardTestAccess::Of(mBoard)->mGameMode = Vask::GAMEMODE_QUICKPLAY;
    // The expected pairs hold for this seed and for the present number and order of draws. One
    // more or one fewer use of the shared generator during the draw changes them.
    Vask::gCommonMTRand.SRand(4357);
    std::vector<std::pair<int, int>> drawn;
    for (int i = 0; i < 6; ++i)
    {
        mBoard->Levels().SyncCharacterOptions();
        drawn.push_back(mRules->mMasters.back());
        // Each player's master must differ from that player's previous one, but older ones may
        // return: the first player gets 4, then 0, then 4 again.
        if (i > 0)
        {
            EXPECT_NE(drawn[i].first, drawn[i - 1].first);
            EXPECT_NE(drawn[i].second, drawn[i - 1].second);
        }
    }
    const std::vector<std::pair<int, int>> golden = {{7, 0}, {5, 7}, {4, 3}, {0, 4}, {4, 11}, {8, 6}};
    EXPECT_EQ(drawn, golden);

    // Only one master to draw from: one attempt, the last master may repeat.
    mProfile.mMaxStage[0] = 0;
    mBoard->Levels().SyncCharacterOptions();
    const int first = mRules->mMasters.back().first;
    mBoard->Levels().SyncCharacterOptions();
    EXPECT_EQ(mRules->mMasters.back().first, first);
    EXPECT_EQ(first, Vask::GetCharacterForStage(0, 0));
}

TEST_F(BoardLoadTest, TheStageDialogShowsOnlyOnTheFirstAttemptOfALevelWithAStory)
{
    Select(Vask::GAMEMODE_ADVENTURE, 0, 0);
    Vask::LevelInfo* level = mApp.GetCurLevelInfo();
    ASSERT_NE(level, nullptr);
    level->mDialogText = L"Once upon a time";
    Vask::BoardTestAccess::Of(mBoard)->mLevelAttempt = 1;
    mBoard->DoStageDialog(true);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mInDialog);
    Vask::Dialog* dialog = mApp.GetDialog(DialogId::StoryPages);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mX, mBoard->mX + Vask::BOARD_STAGE_DIALOG_X);
    EXPECT_EQ(dialog->mWidth, Vask::BOARD_STAGE_DIALOG_W);
    // The dialog is still sliding in at this point, so the test checks its x and width but not its
    // height on the screen.
    EXPECT_TRUE(static_cast<Vask::SkelvDialog*>(dialog)->IsScrolling());
    // Removed so that a null result further down means that no new dialog was opened.
    mApp.KillDialog(DialogId::StoryPages);

    Vask::BoardTestAccess::Of(mBoard)->mInDialog = false;
    Vask::BoardTestAccess::Of(mBoard)->mLevelAttempt = 2;
    mBoard->DoStageDialog(true);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mInDialog);
    EXPECT_EQ(mApp.GetDialog(DialogId::StoryPages), nullptr);

    // The attempt goes back to 1, which leaves the empty text as the one reason to show nothing.
    level->mDialogText.clear();
    Vask::BoardTestAccess::Of(mBoard)->mLevelAttempt = 1;
    mBoard->DoStageDialog(true);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mInDialog);
    EXPECT_EQ(mApp.GetDialog(DialogId::StoryPages), nullptr);
}

TEST_F(BoardLoadTest, TheSlotMachineIsCentredOnTheBoardAndLeavesOnlyWhenShown)
{
    Vask::WidgetManager& manager = *mApp.mWidgetManager;
    manager.AddWidget(mBoard.get());
    // The board starts at x 100 rather than 0, so centring on the board differs from centring on
    // the screen.
    mBoard->Resize(100, 0, 400, 320);
    Vask::SlotMachineDialog* wheel = Vask::BoardTestAccess::Of(mBoard)->mSlotMachineDialog.get();
    wheel->Resize(0, 0, 130, 130);

    mBoard->RemoveSlotMachineDialog();
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mSoundMgr->IsMusicPaused())
        << "nothing shown: the music stays";

    auto* ball = new Vask::Ball(false);
    // The ball is handed to the field, which is why it is not deleted here.
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(ball);
    mBoard->DoSlotMachineDialog(ball, nullptr);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mSoundMgr->IsMusicPaused());
    EXPECT_TRUE(manager.HasWidget(wheel));
    // 100 + (400 - 130) / 2 is 235.
    EXPECT_EQ(wheel->mX, 100 + (400 - 130) / 2);
    EXPECT_TRUE(wheel->IsScrolling());
    // The dialog is still moving, so its target is checked and not its present y: (320 - 130) / 2
    // is 95.
    EXPECT_EQ(wheel->mSlideTargetY, (320 - 130) / 2);
    EXPECT_EQ(wheel->mBall.get(), ball);

    // Any value other than 0 will do; removing the shown dialog has to clear it.
    Vask::BoardTestAccess::Of(mBoard)->mPause.mResumeUpdate = 5;
    mBoard->RemoveSlotMachineDialog();
    EXPECT_FALSE(manager.HasWidget(wheel));
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mSoundMgr->IsMusicPaused());
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mPause.mResumeUpdate, 0);
    // The manager was given a plain pointer, so the board is taken out before the fixture destroys
    // it.
    manager.RemoveWidget(mBoard.get());
}

TEST_F(BoardLoadTest, EmittersAreFoundInListOrderAndTriggeredByTheHitObjectsId)
{
    auto* a = new Vask::Emitter();
    auto* b = new Vask::Emitter();
    a->mTriggerObj = "bumper";
    a->mTriggerSleep = false;
    a->mSleeping = true;
    b->mTriggerObj = "other";
    b->mSleeping = true;
    b->mTriggerSleep = false;
    // A peg goes in first, so RefreshEmitters has to pick the emitters out by kind and keep their
    // order.
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(new Vask::Ball(true));
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(a);
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(b);
    mBoard->Levels().RefreshEmitters();
    ASSERT_EQ(Vask::BoardTestAccess::Of(mBoard)->mEmitters.size(), 2u);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mEmitters[0].get(), a);
    mBoard->Levels().TriggerEmitters("");
    EXPECT_TRUE(a->mSleeping);
    // Both emitters sleep and differ in the id they wait for, so the matching one wakes and the
    // other sleeps on.
    mBoard->Levels().TriggerEmitters("bumper");
    EXPECT_FALSE(a->mSleeping);
    EXPECT_TRUE(b->mSleeping);
}

} // namespace
