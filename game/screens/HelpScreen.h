#pragma once

#include "game/Field/LayoutConstants.h"
#include "game/model/DialogId.h"
#include "game/ui/SkelvDialog.h"

namespace Vask
{

class HelpWidget;
class SkelvButton;
class SkelvScrollWidget;
class AppRoles;

// The paged how-to-play guide (DialogId::Help): a heading, the page title, a scrolling area holding
// the page widget, OK to close and Next and Previous to turn the thirteen pages. Page 5 (the
// menu's game modes) is skipped while a game is running.
class HelpScreen : public SkelvDialog
{
  public:
    static constexpr DialogId kDialogId = DialogId::Help;
    static constexpr int kPrevButtonId = 1;
    static constexpr int kNextButtonId = 2;

    // Opens on page 1; the creator sizes it and adds it to the widget tree.
    explicit HelpScreen(AppRoles* app);
    // Unloads the "Help" group and frees the images nothing uses any more.
    ~HelpScreen() override;

    void Draw(Graphics* g) override;
    void Resize(int x, int y, int w, int h) override;
    void Resize(const TRect<int>& rect) override { SkelvDialog::Resize(rect); }
    // Next and Previous turn the page; any other button closes the screen.
    void ButtonDepress(int id) override;

    // Next hidden on the last page, Previous on the first.
    void UpdateButtons();
    // Height of the page widget for a page.
    int GetScrollHeight(int page);
    // The pane's visible height within a pane this tall, the same on every page: down to just
    // above the first row that does not fit whole under the summary, so no row shows cut off
    // before scrolling.
    static int GetVisibleHeight(int paneHeight = HELPSCREEN_SCROLL_H);
    // The room the pane may take: the layout's, plus the extra height of a taller display.
    int GetPaneHeight() const;
    // The groove along the pane's right edge and its thumb, which stands for the shown part of the
    // page: a lasting cue that the page holds more rows than show. Empty when the page fits.
    TRect<int> GetScrollTrack() const;
    TRect<int> GetScrollThumb() const;

    AppRoles* mApp;                   // not owned
    HelpWidget* mHelpWidget;          // owned by the scrolling area
    SkelvScrollWidget* mScrollWidget; // child widget
    SkelvButton* mNextButton;         // child widget
    SkelvButton* mPrevButton;         // child widget
    int mPaneShift;                   // how far the title and the pane stand lower on a tall display

  private:
    // Sizes the pane to the page's whole rows and places it.
    void LayOutPane(int page);
};

} // namespace Vask
