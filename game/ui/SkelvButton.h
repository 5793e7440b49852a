#pragma once

#include "framework/widgets/DialogButton.h"
#include "game/ui/GameWidgets.h"

namespace Vask
{

// The game's standard button: an image box with a label, a fading highlight, blinking to draw
// attention, a fade alpha and a draw switch. Every label is drawn alike, whatever the screen: in
// capitals, in FONT_BUTTON's house scheme (kLabelScheme, lighter under the finger and held down).
class SkelvButton : public DialogButton
{
  public:
    SkelvButton(Image* image, int id, ButtonListener* listener);

    // The button font scheme of every label; the next two are its over and held-down looks.
    static constexpr ButtonFontColor kLabelScheme = 3;

    void SetClickSound(int sound) { mClickSound = sound; }
    void SetDraw(bool draw) { mDrawSelf = draw; }
    void SetFadeAlpha(float alpha) { mFadeAlpha = alpha; }
    // Blinks for count periods, half a period longer when the flag is false.
    void Blink(int count, bool exact);
    void StopBlink() { mBlinkCounter = 0; }
    // The smooth pulse's opacity at the current counter: rises over half a period, holds 0.7
    // for 30 steps, falls over half a period; scaled by the fade alpha.
    float SmoothBlinkAlpha() const;

    std::wstring ShownLabel() const override;
    void Update() override;
    void Draw(Graphics* g) override;
    // No highlight reset and no redraw on entering; the listener still learns which button the
    // finger came onto.
    void MouseEnter() override;
    void MouseDown(int x, int y, int clickCount) override { DialogButton::MouseDown(x, y, clickCount); }
    void MouseDown(int x, int y, int button, int clickCount) override
    {
        DialogButton::MouseDown(x, y, button, clickCount);
    }
    void MouseUp(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override
    {
        DialogButton::MouseUp(x, y, button, clickCount);
    }

    int mClickSound;                 // stored only; the button plays nothing itself
    bool mDrawSelf;                  // false: Draw draws nothing
    int mBlinkCounter;               // steps of blinking left
    bool mSecondaryRelease;          // the last release came with a negative click count
    bool mSmoothBlink;               // pulse smoothly, else on and off
    int mBlinkPeriod;                // steps
    bool mPressFlash;                // drawn again additively while held down
    ButtonFontColor mFontColorStyle; // scheme of a label-less face's font; 17 none
    float mFadeAlpha;

  private:
    // The on-and-off blink: drawn with the over look.
    void DrawBlinkOn(Graphics* g);
    void DrawPulse(Graphics* g);
};

} // namespace Vask
