// Saved games and replays: the board's record on a generated level, the saved-game file, the
// replay points and replay files.

#include "game/LiveBoardFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "TarnLib/DataSync.h"
#include "TarnLib/DataWriter.h"
#include "framework/app/FileSizeLimit.h"
#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskPlatform.h"
#include "framework/core/Buffer.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/ImageService.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetMover.h"
#include "game/Field/Gun.h"
#include "game/Field/Hole.h"
#include "game/Field/Mover.h"
#include "game/model/TrophyInfo.h"
#include "game/play/EffectMgr.h"
#include "game/play/EndLevelDialog.h"
#include "game/play/ReplayDialog.h"
#include "game/records/GameLevelPack.h"
#include "game/records/LoadCatalogues.h"
#include "game/records/PlayerFiles.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/TrophyMgr.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/SkelvDialog.h"
#include "platform/AtomicFile.h"
#include "platform/PlatformEnvironment.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

using namespace Vask;
using VaskTest::Bytes;
using VaskTest::Diff;
using VaskTest::kBundle;

namespace
{

// Drives the board's record through its writers and readers and checks what comes back. Most tests
// start a shot in the air, take a snapshot of the record as bytes, then play on, cut the bytes or
// damage one value before loading them again. A good load is judged by a second snapshot that must
// equal the first, a refused one by a board left empty or a live game left as it was. The later
// tests do the same for replay points and replay files, and end with records built field by field
// at older versions. Private state of the board and the rules is reached through the two access
// classes.
class BoardSaveTest : public VaskTest::LiveBoardFixture
{
  protected:
    // A shot in the air, spoilt, saved and loaded again: the load fails and nothing half read
    // stays to be drawn or played.
    void ExpectSpoiltShotRefused(const std::function<void(BoardFields&)>& spoil, const std::string& what)
    {
        // A refused load leaves the board empty, so each call needs a new shot; without it a
        // second case would find no ball to damage.
        StartShot();
        spoil(*Vask::BoardTestAccess::Of(mBoard));
        // The damage is done to the live fields and then written by the board's own writer. The
        // record is therefore well formed and of full length, and the load has nothing but the
        // value itself to refuse it by.
        std::vector<uint8_t> bytes = Snapshot();
        Buffer buffer;
        buffer.SetData(bytes.data(), int(bytes.size()));
        // A failed ASSERT leaves this helper but not the test that called it, so callers that loop
        // have to look at HasFatalFailure().
        ASSERT_FALSE(mBoard->Record().LoadGame(buffer)) << what;
        EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.empty()) << what;
        EXPECT_FALSE(mBoard->Texts()->AnyActive()) << what;
        // One step on the emptied board: play must cope with having no objects after a refused
        // load.
        mBoard->UpdateObjects(false);
    }
};

} // namespace

// Restores a board twice, once from a sync point in memory and once from the saved-game file, and
// takes equal bytes after a new save as proof that the load lost nothing the save writes.
TEST_F(BoardSaveTest, SaveLoadAndSaveAgainGiveTheSameBytesAndTheGamePlaysOn)
{
    StartShot();
    ASSERT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.empty());
    const std::vector<uint8_t> first = Snapshot();
    const size_t objects = Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.size();

    // Nothing is updated between the snapshot above and this point, so both describe the same
    // moment and can be compared after the restore.
    auto point = mBoard->Record().GetSyncPoint();
    for (int i = 0; i < 30; ++i)
        mBoard->UpdateObjects(false); // the present moves on
    // Without the 30 steps before it, this restore would be compared with a board that had never
    // changed, and a restore that did nothing would pass.
    ASSERT_TRUE(mBoard->Record().SetSyncPoint(point.get(), false));
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.size(), objects);
    EXPECT_EQ(Diff(Snapshot(), first), "same");
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mScore[0], 12345);
    // The record holds the short name, s04l3, and the load turns it back into the full path in the
    // bundle.
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mLevelName, kBundle + "levels/s04l3.dat");

    // The restored ball flies on.
    const float y = Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.front()->GetY();
    // The starting height is read after the restore, from the ball the board holds now, so a
    // difference after ten steps shows that the restored ball itself moves.
    for (int i = 0; i < 10; ++i)
        mBoard->UpdateObjects(false);
    EXPECT_NE(Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.front()->GetY(), y);

    // The saved-game file holds the same record.
    ASSERT_TRUE(mBoard->Record().SaveGame());
    // The file's name depends on the game mode, so the mode given here has to be the one
    // StartShot() plays.
    const std::string path = mProfile.GetSavedGameName(GAMEMODE_QUICKPLAY, 0);
    Buffer file;
    ASSERT_TRUE(mApp.ReadBufferFromFile(path, &file));
    ASSERT_TRUE(mBoard->Record().LoadGame(file));
    // Saving over the file just loaded closes the circle: file to board to file must give
    // identical bytes.
    ASSERT_TRUE(mBoard->Record().SaveGame());
    Buffer again;
    ASSERT_TRUE(mApp.ReadBufferFromFile(path, &again));
    EXPECT_EQ(Diff(std::vector<uint8_t>(file.GetDataPtr(), file.GetDataPtr() + file.GetDataLen()),
                   std::vector<uint8_t>(again.GetDataPtr(), again.GetDataPtr() + again.GetDataLen())),
              "same");
}

