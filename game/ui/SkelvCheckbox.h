#pragma once

#include "framework/widgets/Checkbox.h"

#include <string>

namespace Vask
{

class Font;

// The game's check box and radio button: state rectangles of one image drawn as image boxes,
// a fading highlight and a label in the button font's colour schemes. The button look draws its
// label in capitals, as every button does; the check-box look draws it as written.
class SkelvCheckbox : public Checkbox
{
  public:
    SkelvCheckbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener);

    void SetClickSound(int sound) { mClickSound = sound; }
    void SetFadeAlpha(float alpha);
    std::wstring ShownLabel() const;

    void Update() override;
    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseDown(int x, int y, int button, int clickCount) override
    {
        Checkbox::MouseDown(x, y, button, clickCount);
    }
    void MouseUp(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override
    {
        Checkbox::MouseUp(x, y, button, clickCount);
    }

    Font* mFont; // not owned
    std::wstring mLabel;
    int mClickSound;   // stored only
    bool mRadio;       // a checked box ignores touches
    int mLabelOffsetX; // style 1 only
    int mLabelOffsetY;
    int mLabelLeft = -1; // style 0: where the label starts; below 0 it stands centred
    int mStyle;          // 0 check-box look, 1 button look
    TRect<int> mUncheckedOverRect;
    TRect<int> mCheckedOverRect;
    double mOverFade; // 0..1
    double mOverFadeOutSpeed;
    double mOverFadeInSpeed;
    float mFadeAlpha;
};

} // namespace Vask
