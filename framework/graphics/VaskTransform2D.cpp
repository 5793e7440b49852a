/*
 * Builds an elementary matrix for each step and multiplies it in from the left; a Translate(5, 0)
 * after Scale(2, 2) therefore moves points by 5, not 10.
 */
#include "framework/graphics/VaskTransform2D.h"

#include <cmath>

namespace Vask
{

void VaskTransform2D::Translate(float tx, float ty)
{
    VaskMatrix3 e;
    e.LoadIdentity();
    e.m[0][2] = tx;
    e.m[1][2] = ty;
    *this = e * *this;
}

void VaskTransform2D::RotateRad(float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    VaskMatrix3 e;
    e.LoadIdentity();
    e.m[0][0] = c;
    e.m[0][1] = s;
    e.m[1][0] = -s;
    e.m[1][1] = c;
    *this = e * *this;
}

void VaskTransform2D::Scale(float sx, float sy)
{
    VaskMatrix3 e;
    e.LoadIdentity();
    e.m[0][0] = sx;
    e.m[1][1] = sy;
    *this = e * *this;
}

} // namespace Vask