// Saves once, plays on, then makes the second save fail, and expects the first file byte for byte
// and one problem noted with its kind and path.
TEST_F(BoardSaveTest, AFailedSaveKeepsTheOldFileAndIsNotedForThePlayer)
{
    StartShot();
    ASSERT_TRUE(mBoard->Record().SaveGame());
    const std::string path = mProfile.GetSavedGameName(GAMEMODE_QUICKPLAY, 0);
    Buffer before;
    ASSERT_TRUE(mApp.ReadBufferFromFile(path, &before));
    // Drops whatever was noted earlier, so that the single problem counted below can belong to the
    // failed save alone.
    TakePlayerFileProblems();
    // The game has to move on before the second save: with an unchanged board a file that was
    // overwritten could look the same as one that was kept.
    for (int i = 0; i < 30; ++i)
        mBoard->UpdateObjects(false);
    {
        // The block bounds the life of the limit, so it no longer applies when the file is read
        // back below.
        VaskTest::FileSizeLimit full(16);
        EXPECT_FALSE(mBoard->Record().SaveGame());
    }
    Buffer after;
    ASSERT_TRUE(mApp.ReadBufferFromFile(path, &after));
    EXPECT_EQ(std::vector<uint8_t>(after.GetDataPtr(), after.GetDataPtr() + after.GetDataLen()),
              std::vector<uint8_t>(before.GetDataPtr(), before.GetDataPtr() + before.GetDataLen()));
    const auto problems = TakePlayerFileProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].mKind, PlayerFileProblem::SAVE_FAILED);
    EXPECT_EQ(problems[0].mPath, path);
}

// A replay point restores its own tap log; one without a log leaves none behind.
TEST_F(BoardSaveTest, ASyncPointWithoutTapsPlaysNoTaps)
{
    StartShot();
    using Click = LogicMgr::ClickInfo;
    // Taken before the taps are written and held outside the board's list of points, so the tap
    // log written below does not reach it.
    std::unique_ptr<DataWriter> bare = mBoard->Record().GetSyncPoint();
    Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.push_back(mBoard->Record().GetSyncPoint());
    Vask::LogicMgrTestAccess::Of(Rules()).mClickInfos = {Click(4, false, false), Click(9, true, false)};
    // Adds the two taps to the point pushed just above; restoring that point further down must
    // bring both of them back.
    Rules().WriteClickTimes();

    // A tap left over from other play. If restoring the bare point did not clear the list, this
    // tap would be played in a replay it does not belong to.
    Vask::LogicMgrTestAccess::Of(Rules()).mClickInfos = {Click(20, false, false)};
    ASSERT_TRUE(mBoard->Record().SetSyncPoint(bare.get(), true));
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mClickInfos.empty());

    ASSERT_TRUE(
        mBoard->Record().SetSyncPoint(Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.back().get(), true));
    // The size shows the leftover tap at frame 20 was replaced and not added to; the first tap's
    // frame and the last one's release flag show that order and contents survived.
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mClickInfos.size(), 2u);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mClickInfos.front().mFrame, 4);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mClickInfos.back().mRelease);
}

// Spoils the raw bytes of a good record, unlike the tests below that spoil fields before writing,
// and expects each load to answer false.
TEST_F(BoardSaveTest, DamagedRecordsFailWithoutCrashing)
{
    StartShot(GAMEMODE_CHALLENGE);
    std::vector<uint8_t> bytes = Snapshot();
    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    const Case cases[] = {
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }},
        {"level name with a path",
         [](std::vector<uint8_t>& b)
         {
             // The level name follows the 4+1+5*4 header bytes: its 16-bit length, then "s04l3".
             b[27] = '.';
             // The length takes bytes 25 and 26, so byte 27 is the 's' and byte 28 the '0'. The
             // name becomes "./4l3" with its length unchanged, and the rest of the record stays in
             // step.
             b[28] = '/';
         }},
    };
    for (const Case& c : cases)
    {
        // Each case works on its own copy, so the damage of one does not carry over into the next.
        std::vector<uint8_t> spoilt = bytes;
        c.spoil(spoilt);
        Buffer buffer;
        buffer.SetData(spoilt.data(), int(spoilt.size()));
        EXPECT_FALSE(mBoard->Record().LoadGame(buffer)) << c.name;
    }
}

// A number of the board's record that is not one, is infinite or lies far past anything play
// makes, in any of its records (texts, effects, field objects and their paths, the launcher, the
// zoom, the rules), fails the load, and nothing half read stays to be drawn or played.
TEST_F(BoardSaveTest, ADamagedNumberFailsTheLoadAndLeavesNothingHalfRead)
{
    using Spoil = std::function<void(BoardFields&, float)>;
    // A case puts the given number into one field of the live board. The text and the effect are
    // added first, since a shot in the air need not have either.
    struct Case
    {
        const char* name;
        Spoil spoil;
    } const cases[] = {
        {"a text's place",
         [](BoardFields& b, float v)
         {
             FloatingText* text = b.mFloatingTextMgr->AddText();
             text->SetText("+500");
             text->mY = v;
         }},
        {"an effect's velocity", [](BoardFields& b, float v)
         { b.mEffectMgr->AddEffect(EffectType::Sparkle, 100, 100, 0, false)->mVelX = v; }},
        {"the ball's velocity", [](BoardFields& b, float v) { b.mField.mBalls.front()->mVelY = v; }},
        {"a path's place",
         [](BoardFields& b, float v)
         {
             // Damages the first object that has a path and stops. If the level had none, the
             // record would go out undamaged, so that is reported by name instead of showing up as
             // a load that oddly succeeded.
             for (PhysObj* obj : b.mField.mObjects)
                 if (obj->mMover.get() != nullptr)
                 {
                     obj->mMover->mCurX = v;
                     return;
                 }
             ADD_FAILURE() << "no object on a path";
         }},
        {"the launcher's angle", [](BoardFields& b, float v) { b.mField.mGun->mAngle = v; }},
        {"the zoom", [](BoardFields& b, float v) { b.mZoom.mAmount = v; }},
        {"the zoom's centre",
         [](BoardFields& b, float v)
         {
             // A valid amount other than zero puts the zoom in use, which leaves the centre as the
             // one damaged number in the record.
             b.mZoom.mAmount = 0.5f;
             b.mZoom.mCenterY = v;
         }},
        {"the rules' aim",
         [](BoardFields& b, float v) { LogicMgrTestAccess::Of(b.mLogicMgr)->mGunAngle = v; }},
    };
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The four values fail in different ways. A NaN compares false with any bound, so a check such
    // as v < low || v > high lets it pass; infinity is not finite; -3.19e38 is finite but close to
    // the float's limit; 1e9 is an ordinary float that is merely far too large.
    for (const Case& c : cases)
        for (float damaged : {std::nanf(""), kInfinity, -3.19e38f, 1e9f})
        {
            // Stops at once when loaded: a launcher turned that far would never settle its aim.
            ExpectSpoiltShotRefused([&](BoardFields& b) { c.spoil(b, damaged); },
                                    c.name + (" " + std::to_string(damaged)));
            // The helper's ASSERT ended only the helper. Going on would repeat the same failure
            // for the remaining values and cases.
            if (HasFatalFailure())
                return;
        }
}

