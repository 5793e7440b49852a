#pragma once

#include "framework/graphics/TRect.h"
#include "framework/widgets/Widget.h"

#include <string>

namespace Vask
{

class ButtonListener;
class Font;
class Image;

// The initial colour rows of every button: label, label under the finger, dark, light and inner
// bevel edges, frame background.
extern int gButtonWidgetColors[6][3];

// A push button: a label in an optional font over state images or a bevelled frame, reporting
// press, hold, release and finger movement to its listener by its id.
class ButtonWidget : public Widget
{
  public:
    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    // Draws rect of mNormalImage when its width is not 0, else image whole.
    virtual void DrawButtonImage(Graphics* g, Image* image, const TRect<int>& rect, int x, int y);
    // Keeps a copy of the font.
    virtual void SetFont(Font* font);
    virtual bool IsButtonDown();
    // The label as drawn and measured: the label itself unless a button style recases it.
    virtual std::wstring ShownLabel() const { return mLabel; }
    // An image, or a rectangle of the normal image.
    bool HaveButtonImage(Image* image, const TRect<int>& rect) const;
    // One update step of a highlight fade: down after the finger left, up while it is over.
    // True when the value changed.
    static bool StepOverFade(double* fade, bool isDown, bool isOver, double outSpeed, double inSpeed);

    void Update() override;
    void Draw(Graphics* g) override;
    void SetDisabled(bool disabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCount) override { Widget::MouseDown(x, y, clickCount); }
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override { Widget::MouseUp(x, y, clickCount); }
    void MouseUp(int x, int y, int button, int clickCount) override;

    int mId;
    std::wstring mLabel;
    int mLabelAlign;     // 0 centred, 1 right, else left
    Font* mFont;         // owned copy
    Image* mNormalImage; // also the image of every state rectangle
    Image* mOverImage;
    Image* mDownImage;
    Image* mDisabledImage;
    TRect<int> mNormalRect; // width 0: the state's own image
    TRect<int> mOverRect;
    TRect<int> mDownRect;
    TRect<int> mDisabledRect;
    bool mDrawInverted; // the pressed look when not pressed and the reverse
    bool mNoDraw;
    bool mNoFrame; // frame drawing without background and bevel
    ButtonListener* mListener;
    double mOverFade;         // 0..1
    double mOverFadeOutSpeed; // per step after the finger left; 0 none
    double mOverFadeInSpeed;  // per step while the finger is over; 0 none

  protected:
    // The label's position: x by mLabelAlign, y the centred baseline; 0, 0 without a font.
    void LabelPosition(int* x, int* y);
    bool HasOverState() const { return HaveButtonImage(mOverImage, mOverRect); }
    // A redraw is due on entering or leaving.
    bool NeedsHoverRedraw();
};

} // namespace Vask
