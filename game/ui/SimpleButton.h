#pragma once

#include "framework/widgets/ButtonWidget.h"

namespace Vask
{

// A bare image centred on the button, tinted by its state; pressed, it moves a pixel right and
// down. No label.
class SimpleButton : public ButtonWidget
{
  public:
    SimpleButton(Image* image, int id, ButtonListener* listener);

    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int clickCount) override { ButtonWidget::MouseDown(x, y, clickCount); }
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override { ButtonWidget::MouseUp(x, y, clickCount); }
    void MouseUp(int x, int y, int button, int clickCount) override;

    Image* mImage; // not owned
    int mTint;     // packed 0xRRGGBB
    int mOverTint; // under the finger
    int mDownTint; // held down
};

} // namespace Vask
