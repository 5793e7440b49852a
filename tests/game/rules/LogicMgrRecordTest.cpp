/*
 * Checks how the rules are saved and restored: the state record of SyncState, the tap and position
 * logs of SyncClickTimes, and what Clear keeps or resets. The usual path fills one LogicMgr,
 * writes it to bytes and reads those into a second one, then compares fields or writes again and
 * compares bytes. Other tests build, cut or alter the bytes by hand to reach older versions, odd
 * group orders and damaged input, where reading has to throw DataReaderException. The managers
 * share one field, context, listener and text manager, so what differs between them is their own
 * state.
 */
#include "TarnLib/DataSync.h"
#include "game/Field/Ball.h"
#include "game/Field/PlayField.h"
#include "game/Field/RirInfo.h"
#include "game/model/RulesContext.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LightningOrb.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/QuietRulesListener.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "tests/game/Field/RecordTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{

// The records are read and written with no screen to hear the rules nor show their texts.
Vask::QuietRulesListener sQuiet;
// The managers get these objects by constructor. At file level they outlive each LogicMgr that a
// test creates.
Vask::FloatingTextMgr sTexts;
Vask::PlayField sField;
const Vask::RulesContext sContext;

using Vask::LogicMgr;
using Vask::PhysObj;
using Vask::SmartPtr;
using VaskTest::Bytes;

// The version that Write and Read take by default; tests of older layouts pass their own number to
// both.
constexpr int kVersion = 87;

// A peg of the given type at (x, y).
SmartPtr<PhysObj> MakePeg(Vask::RirType type, float x, float y)
{
    // A peg here is a Ball turned into one: SetIsRir comes first, and mRirInfo is used only after
    // it.
    auto* peg = new Vask::Ball(true);
    peg->SetIsRir(true);
    peg->mRirInfo->mType = type;
    peg->SetPos(x, y);
    return SmartPtr<PhysObj>(peg);
}

// SyncState serves both directions; the DataSync it is given decides whether fields are stored or
// loaded. Writer and reader therefore share one field order.
Bytes Write(LogicMgr& rules, int version = kVersion)
{
    return VaskTest::WriteRecord(version, 0, [&](Vask::DataSync& s) { rules.SyncState(s); });
}

// The version is not taken from the bytes, so the caller has to pass the one they were written
// with. A damaged or short record leaves through DataReaderException.
void Read(LogicMgr& rules, const Bytes& bytes, int version = kVersion)
{
    VaskTest::ReadRecord(bytes, version, 0, [&](Vask::DataSync& s) { rules.SyncState(s); });
}

// Writing the log changes the manager: a second call on the same one yields no positions. Tests
// therefore keep the bytes of the first call.
Bytes WriteLogs(LogicMgr& rules)
{
    return VaskTest::WriteRecord(kVersion, 0, [&](Vask::DataSync& s) { rules.SyncClickTimes(s); });
}

// The little-endian bytes of a long.
Bytes Long(int value)
{
    // The shift works on an unsigned value, so negative numbers come out in two's complement: -1
    // is four bytes of FF. 0x00015A00 becomes 00 5A 01 00.
    Bytes out(4);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(static_cast<uint32_t>(value) >> (8 * i));
    return out;
}

// Where needle starts in haystack; fails the test when absent.
size_t Find(const Bytes& haystack, const Bytes& needle)
{
    // Returns the first match. When there is none, the EXPECT marks the test as failed but does
    // not stop it, and the result is the size of the haystack.
    auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end());
    EXPECT_NE(it, haystack.end());
    return static_cast<size_t>(it - haystack.begin());
}

// Holds the helpers for whole-record tests; ShotLogTest builds on it for the position log.
class LogicMgrRecordTest : public VaskTest::FieldObjectTest
{
  protected:
    void SetUp() override
    {
        // Both are statics shared by all PhysObj, so they are set before each test; the sort ids
        // then start at 0 whatever ran earlier.
        PhysObj::mFastLoad = true;
        PhysObj::mCurSortId = 0;
    }

