/*
 * Checks which pieces the effect builders add to a board and how those effects wait, move and end.
 * Most tests call a builder of EffectMgr on the fixture's board, read the pieces back by type and
 * layer, and take the difference of two Draws readings as the random numbers used. Step then
 * advances the effects, and their frame, duration and parameters show what happened. Objects that
 * an effect looks for, such as bumpers and balls, must be in the board's field before the call or
 * step that needs them. The tests at the end do without the fixture and check static helpers and
 * which board is current.
 */
#include "EffectFixture.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/VaskVector2.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/play/Board.h"
#include "game/play/Effect.h"
#include "game/play/EffectMgr.h"
#include "game/rules/LightningOrb.h"
#include "tests/game/play/BoardTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace Vask;
using VaskTest::EffectBoardFixture;

namespace
{

using TypeCounts = std::map<std::pair<int, int>, int>; // (type, layer) -> count

// GoogleTest builds a new fixture object for each test, so effects and field objects do not carry
// over between tests. Within one test they do, which is why several parts below call Clear first.
class EffectBuilders : public EffectBoardFixture
{
  protected:
    // Walks the layers -1 to 3 through PriorityToList, which turns a layer into its list index. A
    // pair gets a key only once a piece is found, so comparing the whole map with an expected one
    // also fails on an extra type or a piece in the wrong layer.
    TypeCounts Census()
    {
        TypeCounts counts;
        for (int layer = -1; layer <= 3; ++layer)
            for (Effect& e : Effects().mEffects[EffectMgr::PriorityToList(layer)])
                ++counts[{int(e.mType), layer}];
        return counts;
    }
};

TEST_F(EffectBuilders, BurstsAddTheirPiecesAndDrawTheirRandomNumbers)
{
    struct Case
    {
        // Printed when a check fails, since all the cases share the same two expectations.
        const char* name;
        std::function<void(EffectMgr&)> build;
        // The exact number of random numbers the builder takes. One draw more or less would shift
        // every number taken later from the same generator, even if the pieces looked the same.
        unsigned long draws;
        TypeCounts counts;
    };
    const Case cases[] = {
        {"cannon blast",
         [](EffectMgr& m) { m.AddCannonBlast(325, 20, 4.7f); },
         375,
         {{{int(EffectType::Streak), 2}, 20},
          {{int(EffectType::Smoke), 2}, 17},
          {{int(EffectType::Fleck), 3}, 17},
          {{int(EffectType::MuzzleFlash), 2}, 1}}},
        {"space blast",
         [](EffectMgr& m) { m.AddSpaceBlast(300, 200, 7); },
         75,
         {{{int(EffectType::SpaceCracks), -1}, 1},
          {{int(EffectType::SpaceBurst), 0}, 1},
          {{int(EffectType::SpaceBubble), 0}, 1},
          {{int(EffectType::SpaceHalo), 0}, 1},
          {{int(EffectType::SpaceStar), 0}, 25}}},
        {"flower sparkles",
         [](EffectMgr& m) { m.AddFlowerSparkles(100, 100); },
         200,
         {{{int(EffectType::FlowerSparkle), 1}, 50}}},
    };
    for (const Case& c : cases)
    {
        // Leftovers of the previous case would be counted by the census, so the lists are emptied
        // before each build. The draw counter is not reset; only its growth across the build is
        // compared.
        Effects().Clear();
        const unsigned long before = Draws();
        c.build(Effects());
        EXPECT_EQ(Draws() - before, c.draws) << c.name;
        EXPECT_EQ(Census(), c.counts) << c.name;
    }

    // The space blast's pieces wait for its delay; the bubble and halo five frames more.
    Effects().Clear();
    Effects().AddSpaceBlast(300, 200, 7);
    // Negative frames are the wait before a piece starts. With a delay of 7 the cracks begin at
    // -7, and the halo at -(7 + 5) = -12.
    EXPECT_EQ(Effects().GetEffectByType(EffectType::SpaceCracks)->mFrame, -7);
    EXPECT_EQ(Effects().GetEffectByType(EffectType::SpaceHalo)->mFrame, -12);
    EXPECT_EQ(Effects().GetEffectByType(EffectType::SpaceStar)->mDuration, 60);
}

TEST_F(EffectBuilders, CannonBlastPiecesFollowTheLauncher)
{
    Effects().AddCannonBlast(325, 20, 3.0f * 3.1415927f / 2.0f); // straight down
    for (Effect* e : OfType(EffectType::Streak, 2))
    {
        EXPECT_GT(e->mVelY, 0.0f) << "streaks fly out of the muzzle, downwards";
        EXPECT_EQ(e->mParam2, 3 | 4) << "own colour, long, drawn over the sky";
        EXPECT_GE(e->mDuration, 5);
        EXPECT_LT(e->mDuration, 35);
    }
    // One flash at the mouth, aimed along the shot (straight down: the streaks' own angle 0).
    const std::vector<Effect*> flashes = OfType(EffectType::MuzzleFlash, 2);
    ASSERT_EQ(flashes.size(), 1u);
    // fmod drops whole turns, so an angle of 0 and one of a full turn both pass.
    EXPECT_NEAR(std::fmod(flashes[0]->mAngle, 2.0f * 3.1415927f), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(flashes[0]->mX, 325.0f);
    EXPECT_EQ(flashes[0]->mVelX + flashes[0]->mVelY, 0.0f) << "the flash stays at the mouth";
    for (Effect* e : OfType(EffectType::Fleck, 3))
    {
        // Warm sparks: more red than green, more green than blue.
        const int r = (e->mColor >> 16) & 0xFF, g = (e->mColor >> 8) & 0xFF, b = e->mColor & 0xFF;
        // The colour is packed with red in bits 16 to 23, green in 8 to 15 and blue in the lowest
        // 8. The failing value is printed in hex so that the channels can be read off.
        EXPECT_TRUE(r > g && g > b) << std::hex << e->mColor;
        EXPECT_LT(e->mParam3, 16);
    }

    // Without a board nothing is added and no number is drawn.
    SetBoard(nullptr);
    // This manager is created after the current board has been taken away, so it has none to find.
    // The unchanged draw count shows that the builder gives up before it touches the generator.
    EffectMgr alone;
    const unsigned long before = Draws();
    alone.AddCannonBlast(325, 20, 0);
    EXPECT_EQ(Draws(), before);
    EXPECT_EQ(alone.GetEffectByType(EffectType::Streak), nullptr);
}

// Tries both faces from 28 start angles, 0 to 351 in steps of 13. While the coin spins mParam1 is
// its angle in degrees; once it stops the same field holds the negated frame of the stop, so its
// sign tells the two states apart.
TEST_F(EffectBuilders, CoinLandsOnTheFaceAskedForWithoutShowingItsEdge)
{
    for (bool heads : {true, false})
        for (int start = 0; start < 360; start += 13)
        {
            Effects().Clear();
            Effect* coin = Effects().AddCoinFlip(300, 300, heads);
            // Replaces the start angle left by the builder, so the landing is checked from known
            // angles and not just from one.
            coin->mParam1 = start;
            int stoppedAt = -1, angleAtStop = -1;
            for (int frame = 1; frame <= 250 && stoppedAt < 0; ++frame)
            {
                // The step that stops the coin overwrites the angle, so the last one shown has to
                // be kept before each step.
                const int before = coin->mParam1;
                Step();
                if (coin->mParam1 < 0)
                {
                    stoppedAt = coin->mFrame;
                    angleAtStop = before;
                    break;
                }
                const int a = coin->mParam1;
                // The coin is edge-on at 90 and 270 degrees; angles within 2 degrees of either
                // must be skipped by the spin.
                ASSERT_FALSE((a >= 88 && a <= 92) || (a >= 268 && a <= 272)) << "edge-on at " << a;
            }
            // Also catches a coin that never stops within 250 frames, because stoppedAt is then
            // still -1.
            ASSERT_GT(stoppedAt, 100) << "heads " << heads << " start " << start;
            EXPECT_EQ(coin->mParam1, -stoppedAt);
            // The last angle shown before the stop is on the face it lands on.
            EXPECT_EQ(Effect::CoinFace(angleAtStop) == 0, heads) << "start " << start;
        }

    // The highlight blinks three times after the stop.
    int blinks = 0;
    // Counts the changes from hidden to shown, not the shown frames, so the length of a blink does
    // not matter. Frame 0 is compared with frame -1.
    for (int s = 0; s < 200; ++s)
        if (Effect::CoinHighlightShown(s) && !Effect::CoinHighlightShown(s - 1))
            ++blinks;
    EXPECT_EQ(blinks, 3);

    // With 250 frames the text shows for 100 frames and fades over the next 10.
    EXPECT_EQ(Effect::CoinTextAlpha(50, 250), 255);
    EXPECT_EQ(Effect::CoinTextAlpha(100, 250), 255);
    EXPECT_LT(Effect::CoinTextAlpha(101, 250), 255);
    EXPECT_GT(Effect::CoinTextAlpha(105, 250), 0);
    EXPECT_EQ(Effect::CoinTextAlpha(110, 250), 0);
    // The alpha is not clamped: it passes 0 at frame 110 and goes negative after it, so a caller
    // has to treat values below 0 as nothing to draw.
    EXPECT_LT(Effect::CoinTextAlpha(111, 250), 0);
    // At frame 240 of 250, 10 of the 20 fading frames are left: 255 * 10 / 20 = 127.5, cut to 127.
    EXPECT_EQ(Effect::CoinAlpha(240, 250), 127) << "the coin itself fades over its last 20";
}

TEST_F(EffectBuilders, BumperHitsWithin35FramesShareOneFlashAndSound)
{
    // The bumper that is hit and the image that flashes are two field objects tied together by the
    // same mId. The builder is given only the first and has to find the second in the field.
    auto* bumper = new PhysObj();
    bumper->mId = "lbump";
    bumper->mLeft = 100, bumper->mRight = 140, bumper->mTop = 200, bumper->mBottom = 240;
    auto* flash = new PhysObj();
    flash->mId = "lbump";
    flash->mImageName = "lbumpflash";
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(bumper);
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(flash);

    Effect* first = Effects().AddLevelBumper(bumper);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mObj2.get(), flash) << "the image of value 0 flashes";
    // The flash is centred on the bumper that was hit: (100 + 140) / 2 = 120.
    EXPECT_EQ(first->mX, 120.0f);
    EXPECT_EQ(mSounds->Count(SOUND_SCORECOUNTER), 1);

    // Tests the limit from both sides. A hit after 35 steps restarts the flash silently, and that
    // restart sets the frame back to 0, so the 36 steps of the next loop are counted from the
    // second hit, not from the first.
    for (int i = 0; i < 35; ++i)
        Step();
    EXPECT_EQ(Effects().AddLevelBumper(bumper), first) << "the running flash restarts";
    EXPECT_EQ(first->mFrame, 0);
    EXPECT_EQ(mSounds->Count(SOUND_SCORECOUNTER), 1) << "no second sound within 35 frames";

    for (int i = 0; i < 36; ++i)
        Step();
    EXPECT_EQ(Effects().AddLevelBumper(bumper), first);
    EXPECT_EQ(mSounds->Count(SOUND_SCORECOUNTER), 2) << "a hit at frame 36 sounds again";
    // All three hits reused one effect; a repeated hit must not stack a second flash on the first.
    EXPECT_EQ(OfType(EffectType::LevelBumper, 0).size(), 1u);
}

TEST_F(EffectBuilders, MasterCameoDucksFromABallOnceAndSoundsOnce)
{
    // Each call adds one copy to layer -1 and one to layer 2, so two calls make the four copies
    // that must share a single sound.
    Effects().AddDavor(false, 0, 30);
    Effects().AddDavor(true, 0, 31);
    ASSERT_EQ(OfType(EffectType::Davor, -1).size(), 2u);
    ASSERT_EQ(OfType(EffectType::Davor, 2).size(), 2u);
    Step();
    EXPECT_EQ(mSounds->Count(SOUND_POWERUP_01_MULTIBALL), 1) << "four copies in one update sound once";

    Effects().Clear();
    Effects().AddDavor(false, 0, 30);
    Effect* cameo = OfType(EffectType::Davor, -1).front();
    EXPECT_EQ(cameo->mColor, 30);
    EXPECT_TRUE(cameo->mIgnoreSlowMo);
    // Stops one frame short, so that the ball is first seen in the step that reaches frame 40.
    while (cameo->mFrame < 39)
        Step();
    // Ten units inside the bottom edge of the field, where the ball meets the cameo.
    Ball* ball = AddBall(20, float(Vask::BoardTestAccess::Of(mBoard)->mFieldRect.mHeight - 10));
    Step();
    EXPECT_EQ(cameo->mFrame, 110) << "a ball entering at frame 40 sends it to 110";
    Step();
    EXPECT_EQ(cameo->mFrame, 111) << "it never jumps back while the ball stays";

    Vask::BoardTestAccess::Of(mBoard)->mField.RemoveObj(ball);
    Effects().Clear();
    Effects().AddDavor(false, 0, 30);
    cameo = OfType(EffectType::Davor, -1).front();
    // Frame 139 is already past 110. With a ball present the next step must simply count on to
    // 140, as a jump to 110 would play the end again.
    while (cameo->mFrame < 139)
        Step();
    AddBall(20, float(Vask::BoardTestAccess::Of(mBoard)->mFieldRect.mHeight - 10));
    Step();
    EXPECT_EQ(cameo->mFrame, 140) << "at 140 it stays";

    // A colour read back negative still names a phrase.
    for (int colour : {-1, -13, 0, 11, 254, 300})
    {
        // The % operator of C++ keeps the sign of its left operand, so a plain -1 % 12 gives -1,
        // an index before the first phrase. The result has to wrap round to 11 instead.
        const int phrase = Effect::DavorPhrase(colour);
        EXPECT_GE(phrase, 0);
        EXPECT_LT(phrase, 12);
    }
    EXPECT_EQ(Effect::DavorPhrase(-1), 11);
}

TEST_F(EffectBuilders, RibbonForTwoRewardsHandsOutTheNextAfter80Frames)
{
    std::vector<int> asked;
    Effect handedOut;
    // Takes the place of the game's reward step: it records the kind asked for and returns a real
    // effect, as the ribbon goes on to work with what it gets back.
    Effects().mEndRewardStep = [&](int kind, bool withSound)
    {
        asked.push_back(kind);
        EXPECT_TRUE(withSound);
        return Effects().AddMasterBadge(300, 300, 0);
    };
    Effect* ribbon = Effects().AddRibbon(400, 280, 2, 0);
    EXPECT_EQ(ribbon->mDuration, 0);
    // After 80 steps nothing may have been asked; step 81 makes the request, lowers the count in
    // mParam2 from 2 to 1 and restarts the ribbon's frame at 0.
    for (int i = 0; i < 80; ++i)
        Step();
    EXPECT_TRUE(asked.empty());
    Step();
    ASSERT_EQ(asked, std::vector<int>{2});
    EXPECT_EQ(ribbon->mParam2, 1);
    EXPECT_EQ(ribbon->mParam3, 20) << "it slides to the parking spot";
    EXPECT_EQ(ribbon->mFrame, 0);
    EXPECT_EQ(Effects().GetEffectByType(EffectType::MasterBadge)->mParam3, 254);
    for (int i = 0; i < 200; ++i)
        Step();
    EXPECT_EQ(asked.size(), 1u) << "a ribbon for one reward hands out nothing";

    // Without a reward step the ribbon still counts down and slides.
    Effects().mEndRewardStep = nullptr;
    Effect* lone = Effects().AddRibbon(400, 280, 3, 0);
    for (int i = 0; i < 81; ++i)
        Step();
    EXPECT_EQ(lone->mParam2, 2);

    // A ribbon given a duration raises its board flag as it leaves.
    Effect* leaving = Effects().AddRibbon(400, 280, 1, 0);
    // Set by hand because the ribbon checked above comes from the builder with a duration of 0.
    // With 5, the fifth step is the one that raises the flag.
    leaving->mDuration = 5;
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mEndOfRibbon[0]);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mEndOfRibbon[1]);
}

