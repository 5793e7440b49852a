// The progress screen's room trophies: geometry, sparkle points, glow, sparkles, the reveal's
// set-up, and headless frames of the spotlight over a portrait place and of the adventure
// trophy rising out of its hole at the three display sizes.

#include "game/screens/RoomTrophies.h"
#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/DisplayFrameTest.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "game/records/PlayerInfo.h"
#include "game/ui/AreaParticleEffect.h"
#include "game/ui/DisplayClassSetup.h"
#include "game/ui/SpotlightEffect.h"
#include "platform/host/GlApi.h"
#include "tools/verify_bundle/BundleSession.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Vask;

namespace
{

// Puts back the base layout, scale and gutter around each test.
class Trophies : public ::testing::Test
{
  protected:
    // The expected numbers in these tests are written for the base layout, so the layout constants
    // are reset and the scale is put at 1. A test that wants another scale sets it itself, after
    // this has run.
    void SetUp() override
    {
        ResetLayoutConstantsForTesting();
        VaskAppBase::mLayoutScaleFactor = 1;
    }
    // A test may leave the scale at 2, so it goes back to the value the fixture saved rather than
    // to a fixed 1.
    void TearDown() override
    {
        ResetLayoutConstantsForTesting();
        VaskAppBase::mLayoutScaleFactor = mSavedFactor;
    }

    // Win only sets flags and clears none, so a second call adds to the first. The two lists are
    // independent: a trophy named in won alone is earned but still waiting for its reveal.
    static void Win(PlayerInfo& p, std::initializer_list<int> won, std::initializer_list<int> shown = {})
    {
        for (int t : won)
            p.mRoomTrophiesWon[t] = 1;
        for (int t : shown)
            p.mRoomTrophiesShown[t] = 1;
    }