    // A mid-level single-player game with every kind of state set away from its default. The
    // purple peg sits in the middle of the level, so the stream creates it before the pegs
    // made ahead of it.
    void FillGame(LogicMgr& rules)
    {
        // Pegs 0 and 1 are orange, 4 is purple and the other four blue, at x = 100, 150 and so on
        // up to 400.
        for (int i = 0; i < 7; ++i)
        {
            const Vask::RirType type = i < 2    ? Vask::RirType_Orange
                                       : i == 4 ? Vask::RirType_Purple
                                                : Vask::RirType_Blue;
            Vask::LogicMgrTestAccess::Of(rules).mPegs.push_back(MakePeg(type, 100.0f + 50 * i, 300));
        }
        // One iterator runs through the list: the two orange pegs go to the goal set, and the
        // remaining five, the purple one among them, to the other set.
        auto peg = Vask::LogicMgrTestAccess::Of(rules).mPegs.begin();
        Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.insert(*peg++);
        Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.insert(*peg++);
        for (; peg != Vask::LogicMgrTestAccess::Of(rules).mPegs.end(); ++peg)
            Vask::LogicMgrTestAccess::Of(rules).mOtherPegs.insert(*peg);
        // The purple peg and, below, the hit peg at index 2 are the same objects as in mPegs. A
        // reader has to restore that identity, not just equal pegs.
        Vask::LogicMgrTestAccess::Of(rules).mScoreRir =
            *std::next(Vask::LogicMgrTestAccess::Of(rules).mPegs.begin(), 4);
        Vask::LogicMgrTestAccess::Of(rules).mHitPegs.push_back(
            *std::next(Vask::LogicMgrTestAccess::Of(rules).mPegs.begin(), 2));

        // The state is set first, so that the values assigned below stand whatever SetState itself
        // changes.
        rules.SetState(Vask::LOGIC_SHOT);
        Vask::LogicMgrTestAccess::Of(rules).mStateFrame = 123;
        Vask::LogicMgrTestAccess::Of(rules).mHitGoalRir = Vask::LogicMgrTestAccess::Of(rules).mFever =
            Vask::LogicMgrTestAccess::Of(rules).mClearAllPegs =
                Vask::LogicMgrTestAccess::Of(rules).mMagicHatActive = true;
        Vask::LogicMgrTestAccess::Of(rules).mFeverTallyShown = 4000;
        Vask::LogicMgrTestAccess::Of(rules).mFeverStartFrame = 17;
        Vask::LogicMgrTestAccess::Of(rules).mGunAngle = 4.5f;
        Vask::LogicMgrTestAccess::Of(rules).mTargetGunAngle = 4.25f;
        Vask::LogicMgrTestAccess::Of(rules).mShotScore = 12345;
        Vask::LogicMgrTestAccess::Of(rules).mShotRand1 = 77;
        Vask::LogicMgrTestAccess::Of(rules).mShotRand2 = 88;
        Vask::LogicMgrTestAccess::Of(rules).mCharacter[0] = 3;
        Vask::LogicMgrTestAccess::Of(rules).mAISkill[1] = 10;
        Vask::LogicMgrTestAccess::Of(rules).mSlotMachineResult1 = 2;
        Vask::LogicMgrTestAccess::Of(rules).mSlotMachineResult2 = 1;
        Vask::LogicMgrTestAccess::Of(rules).mCornerText = L"ShotExtender";
        Vask::LogicMgrTestAccess::Of(rules).mRirHitInfos.push_back(
            {5, Vask::RirType_Orange, 120.5f, 310.25f});
        Vask::LogicMgrTestAccess::Of(rules).mLightningOrb->mState = Vask::LightningOrb::kHovering;
        // A list of varying length inside the orb, so the record has to carry its size as well as
        // its values.
        Vask::LogicMgrTestAccess::Of(rules).mLightningOrb->mRings = {3, 9};
        Vask::LogicMgrTestAccess::Of(rules).mZenShotStep = 40;
        Vask::LogicMgrTestAccess::Of(rules).mScoreTriplerTurns[0] = 2;
        Vask::LogicMgrTestAccess::Of(rules).mMagicHatTurns[1] = 1;
        Vask::LogicMgrTestAccess::Of(rules).mShotStats[0].mNumShots = 6;
        Vask::LogicMgrTestAccess::Of(rules).mLevelPegsHit = 9;
        Vask::LogicMgrTestAccess::Of(rules).mShotPowerupPegsHit = 1;
        Vask::LogicMgrTestAccess::Of(rules).mStartScore[0] = 1000;
        Vask::LogicMgrTestAccess::Of(rules).mStyleShotCounts[3] = 2;
        Vask::LogicMgrTestAccess::Of(rules).mLevelStyleShots[5] = 1;
        Vask::LogicMgrTestAccess::Of(rules).mLevelStylePoints = 2500;
        Vask::LogicMgrTestAccess::Of(rules).mScore[0] = 56789;
        Vask::LogicMgrTestAccess::Of(rules).mNumBalls[0] = 7;
        Vask::LogicMgrTestAccess::Of(rules).mPowerupType[0] = Vask::POWERUP_LUCKYSPIN;
        Vask::LogicMgrTestAccess::Of(rules).mPermanentPowerup[0] = Vask::POWERUP_FLIPPERS;
        // Chain lightning is the 15th and last power counter, the one that records before a
        // certain version lack. The next line fills a counter of the other player, so mixing up
        // the two players would show.
        Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_CHAINLIGHTNING][0] = 3;
        Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_MULTIBALL][1] = 2;
        Vask::LogicMgrTestAccess::Of(rules).mLastPopPos = Vask::VaskVector2(11, 22);
    }
};