TEST_F(EffectBuilders, PyramidRayNeedsTheCentreBumper)
{
    // With no object whose image is named bumperc in the field, the call adds nothing at all. Once
    // there is one, the ray keeps hold of it in mObj1.
    Effects().AddPyramid(100, 100, false);
    EXPECT_EQ(Total(), 0);
    auto* bumper = new PhysObj();
    bumper->mImageName = "bumperc";
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(bumper);
    Effects().AddPyramid(100, 100, false);
    ASSERT_EQ(OfType(EffectType::Pyramid2, 2).size(), 1u);
    EXPECT_EQ(OfType(EffectType::Pyramid2, 2).front()->mObj1.get(), bumper);
    EXPECT_EQ(OfType(EffectType::Pyramid2, 2).front()->mDuration, 120);
}

TEST_F(EffectBuilders, SpookyEyesEndAfterTheLastSpookyBall)
{
    Ball* ball = AddBall(200, 200);
    ball->mWrapAround = true;
    Effects().AddSpookyBall(200, 200, true);
    EXPECT_EQ(OfType(EffectType::SpookyPoof, 0).size(), 4u);
    EXPECT_EQ(OfType(EffectType::SpookyGhost, 2).size(), 3u);
    Effect* eyes = OfType(EffectType::SpookyEyes, 2).front();
    // Read after the builder has run, so that only the draws made by the step are counted.
    const unsigned long before = Draws();
    Step();
    EXPECT_EQ(Draws() - before, 5u) << "one trail sparkle a spooky ball";
    EXPECT_EQ(OfType(EffectType::SpookySparkle, 0).size(), 1u);

    // Either flag alone keeps a ball spooky: mWrapAround before it has wrapped, mWrapped
    // afterwards. The trail must not break off when the first is cleared.
    ball->mWrapAround = false;
    ball->mWrapped = true;
    Step();
    EXPECT_EQ(OfType(EffectType::SpookySparkle, 0).size(), 2u) << "a wrapped ball still trails";

    Vask::BoardTestAccess::Of(mBoard)->mField.RemoveObj(ball);
    Step();
    // With no spooky ball left, the eyes set their own end one frame ahead: at frame 3 the
    // duration becomes 4. They are still listed after the next step and gone after the one that
    // follows.
    EXPECT_EQ(eyes->mDuration, eyes->mFrame + 1);
    Step();
    EXPECT_EQ(OfType(EffectType::SpookyEyes, 2).size(), 1u) << "drawn once more";
    Step();
    EXPECT_TRUE(OfType(EffectType::SpookyEyes, 2).empty());
}

