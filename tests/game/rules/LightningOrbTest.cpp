/*
 * Drives the lightning orb one Update at a time against a fake board and checks its state, height,
 * rings and sparks after known numbers of updates. The fake board is installed through
 * LightningOrbBoard::Set before a test and taken out afterwards, so its switches for lightning,
 * fever, slow motion and bucket decide what the orb sees. Further tests check the sideways swing
 * that follows the bucket's mover, and the saved record, including altered bytes.
 */
#include "game/rules/LightningOrb.h"

#include "game/Field/Hole.h"
#include "game/SyncRoundTrip.h"
#include "game/rules/LightningOrbBoard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace Vask;
using VaskTest::ReadStream;
using VaskTest::StreamBytes;
using VaskTest::WriteStream;

namespace
{

// A board with a still bucket at x 400 and switches for what the orb asks.
class FakeBoard : public LightningOrbBoard
{
  public:
    FakeBoard() : mBucket(new Hole()) { mBucket->SetPos(400, 560); }
    bool IsSlowMo() override { return mSlowMo; }
    // mBucket keeps its reference even while mHasBucket is false, so a test can hide the bucket
    // and bring the same one back.
    Hole* GetBucket() override { return mHasBucket ? mBucket.get() : nullptr; }
    bool IsLightningBallActive() override { return mLightning; }
    bool IsFeverActive() override { return mFever; }
    bool ShowsEffects() override { return true; }
    void Crackle(float x, float y, int color) override { mCrackles.push_back({x, y, color}); }

    struct Crackled
    {
        float mX, mY;
        int mColor;
    };
    SmartPtr<Hole> mBucket;
    std::vector<Crackled> mCrackles;
    bool mSlowMo = false, mHasBucket = true, mLightning = false, mFever = false;
};

class LightningOrbTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        LightningOrbBoard::Set(&mBoard);
        // A constant seed makes whatever is drawn from random() repeat from run to run.
        srandom(3);
    }
    // mBoard dies with the fixture, so the pointer handed to Set must be cleared before that.
    void TearDown() override { LightningOrbBoard::Set(nullptr); }

    // Updates while the orb stays in state; answers how many.
    int RunWhile(LightningOrb& orb, int state, int limit = 1000)
    {
        // The update that leaves the state is counted too, and the limit turns a state that does
        // not end into a wrong count instead of a hang.
        int n = 0;
        while (orb.mState == state && n < limit)
        {
            orb.Update();
            ++n;
            EXPECT_LE(orb.mSparks.GetSparkCount(), 3);
        }
        return n;
    }

    FakeBoard mBoard;
};

TEST_F(LightningOrbTest, RisesHoversLingersAndSinks)
{
    LightningOrb orb(nullptr);
    EXPECT_EQ(orb.mY, 586.0f);
    orb.Update();
    EXPECT_EQ(orb.mState, LightningOrb::kIdle) << "no lightning, no rise";

    mBoard.mLightning = true;
    // This update changes the state and leaves the height alone, which is why the first step to
    // 585 comes with the next one.
    orb.Update();
    ASSERT_EQ(orb.mState, LightningOrb::kRising);
    orb.Update();
    EXPECT_EQ(orb.mY, 585.0f) << "one unit a step";
    EXPECT_EQ(orb.mX, 400);
    // From 586 to 512 is 74 units; one was taken above, so 73 remain.
    EXPECT_EQ(RunWhile(orb, LightningOrb::kRising), 73) << "74 rising updates in all";
    EXPECT_EQ(orb.mY, 512.0f);
    ASSERT_EQ(orb.mState, LightningOrb::kHovering);
    float low = 512, high = 512;
    for (int i = 0; i < 200; ++i)
    {
        orb.Update();
        low = std::min(low, orb.mY);
        high = std::max(high, orb.mY);
    }
    EXPECT_EQ(low, 512.0f);
    EXPECT_EQ(high, 517.0f) << "dips 5 units and back";
    EXPECT_FALSE(orb.mRings.empty());
    EXPECT_LE(orb.mRings.size(), 4u) << "one every 25 updates, each living 90";

    mBoard.mLightning = false;
    orb.Update();
    ASSERT_EQ(orb.mState, LightningOrb::kLingering);
    // The height depends on where in the dip the lightning stopped, so it is read here instead of
    // being written as a number.
    const float height = orb.mY;
    EXPECT_EQ(RunWhile(orb, LightningOrb::kLingering), 61);
    EXPECT_EQ(orb.mY, height) << "lingers where it was";
    ASSERT_EQ(orb.mState, LightningOrb::kSinking);
    RunWhile(orb, LightningOrb::kSinking);
    EXPECT_EQ(orb.mState, LightningOrb::kIdle);
    EXPECT_EQ(orb.mY, 586.0f);
}

