#include "framework/widgets/BSpline.h"
#include "framework/widgets/CurvedVal.h"
#include "framework/widgets/VaskMathHermite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Vask;

TEST(Splines, TwoValuesGiveAFlatEndedCubic)
{
    BSpline spline;
    spline.AddPoint(0.0f, 0.0f);
    spline.AddPoint(1.0f, 1.0f);
    spline.CalculateSpline(false);
    ASSERT_EQ(spline.mYCoef.size(), 4u);
    const float expected[4] = {-2.0f, 3.0f, 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(spline.mYCoef[size_t(i)], expected[i], 1e-5f) << i;
    EXPECT_FLOAT_EQ(spline.GetYPoint(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(spline.GetYPoint(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(spline.GetYPoint(7.0f), 1.0f);
    EXPECT_FLOAT_EQ(spline.GetYPoint(0.5f), 0.5f);

    // Smooth joints: equal slopes on both sides of an inner point.
    BSpline three;
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, std::pair{0.5f, 1.0f}, std::pair{1.0f, 0.25f}})
        three.AddPoint(x, y);
    three.CalculateSpline(false);
    const float h = 1e-3f;
    EXPECT_NEAR((three.GetYPoint(1.0f + h) - three.GetYPoint(1.0f - h)) / (2 * h),
                (three.GetYPoint(1.0f + 2 * h) - three.GetYPoint(1.0f - 2 * h)) / (4 * h), 1e-2f);
    EXPECT_NEAR(three.GetYPoint(1.0f), 1.0f, 1e-5f);

    BSpline straight;
    straight.AddPoint(0.0f, 2.0f);
    straight.AddPoint(1.0f, 4.0f);
    straight.CalculateSpline(true);
    EXPECT_FLOAT_EQ(straight.GetYPoint(0.25f), 2.5f);
}

TEST(Splines, TableOfTheDiagonalIsTheDiagonal)
{
    std::vector<CurvedVal::DataPoint> points(2);
    points[1].mX = 1.0f;
    points[1].mY = 1.0f;
    std::vector<float> table(CurvedVal::kTableSize, -1.0f);
    CurvedVal curve;
    curve.GenerateTable(&points, table.data(), CurvedVal::kTableSize);
    for (int i = 0; i < CurvedVal::kTableSize; ++i)
        ASSERT_NEAR(table[size_t(i)], float(i) / 8191.0f, 1.0f / 8191.0f + 1e-6f) << i;
}

TEST(Splines, HermiteEndsAndSmoothSteps)
{
    VaskMathHermite curve;
    EXPECT_EQ(curve.Evaluate(0.5f), 0.0f) << "no points";
    curve.mPoints = {{0.0f, 0.2f, 0.0f}, {1.0f, 0.6f, 0.0f}, {1.0f, 0.9f, 0.0f}, {2.0f, 0.7f, 0.0f}};
    curve.Rebuild();
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 0.7f);
    EXPECT_FLOAT_EQ(curve.Evaluate(5.0f), 0.7f);
    // Between slopes 0: the smoothstep 3t^2 - 2t^3.
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.2f + 0.4f * (3 * 0.0625f - 2 * 0.015625f), 1e-5f);
    // The piece of no width between the two points at x 1 is passed over, and nothing is 0/0.
    EXPECT_TRUE(std::isfinite(curve.Evaluate(1.0f)));
    EXPECT_NEAR(curve.Evaluate(1.0f), 0.9f, 1e-5f);
}

namespace
{

// The first table entry: the curve's output at input 0 with output range 0..1.
float FirstEntry(const std::string& pointText)
{
    CurvedVal curve;
    curve.SetCurve("a0,1,0," + pointText);
    return float(curve.GetOutVal(0.0));
}

} // namespace

TEST(CurveStrings, HeadersPointsAndFlags)
{
    // Character values.
    EXPECT_FLOAT_EQ(FirstEntry("#"), 0.0f);
    EXPECT_FLOAT_EQ(FirstEntry("]"), 57.0f / 90.0f);
    EXPECT_FLOAT_EQ(FirstEntry("~"), 1.0f);

    const struct
    {
        const char* text;
        double outLow, outHigh, step, inHigh;
        bool noClip, reportOnce, linkOutput, hermite, timed;
        bool hasRecord;
    } cases[] = {
        {"a0.5,2,0.01,#~", 0.5, 2, double(0.01f), 1, false, false, false, false, false, true},
        {"b#0.5,2,0.01,4,#~", 0.5, 2, double(0.01f), 4, false, false, false, false, false, true},
        {"bB-1,1,0,2,#~", -1, 1, 0, 2, true, true, true, true, true, true}, // flag value 31
        {"b$0,1,0,1,#~", 0, 1, 0, 1, true, false, false, false, false, true},
        {"b30,1,0,1,#~", 0, 1, 0, 1, false, false, false, false, true, true}, // flag value 16
        {"x0,3,0,#~", 0, 3, 0, 1, false, false, false, false, false, true},   // unknown version: 0
        {"a0.5", 0, 1, 0, 1, false, false, false, true, false, false},        // no comma: Hermite
        {"a0.5,2", 0.5, 1, 0, 1, false, false, false, false, false, false},   // ends early
        {"b#1,2,3,", 1, 2, 3, 1, false, false, false, false, false, false},   // ends before input high
        {"a1x,2,0,#", 0, 2, 0, 1, false, false, false, false, false, true},   // a bad number is 0
        {"", 0, 1, 0, 1, false, false, false, true, false, false},
    };
    for (const auto& c : cases)
    {
        CurvedVal curve;
        curve.SetCurve(c.text);
        EXPECT_EQ(curve.mOutLow, c.outLow) << c.text;
        EXPECT_EQ(curve.mOutHigh, c.outHigh) << c.text;
        EXPECT_EQ(curve.mInStep, c.step) << c.text;
        EXPECT_EQ(curve.mInHigh, c.inHigh) << c.text;
        EXPECT_EQ((std::vector<bool>{curve.mNoClip, curve.mReportOnce, curve.mLinkOutput, curve.mHermite,
                                     curve.mTimed}),
                  (std::vector<bool>{c.noClip, c.reportOnce, c.linkOutput, c.hermite, c.timed}))
            << c.text;
        EXPECT_EQ(curve.mCacheRecord != nullptr, c.hasRecord) << c.text;
        EXPECT_EQ(curve.mCurveKind, 6);
        if (!c.hasRecord)
        {
            EXPECT_EQ(curve.GetOutVal(0.5), 0.0) << "no table: output 0";
        }
    }
}

TEST(CurveStrings, PointPlacementAndAngles)
{
    // x advances: spaces add tenths, the step character a fraction of a tenth, never past 1.
    const struct
    {
        const char* points;
        std::vector<float> xs;
    } cases[] = {
        {"#  ##", {0.0f, 0.2f}},                // two spaces and step 0
        {"#~#", {0.0f, 0.1f}},                  // step 90: exactly a tenth
        {"#P#", {0.0f, 0.05f}},                 // step 45
        {"#            ~#", {0.0f, 1.0f}},      // twelve spaces pass 1, the step holds x at 1
        {"#         ~~~#", {0.0f, 1.0f, 1.0f}}, // a step character never carries x past 1
        {"#!#", {0.0f, -0.2f / 90.0f}},         // a step below '#' goes back
        {"##", {0.0f}},                         // ends inside an advance
    };
    for (const auto& c : cases)
    {
        CurvedVal curve;
        curve.SetCurve(std::string("a0,1,0,") + c.points + "|" + std::to_string(&c - cases));
        ASSERT_NE(curve.mCacheRecord, nullptr);
        const auto& points = curve.mCacheRecord->mHermite.mPoints;
        ASSERT_GE(points.size(), c.xs.size()) << c.points;
        for (size_t i = 0; i < c.xs.size(); ++i)
            EXPECT_NEAR(points[i].mX, c.xs[i], 1e-5f) << c.points << " point " << i;
    }

    // Hermite point texts carry three base-90 angle digits after each y: 45 and 2 degrees.
    CurvedVal hermite;
    hermite.SetCurve("b+0,1,0,1,#.9P~~#P#");
    ASSERT_TRUE(hermite.mHermite);
    const auto& points = hermite.mCacheRecord->mHermite.mPoints;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].mSlope, 1.0f, 1e-4f);
    EXPECT_NEAR(points[1].mSlope, std::tan(2.0f * 3.1415927f / 180.0f), 1e-5f);
    EXPECT_NEAR(points[1].mX, 0.1f, 1e-6f);
}

