#pragma once

namespace Vask
{

// The masters' powers, in stored order. The underlying type is fixed so that a value read from a
// file outside the table is still a value of the type, for the range checks to turn away.
enum PowerupType : int
{
    POWERUP_NONE = 0,
    POWERUP_GUIDE = 1,
    POWERUP_FLIPPERS = 2,
    POWERUP_MULTIBALL = 3,
    POWERUP_PYRAMID = 4,
    POWERUP_SPACEBLAST = 5,
    POWERUP_SPOOKYBALL = 6,
    POWERUP_ZENBALL = 7,
    POWERUP_SHOTEXTENDER = 8,
    POWERUP_FLOWERPOWER = 9,
    POWERUP_NUDGE = 10,
    POWERUP_TIMEBOMB = 11,
    POWERUP_FIREBALL = 12,
    POWERUP_LUCKYSPIN = 13,
    POWERUP_CHAINLIGHTNING = 14,
    NUM_POWERUP_TYPES = 15,
};

// The names of the powers in value order ("None" ... "Chainlightning").
extern const wchar_t* const powerup_names[NUM_POWERUP_TYPES];

} // namespace Vask