// A count of the board's record far past anything play makes (a frame, a timer, a score, a number
// of turns, the game's mode), in any of its records (texts, effects, the ball, the rules, the
// frame, the masters, slow motion, the zoom), fails the load as a damaged float does: playing on
// would step it past the int's end, or take it as a mode there is none of.
TEST_F(BoardSaveTest, ADamagedCountFailsTheLoadAndLeavesNothingHalfRead)
{
    using Spoil = std::function<void(BoardFields&, int)>;
    // As in the test above, but with whole numbers. The mode case folds the value into numbers
    // from 9 to 12: INT_MIN and 1 << 30 have their two low bits clear and give 9, INT_MAX gives
    // 12.
    struct Case
    {
        const char* name;
        Spoil spoil;
    } const cases[] = {
        {"a text's blink count",
         [](BoardFields& b, int v)
         {
             FloatingText* text = b.mFloatingTextMgr->AddText();
             text->SetText("31,500");
             text->mBlinkFrames = v;
         }},
        {"a text's key time",
         [](BoardFields& b, int v)
         {
             FloatingText* text = b.mFloatingTextMgr->AddText();
             text->SetText("31,500");
             // Gives the text one scale key, so that there is a front key whose time can be
             // damaged.
             text->AddScale(1.0f, 10);
             text->mScaleKeys.front().mTime = v;
         }},
        {"an effect's frame", [](BoardFields& b, int v)
         { b.mEffectMgr->AddEffect(EffectType::Sparkle, 100, 100, 0, false)->mFrame = v; }},
        {"the ball's stuck count", [](BoardFields& b, int v) { b.mField.mBalls.front()->mStuckCount = v; }},
        {"the rules' state frame",
         [](BoardFields& b, int v) { LogicMgrTestAccess::Of(b.mLogicMgr)->mStateFrame = v; }},
        {"the score", [](BoardFields& b, int v) { LogicMgrTestAccess::Of(b.mLogicMgr)->mScore[0] = v; }},
        {"a power's turns",
         [](BoardFields& b, int v) { LogicMgrTestAccess::Of(b.mLogicMgr)->mPowerupTurns[1][0] = v; }},
        {"the fever's timer", [](BoardFields& b, int v) { b.mInterfaceMgr->mFeverTimer = v; }},
        {"the masters' blink", [](BoardFields& b, int v) { b.mCharacterMgr->mPowerupBlink = v; }},
        {"slow motion's timer", [](BoardFields& b, int v) { b.mField.mSlowMoTimer = v; }},
        {"the level's steps", [](BoardFields& b, int v) { b.mField.mLevelUpdateCount = v; }},
        {"the game's mode", [](BoardFields& b, int v) { b.mGameMode = static_cast<GameMode>(9 + (v & 3)); }},
    };
    // Besides the two ends of the int, 1 << 30 (1073741824) lies well inside its range, so a check
    // that refused only the extreme values would fail here.
    for (const Case& c : cases)
        for (int damaged : {INT_MIN, INT_MAX, 1 << 30})
        {
            ExpectSpoiltShotRefused([&](BoardFields& b) { c.spoil(b, damaged); },
                                    c.name + (" " + std::to_string(damaged)));
            if (HasFatalFailure())
                return;
        }
}

// A saved game whose holes' exits loop, cut anywhere: every load fails and lets the holes it read
// go (a sanitizer build reports them otherwise); the whole record still loads.
TEST_F(BoardSaveTest, ACutSaveWhoseHolesLoopLetsThemGo)
{
    StartShot();
    auto* hole = new Hole();
    auto* exit = new Hole();
    hole->SetPos(60, 500);
    exit->SetPos(560, 500);
    // The first loop: two holes that lead to each other. Whichever is written first refers to one
    // that has not been written yet, so the reader has to cope with a link ahead of its target.
    hole->mExitHole = exit;
    exit->mExitHole = hole;
    auto* self = new Hole();
    self->SetPos(300, 540);
    // The second, shortest loop: a hole that is its own exit, so its link leads back to the object
    // that holds it.
    self->mExitHole = self;
    for (Hole* added : {hole, exit, self})
        Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(added);
    const std::vector<uint8_t> bytes = Snapshot();
    // Starts with an empty record. A step of 7 shifts the cut against four-byte values: 0, 7, 14
    // and 21 leave remainders 0, 3, 2 and 1, so cuts fall both between such values and inside
    // them.
    for (size_t len = 0; len < bytes.size(); len += 7)
    {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(len));
        Buffer buffer;
        buffer.SetData(cut.data(), int(cut.size()));
        EXPECT_FALSE(mBoard->Record().LoadGame(buffer)) << "cut at " << len;
    }
    std::vector<uint8_t> whole = bytes;
    Buffer buffer;
    buffer.SetData(whole.data(), int(whole.size()));
    // Runs on the same board after all the refused loads, so it also shows that they left nothing
    // behind that would spoil a good one.
    ASSERT_TRUE(mBoard->Record().LoadGame(buffer));
    EXPECT_EQ(Diff(Snapshot(), bytes), "same");
}