TEST_F(EffectBuilders, LightningBoltAimsAtItsTargetOrTheOrb)
{
    auto* from = new PhysObj();
    // Both objects are shrunk to a point, so their centres are exactly (100, 100) and (300, 300)
    // and distances can be measured from there.
    from->mLeft = from->mRight = 100, from->mTop = from->mBottom = 100;
    auto* to = new PhysObj();
    to->mLeft = to->mRight = 300, to->mTop = to->mBottom = 300;
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(from);
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(to);
    Ball* ball = AddBall(50, 50);

    unsigned long before = Draws();
    Effect* bolt = Effects().AddLightningBolt(ball, from, to, 12, true, true);
    // Ten crackles and twenty embers: 10 * 3 + 20 * 4 = 110 draws. The bolt without a target below
    // has no embers and takes only the 30.
    EXPECT_EQ(Draws() - before, 10u * 3 + 20u * 4) << "three draws a crackle, four an ember";
    EXPECT_EQ(bolt->mDuration, 30);
    EXPECT_EQ(bolt->mParam3, 0);
    EXPECT_EQ(bolt->mObj3.get(), ball);
    // Embers scatter up to 10 units around the target; the extra 0.01 allows for float rounding.
    for (Effect* ember : OfType(EffectType::Ember, 0))
        EXPECT_LT(std::hypot(ember->mX - 300.0f, ember->mY - 300.0f), 10.01f) << "embers at the target";
    for (Effect* crackle : OfType(EffectType::LightningCrackle, 0))
        EXPECT_EQ(crackle->mFrame, 0) << "a fire bolt's crackles do not wait";

    Effects().Clear();
    before = Draws();
    bolt = Effects().AddLightningBolt(ball, from, nullptr, 12, false, true);
    EXPECT_EQ(Draws() - before, 30u);
    EXPECT_EQ(bolt->mParam3, 1) << "aims at the orb";
    EXPECT_EQ(bolt->mDuration, 45);
    EXPECT_EQ(unsigned(bolt->mColor), 0xFF6666FFu);
    // The crackles of this bolt wait for the delay of 12 passed in, shown as frame -12.
    EXPECT_EQ(OfType(EffectType::LightningCrackle, 0).front()->mFrame, -12);
    EXPECT_TRUE(OfType(EffectType::Ember, 0).empty());
}

