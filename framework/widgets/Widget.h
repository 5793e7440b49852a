#pragma once

#include "framework/core/TouchTypes.h"

namespace Vask
{

// The base of every screen, dialog and control, as far as the widget manager drives it:
// a rectangle, visibility, one update per step, drawing and touches.
class Widget
{
  public:
    Widget() = default;
    virtual ~Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    virtual void Resize(int x, int y, int width, int height);
    virtual void Update() {}
    virtual void Draw() {}
    virtual void MarkDirty() { mDirty = true; }
    virtual bool WantsTouches() const { return mVisible; }
    virtual void TouchDown(_Touch*) {}
    virtual void TouchDrag(_Touch*) {}
    virtual void TouchUp(_Touch*) {}

    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mVisible = true;
    bool mDirty = true;
};

} // namespace Vask