    // The initialiser runs when the fixture is constructed, before SetUp writes 1, so this holds
    // the scale that was in force before the test.
    int mSavedFactor = VaskAppBase::mLayoutScaleFactor;
};

// Checks the positions of the four trophies in base units and again at double scale, where every
// number doubles. Trophy 0 is drawn at 197, 133 at scale 1 and at 394, 266 at scale 2.
TEST_F(Trophies, GeometryFollowsTheTableAndTheScale)
{
    struct Row
    {
        int trophy;
        std::array<int, 6> loc;    // draw x, y; touch x, y, w, h
        // The centre is a value of its own and not always the middle of the touch rectangle. For
        // trophy 1 the two agree, 223 + 36 / 2 = 241 and 9 + 66 / 2 = 42. For trophy 0 the middle
        // would be 242, 181, while the table says 240, 186. The burst's size does equal the touch
        // rectangle's in these rows.
        std::array<int, 4> centre; // x, y, burst w, h
    };
    // The last two rows ask for trophies outside 0 to 3. They must answer with the origin and a 50
    // by 50 size, which is scaled like the rest, so 100 by 100 at scale 2.
    const Row rows[] = {
        {0, {197, 133, 199, 133, 87, 97}, {240, 186, 87, 97}},
        {1, {223, 9, 223, 9, 36, 66}, {241, 42, 36, 66}},
        {2, {266, 44, 266, 44, 52, 38}, {292, 63, 52, 38}},
        {3, {175, 15, 181, 19, 33, 64}, {195, 42, 33, 64}},
        {-1, {0, 0, 0, 0, 50, 50}, {0, 0, 50, 50}},
        {4, {0, 0, 0, 0, 50, 50}, {0, 0, 50, 50}},
    };
    for (int scale : {1, 2})
    {
        VaskAppBase::mLayoutScaleFactor = scale;
        for (const Row& r : rows)
        {
            SCOPED_TRACE(testing::Message() << "trophy " << r.trophy << " scale " << scale);
            // No expected value is negative, so an output the call forgets to write would still
            // read -7 and fail the comparison.
            int x = -7, y = -7, rx = -7, ry = -7, rw = -7, rh = -7;
            RoomTrophies::GetTrophyDrawLoc(r.trophy, x, y, &rx, &ry, &rw, &rh);
            EXPECT_EQ((std::array<int, 6>{x, y, rx, ry, rw, rh}),
                      (std::array<int, 6>{r.loc[0] * scale, r.loc[1] * scale, r.loc[2] * scale,
                                          r.loc[3] * scale, r.loc[4] * scale, r.loc[5] * scale}));
            // The centre comes back twice, through the two references and through the first two
            // optional pointers, and both pairs must agree.
            int cx = -7, cy = -7, cx2 = -7, cy2 = -7, w = -7, h = -7;
            RoomTrophies::GetTrophyCenterParticleData(r.trophy, cx, cy, &cx2, &cy2, &w, &h);
            EXPECT_EQ((std::array<int, 6>{cx, cy, cx2, cy2, w, h}),
                      (std::array<int, 6>{r.centre[0] * scale, r.centre[1] * scale, r.centre[0] * scale,
                                          r.centre[1] * scale, r.centre[2] * scale, r.centre[3] * scale}));
            // The optional outputs may be left out.
            RoomTrophies::GetTrophyDrawLoc(r.trophy, x, y, nullptr, nullptr, nullptr, nullptr);
            RoomTrophies::GetTrophyCenterParticleData(r.trophy, cx, cy, nullptr, nullptr, nullptr, nullptr);
            EXPECT_EQ(x, r.loc[0] * scale);
            EXPECT_EQ(cy, r.centre[1] * scale);
        }
    }
}

// The table is made for a frame 600 lines high and scaled by the display height with the fraction
// cut off, not rounded. The pair 140, 29 at height 320 gives 74.67 and 15.47, which become 74 and
// 15.
TEST_F(Trophies, SparklePointsScaleFromTheSixHundredLineFrame)
{
    struct Case
    {
        int height, trophy, point;
        // These are offsets from the trophy's draw position, not screen points. Whoever places a
        // sparkle adds them to what GetTrophyDrawLoc returns.
        int x, y;
    };
    // truncate(height * k / 600) of the frame's pairs (140, 29), (21, 0), (8, 105), (81, 13).
    const Case cases[] = {
        {320, 0, 2, 74, 15},   {640, 0, 2, 149, 30}, {768, 0, 2, 179, 37}, {320, 3, 3, 11, 0},
        {640, 3, 3, 22, 0},    {768, 3, 3, 26, 0},   {320, 1, 4, 4, 56},   {640, 1, 4, 8, 112},
        {768, 1, 4, 10, 134},  {320, 2, 4, 43, 6},   {640, 2, 4, 86, 13},  {768, 2, 4, 103, 16},
        {768, 0, 12, 57, 131}, {320, 0, 7, 49, 53},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.trophy << " " << c.point);
        const RoomTrophies::SparkleTable table = RoomTrophies::ComputeSparkleCoords(c.height);
        EXPECT_EQ(table[c.trophy][c.point][0], c.x);
        EXPECT_EQ(table[c.trophy][c.point][1], c.y);
    }
    // The repeated pairs at the ends of rows 1 to 3 belong to the table.
    const RoomTrophies::SparkleTable t = RoomTrophies::ComputeSparkleCoords(640);
    // Because of such repeats a row has fewer distinct places than points. Code that reasons about
    // free places has to count places, as the test of full trophies does with a set.
    EXPECT_EQ(t[1][11], t[1][0]);
    EXPECT_EQ(t[2][12], t[2][3]);
    EXPECT_EQ(t[3][12], t[3][2]);
}

// Glow moves by 0.02 an update, up while the finger is on a shown trophy and down otherwise.
// Reaching 1 from 0 takes 50 updates, so loops of 60 go ten past the end and show that the value
// is held there.
TEST_F(Trophies, OnlyShownTrophiesGlowUnderTheFingerInScreenCoordinates)
{
    PlayerInfo profile;
    Win(profile, {0, 1}, {0});
    RoomTrophies trophies;
    trophies.mProfile = &profile;
    for (int i = 0; i < 60; ++i)
        trophies.UpdateGlow(292, 50); // won, not shown
    EXPECT_EQ(trophies.mGlow[1], 0.0f);
    for (int i = 0; i < 60; ++i)
        trophies.UpdateGlow(240, 186);
    EXPECT_FLOAT_EQ(trophies.mGlow[0], 1.0f) << "held at 1";
    // The point -1, -1 lies in no trophy's rectangle, so it stands for a finger that is elsewhere.
    trophies.UpdateGlow(-1, -1);
    EXPECT_NEAR(trophies.mGlow[0], 0.98f, 1e-5);
    for (int i = 0; i < 60; ++i)
        trophies.UpdateGlow(-1, -1);
    EXPECT_EQ(trophies.mGlow[0], 0.0f) << "held at 0";

    // On the widest display the manager's x counts the gutter as well.
    DisplayLayout wide;
    wide.gutterWidth = 88;
    trophies.SetDisplay(wide);
    // Trophy 0's touch rectangle runs from x 199 up to 286. The raw x of 288 is outside it, but
    // less the gutter of 88 it is 200 and inside, so the glow can rise only if the gutter is taken
    // off.
    trophies.UpdateGlow(200 + 88, 140);
    EXPECT_NEAR(trophies.mGlow[0], 0.02f, 1e-6);
    trophies.UpdateGlow(200, 140); // inside the rectangle only if the gutter were ignored
    trophies.UpdateGlow(100, 140);
    // Had the raw 200 counted as a hit, the glow would have gone from 0.02 to 0.04 and back to
    // 0.02. Zero shows that it missed.
    EXPECT_EQ(trophies.mGlow[0], 0.0f);

    // No profile: nothing glows.
    RoomTrophies none;
    none.UpdateGlow(240 + 88, 186);
    EXPECT_EQ(none.mGlow[0], 0.0f);
}

