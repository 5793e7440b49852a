#pragma once

#include "framework/widgets/Widget.h"

namespace Vask
{

class HostTestApp;

// The demo's one full-screen widget: clears to the current colour, draws the loaded texture and
// the finger's marker, and steps the colour on every touch.
class HostTestScreen : public Widget
{
  public:
    explicit HostTestScreen(HostTestApp* app) : mApp(app) {}

    void Draw(Graphics* g) override;
    void TouchBegan(_Touch* touch) override;
    void TouchMoved(_Touch* touch) override;
    void TouchEnded(_Touch* touch) override;

    int ColourIndex() const { return mColour; }

  private:
    HostTestApp* mApp;
    int mColour = 0;
    bool mTouching = false;
    float mTouchX = 0.0f;
    float mTouchY = 0.0f;
};

} // namespace Vask
