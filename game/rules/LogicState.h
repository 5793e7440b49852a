#pragma once

namespace Vask
{

// The states of the rules engine's turn machine. The underlying type is fixed so that a state read
// from a damaged record is still a value of the type, for the range check to turn away.
enum LogicState : int
{
    LOGIC_NONE = 0,
    LOGIC_PRESHOT = 1, // waiting for a shot
    LOGIC_SHOT = 2,
    LOGIC_POSTSHOT = 3,
    LOGIC_TOTALMISS = 4,
    LOGIC_LEVELDONE = 5,
    LOGIC_POSTPOSTSHOT = 6,
    LOGIC_SHOTEXTENDER = 7,
    LOGIC_INITLEVEL = 8,
    LOGIC_CHARACTERDIALOG = 9,
    LOGIC_ZENSHOT = 10,
};

} // namespace Vask