TEST_F(LightningOrbTest, LightningAgainWhileSinkingRisesFromThere)
{
    LightningOrb orb(nullptr);
    orb.mState = LightningOrb::kSinking;
    orb.mY = 550;
    mBoard.mLightning = true;
    orb.Update();
    EXPECT_EQ(orb.mState, LightningOrb::kRising);
    orb.Update();
    EXPECT_EQ(orb.mY, 549.0f);

    // Lightning that ends while rising: it lingers at that height.
    mBoard.mLightning = false;
    orb.Update();
    EXPECT_EQ(orb.mState, LightningOrb::kLingering);
    EXPECT_EQ(orb.mY, 549.0f);
}

TEST_F(LightningOrbTest, FrozenInSlowMotionAndWithoutBoardOrBucket)
{
    LightningOrb orb(nullptr);
    mBoard.mLightning = true;
    for (int i = 0; i < 30; ++i)
        orb.Update();
    // One update to start rising and 29 steps bring the orb to 586 - 29 = 557, so it is in
    // mid-motion and a stray step would show.
    const float y = orb.mY;
    const int timer = orb.mStateTimer;
    const auto rings = orb.mRings;
    const int sparks = orb.mSparks.GetSparkCount();

    mBoard.mSlowMo = true;
    for (int i = 0; i < 50; ++i)
        orb.Update();
    mBoard.mSlowMo = false;
    mBoard.mHasBucket = false;
    orb.Update();
    mBoard.mHasBucket = true;
    LightningOrbBoard::Set(nullptr);
    orb.Update();
    LightningOrbBoard::Set(&mBoard);
    EXPECT_EQ(orb.mY, y);
    EXPECT_EQ(orb.mStateTimer, timer);
    EXPECT_EQ(orb.mRings, rings);
    EXPECT_EQ(orb.mSparks.GetSparkCount(), sparks);
}

TEST_F(LightningOrbTest, StruckOrbCracklesThenSinksOrResetsInTheFever)
{
    for (bool fever : {false, true})
    {
        mBoard.mFever = fever;
        mBoard.mCrackles.clear();
        LightningOrb orb(nullptr);
        orb.mState = LightningOrb::kHovering;
        orb.mY = 514;
        // What chain lightning does at the end of a chain.
        orb.mX = 400;
        orb.mStateTimer = 0;
        orb.mState = LightningOrb::kStruck;
        const int steps = RunWhile(orb, LightningOrb::kStruck);
        // The fever lengthens the wait from 51 to 101 updates but adds no crackles: the count
        // below is 13 in both passes.
        EXPECT_EQ(steps, fever ? 101 : 51);
        EXPECT_EQ(mBoard.mCrackles.size(), 13u) << "one every 4 of the 50 crackling updates";
        for (const FakeBoard::Crackled& crackle : mBoard.mCrackles)
        {
            EXPECT_LE(std::abs(crackle.mX - 400), 24.0f);
            EXPECT_LE(std::abs(crackle.mY - 514), 24.0f);
            EXPECT_EQ(crackle.mColor, 0x9AD0FF);
        }
        if (fever)
        {
            EXPECT_EQ(orb.mState, LightningOrb::kIdle);
            EXPECT_EQ(orb.mY, 586.0f);
        }
        else
        {
            EXPECT_EQ(orb.mState, LightningOrb::kSinking);
            EXPECT_EQ(orb.mY, 514.0f);
            orb.Update();
            EXPECT_EQ(orb.mY, 515.0f);
        }
    }
}