TEST(CurveStrings, AnyPointTextStaysInsideTheTable)
{
    // Far past the end, before the start, points at one place: defined outputs, nothing written
    // outside the table (the sanitizer build checks the writes).
    for (const char* points :
         {"~            ~", "~!!!!!~!!!", "#####", "~#~#~", "\x7f\x80\xff~", "~ ~ ~ ~ ~ ~ ~"})
    {
        CurvedVal curve;
        curve.SetCurve(std::string("b$0,1,0,1,") + points);
        for (double x : {-1.0, -0.001, 0.0, 0.3, 1.0, 2.0})
            EXPECT_TRUE(std::isfinite(curve.GetOutVal(x))) << points << " at " << x;
    }
    // A long point text is read up to the cap, quickly.
    CurvedVal many;
    std::string longText = "a0,1,0,";
    for (int i = 0; i < 3000; ++i)
        longText += "~$";
    many.SetCurve(longText);
    EXPECT_EQ(many.mCacheRecord->mHermite.mPoints.size(), CurvedVal::kMaxPoints);

    CurvedVal same;
    same.SetCurve("a0,1,0,##~"); // two points at x 0: the later one wins the entry
    EXPECT_FLOAT_EQ(float(same.GetOutVal(0.0)), 1.0f);
}

TEST(CurveStrings, SharedPointTextKeepsTheFirstUsersTable)
{
    // A curve that overshoots above 1 between its points.
    const std::string pointText = "#~~~~#";
    CurvedVal unclipped, clipped;
    unclipped.SetCurve("b$0,1,0,1," + pointText);
    clipped.SetCurve("b#0,1,0,1," + pointText);
    EXPECT_EQ(unclipped.mCacheRecord, clipped.mCacheRecord);
    float highest = 0.0f;
    for (float v : clipped.mCacheRecord->mTable)
        highest = std::max(highest, v);
    EXPECT_GT(highest, 1.0f) << "the first user's unclipped table is shared";

    CurvedVal fresh;
    fresh.SetCurve("b#0,1,0,1,#~~~~$");
    float freshHighest = 0.0f;
    for (float v : fresh.mCacheRecord->mTable)
        freshHighest = std::max(freshHighest, v);
    EXPECT_LE(freshHighest, 1.0f) << "a table of its own is clipped";
}