// A saved game whose background picture the bundle lacks loads, and the player is told once.
TEST_F(BoardSaveTest, ASaveWhoseBackgroundIsMissingLoadsAndTellsThePlayerOnce)
{
    StartShot();
    PhysObj* background = nullptr;
    for (PhysObj* obj : Vask::BoardTestAccess::Of(mBoard)->mField.mObjects)
        if (obj->IsBackground())
            background = obj;
    ASSERT_NE(background, nullptr);
    // The name is changed on the live object, so the record is sound and it is the picture alone
    // that cannot be found.
    background->mImageName = "levels/480x320/gone";
    std::vector<uint8_t> bytes = Snapshot();
    // Forgets earlier dialogs, since the list is compared as a whole below.
    mApp.mDialogs.clear();
    // The second load meets the same missing picture and must stay silent; one entry in the dialog
    // list for two loads is the rule being checked.
    for (int load = 0; load < 2; ++load)
    {
        Buffer buffer;
        buffer.SetData(bytes.data(), int(bytes.size()));
        ASSERT_TRUE(mBoard->Record().LoadGame(buffer));
    }
    EXPECT_EQ(mApp.mDialogs, std::vector<std::string>{"17 Load Error"});
    // The record does contain a background object, but without its picture the board must not
    // count itself as having a background.
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mHasBackgroundObj);
}

// Cuts a record at many lengths, checks after each refused load that the lists of the rules and
// the field are empty, and finally loads the whole record on the same board.
TEST_F(BoardSaveTest, ARecordCutAnywhereLeavesTheBoardEmptyAndStillLoadsAWholeOne)
{
    StartShot(GAMEMODE_QUICKPLAY);
    const std::vector<uint8_t> bytes = Snapshot();
    // A precondition: if the rules had no pegs to begin with, finding their lists empty after a
    // cut load would prove nothing.
    ASSERT_FALSE(Vask::LogicMgrTestAccess::Of(Vask::BoardTestAccess::Of(mBoard)->mLogicMgr)->mPegs.empty());
    // Goes byte by byte through the header up to length 64, then in steps of 37 (101, 138 and so
    // on), which keeps the test short on a long record. The full length is left out, as that one
    // must load.
    for (size_t length = 1; length < bytes.size(); length += length < 64 ? 1 : 37)
    {
        Buffer buffer;
        // SetData takes a pointer to non-const bytes, hence the cast. The comparison at the end
        // would show if a load had changed them.
        buffer.SetData(const_cast<uint8_t*>(bytes.data()), int(length));
        ASSERT_FALSE(mBoard->Record().LoadGame(buffer)) << length;
        // Nothing half read stays to be drawn or played: no peg entry, no field object.
        const LogicMgr& rules = *Vask::BoardTestAccess::Of(mBoard)->mLogicMgr;
        EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mPegs.empty() &&
                    Vask::LogicMgrTestAccess::Of(rules).mHitPegs.empty() &&
                    Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.empty() &&
                    Vask::LogicMgrTestAccess::Of(rules).mOtherPegs.empty())
            << length;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mAimRir.get(), nullptr) << length;
        EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.empty()) << length;
        mBoard->UpdateObjects(false);
    }
    Buffer whole;
    whole.SetData(const_cast<uint8_t*>(bytes.data()), int(bytes.size()));
    ASSERT_TRUE(mBoard->Record().LoadGame(whole));
    EXPECT_EQ(Diff(Snapshot(), bytes), "same");
}

// Writes a record for a challenge with an id the catalogue does not have, and reads it back.
TEST_F(BoardSaveTest, AChallengeTheCatalogueLacksFailsTheLoad)
{
    StartShot();
    TrophyInfo missing;
    missing.mId = 7777;
    Vask::BoardTestAccess::Of(mBoard)->mTrophyInfo = &missing;
    DataSync write;
    DataWriter* writer = write.StartWriteMemory(32);
    mBoard->Record().SyncState(write);
    DataSync read;
    read.StartReadMemory(writer->GetDataPtr(), writer->GetDataLen(), false);
    try
    {
        // Reads through SyncState directly because LoadGame answers with a plain bool, while here
        // the exception and its text are the point.
        mBoard->Record().SyncState(read);
        // Reached only if the read did not throw; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "read a challenge the catalogue lacks";
    }
    catch (const DataReaderException& e)
    {
        EXPECT_EQ(e.GetMessage(), L"Trophy not found: 7777");
    }
}

// Saves an adventure with no shots taken and one with a single shot, and compares the attempt
// number after loading.
TEST_F(BoardSaveTest, AnAdventureSavedBeforeItsFirstShotStartsOver)
{
    for (int shots : {0, 1})
    {
        StartShot(GAMEMODE_ADVENTURE);
        Vask::LogicMgrTestAccess::Of(Rules()).mShotStats[0].mNumShots = shots;
        // Three is neither the first attempt nor a number the start-over would give, so the result
        // tells the two paths apart: with 0 shots the load gives attempt 1, with 1 shot it keeps
        // 3.
        Vask::BoardTestAccess::Of(mBoard)->mLevelAttempt = 3;
        auto point = mBoard->Record().GetSyncPoint();
        Buffer buffer;
        buffer.SetData(static_cast<unsigned char*>(const_cast<void*>(point->GetDataPtr())),
                       int(point->GetDataLen()));
        ASSERT_TRUE(mBoard->Record().LoadGame(buffer));
        EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mLevelAttempt, shots == 0 ? 1 : 3) << shots;
    }
}

