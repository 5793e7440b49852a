#pragma once

namespace Vask
{

// The board's shake: how long it still runs (the board's drawing gives each frame its offset).
struct ShakeState
{
    int mTimer = 0; // steps left
};

} // namespace Vask
