#pragma once

#include <climits>
#include <cmath>
#include <cstdlib>

namespace Vask
{

// The randomness of the effects that live outside the board's effect lists (emitters, sparks,
// the orb, area bursts): the C library's random(), never the game's Rand, so that decoration
// never shifts the rules' random numbers. Tests seed it with srandom.
class EffectRandom
{
  public:
    // Pi in single precision, as the effects use it.
    static constexpr double kPi = 3.1415927410125732;

    // random() / 2147483647.0: 0 to 1.
    static double Fraction() { return double(random()) / 2147483647.0; }

    // value truncated toward zero, held within the int range; NaN gives 0.
    static int Truncate(double value)
    {
        if (!(value == value))
            return 0;
        if (value >= double(INT_MAX))
            return INT_MAX;
        if (value <= double(INT_MIN))
            return INT_MIN;
        return int(value);
    }
};

} // namespace Vask
