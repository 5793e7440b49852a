/*
 * Composes transform steps as plain numbers while they fit a simple form, and in the matrix
 * afterwards. In simple mode the steps only mark the matrix dirty, so read it through GetMatrix,
 * which rebuilds it first when needed.
 */
#include "framework/graphics/Transform.h"

namespace Vask
{

Transform::Transform()
{
    Reset();
}

void Transform::Reset()
{
    mMatrixDirty = true;
    mComplex = false;
    mHasRotation = false;
    mHasScale = false;
    mPreTransX = 0;
    mPreTransY = 0;
    mPostTransX = 0;
    mPostTransY = 0;
    mScaleX = 1;
    mScaleY = 1;
    mRotation = 0;
}

void Transform::Translate(float tx, float ty)
{
    if (mComplex)
    {
        mMatrix.Translate(tx, ty);
        return;
    }
    mMatrixDirty = true;
    if (!mHasRotation && !mHasScale)
    {
        mPreTransX += tx;
        mPreTransY += ty;
    }
    else
    {
        mPostTransX += tx;
        mPostTransY += ty;
    }
}

void Transform::RotateRad(float angle)
{
    if (!mComplex && mHasScale)
        MakeComplex();
    if (mComplex)
    {
        mMatrix.RotateRad(angle);
        return;
    }
    mMatrixDirty = true;
    mHasRotation = true;
    mRotation += angle;
}

void Transform::Scale(float sx, float sy)
{
    if (!mComplex)
    {
        // Negative factors force the matrix form, except when the x scale comes to exactly -1: on
        // a fresh transform Scale(-1, 1) stays simple, while Scale(-2, 1) becomes complex.
        bool mirrorAtUnitWidth = mScaleX * sx == -1.0f;
        if (!mHasRotation && mPreTransX == 0 && mPreTransY == 0 && sy >= 0 && (sx >= 0 || mirrorAtUnitWidth))
        {
            mMatrixDirty = true;
            mHasScale = true;
            mScaleX *= sx;
            mScaleY *= sy;
            return;
        }
        MakeComplex();
    }
    mMatrix.Scale(sx, sy);
}

void Transform::MakeComplex()
{
    if (mComplex)
        return;
    // The pending numbers must reach the matrix now. Later steps multiply it directly and leave
    // mMatrixDirty false, which keeps CalcMatrix from overwriting it with the old numbers.
    mComplex = true;
    CalcMatrix();
}

void Transform::CalcMatrix() const
{
    if (!mMatrixDirty)
        return;
    mMatrixDirty = false;
    mMatrix.LoadIdentity();
    // The pre-translation goes in first; RotateRad then multiplies from the left and so turns it
    // too.
    mMatrix.m[0][2] = mPreTransX;
    mMatrix.m[1][2] = mPreTransY;
    if (mHasScale)
    {
        mMatrix.m[0][0] = mScaleX;
        mMatrix.m[1][1] = mScaleY;
    }
    else if (mHasRotation)
        mMatrix.RotateRad(mRotation);
    if (mPostTransX != 0 || mPostTransY != 0)
        mMatrix.Translate(mPostTransX, mPostTransY);
}

const VaskTransform2D& Transform::GetMatrix() const
{
    CalcMatrix();
    return mMatrix;
}

} // namespace Vask
