/*
 * Supplies the launcher's angle limit as one constant, identical on every call.
 */
#include "game/model/AngleConstraint.h"

namespace Vask
{

float GetAngleConstraint()
{
    return 83.5f;
}

} // namespace Vask
