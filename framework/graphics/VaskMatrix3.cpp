/*
 * Element-by-element products for 3x3 matrices. A 2-D point is mapped as if it had a third
 * component of 1, so translation applies to it; a 3-D vector goes through all three rows.
 */
#include "framework/graphics/VaskMatrix3.h"

namespace Vask
{

void VaskMatrix3::LoadIdentity()
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = i == j ? 1.0f : 0.0f;
}

VaskMatrix3 VaskMatrix3::operator*(const VaskMatrix3& b) const
{
    // Building the product in a separate object lets callers assign it back to an operand.
    VaskMatrix3 result;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
    return result;
}

VaskVector2 VaskMatrix3::operator*(const VaskVector2& p) const
{
    return VaskVector2(m[0][0] * p.x + m[0][1] * p.y + m[0][2], m[1][0] * p.x + m[1][1] * p.y + m[1][2]);
}

VaskVector3 VaskMatrix3::operator*(const VaskVector3& v) const
{
    return VaskVector3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                       m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                       m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

} // namespace Vask