TEST(CurveStrings, CacheStaysBoundedAndHeldRecordsLive)
{
    // Distinct point texts, as a hostile level file brings them: the cache keeps a bounded number;
    // a curve still holding an evicted record reads on; a text in recent use stays shared.
    CurvedVal::ClearCurveCache();
    auto text = [](size_t i) { return "a0,1,0,#" + std::to_string(i) + "~"; };
    CurvedVal first, recent;
    first.SetCurve(text(0));
    const double firstAtHalf = first.GetOutVal(0.5);
    for (size_t i = 1; i < 3 * CurvedVal::kMaxCachedCurves; ++i)
    {
        CurvedVal curve;
        curve.SetCurve(text(i));
        recent.SetCurve(text(1)); // used again and again: never the least recent
        EXPECT_LE(CurvedVal::CachedCurveCount(), CurvedVal::kMaxCachedCurves);
    }
    EXPECT_EQ(first.GetOutVal(0.5), firstAtHalf);
    CurvedVal again;
    again.SetCurve(text(1));
    EXPECT_EQ(again.mCacheRecord, recent.mCacheRecord);
    CurvedVal evicted;
    evicted.SetCurve(text(0));
    EXPECT_NE(evicted.mCacheRecord, first.mCacheRecord);
    EXPECT_EQ(evicted.GetOutVal(0.5), firstAtHalf);
}

