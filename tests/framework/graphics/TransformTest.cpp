/*
 * Checks the matrix classes and the 2D Transform built on them by comparing results with products
 * of known elementary matrices. Products read from right to left, so the operation called first
 * stands rightmost. Transform holds scale, rotation and two offsets as separate fields while they
 * can express the result, and switches to a full matrix when they cannot. The tests therefore look
 * at its public state, such as mComplex and mMatrixDirty, as well as at GetMatrix().
 */
#include "framework/graphics/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vask;

namespace
{

// T, R and S rely on a default-constructed VaskTransform2D being the identity, so the one call
// made on it yields a pure elementary matrix.
VaskTransform2D T(float x, float y)
{
    VaskTransform2D m;
    m.Translate(x, y);
    return m;
}

VaskTransform2D R(float a)
{
    VaskTransform2D m;
    m.RotateRad(a);
    return m;
}

VaskTransform2D S(float x, float y)
{
    VaskTransform2D m;
    m.Scale(x, y);
    return m;
}

// The tolerance absorbs float rounding from sines, cosines and repeated products; the streamed
// indices name the cell that differs.
void ExpectMatrixNear(const VaskMatrix3& actual, const VaskMatrix3& expected)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(actual.m[i][j], expected.m[i][j], 1e-5f) << "[" << i << "][" << j << "]";
}

} // namespace

TEST(VaskMatrix3, ProductsAndPoints)
{
    VaskMatrix3 a;
    float values = 1;
    // Fills row by row with 1 to 9. In the square, [1][2] is row (4, 5, 6) times column (3, 6, 9):
    // 12 + 30 + 54 = 96.
    for (auto& row : a.m)
        for (float& v : row)
            v = values++;
    VaskMatrix3 id;
    id.LoadIdentity();
    ExpectMatrixNear(a * id, a);
    ExpectMatrixNear(id * a, a);
    VaskMatrix3 sq = a * a;
    EXPECT_FLOAT_EQ(sq.m[0][0], 30);
    EXPECT_FLOAT_EQ(sq.m[1][2], 96);
    EXPECT_FLOAT_EQ(sq.m[2][1], 126);

    // A 2D point counts as (x, y, 1), so the third column is added as an offset and the bottom row
    // is ignored, giving (8, 20).
    VaskVector2 p = a * VaskVector2(1, 2);
    EXPECT_EQ(p, VaskVector2(1 + 4 + 3, 4 + 10 + 6));
    VaskVector3 v = a * VaskVector3(1, 2, 3);
    EXPECT_FLOAT_EQ(v.x, 14);
    EXPECT_FLOAT_EQ(v.y, 32);
    EXPECT_FLOAT_EQ(v.z, 50);
}

TEST(VaskTransform2D, ElementaryOperationsApplyInCallOrder)
{
    VaskTransform2D t;
    // A positive angle turns (1, 0) towards negative y.
    VaskVector2 quarter = R(float(M_PI / 2)) * VaskVector2(1, 0);
    EXPECT_NEAR(quarter.x, 0, 1e-6f);
    EXPECT_NEAR(quarter.y, -1, 1e-6f);

    // Each new operation multiplies from the left: (1, 1) is scaled to (2, 3), then moved to (12,
    // 23).
    t.Scale(2, 3);
    t.Translate(10, 20);
    EXPECT_EQ(t * VaskVector2(1, 1), VaskVector2(12, 23));
    ExpectMatrixNear(t, T(10, 20) * S(2, 3));

    // Assigned as a whole before it is read, so nothing depends on what the constructor leaves in
    // the matrix.
    VaskTransform2D unset(false);
    unset = S(2, 2);
    EXPECT_EQ(unset * VaskVector2(1, 1), VaskVector2(2, 2));
    VaskTransform2D copy(static_cast<const VaskMatrix3&>(t));
    ExpectMatrixNear(copy, t);
}

TEST(Transform, NewAndResetGiveIdentity)
{
    VaskMatrix3 id;
    id.LoadIdentity();
    Transform t;
    ExpectMatrixNear(t.GetMatrix(), id);
    t.Translate(3, 4);
    t.RotateRad(1);
    t.Scale(2, 2);
    EXPECT_TRUE(t.mComplex);
    t.Reset();
    EXPECT_FALSE(t.mComplex);
    ExpectMatrixNear(t.GetMatrix(), id);
}

TEST(Transform, TranslateThenRotateStaysSimple)
{
    const float a = 0.7f;
    Transform t;
    // An offset made before the rotation is turned by it and kept as the pre offset; one made
    // afterwards goes to the post offset.
    t.Translate(5, 0);
    t.RotateRad(a);
    EXPECT_FALSE(t.mComplex);
    EXPECT_TRUE(t.mHasRotation);
    EXPECT_EQ(t.mPreTransX, 5);
    ExpectMatrixNear(t.GetMatrix(), R(a) * T(5, 0));

    t.Translate(0, 3);
    EXPECT_FALSE(t.mComplex);
    EXPECT_EQ(t.mPostTransY, 3);
    EXPECT_EQ(t.mPreTransY, 0);
    ExpectMatrixNear(t.GetMatrix(), T(0, 3) * R(a) * T(5, 0));
}

