#pragma once

#include "framework/graphics/VaskVector2.h"

namespace Vask
{

class Widget;

// How a widget slides on or off: 0 stays, 1 right edge / off left, 2 left edge / off right,
// 3 top / off the bottom, 4 bottom / off the top, 5 held in front for 100 steps.
using WidgetScroll = int;

// One slide of the widget mover.
struct MovingWidget
{
    Widget* mWidget = nullptr;    // not owned unless mRemoveWhenDone hands it over
    int mStepsLeft = 0;           // of a positional slide
    bool mRemoveWhenDone = false; // remove and delete the widget at the end
    VaskVector2 mFrom;
    VaskVector2 mTo;
    WidgetScroll mKind = 0;
    int mStepCount = 0; // steps since the record was made
};

} // namespace Vask
