/*
 * Stateless float helpers for angles, timed values and blends, plus one in-place clean-up of path
 * text. The degree and radian forms share one wrapping routine and differ just in the length of a
 * turn. The timed helpers take integer times and convert to float for the final division.
 */
#include "TarnLib/TarnCommon.h"

#include <cmath>

namespace Vask
{

namespace
{

float CanonicalAngle(float angle, float turn)
{
    if (angle >= 0.0f && angle < turn)
        return angle;
    // -90 degrees gives 360 - 90 = 270, while -360 leaves no remainder and gives 360 itself.
    if (angle < 0.0f)
        return turn - std::fmod(-angle, turn);
    return std::fmod(angle, turn);
}

} // namespace

void RotateXY(float& x, float& y, float centreX, float centreY, float angle)
{
    // Both offsets are taken before x is overwritten, since y's result needs the old x.
    const float dx = x - centreX;
    const float dy = y - centreY;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    x = (dx * c + centreX) + dy * s;
    y = (dy * c + centreY) - dx * s;
}

float GetCanonicalAngleDeg(float degrees)
{
    return CanonicalAngle(degrees, 360.0f);
}

float GetCanonicalAngleRad(float radians)
{
    return CanonicalAngle(radians, 6.2831855f);
}

float PulseVal(int time, int span)
{
    int v = time % (2 * span);
    if (v > span)
        v = 2 * span - v;
    return static_cast<float>(v) / static_cast<float>(span);
}

float PulseVal(int time, int span, int pause)
{
    // With span 10 and pause 5 the cycle is 25: time 18 becomes 13 past the pause, folds to 7 and
    // gives 0.7.
    int v = time % (pause + 2 * span);
    if (v < pause)
        return 0.0f;
    v -= pause;
    if (v > span)
        v = 2 * span - v;
    return static_cast<float>(v) / static_cast<float>(span);
}

float InterpValF(int time, int duration, float from, float to)
{
    if (time >= duration)
        return to;
    const float f = static_cast<float>(time) / static_cast<float>(duration);
    return f * to + (1.0f - f) * from;
}

float InterpValF(int time, int duration1, int duration2, float first, float second, float third)
{
    if (time < duration1)
    {
        const float f = static_cast<float>(time) / static_cast<float>(duration1);
        return f * second + (1.0f - f) * first;
    }
    // Also keeps a zero duration2 from reaching the division below.
    if (time >= duration1 + duration2)
        return third;
    const float f = static_cast<float>(time - duration1) / static_cast<float>(duration2);
    return f * third + (1.0f - f) * second;
}

float LinearCombineF(float weight, float a, float b)
{
    return weight * a + (1.0f - weight) * b;
}

bool RemovePathDots(std::string& path)
{
    for (;;)
    {
        const size_t i = path.find("/../");
        if (i == std::string::npos)
            return true;
        if (i == 0)
            return false;
        const size_t j = path.rfind('/', i - 1);
        if (j == std::string::npos)
            return false;
        // Skipping 3 characters keeps the closing slash: "a/b/../c" has i = 3 and j = 1, giving
        // "a" + "/c".
        path = path.substr(0, j) + path.substr(i + 3);
    }
}

} // namespace Vask
