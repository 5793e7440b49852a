/*
 * Shows the adventure statistics one page at a time, with buttons leading on to the trophies and
 * back to the pack choice. The constructor lays the four-page statistics widget inside a scroll
 * pane one page wide, so scrolling shifts that widget's x. Draw paints the surroundings of the
 * pane: room fill, title, dark panel, bullets and blue frame. The lit bullet is worked out from
 * the statistics widget's x on each draw, so no page number is stored that could fall out of step.
 * Button presses come back through ButtonDepress.
 */
#include "game/screens/AdventureScreen.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/ScrollWidget.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/screens/AdventureStatsWidget.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/PickerCommon.h"
#include "game/ui/SkelvButton.h"

namespace Vask
{

namespace
{

constexpr int kTitleFontId = 11;
// One bullet per page; the row's centring in Draw is written for four of them.
constexpr int kBullets = AdventureStatsWidget::kPages;
constexpr int kPanelAlpha = 127;
constexpr int kStripeColor = 0x120952; // (18, 9, 82)
constexpr int kBodyColor = 0x170B64;   // (23, 11, 100)
// The bullet art is a pale pearl: lit in gold, the others in the secondary caption colour.
const Color kLitBullet(255, 186, 24);
const Color kBullet(kSecondaryTextColor);

} // namespace

AdventureScreen::AdventureScreen(AppRoles* app, bool showProgressScreen)
    : mApp(app), mStatsWidget(nullptr), mScrollWidget(nullptr), mBackButton(nullptr),
      mTrophiesButton(nullptr), mShowProgressScreen(showProgressScreen)
{
    // The size is taken from the app first, because the pane is centred from mWidth further down.
    mWidth = app->mWidth;
    mHeight = app->mHeight;
    mTrophiesButton = MakeButton(kTrophiesButtonId, this, PickerText(0x11, L"Trophies"));
    mBackButton = MakeButton(kBackButtonId, this, PickerText(0x253, L"Back"));
    if (mTrophiesButton != nullptr)
        AddWidget(mTrophiesButton);
    // On a display taller than the layout the pane and its buttons stand in the letterboxed
    // layout's middle; the title stays in the frame's header.
    const int left = mApp->mDisplay.gutterWidth + mApp->mDisplay.letterboxX;
    if (mBackButton != nullptr)
    {
        AddWidget(mBackButton);
        mBackButton->Resize(ADVERNTURE_SCREEN_MENU_BUTTON_X + left,
                            ADVERNTURE_SCREEN_MENU_BUTTON_Y + mApp->mDisplay.letterboxY,
                            ADVERNTURE_SCREEN_MENU_BUTTON_WIDTH, mBackButton->mHeight);
    }
    // Both buttons share a row and a width. Trophies takes Back's height so that the pair match,
    // and keeps its own height only when there is no Back button.
    if (mTrophiesButton != nullptr)
        mTrophiesButton->Resize(ADVERNTURE_SCREEN_CONT_BUTTON_X + left,
                                ADVERNTURE_SCREEN_MENU_BUTTON_Y + mApp->mDisplay.letterboxY,
                                ADVERNTURE_SCREEN_MENU_BUTTON_WIDTH,
                                mBackButton != nullptr ? mBackButton->mHeight : mTrophiesButton->mHeight);

    mStatsWidget = new AdventureStatsWidget(app);
    // The strip starts at x 0 with its first page in the pane; its width must stay kPages times
    // the page width, since the pages are drawn at multiples of that width.
    mStatsWidget->Resize(0, 0, AdventureStatsWidget::kPages * DIALOG_STATS_PAGE_WIDTH,
                         DIALOG_STATS_PAGE_HEIGHT);
    mScrollWidget = new ScrollWidget();
    mScrollWidget->Resize(mWidth / 2 - DIALOG_STATS_PAGE_WIDTH / 2,
                          ADVERNTURE_SCREEN_SCROLL_TOP_Y + mApp->mDisplay.letterboxY, DIALOG_STATS_PAGE_WIDTH,
                          DIALOG_STATS_PAGE_HEIGHT);
    mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_HORIZONTAL);
    mScrollWidget->EnablePaging(true);
    mScrollWidget->AddWidget(mStatsWidget);
    AddWidget(mScrollWidget);
}

