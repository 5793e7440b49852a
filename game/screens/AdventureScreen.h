#pragma once

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

namespace Vask
{

class AdventureStatsWidget;
class ScrollWidget;
class SkelvButton;
class AppRoles;

// The adventure statistics screen: the profile's four statistics pages in a horizontal paging
// pane with a bullet per page, Trophies to the trophy display of the pack and Back to the
// level-pack choice.
class AdventureScreen : public Widget, public ButtonListener
{
  public:
    static constexpr int kTrophiesButtonId = 0;
    static constexpr int kBackButtonId = 1;

    // showProgressScreen: Trophies opens the progress screen (second pack), else the trophy room.
    AdventureScreen(AppRoles* app, bool showProgressScreen);
    ~AdventureScreen() override;

    void Draw(Graphics* g) override;
    void KeyChar(wchar_t) override {}
    using ButtonListener::ButtonPress;
    void ButtonDepress(int id) override;

    // The page whose bullet is lit.
    int GetPageInView() const;

    AppRoles* mApp;                     // not owned
    AdventureStatsWidget* mStatsWidget; // owned by the pane
    ScrollWidget* mScrollWidget;        // child widget
    SkelvButton* mBackButton;           // child widget
    SkelvButton* mTrophiesButton;       // child widget
    bool mShowProgressScreen;
};

} // namespace Vask