// Runs n updates of the idle screen's sparkle steps; answers how many sparkles were added.
int RunSparkles(RoomTrophies& trophies, int n, std::set<std::pair<float, float>>* points = nullptr)
{
    // The ageing step runs before the adding step in each round, so a place whose sparkle has just
    // ended is free again in the same round.
    int added = 0;
    for (int i = 0; i < n; ++i)
    {
        trophies.UpdateTrophySparkles();
        // The size is taken after the ageing step. Taken before it, a sparkle that ends in this
        // round could hide the one that is added.
        const size_t before = trophies.mSparkles.size();
        trophies.CheckAddRandomTrophySparkle();
        EXPECT_LE(trophies.mSparkles.size(), size_t(RoomTrophies::kMaxSparkles));
        if (trophies.mSparkles.size() > before)
        {
            ++added;
            if (points != nullptr)
                points->insert({trophies.mSparkles.back().mPos.x, trophies.mSparkles.back().mPos.y});
        }
        // The set is rebuilt each round because the rule concerns only sparkles alive together. A
        // place may be used again later, once its old sparkle is gone.
        std::set<std::pair<float, float>> at;
        for (const RoomTrophies::Sparkle& s : trophies.mSparkles)
        {
            // The comparison is strict: a sparkle that reaches kSparkleLife must already have been
            // removed by the ageing step.
            EXPECT_LT(s.mAge, RoomTrophies::kSparkleLife);
            EXPECT_TRUE(at.insert({s.mPos.x, s.mPos.y}).second) << "two sparkles at one point";
        }
    }
    return added;
}

// Without a profile, or with one that has won nothing, no sparkle may appear. With all four
// trophies won, the number added must stay near the expected rate, while RunSparkles checks the
// limit, the ages and the places in every round.
TEST_F(Trophies, SparklesNeedWonTrophiesAndStayApart)
{
    // A fixed seed makes the random choices repeat from run to run, so the count checked below
    // does not wander.
    srandom(11);
    RoomTrophies trophies;
    EXPECT_EQ(RunSparkles(trophies, 500), 0) << "no profile";
    PlayerInfo profile;
    trophies.mProfile = &profile;
    EXPECT_EQ(RunSparkles(trophies, 1500), 0) << "nothing won";

    Win(profile, {0, 1, 2, 3});
    // At 4 in 150, 15000 updates should add about 400. The bounds of 300 and 500 leave room for
    // chance on both sides.
    const int added = RunSparkles(trophies, 15000);
    EXPECT_GT(added, 300) << "about 4 in 150 updates";
    EXPECT_LT(added, 500);

    // A sparkle lives 60 updates.
    RoomTrophies one;
    one.mSparkles.push_back({VaskVector2(1, 1), 0});
    for (int i = 0; i < 59; ++i)
        one.UpdateTrophySparkles();
    // The sparkle started at age 0, so after 59 updates it is in its last round alive, and the
    // next update takes it out.
    EXPECT_EQ(one.mSparkles.size(), 1u);
    one.UpdateTrophySparkles();
    EXPECT_TRUE(one.mSparkles.empty());
}