// Comparing bytes covers whatever the record stores, but a mistake made alike in reading and
// writing could slip through it. The field checks that follow look at the restored values
// themselves.
TEST_F(LogicMgrRecordTest, RecordWrittenReadAndRewrittenIsByteIdentical)
{
    LogicMgr written(sField, sContext, sQuiet, sTexts);
    FillGame(written);
    const Bytes first = Write(written);

    // A newly made manager, so a value found in it after reading came from the record or from its
    // defaults.
    LogicMgr read(sField, sContext, sQuiet, sTexts);
    Read(read, first);
    EXPECT_EQ(Write(read), first);

    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mState, Vask::LOGIC_SHOT);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mStateFrame, 123);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mFeverTallyShown, 4000);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mFeverTallyPause, 0);
    EXPECT_FLOAT_EQ(Vask::LogicMgrTestAccess::Of(read).mTargetGunAngle, 4.25f);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mCornerText, L"ShotExtender");
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mLightningOrb->mRings, (std::vector<int>{3, 9}));
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mPowerupTurns[Vask::POWERUP_CHAINLIGHTNING][0], 3);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mPermanentPowerup[0], Vask::POWERUP_FLIPPERS);
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(read).mPegs.size(), 7u);
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(read).mHitPegs.size(), 1u);
    // Compares addresses: the hit peg has to be the very object at index 2 of the restored list,
    // not a second peg with the same data.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mHitPegs.front().get(),
              std::next(Vask::LogicMgrTestAccess::Of(read).mPegs.begin(), 2)->get());
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mScoreRir.get(),
              std::next(Vask::LogicMgrTestAccess::Of(read).mPegs.begin(), 4)->get());
    // The sets hold the very pegs of the list, in the list's order.
    std::vector<PhysObj*> others(Vask::LogicMgrTestAccess::Of(read).mOtherPegs.begin(),
                                 Vask::LogicMgrTestAccess::Of(read).mOtherPegs.end());
    // The five pegs from index 2 on, which is how FillGame split the list.
    std::vector<PhysObj*> expected;
    for (auto it = std::next(Vask::LogicMgrTestAccess::Of(read).mPegs.begin(), 2);
         it != Vask::LogicMgrTestAccess::Of(read).mPegs.end(); ++it)
        expected.push_back(it->get());
    EXPECT_EQ(others, expected);
    // Neither orange peg was hit, so the first one in the list is the next goal.
    EXPECT_EQ(read.GetRemainingGoalRir(), Vask::LogicMgrTestAccess::Of(read).mPegs.front().get());
}

// Writes the same game in several versions and reads each back with its own number. A field the
// version has must come back as set by FillGame or below; one it lacks must get its default.
TEST_F(LogicMgrRecordTest, VersionGatesRestoreOrDefaultTheirFields)
{
    LogicMgr written(sField, sContext, sQuiet, sTexts);
    FillGame(written);
    // Versions before 46 store no green count, just this flag, and the reader makes the count from
    // it: set gives 1, clear gives 0.
    Vask::LogicMgrTestAccess::Of(written).mPowerupRirHit = true;
    Vask::LogicMgrTestAccess::Of(written).mScoreTriplerTurns[1] = 4;
    Vask::LogicMgrTestAccess::Of(written).mMagicHatTurns[0] = 5;
    Vask::LogicMgrTestAccess::Of(written).mPowerupTurns[Vask::POWERUP_FIREBALL][1] = 6;

    // Neighbouring versions straddle a change of layout: 46 and 45 for the second spin result and
    // the green count, 40 and 39 for the tripler and hat turns. A value that goes to 0 or -1 marks
    // a field the older version does not hold.
    struct Case
    {
        int version;
        int chainTurns;    // the 15th power counter of player 0
        int fireballTurns; // the 14th power counter of player 1
        int triplerTurns;  // player 1's tripler turns
        int hatTurns;      // player 0's hat turns
        int slot2;
        int greenCount;
    } const cases[] = {
        {87, 3, 6, 4, 5, 1, 1},  {84, 0, 6, 4, 5, 1, 1}, // 14 power counters; the 15th stays as Clear left it
        {46, 0, 6, 4, 5, 1, 1},  {45, 0, 6, 4, 5, -1, 1}, // slot 2 unknown; one green when a green was hit
        {40, 0, 6, 4, 5, -1, 1}, {39, 0, 6, 0, 0, -1, 1}, // no tripler or hat turns yet
    };
    for (const Case& c : cases)
    {
        // The writer honours the version too and leaves out what that layout lacks, so no stored
        // sample files are needed.
        const Bytes bytes = Write(written, c.version);
        LogicMgr read(sField, sContext, sQuiet, sTexts);
        // A manager starts with 0 here, which would look the same as a field reset by the reader.
        // With 9 put in first, the 0 expected for version 39 proves that reading resets it.
        Vask::LogicMgrTestAccess::Of(read).mScoreTriplerTurns[1] =
            Vask::LogicMgrTestAccess::Of(read).mMagicHatTurns[0] = 9; // zeroed by old versions
        Read(read, bytes, c.version);
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mPowerupTurns[Vask::POWERUP_CHAINLIGHTNING][0],
                  c.chainTurns)
            << c.version;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mPowerupTurns[Vask::POWERUP_FIREBALL][1],
                  c.fireballTurns)
            << c.version;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mScoreTriplerTurns[1], c.triplerTurns) << c.version;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mMagicHatTurns[0], c.hatTurns) << c.version;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mSlotMachineResult2, c.slot2) << c.version;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mShotPowerupPegsHit, c.greenCount) << c.version;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mScore[0], 56789) << c.version;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mPegs.size(), 7u) << c.version;
        // An old record read and written in its own version must give the same bytes, so filling
        // in defaults may not disturb the old layout.
        EXPECT_EQ(Write(read, c.version), bytes) << c.version;
    }

    // Before version 46 no green hit means no green count.
    Vask::LogicMgrTestAccess::Of(written).mPowerupRirHit = false;
    // The written game still has a green count of 1. Getting 0 shows that the flag decides in
    // version 45 and not the count.
    LogicMgr read(sField, sContext, sQuiet, sTexts);
    Read(read, Write(written, 45), 45);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mShotPowerupPegsHit, 0);
}

