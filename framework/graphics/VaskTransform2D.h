#pragma once

#include "framework/graphics/VaskMatrix3.h"

namespace Vask
{

// A 2-D affine transform on a VaskMatrix3. Each operation replaces M by E x M, so it applies
// after every earlier one when points are mapped.
class VaskTransform2D : public VaskMatrix3
{
  public:
    VaskTransform2D() { LoadIdentity(); }
    // Loads the identity only when asked to; otherwise the elements are unset.
    explicit VaskTransform2D(bool loadIdentity)
    {
        if (loadIdentity)
            LoadIdentity();
    }
    VaskTransform2D(const VaskMatrix3& matrix) : VaskMatrix3(matrix) {}
    VaskTransform2D& operator=(const VaskMatrix3& matrix)
    {
        VaskMatrix3::operator=(matrix);
        return *this;
    }

    void Translate(float tx, float ty);
    // With y growing downwards a positive angle turns counter-clockwise as seen:
    // a quarter turn takes (1, 0) to (0, -1).
    void RotateRad(float angle);
    void Scale(float sx, float sy);
};

} // namespace Vask