// Adding a sparkle looks for a free point on a won trophy. When one trophy has none left the
// search has to go on to another, and when none has any it must end without adding.
TEST_F(Trophies, FullTrophiesPassTheSearchOnAndAllFullAddsNone)
{
    srandom(4);
    PlayerInfo profile;
    Win(profile, {2});
    RoomTrophies trophies;
    trophies.mProfile = &profile;
    // Trophy 2's thirteen points hold at most nine places (fewer where the scaling makes two
    // meet): all taken.
    const RoomTrophies::SparkleTable& coords = trophies.sparkleCoords();
    int x = 0, y = 0;
    RoomTrophies::GetTrophyDrawLoc(2, x, y, nullptr, nullptr, nullptr, nullptr);
    // Keys are screen positions as floats, in the form a sparkle stores, and the set folds points
    // that meet into one place.
    std::set<std::pair<float, float>> places;
    for (const auto& p : coords[2])
        places.insert({float(x + p[0]), float(y + p[1])});
    // The second half adds sparkles until ten are alive. With at most nine places filled here, at
    // least one of the ten must come from that half.
    ASSERT_LE(places.size(), 9u);
    // The sparkles are put in by hand at age 0. UpdateTrophySparkles is not called in this test,
    // so none of them ends and the places stay taken through all the tries.
    for (const auto& [px, py] : places)
        trophies.mSparkles.push_back({VaskVector2(px, py), 0});
    for (int i = 0; i < 3000; ++i)
        trophies.CheckAddRandomTrophySparkle();
    EXPECT_EQ(trophies.mSparkles.size(), places.size()) << "every point taken";

    // Another won trophy takes the sparkles instead.
    Win(profile, {3});
    int tx = 0, ty = 0;
    RoomTrophies::GetTrophyDrawLoc(3, tx, ty, nullptr, nullptr, nullptr, nullptr);
    // Trophy 2 is still won and still full, so a try that starts there has to move on to trophy 3.
    // The loop stops at the tenth sparkle, or gives up after 3000 tries.
    for (int i = 0; i < 3000 && trophies.mSparkles.size() < 10; ++i)
        trophies.CheckAddRandomTrophySparkle();
    ASSERT_EQ(trophies.mSparkles.size(), 10u);
    const VaskVector2 added = trophies.mSparkles.back().mPos;
    // The new sparkle may sit on any of trophy 3's points, and repeated points can match more than
    // once, so the matches are gathered with an or.
    bool onTrophy3 = false;
    for (const auto& p : coords[3])
        onTrophy3 |= added.x == float(tx + p[0]) && added.y == float(ty + p[1]);
    EXPECT_TRUE(onTrophy3);
}

// With a duration of 400 the hole opens over the first 20 updates and closes over the last 20, so
// at 395 its scale is 5 / 20 = 0.25. The rise runs from 120 to 390, so at 255 its input is 135 /
// 270 = 0.5. The two overlap: from 380 to 390 the trophy finishes rising while the hole already
// closes.
TEST_F(Trophies, RevealTimingOfTheAdventureTrophy)
{
    const int d = RoomTrophies::kRevealDuration;
    struct Case
    {
        int c;
        double scale, rise;
    };
    const Case cases[] = {
        {0, 0, 0},     {10, 0.5, 0},   {20, 1, 0},     {120, 1, 0}, {255, 1, 0.5}, {380, 1, 260.0 / 270},
        {390, 0.5, 1}, {395, 0.25, 1}, {399, 0.05, 1}, {400, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.c);
        EXPECT_DOUBLE_EQ(RoomTrophies::HoleScale(c.c, d), c.scale);
        EXPECT_DOUBLE_EQ(RoomTrophies::RiseInput(c.c, d), c.rise);
    }
}