// The record holds the results 2 and 1 from FillGame, but a manager marked as a replay ends up
// with -1 for both. The shot score shows that the other fields are still restored.
TEST_F(LogicMgrRecordTest, ReplayBoardForgetsBothLuckySpinResults)
{
    LogicMgr written(sField, sContext, sQuiet, sTexts);
    FillGame(written);
    LogicMgr replay(sField, sContext, sQuiet, sTexts);
    // Has to be set before reading, as the reader looks at it to decide what to do with the spin
    // results.
    Vask::LogicMgrTestAccess::Of(replay).mReplay = true;
    Read(replay, Write(written));
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(replay).mSlotMachineResult1, -1);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(replay).mSlotMachineResult2, -1);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(replay).mShotScore, 12345);
}

// The writer stores the bad values as they are, and the range checks sit in the reader. Each case
// damages one field of an otherwise good game, so the error can come from nothing else.
TEST_F(LogicMgrRecordTest, RecordOutOfRangeFailsWithClearError)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*damage)(LogicMgr&);
    } const cases[] = {
        {"state 11",
         [](LogicMgr& r) { Vask::LogicMgrTestAccess::Of(r).mState = static_cast<Vask::LogicState>(11); }},
        {"state -1",
         [](LogicMgr& r) { Vask::LogicMgrTestAccess::Of(r).mState = static_cast<Vask::LogicState>(-1); }},
        {"player 2", [](LogicMgr& r) { Vask::LogicMgrTestAccess::Of(r).mCurPlayer = 2; }},
        {"player -1", [](LogicMgr& r) { Vask::LogicMgrTestAccess::Of(r).mCurPlayer = -1; }},
        {"power 15", [](LogicMgr& r)
         { Vask::LogicMgrTestAccess::Of(r).mPowerupType[1] = static_cast<Vask::PowerupType>(15); }},
        {"permanent power -1", [](LogicMgr& r)
         { Vask::LogicMgrTestAccess::Of(r).mPermanentPowerup[0] = static_cast<Vask::PowerupType>(-1); }},
        {"1001 balls", [](LogicMgr& r) { Vask::LogicMgrTestAccess::Of(r).mNumBalls[1] = 1001; }},
    };
    for (const Case& c : cases)
    {
        LogicMgr written(sField, sContext, sQuiet, sTexts);
        FillGame(written);
        c.damage(written);
        const Bytes bytes = Write(written);
        LogicMgr read(sField, sContext, sQuiet, sTexts);
        // Written as try and catch rather than EXPECT_THROW because the message is checked too.
        // ADD_FAILURE does not leave the loop, so the remaining cases still run.
        try
        {
            Read(read, bytes);
            ADD_FAILURE() << c.what << " was read";
        }
        catch (const Vask::DataReaderException& e)
        {
            // The message has to say which record was bad, so that a failed load can be traced to
            // the rules.
            EXPECT_NE(std::string(e.what()).find("rules record"), std::string::npos) << c.what;
        }
    }

    // A thousand balls is still a record.
    LogicMgr written(sField, sContext, sQuiet, sTexts);
    // The other side of the limit tested above: 1000 balls are read, 1001 are refused.
    FillGame(written);
    Vask::LogicMgrTestAccess::Of(written).mNumBalls[0] = 1000;
    LogicMgr read(sField, sContext, sQuiet, sTexts);
    Read(read, Write(written));
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mNumBalls[0], 1000);
}

// The cuts begin with an empty stream and stop short of the full length, so none of them is a
// complete record. Reading must throw at each one and not settle for a half-filled game.
TEST_F(LogicMgrRecordTest, RecordCutShortFails)
{
    LogicMgr written(sField, sContext, sQuiet, sTexts);
    FillGame(written);
    const Bytes bytes = Write(written);
    // Every tenth cut: each one is a stream that ends inside the record.
    for (size_t len = 0; len < bytes.size(); len += 10)
    {
        Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(len));
        LogicMgr read(sField, sContext, sQuiet, sTexts);
        EXPECT_THROW(Read(read, cut), Vask::DataReaderException) << "cut at " << len;
    }
}