TEST(Transform, RotationsAddUpBeforeThePostOffset)
{
    const float a = 0.3f, b = 0.5f;
    Transform t;
    t.RotateRad(a);
    t.Translate(4, 0);
    // Strict call order would be R(b) * T(4, 0) * R(a), which turns the offset too. Simple mode
    // adds the angles beneath the offset instead, so (4, 0) stays put.
    t.RotateRad(b);
    EXPECT_FALSE(t.mComplex);
    EXPECT_FLOAT_EQ(t.mRotation, a + b);
    ExpectMatrixNear(t.GetMatrix(), T(4, 0) * R(a + b));
}

TEST(Transform, MirrorAndStretchStaySimple)
{
    Transform mirror;
    mirror.Scale(-1, 1);
    EXPECT_FALSE(mirror.mComplex);
    EXPECT_TRUE(mirror.mHasScale);
    // A positive factor may take an existing mirror to -2, whereas Scale(-2, 1) on a fresh
    // transform turns complex.
    mirror.Scale(2, 1);
    EXPECT_FALSE(mirror.mComplex);
    EXPECT_EQ(mirror.mScaleX, -2);
    mirror.Translate(7, 1);
    EXPECT_FALSE(mirror.mComplex);
    EXPECT_EQ(mirror.mPostTransX, 7);
    ExpectMatrixNear(mirror.GetMatrix(), T(7, 1) * S(-2, 1));

    // A negative factor stays simple only when it lands on exactly -1.
    Transform stretch;
    stretch.Scale(2, 1);
    stretch.Scale(-0.5f, 1);
    EXPECT_FALSE(stretch.mComplex);
    EXPECT_EQ(stretch.mScaleX, -1);
    // The product would be +1, but the factor is negative and the result is not -1, so the matrix
    // takes over.
    stretch.Scale(-1, 1);
    EXPECT_TRUE(stretch.mComplex);
    ExpectMatrixNear(stretch.GetMatrix(), S(1, 1));
}

TEST(Transform, CasesThatBecomeComplexComposeInCallOrder)
{
    struct Case
    {
        const char* name;
        void (*apply)(Transform&);
        VaskTransform2D expected;
    };
    const Case cases[] = {
        {"Scale(-2, 1)",
         [](Transform& t)
         {
             t.Scale(-2, 1);
             t.Translate(1, 2);
         },
         T(1, 2) * S(-2, 1)},
        {"Scale(1, -1)",
         [](Transform& t)
         {
             t.Scale(1, -1);
             t.RotateRad(0.4f);
         },
         R(0.4f) * S(1, -1)},
        {"scale after pre offset",
         [](Transform& t)
         {
             t.Translate(3, 0);
             t.Scale(2, 2);
             t.Translate(0, 1);
         },
         T(0, 1) * S(2, 2) * T(3, 0)},
        {"rotation after scale",
         [](Transform& t)
         {
             t.Scale(2, 3);
             t.Translate(5, 6);
             t.RotateRad(0.9f);
             t.Scale(0.5f, 1);
         },
         S(0.5f, 1) * R(0.9f) * T(5, 6) * S(2, 3)},
        {"scale after rotation",
         [](Transform& t)
         {
             t.Translate(1, 1);
             t.RotateRad(0.2f);
             t.Scale(3, 3);
         },
         S(3, 3) * R(0.2f) * T(1, 1)},
        {"explicit",
         [](Transform& t)
         {
             t.Translate(2, 0);
             t.MakeComplex();
             t.RotateRad(0.1f);
         },
         R(0.1f) * T(2, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform t;
        c.apply(t);
        EXPECT_TRUE(t.mComplex);
        // Read before GetMatrix(): a complex transform updates its matrix with each call and has
        // nothing left to rebuild.
        EXPECT_FALSE(t.mMatrixDirty);
        ExpectMatrixNear(t.GetMatrix(), c.expected);
    }
}

TEST(Transform, MatrixIsRebuiltAfterEachSimpleChange)
{
    Transform t;
    t.Translate(1, 0);
    EXPECT_EQ(t.GetMatrix() * VaskVector2(0, 0), VaskVector2(1, 0));
    t.Translate(1, 0);
    // Must also come before GetMatrix(), which rebuilds the matrix and clears the flag.
    EXPECT_TRUE(t.mMatrixDirty);
    EXPECT_EQ(t.GetMatrix() * VaskVector2(0, 0), VaskVector2(2, 0));
    EXPECT_FALSE(t.mMatrixDirty);
}