TEST_F(EffectBuilders, ShotUpdatesMoveAndEndTheirEffects)
{
    // A bubble rises at one of its speeds and ends above the field.
    Effect* bubble = Effects().AddBubble(100, 0);
    EXPECT_LT(bubble->mVelY, -0.6f);
    EXPECT_LT(bubble->mParam1, 4);
    // The loop ends as soon as the bubble is gone, and 60 steps are the limit. From then on the
    // list is asked again instead of reading the old pointer.
    for (int i = 0; i < 60 && !OfType(EffectType::Bubble, 0).empty(); ++i)
        Step();
    EXPECT_TRUE(OfType(EffectType::Bubble, 0).empty());

    // A hat falls and ends below the field.
    Effect* hat = Effects().AddEffect(EffectType::Hat, 100, 600, 0, false);
    hat->mDuration = 0;
    // At 5 units a step, 20 steps carry the hat at least from 600 to 700 if it does not slow down.
    hat->mVelY = 5;
    for (int i = 0; i < 20 && !OfType(EffectType::Hat, 0).empty(); ++i)
        Step();
    EXPECT_TRUE(OfType(EffectType::Hat, 0).empty());

    // A ball swirls into its hole's centre.
    auto* hole = new PhysObj();
    hole->mLeft = 200, hole->mRight = 220, hole->mTop = 300, hole->mBottom = 320;
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(hole);
    Ball* ball = AddBall(180, 280);
    // The effect starts at (180, 280) and the hole's centre is (210, 310), so it has 30 units to
    // go on each axis, about 42 in all. Equal distances are why the two velocities must match.
    Effect* sink = Effects().AddEffect(EffectType::BallHole, 180, 280, 0, false);
    sink->mObj1 = ball;
    sink->mObj2 = hole;
    sink->mDuration = 10;
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_LT(std::hypot(sink->mX - 210.0f, sink->mY - 310.0f), 8.0f) << "from 42 units away";
    EXPECT_NEAR(sink->mVelX, sink->mVelY, 1e-3f) << "straight along the diagonal, no drift";
    // The effect is still there after its 10 frames, which lets the checks above read it; the
    // eleventh step removes it.
    Step();
    EXPECT_TRUE(OfType(EffectType::BallHole, 0).empty());
}

