#pragma once

#include "framework/core/SmartPtr.h"

#include <string>

namespace Vask
{

class Mover;
class PhysObj;

// Particle emitters that levels place for looks; none of them collides or scores. Their area
// outline is switched off (outline colour 0), so play shows only the particles.

// A burst of gold sparks at (x, y) each time an object with the id trigger is hit: it sleeps
// until then, and every hit starts its short, non-repeating rate curve again.
SmartPtr<PhysObj> MakeBurstEmitter(float x, float y, const std::string& trigger);

// A drift of particles across the whole field in the theme of a stage (0 to 22): petals that
// fall, bubbles, embers or steam that rise, or sparkles and fireflies that float. It runs from
// the start of the level, fast-forwarded so the field is never empty.
SmartPtr<PhysObj> MakeAmbientEmitter(int stage);

// A short glowing trail behind whatever rides mover at the same count.
SmartPtr<PhysObj> MakeTrailEmitter(const SmartPtr<Mover>& mover, int count);

} // namespace Vask