// The saved game keeps every score change of the first player on this board: over a restart of
// the level, whose rules start the score again, and on from a record read back. The second
// player's changes are not counted.
TEST_F(BoardSaveTest, TheFirstPlayersScoreIsSavedAsARunningTotal)
{
    // The total a record holds, as the board reads it back.
    const auto savedTotal = [this](DataWriter& point)
    {
        // Reading the total replaces the live board by the record, so score added after a call
        // builds on the restored state. EXPECT is used because an ASSERT cannot return from a
        // function that has a result.
        EXPECT_TRUE(mBoard->Record().SetSyncPoint(&point, false));
        return Vask::BoardTestAccess::Of(mBoard)->mFirstPlayerScore;
    };
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    mApp.mCurStage = 3;
    mApp.mCurLevel = 2;
    ASSERT_TRUE(mBoard->Levels().Reset());
    Rules().IncScore(500, false);
    // The restart: the rules' score falls from 500 to 0, while the board's running total must keep
    // the 500.
    ASSERT_TRUE(mBoard->Levels().Reset());
    Rules().IncScore(300, false);
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mScore[0], 300) << "the restart started the score again";
    // 500 from before the restart and 300 after it make 800, although the rules themselves show
    // 300.
    EXPECT_EQ(savedTotal(*mBoard->Record().GetSyncPoint()), 800);

    Rules().IncScore(200, false);
    // Hands the turn to the second player, whose 50 must stay out of the total: 800 and 200 make
    // 1000, not 1050.
    Vask::LogicMgrTestAccess::Of(Rules()).mCurPlayer = 1;
    Rules().IncScore(50, false);
    EXPECT_EQ(savedTotal(*mBoard->Record().GetSyncPoint()), 1000);
}

// Sets the fields that the decision is tested on directly, one row of a table at a time, and asks
// whether the game needs saving.
TEST_F(BoardSaveTest, NeedSaveGameByModeScoreAndOutcome)
{
    StartShot();
    struct Case
    {
        GameMode mode;
        int score0, score1, levelIndex;
        bool levelDone;
        EndLevelMode outcome;
        bool need;
    };
    // In these rows both adventure modes are worth saving even at score 0. Quick play needs a
    // score, a duel a score of either player, and a challenge at score 0 needs to be past its
    // first level. The screensaver is not saved despite its 100 points, nor is an adventure that
    // has been won.
    const Case cases[] = {
        {GAMEMODE_ADVENTURE, 0, 0, 0, false, ENDLEVEL_OTHER, true},
        {GAMEMODE_ADVENTURE_DUSKLEN, 0, 0, 0, false, ENDLEVEL_OTHER, true},
        {GAMEMODE_QUICKPLAY, 0, 0, 0, false, ENDLEVEL_OTHER, false},
        {GAMEMODE_QUICKPLAY, 10, 0, 0, false, ENDLEVEL_OTHER, true},
        {GAMEMODE_CHALLENGE, 0, 0, 0, false, ENDLEVEL_OTHER, false},
        {GAMEMODE_CHALLENGE, 0, 0, 1, false, ENDLEVEL_OTHER, true},
        {GAMEMODE_DUEL, 0, 0, 0, false, ENDLEVEL_OTHER, false},
        {GAMEMODE_DUEL, 0, 5, 0, false, ENDLEVEL_OTHER, true},
        {GAMEMODE_SCREENSAVER, 100, 0, 0, false, ENDLEVEL_OTHER, false},
        {GAMEMODE_ADVENTURE, 100, 0, 0, true, ENDLEVEL_ADVENTURE_WON, false},
    };
    TrophyInfo trophy;
    for (const Case& c : cases)
    {
        // Each row writes the same set of fields, so nothing from the row before can decide the
        // answer.
        Vask::BoardTestAccess::Of(mBoard)->mGameMode = c.mode;
        Vask::BoardTestAccess::Of(mBoard)->mTrophyInfo = c.mode == GAMEMODE_CHALLENGE ? &trophy : nullptr;
        Vask::LogicMgrTestAccess::Of(Rules()).mScore[0] = c.score0;
        Vask::LogicMgrTestAccess::Of(Rules()).mScore[1] = c.score1;
        Vask::BoardTestAccess::Of(mBoard)->mTrophyLevelIndex = c.levelIndex;
        Vask::LogicMgrTestAccess::Of(Rules()).mState = c.levelDone ? LOGIC_LEVELDONE : LOGIC_PRESHOT;
        Vask::BoardTestAccess::Of(mBoard)->mEndLevelDialog->mMode = c.outcome;
        EXPECT_EQ(mBoard->Record().NeedSaveGame(), c.need) << c.mode << " " << c.score0;
    }
    // At the end of a challenge level only the outcomes that go on are worth saving.
    Vask::BoardTestAccess::Of(mBoard)->mGameMode = GAMEMODE_CHALLENGE;
    Vask::BoardTestAccess::Of(mBoard)->mTrophyInfo = &trophy;
    Vask::LogicMgrTestAccess::Of(Rules()).mState = LOGIC_LEVELDONE;
    for (int mode = 0; mode <= 6; ++mode)
    {
        Vask::BoardTestAccess::Of(mBoard)->mEndLevelDialog->mMode = static_cast<EndLevelMode>(mode);
        // Of the outcomes 0 to 6, the numbers 0, 3, 4 and 5 ask for a save and 1, 2 and 6 do not.
        EXPECT_EQ(mBoard->Record().NeedSaveGame(), mode == 0 || mode == 3 || mode == 4 || mode == 5) << mode;
    }
    Vask::BoardTestAccess::Of(mBoard)->mAllowSaveGame = false;
    Vask::BoardTestAccess::Of(mBoard)->mEndLevelDialog->mMode = ENDLEVEL_CHALLENGE_RETRY;
    EXPECT_FALSE(mBoard->Record().NeedSaveGame());
    // The board outlives this test's body and the trophy does not, so the pointer is cleared
    // before the local goes away.
    Vask::BoardTestAccess::Of(mBoard)->mTrophyInfo = nullptr;
}

