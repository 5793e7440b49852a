#pragma once

#include "game/model/DialogId.h"
#include "game/ui/SkelvDialog.h"

namespace Vask
{

class SkelvButton;
class SkelvScrollWidget;
class AppRoles;
class UpdateAvailibleWidget;

// The update notice (DialogId::InfoScreen): the profile's notice text in the speech bubble of the
// master beside it. "Main Menu" ends the notice for good and shows the menu.
class UpdateAvailibleScreen : public SkelvDialog
{
  public:
    static constexpr DialogId kDialogId = DialogId::InfoScreen;
    static constexpr int kMainMenuButtonId = 1;
    static constexpr int kBackdropGrow = 6;

    explicit UpdateAvailibleScreen(AppRoles* app);
    ~UpdateAvailibleScreen() override;

    void Draw(Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    void Resize(const TRect<int>& rect) override { SkelvDialog::Resize(rect); }
    using SkelvDialog::ButtonDepress;
    void ButtonDepress(int id) override;

    AppRoles* mApp;
    SkelvButton* mMainMenuButton;
    UpdateAvailibleWidget* mUpdateWidget;
    SkelvScrollWidget* mScrollWidget;
    // Where the master's portrait stands, enlarged to fill the column left of the bubble, on
    // the button's foot.
    TRect<int> mPortraitRect;
    // The speech bubble; the text scrolls inside its body.
    TRect<int> mBubbleRect;
};

} // namespace Vask
