#pragma once

#include "framework/graphics/TRect.h"
#include "framework/widgets/Widget.h"

namespace Vask
{

class Board;

// The aiming wheel and fire button beside the field, a top-level widget the board owns and
// puts into the widget tree next to itself. A drag on the wheel turns the launcher and leaves
// inertia that decays after release; the fire button presses and releases the rules' fire.
class DialWidget : public Widget
{
  public:
    explicit DialWidget(Board* board);

    // Stops the wheel: no drag, no inertia, first cel.
    void Reset();
    // The fire button's press and release, handed to the rules.
    void PressButton();
    void ReleaseButton();

    void Update() override;
    // Whether this frame's overlay plates the widget's whole column, over the zoomed board.
    bool CoversColumn() const;
    // The column the overlay plates, in the widget's pixels.
    static TRect<int> PlatedColumn();
    // Pixels between the column's left edge and its frame's: the frame's margin lies at the
    // screen's edge, on the column's left for a left-handed player.
    int FrameInset() const;
    // Asks for the overlay pass, where all drawing happens.
    void Draw(Graphics* g) override;
    using Widget::DrawOverlay;
    void DrawOverlay(Graphics* g) override;
    void TouchBegan(_Touch* touch) override;
    void TouchMoved(_Touch* touch) override;
    void TouchEnded(_Touch* touch) override;

    int mLastY = 0;    // y of the last touch on the wheel; -1 after a touch ended
    int mVelocity = 0; // pixels of the last drag; the inertia after release
    int mWheelCel = 0; // cel of the wheel image
    bool mDragging = false;
    Board* mBoard;        // not owned
    TRect<int> mDialRect; // the wheel's touch area
    TRect<int> mFireRect; // the fire button's touch area

  private:
    // Turns the launcher by pixels of wheel, five times slower in the tap zoom.
    void TurnLauncher(int pixels);
};

} // namespace Vask
