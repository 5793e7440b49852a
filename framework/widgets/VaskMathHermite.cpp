/*
 * Builds one cubic per pair of neighbouring points and evaluates the one whose x range holds the
 * argument. The pieces are kept after the first Evaluate, so a later change to mPoints needs
 * Rebuild before it shows.
 */
#include "framework/widgets/VaskMathHermite.h"

#include <cstddef>

namespace Vask
{

bool VaskMathHermite::BuildCurve()
{
    mPieces.clear();
    if (mPoints.size() < 2)
        return false;
    mPieces.resize(mPoints.size() - 1);
    for (size_t i = 0; i + 1 < mPoints.size(); ++i)
        CreatePiece(&mPoints[i], &mPoints[i + 1], &mPieces[i]);
    return true;
}

void VaskMathHermite::CreatePiece(const SPoint* p0, const SPoint* p1, SPiece* piece)
{
    // A piece of no width is never evaluated (Evaluate passes over it): no divided differences.
    if (p1->mX == p0->mX)
    {
        *piece = SPiece{{p0->mY, 0.0f, 0.0f, 0.0f}};
        return;
    }
    // Each end stands twice in the divided-difference table; where the x difference would be zero,
    // the given slope takes its place. From (0, 0) to (1, 1) with zero slopes the coefficients are
    // 0, 0, 1, -2, which give 0.5 at x = 0.5.
    const float z[4] = {p0->mX, p0->mX, p1->mX, p1->mX};
    float q[4][4] = {};
    q[0][0] = q[1][0] = p0->mY;
    q[2][0] = q[3][0] = p1->mY;
    q[1][1] = p0->mSlope;
    q[3][1] = p1->mSlope;
    q[2][1] = (q[2][0] - q[1][0]) / (z[2] - z[1]);
    for (int i = 2; i < 4; ++i)
        for (int j = 2; j <= i; ++j)
            q[i][j] = (q[i][j - 1] - q[i - 1][j - 1]) / (z[i] - z[i - j]);
    *piece = SPiece{{q[0][0], q[1][1], q[2][2], q[3][3]}};
}

float VaskMathHermite::EvaluatePiece(float x, const SPoint* p0, const SPoint* p1, const SPiece* piece)
{
    const float d0 = x - p0->mX;
    const float d1 = x - p1->mX;
    const float* c = piece->mCoef;
    return c[0] + c[1] * d0 + c[2] * d0 * d0 + c[3] * d0 * d0 * d1;
}

float VaskMathHermite::Evaluate(float x)
{
    if (!mBuilt)
    {
        // After a failure mBuilt stays false, so the next call tries again.
        if (!BuildCurve())
            return 0.0f;
        mBuilt = true;
    }
    for (size_t i = 0; i < mPieces.size(); ++i)
    {
        if (mPoints[i + 1].mX == mPoints[i].mX)
            continue;
        if (x < mPoints[i + 1].mX)
            return EvaluatePiece(x, &mPoints[i], &mPoints[i + 1], &mPieces[i]);
    }
    return mPoints.back().mY;
}

} // namespace Vask