TEST_F(Trophies, RevealSetUpAimsTheBurstAndSpotlightAtTheNextTrophy)
{
    VaskAppBase::mLayoutScaleFactor = 2;
    PlayerInfo profile;
    // Trophy 0 is won and already shown, so the first one still waiting for its reveal is trophy
    // 2.
    Win(profile, {0, 2}, {0});
    RoomTrophies trophies;
    trophies.mProfile = &profile;
    AreaParticleEffect burst;
    SpotlightEffect spotlight;
    // Both effects are locals of this test and are only lent to the trophies, which must not
    // delete them.
    trophies.mBurst = &burst;
    trophies.mSpotlight = &spotlight;

    trophies.SetUpReveal();
    EXPECT_EQ(trophies.mCurTrophy, 2);
    // The burst is aimed in scaled pixels: trophy 2's centre of 292, 63 doubles to 584, 126, and
    // its 52 by 38 size to 104 by 76.
    EXPECT_EQ(burst.mCenter.x, 584);
    EXPECT_EQ(burst.mCenter.y, 126);
    EXPECT_EQ(burst.mWidth, 104);
    EXPECT_EQ(burst.mHeight, 76);
    EXPECT_FALSE(burst.mCircular);
    EXPECT_TRUE(burst.mAdditive);
    EXPECT_EQ(burst.mDuration, 400);
    EXPECT_EQ(burst.mParticleImageIds,
              (std::vector<int>{ResId::IMAGE_TR_DUSKLEN_PARTICLE1, ResId::IMAGE_TR_DUSKLEN_PARTICLE2,
                                ResId::IMAGE_TR_DUSKLEN_PARTICLE3, ResId::IMAGE_TR_DUSKLEN_PARTICLE4,
                                ResId::IMAGE_TR_DUSKLEN_PARTICLE5, ResId::IMAGE_TR_DUSKLEN_PARTICLE6}));
    // Half way through its run the burst has to be giving off particles, so a rate curve that was
    // never filled in would fail here.
    EXPECT_GT(burst.mRateCurve.GetOutVal(0.5), 0);

    trophies.showNextTrophy(false);
    EXPECT_EQ(spotlight.mState, SpotlightEffect::STATE_WANDERING);
    EXPECT_EQ(spotlight.mTarget.x, 584);
    EXPECT_EQ(spotlight.mTarget.y, 126);
    EXPECT_FLOAT_EQ(spotlight.mTargetScale, 0.5f);

    // Swapping the two shown flags makes trophy 0 the one still waiting, so the next call has to
    // search again and cannot keep trophy 2. Its centre of 240, 186 doubles to 480, 372.
    profile.mRoomTrophiesShown[2] = 1;
    profile.mRoomTrophiesShown[0] = 0;
    trophies.showNextTrophy(true);
    EXPECT_EQ(trophies.mCurTrophy, 0);
    EXPECT_EQ(spotlight.mState, SpotlightEffect::STATE_SEEKING);
    EXPECT_EQ(spotlight.mTarget.x, 480);
    EXPECT_EQ(spotlight.mTarget.y, 372);
    EXPECT_FLOAT_EQ(spotlight.mTargetScale, 0.75f);
}

// The room's art at one of the three display sizes.
class TrophyFrames : public VaskTest::DisplayFrameTest
{
  protected:
    // The tests below use the room's images through globals, so the bundle has to be open before a
    // test body reads them.
    void SetUp() override { OpenBundle({"TrophyRoomDusklen", "Interface"}); }

    void Backdrop(Graphics& g)
    {
        g.SetColor(Color::White);
        g.DrawImage(IMAGE_TR_DUSKLEN_TROPHYROOM_SCREEN, 0, 0, GetParam().width, GetParam().height);
    }

    // One trophy in its reveal at counter c on a black screen, saved and read back.
    void DrawRevealOnBlack(RoomTrophies& trophies, int trophy, int c, const std::string& name)
    {
        // The counter is written directly, which lets a test draw any moment of the reveal without
        // running the updates that lead to it.
        trophies.mRevealCounter = c;
        Graphics g;
        g.SetColor(Color::Black);
        g.FillRect(0, 0, GetParam().width, GetParam().height);
        // The fill left the colour black. It goes back to white so that it cannot darken the image
        // drawn next.
        g.SetColor(Color::White);
        trophies.DrawTrophy(&g, trophy, true);
        Save(name);
    }
};

