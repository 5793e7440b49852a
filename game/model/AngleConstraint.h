#pragma once

namespace Vask
{

// Degrees either side of straight up that the launcher may not aim into.
float GetAngleConstraint();

} // namespace Vask