// A game saved at its end brings its results back sliding in from above, whether the board
// stands still or is itself sliding onto the screen.
TEST_F(BoardSaveTest, RestoredResultsSlideInAlsoWhileTheBoardSlidesIn)
{
    StartShot();
    Rules().SetState(LOGIC_LEVELDONE);
    Vask::BoardTestAccess::Of(mBoard)->mEndLevelDialog->mMode = ENDLEVEL_OTHER;
    const auto point = mBoard->Record().GetSyncPoint();
    ASSERT_NE(mApp.mWidgetMover, nullptr);
    WidgetMover& mover = *mApp.mWidgetMover;
    for (const bool boardSliding : {false, true})
    {
        // Clears what the previous pass left: the board's entry in the mover and the dialog's own
        // scroll. Otherwise the second pass could find the results still scrolling from the first
        // and pass without testing anything.
        mover.RemoveWidget(mBoard.get());
        Vask::BoardTestAccess::Of(mBoard)->mEndLevelDialog->CancelScroll();
        // Asking the mover for the board's data with true gives the board an entry there, which
        // stands for a board on its way onto the screen.
        if (boardSliding)
            mover.GetWidgetData(mBoard.get(), true);
        ASSERT_TRUE(mBoard->Record().SetSyncPoint(point.get(), false)) << boardSliding;
        EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mEndLevelDialog->IsScrolling())
            << "board sliding " << boardSliding;
        EXPECT_LT(Vask::BoardTestAccess::Of(mBoard)->mEndLevelDialog->mY, 0)
            << "starts above the screen, board sliding " << boardSliding;
    }
    // The mover was given a plain pointer to the board, so the entry is taken out before the test
    // ends.
    mover.RemoveWidget(mBoard.get());
}

// Follows one replay from start to end: no point, a point, a newer point in its place, the replay
// itself, and the return to the saved present.
TEST_F(BoardSaveTest, ShowingTheReplayAndEndingItRestoresThePresent)
{
    StartShot();
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.empty());
    mBoard->Record().ShowReplay(-1); // no shot yet: nothing
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mReplay.mLivePoint);

    mBoard->Record().GetReplayPoint();
    for (int i = 0; i < 15; ++i)
        mBoard->UpdateObjects(false);
    mBoard->Record().GetReplayPoint();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.size(),
              1u); // during play only the latest shot's start

    for (int i = 0; i < 15; ++i)
        mBoard->UpdateObjects(false);
    // Taken after more play, so the present differs from the start of the shot and the last
    // comparison can tell which of the two came back.
    const std::vector<uint8_t> present = Snapshot();
    mBoard->Record().ShowReplay(-1);
    // The present is put aside in the live point before the replay's point is loaded over the
    // board; EndReplay() restores from it and then lets it go.
    ASSERT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mReplay.mLivePoint);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mShowingReplay);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mReplay.mStartDelay, 50);
    mBoard->Record().EndReplay();
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mReplay.mLivePoint);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(Rules()).mShowingReplay);
    EXPECT_EQ(Diff(Snapshot(), present), "same");
}

// Goes through the button instead of calling ShowReplay(), and checks that the replay's dialog is
// up while it runs.
TEST_F(BoardSaveTest, TheReplayButtonShowsTheNewestShot)
{
    PressReplayAfterShot();
    ASSERT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mReplay.mLivePoint);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mShowingReplay);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mReplay.mStartDelay, 50);
    ASSERT_TRUE(mApp.mWidgetManager);
    EXPECT_TRUE(mApp.mWidgetManager->HasWidget(Vask::BoardTestAccess::Of(mBoard)->mReplayDialog.get()));
    mBoard->Record().EndReplay();
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(Rules()).mShowingReplay);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mState, LOGIC_PRESHOT);
    // The press has to be counted before the present is put aside; in the other order the restore
    // would bring back a count of 0.
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mReplay.mButtonPresses, 1)
        << "the live game, with its press, is back";
}

// Replaces a replay point by the first third of its bytes. Showing it must fail, drop the point,
// pause the board and raise one dialog, with the live game unharmed.
TEST_F(BoardSaveTest, ADamagedSnapshotKeepsTheGameAndShowsTheError)
{
    StartShot();
    mBoard->Record().GetReplayPoint();
    const std::vector<uint8_t> present = Snapshot();
    DataWriter& point = *Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.front();
    std::vector<uint8_t> cut = Bytes(point);
    cut.resize(cut.size() / 3);
    // The bytes were copied out first, because this assignment destroys the writer that the
    // reference above names; it must not be used from here on.
    Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.front() = std::make_unique<DataWriter>();
    Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.front()->OpenMemory(64);
    Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.front()->WriteBytes(
        cut.data(), static_cast<unsigned long>(cut.size()));

    mBoard->Record().ShowReplay(0);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.empty());
    EXPECT_TRUE(mBoard->IsPaused());
    EXPECT_EQ(mApp.mDialogs, std::vector<std::string>{"34 Replay Load Error"});
    // The live game is back as it was.
    mBoard->Pause(false);
    EXPECT_EQ(Diff(Snapshot(), present), "same");
}