// Draws the room with a portrait once plainly and once under the spotlight, then compares the same
// pixels. Comparing against the plain frame keeps the test free of fixed colours, which differ
// from one display size to the next.
TEST_P(TrophyFrames, SpotlightHoleOverAPortraitPlace)
{
    Image* portrait = IMAGE_TR_DUSKLEN_PORTRAIT_05;
    ASSERT_NE(portrait, nullptr);
    const int cx = PROGRESS_PORTRAIT_HALVERN_X + portrait->mWidth / 2;
    const int cy = PROGRESS_PORTRAIT_HALVERN_Y + portrait->mHeight / 2;
    auto scene = [&](bool spotlight)
    {
        Graphics g;
        Backdrop(g);
        g.DrawImage(portrait, PROGRESS_PORTRAIT_HALVERN_X, PROGRESS_PORTRAIT_HALVERN_Y);
        if (spotlight)
        {
            SpotlightEffect s;
            // Start comes first because it sets up the effect. Position, state and fade are then
            // written over it, so a single Draw shows the spotlight resting on the portrait
            // without any updates being run.
            s.Start(VaskVector2(float(cx), float(cy)), 0);
            s.mPos = VaskVector2(float(cx), float(cy));
            s.setState(SpotlightEffect::STATE_PAUSED);
            s.mFadeUpdates = 100;
            s.Draw(&g, false);
        }
    };
    // A point one full image width from the centre is beyond the spotlight's picture, so it can
    // only show the dimmed room.
    const int far = int(IMAGE_TR_DUSKLEN_SPOTLIGHT->mWidth);
    const std::pair<int, int> outside[] = {{cx + far, 5}, {cx - far, cy}, {cx, cy + far}, {5, 5}};
    scene(false);
    Save("trophy_portrait_plain");
    const int plain = Sum(cx, cy);
    // The plain values are read now because Sum looks at the frame saved last, and the next Save
    // replaces it.
    std::vector<int> plainOutside;
    for (auto [x, y] : outside)
        plainOutside.push_back(Sum(x, y));
    scene(true);
    Save("trophy_portrait_spotlight");
    EXPECT_NEAR(Sum(cx, cy), plain, 12) << "the portrait shows through the hole";
    for (size_t i = 0; i < std::size(outside); ++i)
    {
        const auto [x, y] = outside[i];
        // The limits below are shares of the plain brightness, which mean little on a nearly black
        // pixel. A plain sum of 100 must come out between 50 and 70.
        ASSERT_GT(plainOutside[i], 60) << "the backdrop is not dark by itself at " << x << "," << y;
        // Dimmed to about three fifths: darker, but the room still reads.
        EXPECT_LT(Sum(x, y), plainOutside[i] * 7 / 10) << "dimmed at " << x << "," << y;
        EXPECT_GT(Sum(x, y), plainOutside[i] * 5 / 10) << "not blacked out at " << x << "," << y;
    }
}

TEST_P(TrophyFrames, AdventureTrophyHalfRisenOverItsHole)
{
    PlayerInfo profile;
    RoomTrophies trophies;
    trophies.mProfile = &profile;
    std::vector<int> shaking;
    // DrawTrophy itself sets mShake, so each counter value has to be drawn before the flag is
    // read.
    for (int c = 0; c <= 400; ++c)
    {
        trophies.mRevealCounter = c;
        Graphics g;
        trophies.DrawTrophy(&g, 0, true);
        if (trophies.mShake)
            shaking.push_back(c);
    }
    ASSERT_FALSE(shaking.empty());
    EXPECT_EQ(shaking.front(), 61);
    EXPECT_EQ(shaking.back(), 329);
    // The values were gathered in rising order without repeats. With the first at 61 and the last
    // at 329, a count of 269 leaves no gap in the shaking.
    EXPECT_EQ(shaking.size(), size_t(329 - 61 + 1));
    std::string error;
    ASSERT_TRUE(mSession.ResizeScreen(GetParam().width, GetParam().height, &error)) << error;

    // Half way up (the curve's own middle lies near the middle of the run).
    int c = 120;
    // The curve is not taken to be linear, so the middle is searched for and not computed. The
    // search starts at 120, where the rise begins, and ends by 390, where its input is 1.
    while (c < 390 && trophies.mRiseCurve.GetOutVal(RoomTrophies::RiseInput(c, 400)) < 0.5)
        ++c;
    DrawRevealOnBlack(trophies, 0, c, "trophy_adventure_rising");

    int drawX = 0, drawY = 0;
    RoomTrophies::GetTrophyDrawLoc(0, drawX, drawY, nullptr, nullptr, nullptr, nullptr);
    Image* cup = IMAGE_TR_DUSKLEN_ADV;
    // This is the level the cup comes out at, the lower edge of a table-front image placed at the
    // hole's top.
    const int rim = PROGRESS_TROPHY_HOLE_Y + IMAGE_TR_DUSKLEN_TABLE_BOTTOM->mHeight;
    const double e = trophies.mRiseCurve.GetOutVal(RoomTrophies::RiseInput(c, 400));
    // With e at 0 the cup's top is at the rim, and with e at 1 it is at its final draw position.
    // At 0.5 it is half way between.
    const int top = int(drawY + (rim - drawY) * (1 - e));
    const int midX = drawX + cup->mWidth / 2;
    EXPECT_LT(Sum(midX, top - cup->mHeight / 4), 30) << "nothing above the risen part";
    EXPECT_GT(Sum(midX, top + cup->mHeight / 5), 100) << "the cup's upper part is out";
    Image* table = IMAGE_TR_DUSKLEN_TABLE_BOTTOM;
    EXPECT_GT(Sum(PROGRESS_TABLE_BOTTOM_X + table->mWidth / 2, PROGRESS_TABLE_BOTTOM_Y + table->mHeight / 2),
              60)
        << "the table's front over the cup's foot";
}