TEST(CurvedValues, ConstantsAndInputModes)
{
    CurvedVal plain;
    EXPECT_EQ(plain.mCurveKind, 4);
    EXPECT_EQ(plain.GetOutVal(), 0.0);
    plain.SetConstant(5);
    EXPECT_EQ(plain.GetOutVal(0.3), 5.0);
    EXPECT_TRUE(plain.IsLinear());
    EXPECT_TRUE(plain.IncInVal());
    plain = 2.5;
    EXPECT_EQ(double(plain), 2.5);

    CurvedVal clamp; // kind 0 is linear
    clamp.mCurveKind = 0;
    clamp.mInStep = 0.5;
    EXPECT_TRUE(clamp.IncInVal());
    EXPECT_TRUE(clamp.IncInVal());
    EXPECT_FALSE(clamp.IncInVal()) << "past the end";
    EXPECT_FALSE(clamp.IncInVal()) << "and every later step";
    EXPECT_EQ(clamp.mInVal, 1.0);
    clamp.mReportOnce = true;
    clamp.SetInVal(0.0);
    clamp.IncInVal(2.0);
    EXPECT_TRUE(clamp.IncInVal(2.0)) << "reported once, then running";
    EXPECT_FALSE(clamp.SetInVal(-1.0));
    EXPECT_TRUE(clamp.HasBeenTriggered());

    CurvedVal repeat;
    repeat.mCurveKind = 0;
    repeat.mInLow = 2.0;
    repeat.mInHigh = 6.0;
    repeat.SetMode(1);
    EXPECT_TRUE(repeat.SetInVal(7.0));
    EXPECT_DOUBLE_EQ(repeat.mInVal, 3.0);

    // Ping-pong through GetOutVal: high at a quarter and three quarters, low at half and the end.
    CurvedVal pingPong;
    pingPong.mCurveKind = 0;
    pingPong.mOutLow = 10.0;
    pingPong.mOutHigh = 20.0;
    pingPong.SetMode(2);
    for (auto [in, out] : {std::pair{0.0, 10.0}, std::pair{0.25, 20.0}, std::pair{0.5, 10.0},
                           std::pair{0.75, 20.0}, std::pair{1.0, 10.0}})
    {
        pingPong.SetInVal(in);
        EXPECT_NEAR(pingPong.GetOutVal(), out, 1e-5) << in;
    }

    // Eases: kind 2 in, 3 out, 4 in and out, 5 fast-slow-fast, all from 0 to 1.
    for (int kind = 2; kind <= 5; ++kind)
    {
        CurvedVal ease;
        ease.mCurveKind = kind;
        EXPECT_NEAR(ease.GetOutVal(0.0), 0.0, 1e-5) << kind;
        EXPECT_NEAR(ease.GetOutVal(1.0), 1.0, 1e-5) << kind;
    }
}

TEST(CurvedValues, TimedCurveFollowsTheUpdateCounter)
{
    int counter = 40;
    CurvedVal::SetUpdateCounter(&counter);
    CurvedVal timed;
    timed.SetCurve("b3"
                   "0,1,0.01,1,#         ~~");
    ASSERT_TRUE(timed.mTimed);
    int updates = 0;
    while (!timed.HasBeenTriggered() && updates < 1000)
    {
        ++counter;
        ++updates;
    }
    EXPECT_EQ(updates, 101);
    EXPECT_EQ(timed.GetInVal(), 1.0);
    counter += 50;
    EXPECT_EQ(timed.GetInVal(), 1.0) << "it stays at the end";
    EXPECT_NEAR(timed.GetOutVal(), 1.0, 1e-6) << "the table's last entry, read without blending";

    // A linked curve takes the other's input, or its output when that one says so.
    CurvedVal follower;
    follower.SetCurve("a0,1,0,#         ~~", &timed);
    EXPECT_EQ(follower.GetInVal(), 1.0);
    CurvedVal::SetUpdateCounter(nullptr);
}
