/*
 * Steps one field object's RirInfo through its Update calls and checks the counters for blinking,
 * flashing, crumbling and glowing, then the record they are saved in. The fixture makes a new
 * object for each test and reaches its state through mRir. The spark factory is shared by the
 * whole process, so TearDown removes it.
 */
#include "game/Field/RirInfo.h"

#include "game/Field/EditVal.h"
#include "game/Field/PhysObj.h"
#include "game/Field/RirSparks.h"
#include "game/Field/SparkTimeline.h"
#include "tests/game/Field/RecordTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace Vask;
using VaskTest::Bytes;

namespace
{

class RirInfoTest : public VaskTest::FieldObjectTest
{
  protected:
    void SetUp() override
    {
        mObj = new PhysObj();
        mObj->SetIsRir(true);
        // A plain pointer into mObj, which owns the state; it is valid only while mObj keeps its
        // rir info.
        mRir = mObj->mRirInfo.get();
    }
    void TearDown() override
    {
        RirSparks::SetFactory(nullptr);
        FieldObjectTest::TearDown();
    }

    SmartPtr<PhysObj> mObj;
    RirInfo* mRir = nullptr;
};

TEST_F(RirInfoTest, BlinkCountsDownAndEnds)
{
    mRir->DoFlashBlink(2);
    EXPECT_EQ(mRir->mFlashCnt, 99);
    EXPECT_EQ(mRir->mFlashType, RirInfo::kFlashBlink);
    for (int i = 0; i < 98; ++i)
        mObj->Update();
    // The blink starts at 99 and loses 1 per update, so 98 updates leave 1, and the next one ends
    // it and clears the style.
    EXPECT_EQ(mRir->mFlashCnt, 1);
    mObj->Update();
    EXPECT_EQ(mRir->mFlashCnt, 0);
    EXPECT_EQ(mRir->mFlashType, 0);

    EXPECT_EQ(RirInfo::BlinkPulse(55), 0.0f); // dark for the first 10 of every 50
    // The samples fit a triangle over the count modulo 50: 70 gives 20, and (20 - 10) / 20 = 0.5;
    // the peak is at 30; 49 gives (50 - 49) / 20 = 0.05.
    EXPECT_EQ(RirInfo::BlinkPulse(70), 0.5f);
    EXPECT_EQ(RirInfo::BlinkPulse(30), 1.0f);
    EXPECT_EQ(RirInfo::BlinkPulse(49), 0.05f);
}

TEST_F(RirInfoTest, FlashCountsUpToAHundred)
{
    mRir->DoFlash(1);
    for (int i = 0; i < 99; ++i)
        mObj->Update();
    // DoFlash starts the count at 1, so 99 updates bring it to 100, and one more drops it to 0.
    EXPECT_EQ(mRir->mFlashCnt, 100);
    mObj->Update();
    EXPECT_EQ(mRir->mFlashCnt, 0);
    EXPECT_EQ(mRir->mFlashType, 1); // only a blink clears its style
}

TEST_F(RirInfoTest, CrumblingRirVanishesInThe97thStepAfterItsThirdHit)
{
    for (int hit = 0; hit < 5; ++hit)
        mRir->IncCrumble();
    // Five hits still count as 3, the cap.
    EXPECT_EQ(mRir->mCrumbleCnt, 3);
    mRir->mCrumble = true;
    mRir->SetHit(true);
    for (int i = 0; i < 96; ++i)
        mObj->Update();
    EXPECT_TRUE(mObj->IsVisible());
    mObj->Update();
    EXPECT_FALSE(mObj->IsVisible());
    EXPECT_FALSE(mObj->IsCollidable());
    // The hit count starts at 1, hence 98 after 97 updates.
    EXPECT_EQ(mRir->mHitCnt, 98);

    // Without the crumble flag the count stays at 3 for good.
    SmartPtr<PhysObj> plain = new PhysObj();
    plain->SetIsRir(true);
    for (int hit = 0; hit < 3; ++hit)
        plain->mRirInfo->IncCrumble();
    plain->mRirInfo->SetHit(true);
    for (int i = 0; i < 300; ++i)
        plain->Update();
    EXPECT_EQ(plain->mRirInfo->mCrumbleCnt, 3);
    EXPECT_TRUE(plain->IsVisible());
}

TEST_F(RirInfoTest, ElectrifiedGlowSaturatesAndItsSparksDieOut)
{
    srandom(7);
    mRir->mGlowTarget = 2;
    mObj->Update();
    ASSERT_NE(mRir->GetSparks(), nullptr); // made on the first step
    EXPECT_EQ(static_cast<SparkTimeline*>(mRir->GetSparks())->GetScale(), 0.5f);
    for (int i = 0; i < 23; ++i)
        mObj->Update();
    // 24 updates so far make 0.96. The next reaches 1, where the glow stays although its target is
    // 2.
    EXPECT_LT(mRir->mGlow, 1.0f);
    mObj->Update();
    EXPECT_EQ(mRir->mGlow, 1.0f); // 25 steps of 0.04
    int most = 0;
    for (int i = 0; i < 400; ++i)
    {
        mObj->Update();
        most = std::max(most, mRir->GetSparks()->GetSparkCount());
    }
    EXPECT_EQ(mRir->mGlow, 1.0f);
    EXPECT_GT(most, 0);
    EXPECT_LE(most, SparkTimeline::kMaxSparks);

    mRir->mGlowTarget = 0;
    for (int i = 0; i < 25; ++i)
        mObj->Update();
    // Repeatedly subtracting 0.04 leaves a rounding error, so this check allows a tolerance.
    EXPECT_NEAR(mRir->mGlow, 0.0f, 1e-5);
    // Sparks already in flight live out their time after the glow has gone, so the effect is
    // dropped only after another kSparkLife steps.
    for (int i = 0; i < SparkTimeline::kSparkLife; ++i)
        mObj->Update();
    EXPECT_EQ(mRir->GetSparks(), nullptr); // once the last spark died the effect went
}

// The factory lambda captures nothing, so it counts in a global, which the test resets before use.
int gMadeSparks = 0;

TEST_F(RirInfoTest, SparksComeFromTheInstalledFactory)
{
    gMadeSparks = 0;
    RirSparks::SetFactory(
        []() -> RirSparks*
        {
            ++gMadeSparks;
            return new SparkTimeline();
        });
    mRir->mGlowTarget = 2;
    mObj->Update();
    mObj->Update();
    // Two updates but one call: the effect is made once and kept while the glow lasts.
    EXPECT_EQ(gMadeSparks, 1);
}

TEST_F(RirInfoTest, RecordBytesAndReset)
{
    Bytes blue = VaskTest::WriteRecord(87, 1, [&](DataSync& s) { mRir->SyncState(s); });
    EXPECT_EQ(VaskTest::Hex(blue), "01 02");

    mRir->mType = RirType_Green;
    mRir->SetHit(true);
    mRir->mHitCnt = 300;
    mRir->mVariable = false;
    mRir->mFlower = true;
    mRir->DoFlash(2);
    mRir->mCrumble = true;
    mRir->mCrumbleCnt = 3;
    Bytes full = VaskTest::WriteRecord(87, 0, [&](DataSync& s) { mRir->SyncState(s); });
    // After type and flags come the hit count 300 (2C 01 00 00), flash count 1 (01 00 00 00),
    // flash style 2 and crumble count 3. Counters at 0 are left out, which is why the first record
    // has only two bytes.
    EXPECT_EQ(VaskTest::Hex(full), "04 FD 2C 01 00 00 01 00 00 00 02 03");

    // Reading starts the counters from 0; the glow is not part of the record.
    SmartPtr<RirInfo> read = new RirInfo();
    // The short record carries no counters, so these leftovers must be cleared by the read itself.
    read->mHitCnt = read->mFlashCnt = 5;
    read->mGlow = 0.5f;
    ASSERT_TRUE(VaskTest::ReadRecord(blue, 87, 0, [&](DataSync& s) { read->SyncState(s); }));
    EXPECT_EQ(read->mHitCnt, 0);
    EXPECT_EQ(read->mFlashCnt, 0);
    EXPECT_EQ(read->mGlow, 0.5f);
    ASSERT_TRUE(VaskTest::ReadRecord(full, 87, 0, [&](DataSync& s) { read->SyncState(s); }));
    EXPECT_EQ(read->mType, RirType_Green);
    EXPECT_EQ(read->mHitCnt, 300);
    EXPECT_EQ(read->mFlashType, 2);
    EXPECT_TRUE(read->mFlower);
    EXPECT_FALSE(read->mVariable);
    VaskTest::ExpectEveryCutThrows(full, 87, 0, [&](DataSync& s) { read->SyncState(s); });

    read->mGlowTarget = 1;
    // Reset clears the counters and the glow target but keeps the hit flag and the type.
    read->Reset();
    EXPECT_EQ(read->mHitCnt + read->mFlashCnt + read->mFlashType + read->mCrumbleCnt, 0);
    EXPECT_EQ(read->mGlowTarget, 0.0f);
    EXPECT_TRUE(read->mHit);
    EXPECT_EQ(read->mType, RirType_Green);
}

TEST_F(RirInfoTest, ImagesOutsideTheTablesAreNull)
{
    // One index below the tables and one past them: both ends are checked before the lookup.
    EXPECT_EQ(RirInfo::GetRirImage(-1, false), nullptr);
    EXPECT_EQ(RirInfo::GetRirImage(8, true), nullptr);
}

} // namespace