TEST_F(LightningOrbTest, OrbSwingsWithTheBucketsPhase)
{
    Hole* bucket = mBoard.mBucket.get();
    EXPECT_EQ(LightningOrb::GetPosX(0, 0, bucket), 400) << "no path: straight above";
    bucket->mMover = new Mover();
    bucket->mMover->mTime = 200;
    struct Case
    {
        int count, extra, x;
    };
    // With a period of 200 the swing runs in straight lines: 50 updates take x 32 to the left, 100
    // bring it back, 150 take it 32 to the right, and 175 is halfway home at 416. An extra of 8
    // reaches 440 instead of 432, and 350 repeats 150 because one full period lies between.
    for (const Case& c : {Case{0, 0, 400}, Case{50, 0, 368}, Case{100, 0, 400}, Case{150, 0, 432},
                          Case{175, 0, 416}, Case{150, 8, 440}, Case{350, 0, 432}})
    {
        bucket->mMoveUpdateCnt = c.count;
        // A null bucket makes GetPosX ask the installed board for its own, which is why these
        // calls still follow the mover set above.
        EXPECT_EQ(LightningOrb::GetPosX(0, c.extra, nullptr), c.x) << c.count << " + " << c.extra;
    }
    bucket->mMover->mTime = 0;
    EXPECT_EQ(LightningOrb::GetPosX(0, 0, bucket), 400) << "a period of 0 never divides";
    mBoard.mHasBucket = false;
    EXPECT_EQ(LightningOrb::GetPosX(0, 0, nullptr), 0);
}

TEST_F(LightningOrbTest, RecordKeepsTheFieldsInOrder)
{
    LightningOrb orb(nullptr);
    mBoard.mLightning = true;
    for (int i = 0; i < 120; ++i)
        orb.Update();
    StreamBytes bytes = WriteStream(87, [&](DataSync& s) { orb.SyncState(s); });
    // 48 fixed bytes, the last four of them the ring count, then four bytes for each ring.
    ASSERT_EQ(bytes.size(), 4 + 4 + 4 + 4 + 4 * 4 + 3 * 4 + 4 + 4 * orb.mRings.size());
    EXPECT_EQ(bytes[0], LightningOrb::kHovering);

    LightningOrb read(nullptr);
    ReadStream(87, bytes, [&](DataSync& s) { read.SyncState(s); });
    EXPECT_EQ(read.mState, orb.mState);
    EXPECT_EQ(read.mY, orb.mY);
    EXPECT_EQ(read.mBaseY, orb.mBaseY);
    EXPECT_EQ(read.mPulseCount, orb.mPulseCount);
    EXPECT_EQ(read.mRings, orb.mRings);
    // Writing the copy again also covers the fields not compared one by one.
    EXPECT_EQ(WriteStream(87, [&](DataSync& s) { read.SyncState(s); }), bytes);

    // A state the orb does not know resets it; a ring count beyond the bytes is refused.
    StreamBytes strange = bytes;
    strange[0] = 5;
    LightningOrb reset(nullptr);
    ReadStream(87, strange, [&](DataSync& s) { reset.SyncState(s); });
    EXPECT_EQ(reset.mState, LightningOrb::kIdle);
    EXPECT_EQ(reset.mY, 586.0f);
    StreamBytes huge = bytes;
    // The count sits just before the rings, at offset 44. The record is written low byte first, so
    // 0x10 in the count's fourth byte asks for more than 268 million rings.
    const size_t countAt = bytes.size() - 4 - 4 * orb.mRings.size();
    huge[countAt + 3] = 0x10;
    LightningOrb refused(nullptr);
    EXPECT_THROW(ReadStream(87, huge, [&](DataSync& s) { refused.SyncState(s); }), DataReaderException);
}

} // namespace
