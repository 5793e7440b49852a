#pragma once

#include "game/model/DialogId.h"
#include "game/screens/ThumbnailDialogListener.h"
#include "game/screens/TrophyThumbnailsWidgetListener.h"
#include "game/ui/SkelvDialog.h"

namespace Vask
{

class SkelvScrollWidget;
class AppRoles;
class TrophyDetailsDialog;
class TrophyThumbnailsWidget;

// The challenge picker: the current level pack's challenge pages in a vertical pane; a tapped
// challenge opens its details card, whose PLAY starts it on the board (or in the level picker
// when the player picks its level). The footer returns to the main menu.
class TrophyScreen : public SkelvDialog, public ThumbnailDialogListener, public TrophyThumbnailsWidgetListener
{
  public:
    static constexpr DialogId kDialogId = DialogId::Picker;

    // freshStart shows the top of the grid, else where it was when a challenge last started.
    TrophyScreen(AppRoles* app, bool freshStart);
    ~TrophyScreen() override;

    void Draw(Graphics* g) override;
    void Resize(int x, int y, int w, int h) override;
    void Resize(const TRect<int>& rect) override { SkelvDialog::Resize(rect); }
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int id) override;

    void PlayPressed() override;
    void Closed() override;
    void SelectionChanged() override;
    void GetThumbnailInfo(Image** image, TRect<int>* rect) override;

    void DoPlay();

    AppRoles* mApp;                            // not owned
    TrophyDetailsDialog* mDetailsDialog;       // owned; in the widget manager only while shown
    TrophyThumbnailsWidget* mThumbnailsWidget; // owned by the pane
    SkelvScrollWidget* mScrollWidget;          // child widget, owned

  private:
    bool DetailsShown() const;
};

} // namespace Vask
