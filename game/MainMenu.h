#pragma once

#include "framework/widgets/Widget.h"

#include <string>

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

    // Starts the application's current game mode, or refuses a locked one with dialog 38.
    void StartGame();
    // Shows the "Locked" dialog with the text; a width of 0 or more widens and centres it.
    void DoNotYet(const std::wstring& text, int width);

    void Update() override;
    void Draw(Graphics* g) override;

    SkelvanderApp* mApp;
    int mUpdateCnt = 0; // the menu's own update counter
};

} // namespace Vask
