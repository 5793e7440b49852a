/*
 * Checks the effects around a fever: blasts, bucket fireworks, the score panel and rainbow, star
 * images, crackle trails, zen sparks and the glow on the bucket. Some tests call a builder on
 * EffectMgr, look up by type what it added, and use Draws() to count the numbers it took, so one
 * draw too many or too few fails. Others run the board with Step() and read the fields of the
 * effects they hold. The pegs, the ball, the bucket and the 3D setting decide some results, so the
 * tests set them up first.
 */
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/EffectFixture.h"
#include "game/Field/Ball.h"
#include "game/Field/Hole.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/Effect.h"
#include "game/play/EffectMgr.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vask;
using VaskTest::EffectBoardFixture;

namespace
{

class FeverEffects : public EffectBoardFixture
{
  protected:
    // Set3D is a static switch and outlives the test, so it is put back on for the next one.
    ~FeverEffects() override { Graphics::Set3D(true); }
};

TEST_F(FeverEffects, BlastsDrawTheirNumbersInOrder)
{
    struct Case
    {
        const char* name;
        void (EffectMgr::*build)(float, float);
        // Exact counts pin how many numbers each item takes: 80 streaks of 4 and 150 crackles of 5
        // make 1070, and 50 sparks of 4 make 200.
        unsigned long draws;
        size_t streaks, crackles, sparks;
        int shake;
    };
    const Case cases[] = {
        {"fever blast", &EffectMgr::AddFeverBlast, 1070, 80, 150, 0, 20},
        {"points blast", &EffectMgr::AddFeverPointsBlast,
         unsigned(EFFECT_MGR_NUM_STREAKS * 4 + EFFECT_MGR_NUM_CRACKLES * 5), size_t(EFFECT_MGR_NUM_STREAKS),
         size_t(EFFECT_MGR_NUM_CRACKLES), 0, 0},
        {"zen ring", &EffectMgr::AddZenPowerup, 200, 0, 0, 50, 5},
    };
    for (const Case& c : cases)
    {
        Effects().Clear();
        // Starting at 5 tells the outcomes apart: the fever blast sets 20, the points blast 0, and
        // after the zen ring the timer still reads 5.
        Vask::BoardTestAccess::Of(mBoard)->mShake.mTimer = 5;
        const unsigned long before = Draws();
        (Effects().*c.build)(300, 250);
        EXPECT_EQ(Draws() - before, c.draws) << c.name;
        EXPECT_EQ(OfType(EffectType::Streak, 0).size(), c.streaks) << c.name;
        EXPECT_EQ(OfType(EffectType::FeverCrackle, 0).size(), c.crackles) << c.name;
        EXPECT_EQ(OfType(EffectType::FeverSpark, 3).size(), c.sparks) << c.name;
        EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mShake.mTimer, c.shake) << c.name;
    }
    for (Effect* crackle : OfType(EffectType::FeverCrackle, 0))
        ASSERT_EQ(crackle->mDuration, crackle->mParam3 + 30);

    SetBoard(nullptr);
    EffectMgr alone;
    alone.AddFeverBlast(1, 1);
    alone.AddZenPowerup(1, 1);
    // The layer lists are indexed by priority + 1, so 1 and 4 are the lists of priorities 0 and 3,
    // which the blast and the ring would fill.
    EXPECT_EQ(alone.mEffects[1].size() + alone.mEffects[4].size(), 0u) << "nothing without a board";
}

