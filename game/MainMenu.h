#pragma once

#include "framework/widgets/Widget.h"

namespace Vask
{

class Graphics;
class SkelvanderApp;

// The main menu. So far its background only: the day or evening art of the menu's groups, which
// it loads while it exists, and the menu music. Its buttons and offers come with the screens.
class MainMenu : public Widget
{
  public:
    explicit MainMenu(SkelvanderApp* app);
    ~MainMenu() override;

    void Update() override;
    void Draw(Graphics* g) override;

    SkelvanderApp* mApp;
    int mUpdateCnt = 0; // the menu's own update counter
};

} // namespace Vask
