#pragma once

namespace Vask
{

// Interface orientation as the host numbers it: 1 portrait, 2 portrait upside down,
// 3 landscape left (world rotation +90°), 4 landscape right (−90°).
using UI_ORIENTATION = int;

// One touch as the host reports it. location and previousLocation are view points when the
// host fills the record and logical pixels after VaskAppBase::TransformTouch.
struct _Touch
{
    struct Point
    {
        float x = 0.0f;
        float y = 0.0f;
    };

    void* touch = nullptr;
    void* event = nullptr;
    Point location;
    Point previousLocation;
    int tapCount = 0;
    double timestamp = 0.0;
    // 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled.
    int phase = 0;
};

// The other numbering of the two landscape orientations: 1 → 1, 2 → 2, 3 → 4, 4 → 3, else 0.
int InterfaceOrientationToUIOrientation(int orientation);

} // namespace Vask