TEST_F(FeverEffects, BucketFireworksByRank)
{
    struct Case
    {
        int rank;
        size_t rays;
        size_t tries;
    };
    for (const Case& c : {Case{0, 4, 50}, Case{1, 8, 96}, Case{2, 12, 154}})
    {
        Effects().Clear();
        Effects().AddFeverHoleEffect(300, 500, c.rank);
        EXPECT_EQ(OfType(EffectType::FeverRay, 1).size(), c.rays) << c.rank;
        const size_t stars = OfType(EffectType::FeverStar, 1).size();
        const size_t streaks = OfType(EffectType::Streak, 1).size();
        // The number of tries is fixed by the rank, but some add nothing, so only bounds can be
        // checked.
        EXPECT_GT(stars, c.tries / 2) << c.rank;
        EXPECT_LE(stars, c.tries) << c.rank;
        EXPECT_GT(streaks, 0u) << c.rank;
        EXPECT_LE(streaks, c.tries) << c.rank;
        for (Effect* star : OfType(EffectType::FeverStar, 1))
        {
            EXPECT_LT(star->mVelY, 0.0f) << "rises";
            // 3 - rank gives 3, 2 and 1 for ranks 0, 1 and 2. Such a star must be white, while one
            // with 0 may have any colour.
            EXPECT_TRUE(star->mParam2 == 0 || (star->mParam2 == 3 - c.rank && star->mColor == 0xFFFFFF));
        }
        for (Effect* ray : OfType(EffectType::FeverRay, 1))
            EXPECT_EQ(ray->mParam2, c.rank);
    }

    // A try left with 10 frames or fewer adds nothing and uses only its first draw: a ray takes
    // 4 numbers, a star 8 and a streak 7.
    Effects().Clear();
    const unsigned long before = Draws();
    Effects().AddFeverHoleEffect(300, 500, 1);
    const unsigned long stars = OfType(EffectType::FeverStar, 1).size();
    const unsigned long streaks = OfType(EffectType::Streak, 1).size();
    EXPECT_LT(stars + streaks, 2u * 96) << "some tries wait too long";
    // A failed try still costs 1: with 90 stars and 88 streaks the sum is 32 + 720 + 6 + 616 + 8 =
    // 1382.
    EXPECT_EQ(Draws() - before, 8u * 4 + stars * 8 + (96 - stars) + streaks * 7 + (96 - streaks));
}

TEST_F(FeverEffects, PresentationRunsOutWhenTheFeverCloses)
{
    Effect* panel = Effects().AddFeverScoreText();
    Effect* rainbow = Effects().AddFeverRainbow(100000);
    Effect* spark = Effects().AddEffect(EffectType::RainbowSpark, 10, 10, 3, false);
    // A duration of 0 means endless, so only FinishFeverRainbow gives this spark an end.
    spark->mDuration = 0;
    for (int i = 0; i < 30; ++i)
        Step();
    Effects().FinishFeverRainbow();
    // After 30 updates the panel gets 60 more, the rainbow 100 and the spark 80.
    EXPECT_EQ(panel->mDuration, 90);
    EXPECT_EQ(rainbow->mDuration, 130);
    EXPECT_EQ(spark->mDuration, 110);

    EXPECT_FLOAT_EQ(Effect::FeverPanelAngle(0, 100000), -3.1415927f / 2.0f);
    EXPECT_FLOAT_EQ(Effect::FeverPanelAngle(20, 100000), 0.0f);
    EXPECT_FLOAT_EQ(Effect::FeverPanelAngle(90, 90), -3.1415927f / 2.0f) << "it leaves the way it came";

    int start, end;
    Effect::RainbowSpan(40, 100000, 126, start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 60) << "segments 0..59 at frame 40";
    // The last 40 frames start at 60. At 80 half of them are gone, and 125 * 20 / 40 = 62.5 is cut
    // to 62.
    Effect::RainbowSpan(80, 100, 126, start, end);
    EXPECT_EQ(end, 125);
    EXPECT_EQ(start, 62) << "half wiped 20 frames into its last 40";
    Effect::RainbowSpan(100, 100, 126, start, end);
    EXPECT_EQ(start, 125);
}

TEST_F(FeverEffects, StarImagesWithAndWithout3D)
{
    Image images[16];
    Image** globals[16] = {
        &IMAGE_FEVERSTAR00,   &IMAGE_FEVERSTAR01,   &IMAGE_FEVERSTAR02,     &IMAGE_FEVERSTAR03,
        &IMAGE_FEVERSTAR04,   &IMAGE_FEVERSTAR05,   &IMAGE_FEVERSTAR06,     &IMAGE_FEVERSTAR07,
        &IMAGE_FEVERSTAR08,   &IMAGE_FEVERSTAR09,   &IMAGE_FEVERSTAR10,     &IMAGE_FEVERSTAR11,
        &IMAGE_FEVERGLOWSTAR, &IMAGE_FEVERSTAR_RED, &IMAGE_FEVERSTAR_GREEN, &IMAGE_FEVERSTAR_BLUE};
    // The globals point at local images until the loop at the end clears them; otherwise they
    // would dangle after the test.
    for (int i = 0; i < 16; ++i)
        *globals[i] = &images[i];
    struct Case
    {
        int colour, size;
        bool is3D;
        int image;
    };
    // Without 3D each colour has three images by size, so the index is colour * 3 plus 0, 1 or 2:
    // colour 2 at size 35 gives 7, colour 3 at size 45 gives 11. With 3D the colours 0 to 3 give
    // 12 to 15.
    const Case cases[] = {
        {2, 35, false, 7},  {0, 20, false, 0},  {3, 45, false, 11}, {1, 29, false, 3},
        {2, 35, true, 14},  {0, 35, true, 12},  {1, 40, true, 13},  {3, 10, true, 15},
        {7, 35, false, 12}, {-1, 35, true, 12}, {4, 50, false, 12}, // damaged colours: the glow star
    };
    for (const Case& c : cases)
        EXPECT_EQ(Effect::FeverStarImage(c.colour, c.size, c.is3D), &images[c.image])
            << c.colour << " " << c.size << " " << c.is3D;
    for (Image** global : globals)
        *global = nullptr;
}