// Edits the stored style counts by hand. A reader that took a fixed 24 values regardless of the
// stored count would lose its place in both streams and spoil the fields behind them.
TEST_F(LogicMgrRecordTest, StyleCountsKeepExactlyTwentyFour)
{
    LogicMgr written(sField, sContext, sQuiet, sTexts);
    FillGame(written);
    // Distinct values that are easy to find in the bytes; adding the index shows which count ended
    // up where.
    for (int i = 0; i < Vask::NUM_STYLESHOTS; ++i)
        Vask::LogicMgrTestAccess::Of(written).mStyleShotCounts[i] = 0x00015A00 + i;
    Vask::LogicMgrTestAccess::Of(written).mLevelStyleShots.assign(
        30, 1); // more than a level has: only 24 come back
    const Bytes bytes = Write(written);
    // The count is the long just before the first value, hence the step back of 4 bytes. The
    // assertion on the next line confirms that the right place was found before anything is cut
    // there.
    const size_t countPos = Find(bytes, Long(0x00015A00)) - 4;
    ASSERT_EQ(Bytes(bytes.begin() + long(countPos), bytes.begin() + long(countPos) + 4), Long(24));
    // Four bytes for the count and 24 values of four bytes: the values end 100 bytes after
    // countPos.
    const auto valuesEnd = bytes.begin() + long(countPos) + 4 + 24 * 4;

    // Two extra stored counts are read and dropped.
    Bytes longer(bytes.begin(), bytes.begin() + long(countPos));
    for (const Bytes& part : {Long(26)})
        longer.insert(longer.end(), part.begin(), part.end());
    // The 24 original values stay in front and the extra 7 and 8 follow, so the reader has to drop
    // the last two and not the first.
    longer.insert(longer.end(), bytes.begin() + long(countPos) + 4, valuesEnd);
    for (const Bytes& part : {Long(7), Long(8)})
        longer.insert(longer.end(), part.begin(), part.end());
    longer.insert(longer.end(), valuesEnd, bytes.end());

    // Two missing counts are 0.
    Bytes shorter(bytes.begin(), bytes.begin() + long(countPos));
    const Bytes count22 = Long(22);
    shorter.insert(shorter.end(), count22.begin(), count22.end());
    // Stopping 8 bytes early leaves out the last two values, those at index 22 and 23.
    shorter.insert(shorter.end(), bytes.begin() + long(countPos) + 4, valuesEnd - 8);
    shorter.insert(shorter.end(), valuesEnd, bytes.end());

    for (const Bytes* stream : {&longer, &shorter})
    {
        LogicMgr read(sField, sContext, sQuiet, sTexts);
        Read(read, *stream);
        // The two streams are told apart by address.
        const bool extra = stream == &longer;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mStyleShotCounts[0], 0x00015A00);
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mStyleShotCounts[21], 0x00015A00 + 21);
        // Index 21 is the last value present in both streams. Index 23 is stored in the longer one
        // and missing from the shorter one, so it tells dropping from filling with 0.
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mStyleShotCounts[23], extra ? 0x00015A00 + 23 : 0);
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mLevelStyleShots.size(), 24u);
        // These fields come back right only if the reader consumed exactly as many counts as the
        // stream announced.
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mLevelStylePoints, 2500);
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mScore[0], 56789);
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mPegs.size(), 7u);
    }
}

// Adds a small log for the tests of SyncClickTimes, which stores taps, spin results and ball
// positions apart from the state record.
class ShotLogTest : public LogicMgrRecordTest
{
  protected:
    // Positions of two balls whose entries interleave in the log.
    void FillInterleaved(LogicMgr& rules)
    {
        // Pairs of frame and ball: ball 0 has frames 10 to 12 and ball 1 frames 10 and 11.
        const int entries[][2] = {{10, 0}, {10, 1}, {11, 0}, {11, 1}, {12, 0}};
        for (const auto& [frame, ball] : entries)
        {
            // AddBallPos takes the frame from mStateFrame, so it has to be set before each call.
            Vask::LogicMgrTestAccess::Of(rules).mStateFrame = frame;
            // The position repeats its origin: x is the frame and y is 100 plus the ball, so frame
            // 11 of ball 1 is (11, 101).
            rules.AddBallPos(ball, 1.0f * frame, 100.0f + ball);
        }
        Vask::LogicMgrTestAccess::Of(rules).mClickInfos = {{3, false, false}, {9, true, true}};
    }
};

// Pins down the layout byte by byte. Positions are grouped by ball, each group being a count, the
// ball, the first frame and then one x and y per frame, and a count of 0 ends the log.
TEST_F(ShotLogTest, InterleavedBallsAreWrittenAsGroupsAndReadLatestFirst)
{
    LogicMgr rules(sField, sContext, sQuiet, sTexts);
    FillInterleaved(rules);
    Vask::LogicMgrTestAccess::Of(rules).mSlotMachineResult1 = 2;
    Vask::LogicMgrTestAccess::Of(rules).mSlotMachineResult2 = 0;
    const Bytes bytes = WriteLogs(rules);

    // Tap log, the two results, then ball 0's group and ball 1's group, each in log order.
    Bytes expected = Long(2);
    // A tap takes five bytes, a long and a byte of flags, where 3 means that both flags are set.
    // With the tap count in front and the two results behind, this part is 4 + 2 * 5 + 2 * 4 = 22
    // bytes.
    for (const Bytes& part : {Long(3), Bytes{0x00}, Long(9), Bytes{0x03}, Long(2), Long(0)})
        expected.insert(expected.end(), part.begin(), part.end());
    Bytes group0 = Long(3);
    for (const Bytes& part : {Long(0), Long(10)})
        group0.insert(group0.end(), part.begin(), part.end());
    // Guards the slices below, which would otherwise run past the end of a stream that is too
    // short.
    ASSERT_GE(bytes.size(), expected.size() + group0.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + long(expected.size())), expected);
    const size_t group0Pos = expected.size();
    EXPECT_EQ(Bytes(bytes.begin() + long(group0Pos), bytes.begin() + long(group0Pos + 12)), group0);
    // Skips the first group: a header of 12 bytes and three positions of 8 bytes each, so the
    // second group begins at 22 + 36 = 58.
    const size_t group1Pos = group0Pos + 12 + 3 * 8;
    Bytes group1 = Long(2);
    for (const Bytes& part : {Long(1), Long(10)})
        group1.insert(group1.end(), part.begin(), part.end());
    EXPECT_EQ(Bytes(bytes.begin() + long(group1Pos), bytes.begin() + long(group1Pos + 12)), group1);
    // The last 4 bytes are the end mark. In all 58 + 12 + 16 + 4 = 90 bytes.
    EXPECT_EQ(bytes.size(), group1Pos + 12 + 2 * 8 + 4);

    // A second write of the same log carries no positions.
    const Bytes again = WriteLogs(rules);
    // What remains is the tap log, the two results and the end mark: 22 + 4 = 26 bytes.
    EXPECT_EQ(again.size(), expected.size() + 4);

    LogicMgr read(sField, sContext, sQuiet, sTexts);
    VaskTest::ReadRecord(bytes, kVersion, 0, [&](Vask::DataSync& s) { read.SyncClickTimes(s); });
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(read).mClickInfos.size(), 2u);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(read).mClickInfos.back().mRelease);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(read).mClickInfos.back().mNegative);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mSlotMachineResult1, 2);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mSlotMachineResult2, 0);
    std::vector<std::pair<int, int>> order;
    for (const auto& info : Vask::LogicMgrTestAccess::Of(read).mBallPosInfos)
        order.emplace_back(info.mFrame, info.mBallId);
    // Reading turns the log round and merges the groups again: the latest frame comes first, and
    // within a frame the ball logged last.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{12, 0}, {11, 1}, {11, 0}, {10, 1}, {10, 0}}));
    // Index 1 is ball 1 in frame 11, whose position FillInterleaved made (11, 101).
    EXPECT_FLOAT_EQ(Vask::LogicMgrTestAccess::Of(read).mBallPosInfos[1].mX, 11.0f);
    EXPECT_FLOAT_EQ(Vask::LogicMgrTestAccess::Of(read).mBallPosInfos[1].mY, 101.0f);
}

