#pragma once

#include "framework/core/TouchTypes.h"

#include <cstdint>
#include <vector>

namespace Vask
{

// One touch as the host's window reports it: where the pointer is in the window's units, the
// window's size then, its tap count, time stamp (seconds) and phase (the _Touch phase values).
struct HostTouch
{
    int64_t pointer = 0;
    float x = 0.0f;
    float y = 0.0f;
    float previousX = 0.0f;
    float previousY = 0.0f;
    float windowWidth = 0.0f;
    float windowHeight = 0.0f;
    int tapCount = 0;
    double timestamp = 0.0;
    int phase = 0;
};

// The event that carries touches (or a motion): its time stamp and, for motions, the subtype
// (1 a shake).
struct HostTouchEvent
{
    double timestamp = 0.0;
    int subtype = 0;
    std::vector<HostTouch*> touches;
};

// Fills the record from the touch and its event: location and previous location in the GL view's
// points (the eaglView of the shared AppController), tap count, time stamp, and the phase when it
// is one of 0 to 4 (otherwise the record's phase is left as it was).
void tapSetTouchFromUITouch(_Touch* record, HostTouch* touch, HostTouchEvent* event);

} // namespace Vask
