#pragma once

#include "framework/widgets/Widget.h"

namespace Vask
{

class Board;

// The aiming wheel and fire button beside the field, a top-level widget the board owns and
// puts into the widget tree next to itself. So far it holds its state and Reset; touches and
// drawing come with the board's input.
class DialWidget : public Widget
{
  public:
    explicit DialWidget(Board* board) : mBoard(board) {}

    // Stops the wheel: no drag, no inertia, first cel.
    void Reset();

    int mLastY = 0;    // y of the last touch on the wheel; -1 after a touch ended
    int mVelocity = 0; // pixels of the last drag; the inertia after release
    int mWheelCel = 0; // cel of the wheel image
    bool mDragging = false;
    Board* mBoard; // not owned
};

} // namespace Vask