// A position log as read from a stream (latest first, any grouping, gaps and repeats) is written
// back so that it reads as the same log; a log our writer made in play is written back byte for
// byte.
TEST_F(ShotLogTest, ReadLogIsWrittenBackAsItWasRead)
{
    // One stored group; its frames are consecutive, so a gap needs a second group of the same
    // ball.
    struct Group
    {
        int ball, frame;
        std::vector<float> xs; // one position per frame from frame on; y is x + 0.5
    };
    // The overlapping case gives ball 0 the frames 0 to 2 and then 1 to 4, so frames 1 and 2 occur
    // twice and both entries have to survive.
    struct Case
    {
        const char* what;
        int version;
        std::vector<Group> groups;
    } const cases[] = {
        {"one ball over several frames", kVersion, {{0, 4, {1, 2, 3, 4}}}},
        {"two balls", kVersion, {{0, 10, {1, 2, 3}}, {1, 10, {7, 8}}}},
        {"one ball with a gap", kVersion, {{0, 0, {1, 2}}, {0, 5, {3, 4}}}},
        {"groups of one ball that overlap", kVersion, {{0, 0, {1, 2, 3}}, {0, 1, {9, 9, 9, 5}}}},
        {"groups out of order", kVersion, {{2, 30, {1}}, {0, 3, {2, 3}}, {2, 20, {4}}}},
        {"ids by group before version 29", 28, {{7, 5, {1, 2}}, {7, 5, {3, 4}}}},
    };
    using Entry = std::tuple<int, int, float, float>;
    // Takes frame, ball and position in log order, so comparing two results checks the order as
    // well as the values.
    const auto entries = [](const LogicMgr& r)
    {
        std::vector<Entry> out;
        for (const auto& info : Vask::LogicMgrTestAccess::Of(r).mBallPosInfos)
            out.emplace_back(info.mFrame, info.mBallId, info.mX, info.mY);
        return out;
    };
    for (const Case& c : cases)
    {
        // No taps, then one lucky-spin result, two from version 46 on.
        Bytes bytes = Long(0);
        // The stream has to match the version it is read with: version 28 expects a single result,
        // and a second one would be taken for the count of a group.
        for (int value : c.version >= 46 ? std::vector<int>{4, 5} : std::vector<int>{4})
        {
            const Bytes b = Long(value);
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        for (const Group& group : c.groups)
        {
            // The group header in stream order: number of positions, ball, first frame.
            for (int value : {int(group.xs.size()), group.ball, group.frame})
            {
                const Bytes b = Long(value);
                bytes.insert(bytes.end(), b.begin(), b.end());
            }
            for (float x : group.xs)
                for (float v : {x, x + 0.5f})
                {
                    // Copies the four bytes of the float as they lie in memory, x first and then
                    // y.
                    const auto* raw = reinterpret_cast<const unsigned char*>(&v);
                    bytes.insert(bytes.end(), raw, raw + 4);
                }
        }
        const Bytes end = Long(0);
        bytes.insert(bytes.end(), end.begin(), end.end());

        LogicMgr first(sField, sContext, sQuiet, sTexts);
        ASSERT_TRUE(
            VaskTest::ReadRecord(bytes, c.version, 0, [&](Vask::DataSync& s) { first.SyncClickTimes(s); }))
            << c.what;
        // Rewritten in the current version even if the input was older. That is why the second
        // manager reads with kVersion.
        const Bytes rewritten = WriteLogs(first);
        LogicMgr second(sField, sContext, sQuiet, sTexts);
        ASSERT_TRUE(VaskTest::ReadRecord(rewritten, kVersion, 0,
                                         [&](Vask::DataSync& s) { second.SyncClickTimes(s); }))
            << c.what;
        // The first manager has already been written at this point, so this also requires that
        // writing leaves its entries in the log.
        EXPECT_EQ(entries(second), entries(first)) << c.what;
        // The groups need not be cut as in the input, but once rewritten they are stable: another
        // round gives the same bytes.
        EXPECT_EQ(WriteLogs(second), rewritten) << c.what;
    }

    // A log made in play is held to more: reading it and writing it back has to give the very same
    // bytes.
    LogicMgr played(sField, sContext, sQuiet, sTexts);
    FillInterleaved(played);
    const Bytes made = WriteLogs(played);
    LogicMgr read(sField, sContext, sQuiet, sTexts);
    VaskTest::ReadRecord(made, kVersion, 0, [&](Vask::DataSync& s) { read.SyncClickTimes(s); });
    EXPECT_EQ(WriteLogs(read), made);
}

// Takes one snapshot in the current layout and reshapes it to what older readers expect.
TEST_F(ShotLogTest, OldSnapshotsReadTheirOwnShape)
{
    LogicMgr rules(sField, sContext, sQuiet, sTexts);
    // Ball ids 4 and 9 differ from the group numbers 0 and 1, so the ids that come back show which
    // rule the reader used.
    rules.AddBallPos(4, 1, 1);
    rules.AddBallPos(9, 2, 2);
    Vask::LogicMgrTestAccess::Of(rules).mClickInfos = {{3, false, false}};
    Vask::LogicMgrTestAccess::Of(rules).mSlotMachineResult1 = 1;
    Bytes bytes = WriteLogs(rules);
    const auto ids = [](const LogicMgr& r)
    {
        std::vector<int> out;
        for (const auto& info : Vask::LogicMgrTestAccess::Of(r).mBallPosInfos)
            out.push_back(info.mBallId);
        return out;
    };

    LogicMgr read(sField, sContext, sQuiet, sTexts);
    // Version 46 already has two results and stored ball ids, so the bytes can be read unchanged.
    // The ball logged last comes first.
    VaskTest::ReadRecord(bytes, 46, 0, [&](Vask::DataSync& s) { read.SyncClickTimes(s); });
    EXPECT_EQ(ids(read), (std::vector<int>{9, 4}));

    // Before version 46 there is one result; before 29 each group's ball id is its number.
    const size_t result2Pos = 4 + 5 + 4;
    Bytes older(bytes);
    // Cuts out the second result, which starts at byte 13: four for the tap count, five for the
    // one tap and four for the first result.
    older.erase(older.begin() + long(result2Pos), older.begin() + long(result2Pos + 4));
    EXPECT_TRUE(VaskTest::ReadRecord(older, 28, 0, [&](Vask::DataSync& s) { read.SyncClickTimes(s); }));
    // The stored ids 4 and 9 are ignored here. The first group becomes ball 0 and the second ball
    // 1, and the latest again comes first.
    EXPECT_EQ(ids(read), (std::vector<int>{1, 0}));
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mSlotMachineResult1, 1);

    // A snapshot that ends after the tap log has no positions.
    const Bytes tapsOnly(bytes.begin(), bytes.begin() + 4 + 5);
    // A marker: the short stream holds no result, so a 5 that is still there afterwards shows that
    // the field was left alone.
    Vask::LogicMgrTestAccess::Of(read).mSlotMachineResult1 = 5;
    // Ending right after the taps counts as a complete snapshot, and reading succeeds. A stream
    // that ends within the groups fails, as DamagedPositionGroupsFail shows.
    EXPECT_TRUE(
        VaskTest::ReadRecord(tapsOnly, kVersion, 0, [&](Vask::DataSync& s) { read.SyncClickTimes(s); }));
    // The same manager held two positions from the read before, so reading has to empty the log
    // even when the stream brings none.
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(read).mBallPosInfos.empty());
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mClickInfos.size(), 1u);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mSlotMachineResult1, 5);
}

