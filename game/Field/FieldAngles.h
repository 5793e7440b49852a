#pragma once

namespace Vask::FieldAngles
{

// The field's angles are floats; these are the float values its files have always used.
inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 2 * kPi;
inline constexpr float kHalfPi = kPi / 2;

} // namespace Vask::FieldAngles