TEST_F(FeverEffects, CracklesThrowTrailStarsOnlyWhenThePegsAreGone)
{
    struct Case
    {
        bool pegLeft;
        bool accelerated;
        size_t stars;
    };
    for (const Case& c : {Case{true, true, 0}, Case{false, false, 0}, Case{false, true, 1}})
    {
        Effects().Clear();
        // The peg put in by the first case must be gone before the next two, which need an empty
        // set.
        Vask::LogicMgrTestAccess::Of(Rules()).mGoalPegs.clear();
        if (c.pegLeft)
            Vask::LogicMgrTestAccess::Of(Rules()).mGoalPegs.insert(SmartPtr<PhysObj>(new PhysObj()));
        mApp.m3D = c.accelerated;
        Effect* crackle = Effects().AddEffect(EffectType::FeverCrackle, 100, 300, 0, false);
        crackle->mParam3 = 5;
        crackle->mDuration = 35;
        for (int i = 0; i < 20; ++i)
            Step();
        size_t stars = 0;
        for (Effect* trail : OfType(EffectType::FeverTrail, 0))
            stars += trail->mParam2 == 6 ? 1 : 0;
        EXPECT_EQ(stars, c.stars) << "peg left " << c.pegLeft << " accelerated " << c.accelerated;
    }
    Vask::LogicMgrTestAccess::Of(Rules()).mGoalPegs.clear();
}

TEST_F(FeverEffects, ZenSparksAvoidTheBallAndTurnByTheirSide)
{
    AddBall(300, 300);
    for (int side : {1, 2})
    {
        Effects().Clear();
        // The ball lies at the same y and mVelX starts at 0, so a sideways speed can come only
        // from the push and a vertical one from the turn.
        Effect* near = Effects().AddEffect(EffectType::FeverSpark, 310, 300, 3, false);
        near->mParam3 = side;
        near->mDuration = 100;
        Effect* far = Effects().AddEffect(EffectType::FeverSpark, 400, 300, 3, false);
        far->mParam3 = side;
        far->mVelX = 1.0f;
        far->mDuration = 100;
        Step();
        EXPECT_GT(near->mVelX, 0.0f) << "pushed away from the ball";
        EXPECT_NE(near->mVelY, 0.0f) << "and turned";
        EXPECT_EQ(near->mVelY > 0.0f, side == 1);
        EXPECT_FLOAT_EQ(far->mVelX, 0.95f) << "more than 31.6 units away it only slows";
    }
}

TEST_F(FeverEffects, CatcherGlowNeedsTheBucket)
{
    Effects().AddCatcherGlow(5, true);
    EXPECT_EQ(Total(), 0);
    auto* bucket = new Hole();
    bucket->mId = "freeball";
    bucket->mLeft = 300, bucket->mRight = 360, bucket->mTop = 540, bucket->mBottom = 560;
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(bucket);
    const unsigned long before = Draws();
    Effects().AddCatcherGlow(5, true);
    // 20 motes take 6 numbers each; the glow itself takes none.
    EXPECT_EQ(Draws() - before, 20u * 6);
    ASSERT_EQ(OfType(EffectType::CatcherGlow, 0).size(), 1u);
    Effect* glow = OfType(EffectType::CatcherGlow, 0).front();
    EXPECT_EQ(glow->mParam2, 1);
    EXPECT_EQ(glow->mFrame, -5);
    EXPECT_EQ(OfType(EffectType::CatcherMote, 0).size(), 20u);
    for (Effect* mote : OfType(EffectType::CatcherMote, 0))
    {
        // Half of the bucket's width of 60 is 30; a board position would be near 330 and fail.
        EXPECT_LE(std::fabs(mote->mX), 30.0f) << "an offset from the bucket";
        EXPECT_GE(mote->mParam2, 1);
        EXPECT_LE(mote->mParam2, 3);
    }
}

} // namespace