// Saves a replay and takes the file apart field by field, then loads hand-made files of older
// layouts, a missing file and one with an impossible length.
TEST_F(BoardSaveTest, ReplayFilesOfEveryLayout)
{
    StartShot();
    mBoard->Record().GetReplayPoint();
    // The point's length before saving; the save must make it grow, as it adds the tap log to the
    // point.
    const size_t bare = Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.front()->GetDataLen();
    ASSERT_TRUE(mBoard->Record().SaveReplayFile(1001, L"Long one"));
    // Saved mid-shot, the point gained the taps made so far.
    const std::vector<uint8_t> snapshot = Bytes(*Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.front());
    EXPECT_GT(snapshot.size(), bare);
    const std::string saved = mDocs / "userdata/replays/Replay1001.qrl";

    // 87, the name, the time, count 1 and the one snapshot.
    DataSync sync;
    auto bytes = ReadRegularFile(saved, 1 << 26);
    ASSERT_TRUE(bytes);
    sync.StartReadMemory(bytes->data(), static_cast<unsigned long>(bytes->size()), false);
    unsigned long version = 0, time = 0, count = 0, length = 0;
    std::wstring name;
    sync.SyncLong(version);
    sync.SyncString(name);
    sync.SyncLong(time);
    sync.SyncShort(count);
    sync.SyncLong(length);
    EXPECT_EQ(version, 87u);
    EXPECT_EQ(name, L"Long one");
    EXPECT_GT(time, 1600000000u);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(length, snapshot.size());
    // The name's 8 characters take 4 bytes each after a 2-byte length. With version, time, count
    // and snapshot length that makes 4 + 2 + 32 + 4 + 2 + 4 = 48 bytes before the snapshot.
    EXPECT_EQ(bytes->size(), 4 + 2 + 32 + 4 + 2 + 4 + snapshot.size());

    auto write = [&](const std::string& file, const std::vector<uint8_t>& content)
    {
        std::ofstream(mDocs / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()), std::streamsize(content.size()));
        return mDocs / file;
    };
    // Appends a number with its lowest byte first, so 70 becomes 70, 0, 0, 0.
    auto le32 = [](std::vector<uint8_t>& out, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    // Version 70: no name and no time; two snapshots announced, one held.
    std::vector<uint8_t> v70;
    le32(v70, 70);
    v70.push_back(2);
    v70.push_back(0);
    le32(v70, uint32_t(snapshot.size()));
    v70.insert(v70.end(), snapshot.begin(), snapshot.end());
    // The load reports failure since the second snapshot is missing, yet the one that was read
    // whole stays in the list.
    EXPECT_FALSE(mBoard->Record().LoadReplayFile(write("v70.qrl", v70)));
    ASSERT_EQ(Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.size(), 1u);
    EXPECT_EQ(Bytes(*Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.front()), snapshot);
    // Byte 4 follows the four version bytes and is the low byte of the count; changing 2 to 1
    // makes the announced number match what the file holds.
    v70[4] = 1;
    EXPECT_TRUE(mBoard->Record().LoadReplayFile(write("v70.qrl", v70)));
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.size(), 1u);

    // Version 84 with its name and time, as written above.
    EXPECT_TRUE(mBoard->Record().LoadReplayFile(saved));
    ASSERT_EQ(Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.size(), 1u);
    EXPECT_EQ(Bytes(*Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.front()), snapshot);

    // Below version 50 the whole file is one bare record.
    std::vector<uint8_t> v40 = snapshot;
    // A record begins with its version, lowest byte first, so changing one byte is enough. The
    // result is compared as raw bytes, so the rest need not have the layout of version 40.
    v40[0] = 40;
    EXPECT_TRUE(mBoard->Record().LoadReplayFile(write("v40.qrl", v40)));
    ASSERT_EQ(Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.size(), 1u);
    EXPECT_EQ(Bytes(*Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.front()), v40);

    // A missing file leaves the points alone; a snapshot longer than the file loads nothing.
    EXPECT_FALSE(mBoard->Record().LoadReplayFile(mDocs / "none.qrl"));
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.size(), 1u);
    std::vector<uint8_t> huge;
    le32(huge, 70);
    huge.push_back(1);
    huge.push_back(0);
    // 0xFFFFFFF0 is about 4 GB, and as a signed 32-bit number it would be -16, so a careless
    // signed comparison with the file's size would let it through.
    le32(huge, 0xFFFFFFF0u);
    EXPECT_FALSE(mBoard->Record().LoadReplayFile(write("huge.qrl", huge)));
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.empty());
}