AdventureScreen::~AdventureScreen()
{
    // The pane deletes the statistics widget.
    RemoveAllWidgets(true, false);
}

int AdventureScreen::GetPageInView() const
{
    // The strip's x goes from 0 down by one page width per page, and PageInView turns it back into
    // a page index.
    return AdventureStatsWidget::PageInView(mStatsWidget->mX);
}

void AdventureScreen::Draw(Graphics* g)
{
    const TRect<int> screen(0, 0, mWidth, mHeight);
    DrawFramedRoomFill(g, screen, kBodyColor, kStripeColor);
    if (IMAGE_DLG_DIALOGBOX != nullptr)
        g->DrawImageBox(screen, IMAGE_DLG_DIALOGBOX);

    // Without a profile the title is left out rather than drawn without a name.
    Font* titleFont = GetFontById(kTitleFontId);
    if (titleFont != nullptr && mApp->mPlayerInfo != nullptr)
    {
        g->SetFont(titleFont);
        g->SetColor(Color::White);
        WriteCenteredLine(
            g, DIALOG_HEADER_FONT_OFFSET_Y,
            FillInPattern(PickerText(0x13, L"%s's Stats"), StringToWString(mApp->mPlayerInfo->mName)));
    }

    const int grow = ADVERNTURE_TEXTRECT_INFLATE_OFFSET;
    // The panel stands out from the pane by grow on every side, so its size gains twice that: with
    // a grow of 6, a pane 300 wide gets a panel 312 wide.
    const TRect<int> panel(mScrollWidget->mX - grow, mScrollWidget->mY - grow,
                           mScrollWidget->mWidth + 2 * grow, mScrollWidget->mHeight + 2 * grow);
    // From here on images are tinted with the current colour; black at alpha 127 of 255 makes the
    // text panel darken the room by about half.
    g->SetColorizeImages(true);
    g->SetColor(Color(0, 0, 0, kPanelAlpha));
    if (IMAGE_DLG_TEXTRECT != nullptr)
        MyDrawImageBox(g, panel, IMAGE_DLG_TEXTRECT);
    if (Image* bullet = IMAGE_DLG_BULLET)
    {
        const int bw = bullet->GetWidth();
        const int y = panel.mY + panel.mHeight + ADVERNTURE_SCREEN_BULLET_OFFSETY;
        const int lit = GetPageInView();
        for (int i = 0; i < kBullets; ++i)
        {
            g->SetColor(i == lit ? kLitBullet : kBullet);
            // Bullets stand two bullet widths apart, so four of them with three gaps take 7 * bw,
            // and the row starts half of that left of the middle. With bw 10 they start at -35,
            // -15, 5 and 25 from the middle, and the last ends at 35.
            g->DrawImage(bullet, mWidth / 2 - 7 * bw / 2 + 2 * i * bw, y);
        }
    }
    // Tinting has to end before the frame is drawn, or the frame would take on the last bullet's
    // colour.
    g->SetColorizeImages(false);

    const int frame = ADVERNTURE_BLUEFRAME_INFLATE_OFFSET;
    if (IMAGE_DLG_BLUEFRAME != nullptr)
        g->DrawImageBox(TRect<int>(panel.mX - frame, panel.mY - frame, panel.mWidth + 2 * frame,
                                   panel.mHeight + 2 * frame),
                        IMAGE_DLG_BLUEFRAME);
}

void AdventureScreen::ButtonDepress(int id)
{
    // Trophies leads to one of two displays, fixed when the screen was built; an id that belongs
    // to neither button does nothing.
    if (id == kTrophiesButtonId)
    {
        if (mShowProgressScreen)
            mApp->ShowProgressScreen(0);
        else
            mApp->ShowTrophyRoom(0);
    }
    else if (id == kBackButtonId)
    {
        // This screen is handed to CheckScrollOff before the pack choice is asked for.
        mApp->CheckScrollOff(this, 2, false);
        mApp->ShowGameSelectDialog(2);
    }
}

} // namespace Vask
