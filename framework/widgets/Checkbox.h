#pragma once

#include "framework/graphics/TRect.h"
#include "framework/widgets/Widget.h"

namespace Vask
{

class CheckboxListener;
class Image;

// A two-state control that flips at each touch (at finger down) and tells its listener.
class Checkbox : public Widget
{
  public:
    Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener);

    // Tells the listener when notify is set, even when the state does not change.
    virtual void SetChecked(bool checked, bool notify);
    virtual bool IsChecked();

    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int clickCount) override { Widget::MouseDown(x, y, clickCount); }
    void MouseDown(int x, int y, int button, int clickCount) override;

    CheckboxListener* mListener; // may be null
    int mId;
    bool mChecked;
    Image* mUncheckedImage; // also the image of both state rectangles
    Image* mCheckedImage;
    TRect<int> mCheckedRect; // width 0: the two images are drawn whole
    TRect<int> mUncheckedRect;
    Color mOutlineColor; // the plain box
    Color mFillColor;
    Color mTickColor;
};

} // namespace Vask