// The limit holds both while playing and while reading, and in either case the surplus of ten is
// dropped without an error.
TEST_F(ShotLogTest, PositionLogKeepsAtMostSixtyThousand)
{
    LogicMgr rules(sField, sContext, sQuiet, sTexts);
    for (int i = 0; i < 60010; ++i)
    {
        Vask::LogicMgrTestAccess::Of(rules).mStateFrame = i;
        rules.AddBallPos(0, 1, 2);
    }
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mBallPosInfos.size(), LogicMgr::kMaxBallPositions);

    // A stream holding more than the log keeps is read through; the earliest are kept.
    Bytes bytes = Long(0);
    // No spin results, then the header of one group: 60010 positions of ball 0 from frame 0 on.
    for (const Bytes& part : {Long(-1), Long(-1), Long(60010), Long(0), Long(0)})
        bytes.insert(bytes.end(), part.begin(), part.end());
    // Two floats per position. A float of 0 is four zero bytes, so Long(0) can stand for it.
    for (int i = 0; i < 60010 * 2; ++i)
    {
        const Bytes f = Long(0);
        bytes.insert(bytes.end(), f.begin(), f.end());
    }
    const Bytes end = Long(0);
    bytes.insert(bytes.end(), end.begin(), end.end());
    LogicMgr read(sField, sContext, sQuiet, sTexts);
    // The end mark lies behind the surplus positions, so the reader reaches it only if it reads
    // past the ten it does not keep.
    EXPECT_TRUE(VaskTest::ReadRecord(bytes, kVersion, 0, [&](Vask::DataSync& s) { read.SyncClickTimes(s); }));
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(read).mBallPosInfos.size(), LogicMgr::kMaxBallPositions);
    // Frames 0 to 59999 are kept, latest first, and 60000 to 60009 are gone.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mBallPosInfos.front().mFrame, 59999);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(read).mBallPosInfos.back().mFrame, 0);
}

