#pragma once

#include "framework/widgets/Widget.h"

#include <functional>
#include <string>

namespace Vask
{

class Graphics;

// A full-screen page that stands in for a screen whose own class is not built yet: it shows the
// screen's title over a plain backdrop, and a touch leads on to where that screen would lead.
class PendingScreen : public Widget
{
  public:
    PendingScreen(std::wstring title, std::function<void()> leadOn);

    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int clickCount) override;
    using Widget::MouseDown;

    std::wstring mTitle;
    std::function<void()> mLeadOn; // run once, on the first touch

  private:
    bool mLedOn = false;
};

} // namespace Vask
