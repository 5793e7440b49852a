#pragma once

#include "framework/widgets/ButtonWidget.h"

namespace Vask
{

// A two-cel image button: the pressed cel while held down, else the normal cel with the pressed
// cel glowing over it, up and down over 100 update steps each.
class GameButton : public ButtonWidget
{
  public:
    GameButton(Image* image, int id, ButtonListener* listener, bool verticalCels);

    void Update() override;
    void Draw(Graphics* g) override;

    Image* mImage;      // not owned
    bool mVerticalCels; // cels stacked, else side by side
    TRect<int> mNormalCel;
    TRect<int> mPressedCel;
    float mGlow; // 0..0.9
    bool mGlowRising;
};

} // namespace Vask