// On a black screen a pixel's brightness is the trophy's own times its opacity. At 100 of 400
// updates it must be a quarter of the final sum and at 200 a half, with a tolerance of 6 for
// rounding.
TEST_P(TrophyFrames, MasterTrophiesFadeInLinearly)
{
    PlayerInfo profile;
    RoomTrophies trophies;
    trophies.mProfile = &profile;
    int x = 0, y = 0, rx = 0, ry = 0, rw = 0, rh = 0;
    RoomTrophies::GetTrophyDrawLoc(3, x, y, &rx, &ry, &rw, &rh);
    const int px = rx + rw / 2;
    const int py = ry + rh / 2;
    std::vector<int> sums;
    for (int c : {0, 100, 200, 400})
    {
        DrawRevealOnBlack(trophies, 3, c, "trophy_master_fade");
        sums.push_back(Sum(px, py));
    }
    EXPECT_EQ(sums[0], 0);
    // The final pixel must be bright enough for its quarter and half to stand clear of that
    // tolerance: a sum of 100 gives 25 and 50.
    ASSERT_GT(sums[3], 90);
    EXPECT_NEAR(sums[1], sums[3] / 4, 6);
    EXPECT_NEAR(sums[2], sums[3] / 2, 6);
}

// A master trophy still to earn stands on its plinth as a dusky shape of itself: seen, yet far
// darker than the trophy once earned. The adventure trophy's place, the table, stays bare.
TEST_P(TrophyFrames, TrophiesStillToEarnStandDuskyOnTheirPlaces)
{
    PlayerInfo profile;
    RoomTrophies trophies;
    trophies.mProfile = &profile;
    // The summed brightness over the trophy's touch rectangle, drawn earned or still to earn.
    const auto drawn = [&](int trophy, bool earned)
    {
        Graphics g;
        g.SetColor(Color::Black);
        g.FillRect(0, 0, GetParam().width, GetParam().height);
        g.SetColor(Color::White);
        if (earned)
            trophies.DrawTrophy(&g, trophy, false);
        else
            RoomTrophies::DrawPlaceToEarn(&g, trophy);
        Save(earned ? "trophy_earned" : "trophy_to_earn");
        int x = 0, y = 0, rx = 0, ry = 0, rw = 0, rh = 0;
        RoomTrophies::GetTrophyDrawLoc(trophy, x, y, &rx, &ry, &rw, &rh);
        // The background is black, so the whole total comes from what was drawn. Summing the full
        // rectangle avoids resting the result on one pixel that may be see-through.
        long total = 0;
        for (int py = ry; py < ry + rh; ++py)
            for (int px = rx; px < rx + rw; ++px)
                total += Sum(px, py);
        return total;
    };
    for (int trophy = 1; trophy < RoomTrophies::kTrophies; ++trophy)
    {
        const long earned = drawn(trophy, true);
        const long toEarn = drawn(trophy, false);
        ASSERT_GT(earned, 0) << "trophy " << trophy;
        // The two limits bracket the dusky shape. If the earned trophy totals 8000, the shape must
        // total more than 1000 and less than 4000.
        EXPECT_GT(toEarn, earned / 8) << "trophy " << trophy << " still to earn shows";
        EXPECT_LT(toEarn, earned / 2) << "trophy " << trophy << " still to earn is dusky";
    }
    // Exactly zero is asked for, not merely a low value, because nothing at all may be drawn in
    // this rectangle.
    EXPECT_EQ(drawn(0, false), 0) << "the table stays bare";
}

INSTANTIATE_TEST_SUITE_P(Sizes, TrophyFrames, VaskTest::ThreeDisplaySizes(), VaskTest::DisplaySizeName);

} // namespace