// Each case is wrong in one respect only, and reading has to throw rather than keep part of the
// log.
TEST_F(ShotLogTest, DamagedPositionGroupsFail)
{
    struct Case
    {
        const char* what;
        // The first three are count, ball and first frame. A count of 1000 needs 8000 bytes of
        // positions where 8 follow. Two frames from 0x7FFFFFFF would carry the second past the
        // range of an int, though its positions and end mark are all there. The last case has its
        // one position complete and lacks just the closing 0.
        std::vector<int> longs; // after the tap-log count and the two results
    } const cases[] = {
        {"negative count", {-3, 0, 0}},
        {"count beyond the bytes", {1000, 0, 0, 0, 0}},
        {"frames past the largest int", {2, 0, 0x7FFFFFFF, 0, 0, 0, 0, 0}},
        {"no end mark", {1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        Bytes bytes;
        // The part ahead of the groups is well formed: no taps and two results of -1.
        for (int value : std::vector<int>{0, -1, -1})
        {
            const Bytes b = Long(value);
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        for (int value : c.longs)
        {
            const Bytes b = Long(value);
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        LogicMgr read(sField, sContext, sQuiet, sTexts);
        EXPECT_THROW(
            VaskTest::ReadRecord(bytes, kVersion, 0, [&](Vask::DataSync& s) { read.SyncClickTimes(s); }),
            Vask::DataReaderException)
            << c.what;
    }
}

// The first argument of Clear asks for a new game, the second for keeping the pegs. Here a level
// starts within a running game, so scores, names, balls and characters stay while the traces of
// the last shot go.
TEST_F(LogicMgrRecordTest, ClearForNewLevelKeepsPegsAndPlayers)
{
    LogicMgr rules(sField, sContext, sQuiet, sTexts);
    FillGame(rules);
    Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = true;
    Vask::LogicMgrTestAccess::Of(rules).mScore[1] = 321;
    Vask::LogicMgrTestAccess::Of(rules).mPlayerName[0] = "Ada";
    Vask::LogicMgrTestAccess::Of(rules).mNumBalls[1] = 4;
    Vask::LogicMgrTestAccess::Of(rules).mClickInfos.push_back({1, false, false});
    rules.AddBallPos(0, 1, 1);
    // Remembered to show later that the purple peg is still the same object and not a replacement.
    PhysObj* purple = Vask::LogicMgrTestAccess::Of(rules).mScoreRir.get();

    rules.Clear(false, true);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_NONE);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPegs.size(), 7u);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.size(), 2u);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mOtherPegs.size(), 5u);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mScoreRir.get(), purple);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mHitPegs.empty());
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mClickInfos.empty());
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mBallPosInfos.empty());
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mRirHitInfos.empty());
    // The start score takes over the score reached so far: 56789 replaces the 1000 set by
    // FillGame, and the second player gets 321.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mStartScore[0], 56789);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mStartScore[1], 321);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPlayerName[0], "Ada");
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mNumBalls[1], 4);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mCharacter[0], 3);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer);
    // Turns won by powers end with the level, although the balls left are kept.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_CHAINLIGHTNING][0], 0);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mLevelStyleShots, std::vector<int>(24, 0));
    // -1 stands for no result, since 0 is a valid one.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mSlotMachineResult1, -1);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mZenShotStep, -1);

    // Without the second argument the list, both sets and the purple peg have to go together, or
    // some of them would still refer to pegs of the old level.
    rules.Clear(false, false);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mPegs.empty());
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.empty());
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mOtherPegs.empty());
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mScoreRir.get(), nullptr);
}

// With the first argument true the players are reset as well: names, powers, scores and the
// computer flag go back to their defaults.
TEST_F(LogicMgrRecordTest, ClearForNewGameNamesThePlayers)
{
    LogicMgr rules(sField, sContext, sQuiet, sTexts);
    FillGame(rules);
    // Both are set away from the defaults for the second player, so the checks below show that
    // Clear reset them and did not merely find them so.
    Vask::LogicMgrTestAccess::Of(rules).mPowerupType[1] = Vask::POWERUP_FIREBALL;
    Vask::LogicMgrTestAccess::Of(rules).mIsComputer[1] = true;
    rules.Clear(true, false);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPlayerName[0], "Player1");
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPlayerName[1], "Player2");
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPowerupType[0], Vask::POWERUP_GUIDE);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPowerupType[1], Vask::POWERUP_GUIDE);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(rules).mIsComputer[1]);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mScore[0], 0);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mStartScore[0], 0);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mStyleShotCounts[3], 0);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(rules).mClearAllPegs);
    // A held power survives a new game.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPermanentPowerup[0], Vask::POWERUP_FLIPPERS);
    // The remaining checks pin the starting values for aiming; the angle is three quarters of a
    // full turn, about 4.712.
    EXPECT_FLOAT_EQ(Vask::LogicMgrTestAccess::Of(rules).mWheelMove, 0.1f);
    EXPECT_FLOAT_EQ(Vask::LogicMgrTestAccess::Of(rules).mOtherGunAngle, 3.0f * 3.14159265f / 2.0f);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mMouseX, 400);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mMouseY, 300);
}

} // namespace
