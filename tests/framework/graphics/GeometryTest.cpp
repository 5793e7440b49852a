/*
 * Checks the small value types that drawing code is built on: the rectangle, point, 2D vector and
 * triangle vertex templates and structs. The tests need no renderer or shared state; each builds
 * its values, applies the operators and compares fields. The rectangle cases pin down how edges
 * count, which clipping depends on.
 */
#include "framework/graphics/TPoint.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/TriVertex.h"
#include "framework/graphics/VaskVector2.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vask;

namespace
{

void ExpectRect(const TRect<int>& r, int x, int y, int w, int h)
{
    EXPECT_EQ(r.mX, x);
    EXPECT_EQ(r.mY, y);
    EXPECT_EQ(r.mWidth, w);
    EXPECT_EQ(r.mHeight, h);
}

} // namespace

TEST(TRect, ContainsIsHalfOpen)
{
    TRect<int> r(10, 20, 5, 4);
    EXPECT_TRUE(r.Contains(10, 20));
    EXPECT_TRUE(r.Contains(14, 23));
    EXPECT_FALSE(r.Contains(15, 20));
    EXPECT_FALSE(r.Contains(10, 24));
    EXPECT_FALSE(r.Contains(9, 20));
    EXPECT_TRUE(r.Contains(TPoint<int>(12, 21)));
    // A default rectangle is empty, so even its own corner is outside.
    EXPECT_FALSE(TRect<int>().Contains(0, 0));
}

TEST(TRect, IntersectsAndIntersection)
{
    TRect<int> a(0, 0, 10, 10);
    struct Case
    {
        TRect<int> other;
        bool intersects;
        TRect<int> common;
    };
    // Rectangles that touch do not intersect, yet Intersection still reports where they meet: for
    // (10,0,5,10) the left is max(0,10) = 10 and the right min(10,15) = 10, giving width 0 at x
    // 10. With a real gap the result collapses to four zeros.
    const Case cases[] = {
        {TRect<int>(5, 5, 10, 10), true, TRect<int>(5, 5, 5, 5)},
        {TRect<int>(10, 0, 5, 10), false, TRect<int>(10, 0, 0, 10)}, // shared right edge
        {TRect<int>(0, 10, 10, 5), false, TRect<int>(0, 10, 10, 0)}, // shared bottom edge
        {TRect<int>(20, 20, 5, 5), false, TRect<int>(0, 0, 0, 0)},
        {TRect<int>(2, 3, 4, 5), true, TRect<int>(2, 3, 4, 5)},
        {TRect<int>(-5, -5, 6, 6), true, TRect<int>(0, 0, 1, 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.other.mX << "," << c.other.mY);
        EXPECT_EQ(a.Intersects(c.other), c.intersects);
        EXPECT_EQ(c.other.Intersects(a), c.intersects);
        TRect<int> common = a.Intersection(c.other);
        ExpectRect(common, c.common.mX, c.common.mY, c.common.mWidth, c.common.mHeight);
    }

    // The overlap runs from 1 to 1.5 across and from 0.5 to 1.5 down.
    TRect<double> d = TRect<double>(0, 0, 1.5, 1.5).Intersection(TRect<double>(1, 0.5, 2, 2));
    EXPECT_DOUBLE_EQ(d.mX, 1);
    EXPECT_DOUBLE_EQ(d.mY, 0.5);
    EXPECT_DOUBLE_EQ(d.mWidth, 0.5);
    EXPECT_DOUBLE_EQ(d.mHeight, 1);
    TRect<double> none = TRect<double>(0, 0, 1, 1).Intersection(TRect<double>(3, 3, 1, 1));
    EXPECT_EQ(none.mWidth, 0);
    EXPECT_EQ(none.mX, 0);
}

TEST(TRect, InflateChangesItselfAndOffsetMoves)
{
    TRect<int> r(10, 10, 20, 20);
    // Each amount applies to both sides, so -2 moves the corner from 10 to 12 and takes 4 off the
    // size, 20 to 16. The return value matches the changed rectangle.
    TRect<int> copy = r.Inflate(-2, -2);
    ExpectRect(r, 12, 12, 16, 16);
    ExpectRect(copy, 12, 12, 16, 16);
    r.Inflate(3, 1);
    ExpectRect(r, 9, 11, 22, 18);
    r.Offset(-9, 4);
    ExpectRect(r, 0, 15, 22, 18);
}

TEST(TPoint, Arithmetic)
{
    TPoint<int> p = TPoint<int>(3, 4) + TPoint<int>(1, -6);
    EXPECT_EQ(p.mX, 4);
    EXPECT_EQ(p.mY, -2);
    p = TPoint<int>(3, 4) - TPoint<int>(1, -6);
    EXPECT_EQ(p.mX, 2);
    EXPECT_EQ(p.mY, 10);
    EXPECT_EQ(TPoint<int>().mX, 0);
}

TEST(VaskVector2, Operations)
{
    VaskVector2 v(3, 4);
    EXPECT_FLOAT_EQ(v.Magnitude(), 5);
    EXPECT_FLOAT_EQ(v.MagnitudeSquared(), 25);
    EXPECT_FLOAT_EQ(v.Dot(VaskVector2(2, -1)), 2);
    EXPECT_EQ(v.Normalize(), VaskVector2(0.6f, 0.8f));
    // A zero vector has no direction and stays zero instead of turning into NaN.
    EXPECT_EQ(VaskVector2().Normalize(), VaskVector2(0, 0));
    EXPECT_EQ(v.Perp(), VaskVector2(-4, 3));
    EXPECT_EQ(-v, VaskVector2(-3, -4));
    EXPECT_EQ(v + VaskVector2(1, 1), VaskVector2(4, 5));
    EXPECT_EQ(v - VaskVector2(1, 1), VaskVector2(2, 3));
    EXPECT_EQ(v * 2, VaskVector2(6, 8));
    EXPECT_EQ(v / 2, VaskVector2(1.5f, 2));
    VaskVector2 w = v;
    (w += VaskVector2(1, 0)) *= 2;
    // (3,4) + (1,0) is (4,4), doubled (8,8). This holds only if += returns w itself, not a copy.
    EXPECT_EQ(w, VaskVector2(8, 8));
    w -= VaskVector2(8, 0);
    EXPECT_EQ(w, VaskVector2(0, 8));
    EXPECT_TRUE(w != v);

    // Division by zero is not guarded: 1/0 gives infinity and 0/0 gives NaN.
    VaskVector2 inf = VaskVector2(1, 0) / 0.0f;
    EXPECT_TRUE(std::isinf(inf.x));
    EXPECT_TRUE(std::isnan(inf.y));
}

TEST(TriVertex, ColourZeroMeansTheCallsColour)
{
    EXPECT_EQ(TriVertex().color, 0u);
    TriVertex v(1, 2, 0.5f, 0.25f, 0xFF00FF00u);
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.v, 0.25f);
    EXPECT_EQ(v.color, 0xFF00FF00u);
}
