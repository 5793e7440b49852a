#pragma once

#include "framework/graphics/TRect.h"

namespace Vask
{

// The board's fast-forward: its button's area, whether it is held and the key-toggled speed-up.
struct FastForwardState
{
    TRect<int> mRect;       // the button's area, board pixels
    bool mHeld = false;     // the button is held down
    bool mFastShot = false; // every shot runs fast (toggled by key)
};

} // namespace Vask
