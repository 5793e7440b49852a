#pragma once

namespace Vask
{

class MarqueeWidget;

// The texts running in the board's two score pods.
struct MarqueeState
{
    MarqueeWidget* mLeft = nullptr; // the board's children
    MarqueeWidget* mRight = nullptr;
    bool mRestart = true; // start them again at the next aim
};

} // namespace Vask
