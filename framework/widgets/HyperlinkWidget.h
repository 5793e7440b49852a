#pragma once

#include "framework/widgets/ButtonWidget.h"

namespace Vask
{

// A button drawn as centred, underlined text.
class HyperlinkWidget : public ButtonWidget
{
  public:
    HyperlinkWidget(int id, ButtonListener* listener);

    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;

    Color mColor;
    Color mOverColor;
    int mUnderlineSize;   // rows
    int mUnderlineOffset; // below the baseline
};

} // namespace Vask