namespace
{

// A board record as an older version wrote it, from the board's present state: only the fields
// that version has, in their places, and the managers' records at that version.
std::vector<uint8_t> OldRecord(Board& board, int version)
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(64);
    // The objects and managers below write themselves through this sync, and they choose their
    // fields by the version set here.
    sync.SetVersion(version);
    // Takes its number by value because SyncLong works on a variable, the same call serving for
    // reading and writing; the copy gives it one.
    auto put = [&](int value) { sync.SyncLong(value); };
    put(version);
    int valid = 1;
    sync.SyncByte(valid);
    // The fields carry no tags, so the reader knows them by order and version alone. A block under
    // the wrong version or in the wrong place would shift everything after it.
    if (version >= 21)
    {
        for (int i = 0; i < 5; ++i)
            put(0);
        std::string level = "s02l1";
        sync.SyncString(level);
    }
    if (version >= 52)
    {
        bool duel = false;
        sync.SyncBoolBit(duel);
        // Closes the group of bits, so that the next whole value does not start in the middle of
        // them. Each group below ends the same way.
        sync.EndBit();
    }
    // The field objects, written by their records at that version.
    PhysObj::mSyncType = 0;
    put(static_cast<int>(Vask::BoardTestAccess::Of(board).mField.mObjects.size()));
    for (SmartPtr<PhysObj>& obj : Vask::BoardTestAccess::Of(board).mField.mObjects)
        DataSync_SyncSmartPtrFactory<PhysObj>(sync, obj);
    Vask::BoardTestAccess::Of(board).mField.mGun->SyncState(sync);
    bool slowMo = false;
    sync.SyncBool(slowMo);
    put(7);   // accumulator
    put(400); // speed
    if (version >= 14)
    {
        // Both flags are true because the reader's defaults for older records are false; the test
        // can then tell a value that was read from one that was filled in.
        bool skip = true, ending = true;
        sync.SyncBool(skip);
        sync.SyncBool(ending);
        put(9);
    }
    if (version >= 18)
    {
        put(0);
        put(20);
    }
    Vask::BoardTestAccess::Of(board).mCharacterMgr->SyncState(sync);
    Vask::BoardTestAccess::Of(board).mEffectMgr->SyncState(sync);
    Vask::BoardTestAccess::Of(board).mFloatingTextMgr->SyncState(sync);
    Vask::BoardTestAccess::Of(board).mLogicMgr->SyncState(sync);
    Vask::BoardTestAccess::Of(board).mSoundMgr->SyncState(sync);
    Vask::BoardTestAccess::Of(board).mInterfaceMgr->SyncState(sync);
    put(0); // update count
    if (version >= 8)
    {
        put(1);
        put(0);
    }
    if (version >= 19)
    {
        put(4); // game number
        put(0);
        // A duel is neither the app's mode nor the one the test puts on the board, so finding it
        // after the read proves it came from the record.
        put(GAMEMODE_DUEL);
        put(0);
    }
    if (version >= 25)
    {
        bool bits[3] = {false, false, true};
        for (bool& bit : bits)
            sync.SyncBoolBit(bit);
        sync.EndBit();
    }
    if (version >= 45)
    {
        bool bits[2] = {false, false};
        for (bool& bit : bits)
            sync.SyncBoolBit(bit);
        sync.EndBit();
    }
    if (version >= 61)
    {
        bool spin = false;
        sync.SyncBoolBit(spin);
        sync.EndBit();
    }
    if (version >= 83)
    {
        bool feverZoom = false, tapZoom = false, aced = true;
        sync.SyncBoolBit(feverZoom);
        sync.SyncBoolBit(tapZoom);
        // From version 85 the third flag shares the group of the two before it, so it has to be
        // written before the group is closed.
        if (version >= 85)
            sync.SyncBoolBit(aced);
        sync.EndBit();
    }
    // Comes last, once the objects that links between them can refer to have been written.
    sync.SyncPointers();
    const auto* data = static_cast<const uint8_t*>(writer->GetDataPtr());
    // Copies the bytes out while the sync and its writer are still there; both are gone once this
    // function returns.
    return std::vector<uint8_t>(data, data + writer->GetDataLen());
}

} // namespace

// Writes a record at each of five versions, reads it back, and checks which fields came from the
// record and which were filled in from defaults or the app.
TEST_F(BoardSaveTest, OlderRecordsReadByTheirVersions)
{
    StartShot();
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    struct Case
    {
        int version;
        bool slowMoDefaults; // skip and ending false, speed 250
        bool modeFromApp;
        bool levelNameRead;
        bool acedRead;
    };
    // The versions lie around the steps in the layout: 13 is below the slow motion flags of 14, 18
    // below the stored mode of 19, 20 below the level name of 21, and 83 below the aced flag of
    // 85. Version 13 still carries the speed 400, but the reader is expected to use 250.
    const Case cases[] = {
        {13, true, true, false, false},  {18, false, true, false, false}, {20, false, false, false, false},
        {83, false, false, true, false}, {85, false, false, true, true},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> record = OldRecord(*mBoard, c.version);
        // Marks set after the record is written: a field the record lacks must keep its mark or
        // take its default. The challenge mode matches neither expected result, so a mode left
        // untouched would show.
        Vask::BoardTestAccess::Of(mBoard)->mLevelName = "kept";
        Vask::BoardTestAccess::Of(mBoard)->mLevelAced = false;
        Vask::BoardTestAccess::Of(mBoard)->mGameMode = GAMEMODE_CHALLENGE;
        DataSync sync;
        sync.StartReadMemory(record.data(), static_cast<unsigned long>(record.size()), false);
        EXPECT_NO_THROW(mBoard->Record().SyncState(sync)) << c.version;
        // No bits left over means the reader took exactly the fields that version has; a field
        // skipped at the end would otherwise go unnoticed.
        EXPECT_EQ(sync.GetReader()->GetBitsLeft(), 0u) << c.version << ": the record was read to its end";
        EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMoSkip, !c.slowMoDefaults) << c.version;
        EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMoSpeed, c.slowMoDefaults ? 250 : 400)
            << c.version;
        EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mGameMode,
                  c.modeFromApp ? GAMEMODE_QUICKPLAY : GAMEMODE_DUEL)
            << c.version;
        EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mLevelName,
                  c.levelNameRead ? kBundle + "levels/s02l1.dat" : "kept")
            << c.version;
        EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mLevelAced, c.acedRead) << c.version;
    }
}
