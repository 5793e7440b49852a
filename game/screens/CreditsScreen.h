#pragma once

#include "game/model/DialogId.h"
#include "game/ui/SkelvDialog.h"

namespace Vask
{

class CreditsWidget;
class SkelvButton;
class SkelvScrollWidget;
class AppRoles;

// Who made the game (DialogId::InfoScreen): the credits lines in a scroll pane the finger moves, beside a
// master's portrait under the title; BACK leads to the main menu.
class CreditsScreen : public SkelvDialog
{
  public:
    static constexpr DialogId kDialogId = DialogId::InfoScreen;
    static constexpr int kBackdropGrow = 6;
    static constexpr int kHintColor = 0xFFFF88;
    static constexpr int kHintSize = 6; // half the scroll arrow's width, unscaled

    explicit CreditsScreen(AppRoles* app);
    ~CreditsScreen() override;

    void Draw(Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    void Resize(const TRect<int>& rect) override { SkelvDialog::Resize(rect); }
    using SkelvDialog::ButtonDepress;
    void ButtonDepress(int id) override;
    // The arrows telling that the credits scroll: under the pane while more lie below, over it
    // once scrolled down.
    void DrawScrollHints(Graphics* g);

    AppRoles* mApp;
    SkelvButton* mBackButton;
    CreditsWidget* mCreditsWidget;
    SkelvScrollWidget* mScrollWidget;
    int mPortraitY = 0; // the master's portrait faces the pane at its height
    // The backdrop's extra room under the pane: the last line's letters stand as far above its
    // foot as the first line's stand below its top.
    int mBackdropBelow = 0;
};

} // namespace Vask
