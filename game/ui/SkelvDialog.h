#pragma once

#include "framework/widgets/Dialog.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/DialogId.h"

namespace Vask
{

// The base of every game dialog and menu screen: the framework dialog with the game's images,
// fonts, colours and buttons over a dimmed screen and a striped fill, acting on button release
// only, never dragged, sliding in from below or above and off the top.
class SkelvDialog : public Dialog
{
  public:
    static constexpr int NO_SLIDE = -100000;

    SkelvDialog(DialogId id, bool isModal, const std::wstring& header, const std::wstring& lines,
                const std::wstring& footer, int buttonMode);

    DialogId Id() const { return DialogId(mId); }

    // dir 1 slides down from above the screen, -1 up from below the display, 0 shows the dialog at
    // its target on the next update. A negative y targets a sixth of the display's height.
    void DoScroll(int dir, const DisplayLayout& display);
    // Slides off the top; the application forgets the dialog at once and it takes no more
    // touches. At the end it leaves the widget tree and, when asked, is deleted.
    void DoScrollOff(bool deleteWhenDone);
    bool IsScrolling() const { return mSlideTargetY != NO_SLIDE; }
    // Jumps to the target; the slide ends on the next update.
    void FinishScroll();
    // Stops the slide where it is and lets touches in again.
    void CancelScroll();
    // Left edge of the content area, in the parent's coordinates.
    int GetLeft();
    // Top of the area below the header.
    int GetTop();
    // Width of the content area.
    int GetWidth();
    // The baseline of a title in the font, inside the header band below the frame's top edge.
    int HeaderBaseline(Font* font) const;
    // The rectangle the striped fill covers for a box (the dialog's own by default), reaching up
    // under the header band, so nothing behind the dialog shows through its title.
    TRect<int> GetFillRect() const { return GetFillRect(TRect<int>(0, 0, mWidth, mHeight)); }
    TRect<int> GetFillRect(const TRect<int>& box) const;
    // The striped fill's part from top down to the fill's foot.
    TRect<int> FloorUnder(int top) const;
    // Darkens the whole application area behind a dialog by alpha (0 to 255), wherever the
    // graphics' translation stands; moved by shift, a sliding screen's offset, when given.
    static void DimBehind(Graphics* g, int alpha, TPoint<int> shift = TPoint<int>());
    // The dimming of the screen behind every game dialog.
    static constexpr int kDimAlpha = 200;

    using Dialog::ButtonPress;
    void ButtonPress(int) override {}
    void Update() override;
    // While the dialog slides, tells the text draw observer that its lines run past the screen's
    // edge along the slide, then draws the dialog and its children.
    void DrawAll(ModalFlags* flags, Graphics* g) override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int w, int h) override;
    void Resize(const TRect<int>& rect) override { Dialog::Resize(rect); }
    void KeyDown(KeyCode key) override { Widget::KeyDown(key); }
    void MouseDown(int, int, int) override {}
    void MouseDown(int x, int y, int button, int clickCount) override
    {
        Dialog::MouseDown(x, y, button, clickCount);
    }

    int mSlideTargetY; // NO_SLIDE when no slide runs
    int mSlideStepX;   // added to x every slide step
    int mSlideDir;     // below 0 up, else down
    bool mSlidingOff;
    // How dark the screen behind this dialog lies.
    int mDimAlpha = kDimAlpha;
    bool mDeleteWhenOff;
    bool mFastSlideOff;    // slide off at 40 pixels a step
    bool mTextOnly;        // draw only the body text
    bool mFitFooterButton; // button mode 3: the button fits its label
    int mOwnerValue = 0;   // free for the dialog's opener
};

} // namespace Vask
