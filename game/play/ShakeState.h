#pragma once

namespace Vask
{

// The board's shake: how long it still runs and this frame's offset.
struct ShakeState
{
    int mTimer = 0; // steps left
    int mX = 0, mY = 0;
};

} // namespace Vask
