#pragma once

#include "game/model/DialogId.h"
#include "game/screens/LevelThumbnailsWidgetListener.h"
#include "game/screens/ThumbnailDialogListener.h"
#include "game/ui/SkelvDialog.h"

namespace Vask
{

class GameButton;
class LevelDetailsDialog;
class LevelThumbnailsWidget;
class SkelvScrollWidget;
class AppRoles;

// The level picker of quick play, duels and challenges: the level grid in a vertical pane, two
// buttons that swing the pane between the packs' columns, and a footer back to the main menu.
// A tapped level opens its details card, whose PLAY starts it; the random entry starts at once.
class LevelScreen : public SkelvDialog, public ThumbnailDialogListener, public LevelThumbnailsWidgetListener
{
  public:
    static constexpr DialogId kDialogId = DialogId::Picker;
    static constexpr int kFirstPackButton = 0;
    static constexpr int kSecondPackButton = 1;

    // freshStart shows the top of the first pack's column, else the position of the last level
    // started from a picker; curPackOnly offers the current level pack's column only.
    LevelScreen(AppRoles* app, bool freshStart, bool curPackOnly);
    ~LevelScreen() override;

    void Draw(Graphics* g) override;
    void Resize(int x, int y, int w, int h) override;
    void Resize(const TRect<int>& rect) override { SkelvDialog::Resize(rect); }
    // The screen's height, whatever the width.
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int id) override;

    void PlayPressed() override;
    void Closed() override;
    void SelectionChanged() override;
    void GetThumbnailInfo(Image** image, TRect<int>* rect) override;

    void DoPlay();

    AppRoles* mApp;                         // not owned
    LevelDetailsDialog* mDetailsDialog;     // owned; in the widget manager only while shown
    GameButton* mBorrinButton;              // child widget, owned
    GameButton* mDusklenButton;             // child widget, owned
    GameButton* mSwitchUnderCard = nullptr; // the pack switch hidden while the card is up
    bool mCurPackOnly;
    LevelThumbnailsWidget* mThumbnailsWidget; // owned by the pane
    SkelvScrollWidget* mScrollWidget;         // child widget, owned

  private:
    bool DetailsShown() const;
};

// Makes the level pack of a stage the current one (the first below stage 11).
void SetLevelPackForStage(int stage);

} // namespace Vask
