#pragma once

#include <string>

namespace Vask
{

// Rotates (x, y) in place about (centreX, centreY) by angle radians; with y growing down the
// screen a positive angle turns anticlockwise as seen.
void RotateXY(float& x, float& y, float centreX, float centreY, float angle);

// Bring an angle into one turn: [0, 360] (360 itself for negative whole turns).
float GetCanonicalAngleDeg(float degrees);
float GetCanonicalAngleRad(float radians);

// Triangle wave from 0 up to 1 at span and back, one cycle per 2 * span; the second form rests
// at 0 for pause before each triangle. span >= 1, pause >= 0.
float PulseVal(int time, int span);
float PulseVal(int time, int span, int pause);

// Linear interpolation from `from` to `to` over duration, held at `to` from the end on.
float InterpValF(int time, int duration, float from, float to);
// Two consecutive spans: first -> second over duration1, second -> third over duration2.
float InterpValF(int time, int duration1, int duration2, float first, float second, float third);

// weight * a + (1 - weight) * b.
float LinearCombineF(float weight, float a, float b);

// Collapses every "dir/../" step of a path in place. False when a "/../" has no directory
// before it to remove (the path keeps the steps done so far).
bool RemovePathDots(std::string& path);

} // namespace Vask
