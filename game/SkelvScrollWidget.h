#pragma once

#include "framework/widgets/ScrollWidget.h"

namespace Vask
{

// The framework scroll widget in the game's look: the game's indicator image and two tinted
// shadow strips along its top and bottom edges, drawn over everything else on the screen.
class SkelvScrollWidget : public ScrollWidget
{
  public:
    SkelvScrollWidget();

    void Draw(Graphics* g) override;
    using Widget::DrawOverlay;
    void DrawOverlay(Graphics* g) override;

    int mShadowColor; // packed 0xAARRGGBB; alpha 0 is opaque
    bool mShowTopShadow;
    bool mShowBottomShadow;
};

} // namespace Vask