TEST(SpookyPoof, EveryVariantPicksACelOfItsTwoImages)
{
    Image first, second;
    IMAGE_SPOOKYPOOF1 = &first;
    IMAGE_SPOOKYPOOF2 = &second;
    struct Case
    {
        int variant;
        Image* image;
        int cel;
    };
    // A variant outside 0..3 only comes from a damaged record: it shows as the last poof.
    const Case cases[] = {{0, &first, 0},   {1, &first, 1},     {2, &second, 0},  {3, &second, 1},
                          {-1, &second, 1}, {-300, &second, 1}, {255, &second, 1}};
    for (const Case& c : cases)
    {
        // Starts from a value that no variant yields, so a call that fails to write the cel is
        // noticed.
        int cel = -5;
        EXPECT_EQ(Effect::SpookyPoofImage(c.variant, cel), c.image) << c.variant;
        EXPECT_EQ(cel, c.cel) << c.variant;
    }
    // The globals point at images local to this test and must be cleared before those go out of
    // scope.
    IMAGE_SPOOKYPOOF1 = IMAGE_SPOOKYPOOF2 = nullptr;
}

// A board makes itself current when built and gives that up when destroyed, but only if it is
// still the current one. No test code sets the board here, unlike in the fixture tests.
TEST(EffectBoard, ANewBoardIsTheCurrentOneForItsEffectsUntilItGoes)
{
    VaskTest::BoardTestApp app;
    gCommonMTRand.SRand(4357);
    {
        // The inner block makes the boards go before app, which they were built on.
        auto board = std::make_unique<Board>(&app);
        ASSERT_EQ(GetBoard(), board.get());
        Vask::BoardTestAccess::Of(board)->mEffectMgr->AddCannonBlast(325, 20, 4.7f);
        std::vector<Effect*> streaks;
        Vask::BoardTestAccess::Of(board)->mEffectMgr->GetEffectsByType(streaks, EffectType::Streak);
        EXPECT_EQ(streaks.size(), 20u) << "the cannon blast finds its board";
        auto* bumper = new PhysObj();
        Vask::BoardTestAccess::Of(board)->mField.AddObj(bumper);
        // The bumper has no id and no matching flash image, yet a hit on it still gets an effect.
        EXPECT_NE(Vask::BoardTestAccess::Of(board)->mEffectMgr->AddLevelBumper(bumper), nullptr);

        // A second board takes over; the first one going leaves it in place.
        auto second = std::make_unique<Board>(&app);
        EXPECT_EQ(GetBoard(), second.get());
        board.reset();
        EXPECT_EQ(GetBoard(), second.get());
    }
    EXPECT_EQ(GetBoard(), nullptr);
    EffectMgr alone;
    alone.AddCannonBlast(325, 20, 4.7f);
    EXPECT_EQ(alone.GetEffectByType(EffectType::Streak), nullptr) << "no board, no blast";
}

TEST(EffectCracks, CrackPointsLieOnTheirRing)
{
    for (int ring : {1, 2})
        for (int i : {-2, 0, 41, 81})
        {
            VaskVector2 p;
            // The index may change the direction of a point but not its distance from the centre:
            // 0.065 for ring 1 and 0.13 for ring 2, for a negative index as well.
            EffectMgr::SetCrackPoint(&p, i, ring, 7);
            EXPECT_NEAR(p.Magnitude(), 0.065f * float(ring), 1e-5f);
        }
}

} // namespace
