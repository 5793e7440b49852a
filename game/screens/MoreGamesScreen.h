#pragma once

#include "game/model/DialogId.h"
#include "game/ui/SkelvDialog.h"

#include <string>

namespace Vask
{

class MoreGamesListWidget;
class SkelvButton;
class SkelvScrollWidget;
class AppRoles;

// The maker's other games (DialogId::InfoScreen): a caption and a scrolling column of banners read from the
// bundle's "net_content/<resolution>/more_games.xml", beside the master's portrait; BACK leads to
// the main menu.
class MoreGamesScreen : public SkelvDialog
{
  public:
    static constexpr DialogId kDialogId = DialogId::InfoScreen;

    explicit MoreGamesScreen(AppRoles* app);
    ~MoreGamesScreen() override;

    void Draw(Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    void Resize(const TRect<int>& rect) override { SkelvDialog::Resize(rect); }
    using SkelvDialog::ButtonDepress;
    void ButtonDepress(int id) override;
    // Reads the list file into the list and the caption; a missing file gives neither.
    void LoadGames();

    AppRoles* mApp;
    SkelvButton* mBackButton;
    MoreGamesListWidget* mListWidget;
    SkelvScrollWidget* mScrollWidget;
    // The master's portrait stands between the panel's top and BACK, his figure centred there.
    int mPortraitY = 0;
    std::wstring mText;

  private:
    // The caption's top, in the dialog's own pixels.
    int CaptionTop();
};

} // namespace Vask
