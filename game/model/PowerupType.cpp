/*
 * Holds the powers' names, indexed by PowerupType; a new power needs its name at the same
 * position, or later names shift.
 */
#include "game/model/PowerupType.h"

namespace Vask
{

const wchar_t* const powerup_names[NUM_POWERUP_TYPES] = {
    L"None",       L"Guide",      L"Flippers", L"Multiball",    L"Pyramid",
    L"SpaceBlast", L"SpookyBall", L"ZenBall",  L"ShotExtender", L"FlowerPower",
    L"Nudge",      L"TimeBomb",   L"Fireball", L"LuckySpin",    L"Chainlightning"};

} // namespace Vask
