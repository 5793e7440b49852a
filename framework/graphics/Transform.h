#pragma once

#include "framework/graphics/VaskTransform2D.h"

namespace Vask
{

// A 2-D transform that keeps simple cases as plain numbers so image drawing can take cheap
// paths, and builds its matrix only on demand. While not complex it holds exactly one of:
//   neither flag:   T(pre)
//   mHasRotation:   T(post) x R(mRotation) x T(pre)
//   mHasScale:      T(post) x S(mScaleX, mScaleY)   (pre is then (0, 0))
// Operations compose in call order; a transform that leaves these forms becomes complex and
// lives in the matrix alone until Reset.
class Transform
{
  public:
    Transform();

    void Reset();
    void Translate(float tx, float ty);
    void RotateRad(float angle);
    void Scale(float sx, float sy);
    void MakeComplex();

    void CalcMatrix() const;
    const VaskTransform2D& GetMatrix() const;

    mutable VaskTransform2D mMatrix;
    mutable bool mMatrixDirty;
    bool mComplex;
    bool mHasRotation;
    bool mHasScale;
    float mPreTransX;
    float mPreTransY;
    float mPostTransX;
    float mPostTransY;
    float mScaleX;
    float mScaleY;
    float mRotation;
};

} // namespace Vask
