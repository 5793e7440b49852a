#pragma once

#include "framework/graphics/VaskVector2.h"
#include "framework/graphics/VaskVector3.h"

namespace Vask
{

// A 3x3 float matrix, row-major (m[row][column]). Points are column vectors multiplied on the
// right; the 2-D translation sits in the third column. Default construction leaves it unset.
class VaskMatrix3
{
  public:
    void LoadIdentity();

    // this x b
    VaskMatrix3 operator*(const VaskMatrix3& b) const;
    // The affine image of p; the third row is not used.
    VaskVector2 operator*(const VaskVector2& p) const;
    VaskVector3 operator*(const VaskVector3& v) const;

    float m[3][3];
};

} // namespace Vask
