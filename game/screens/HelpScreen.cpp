#include "game/screens/HelpScreen.h"

#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/DialogButton.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/roles/AppRoles.h"
#include "game/screens/HelpWidget.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/PickerCommon.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvScrollWidget.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

namespace
{

constexpr int kBodyColor = 0x292073;
constexpr int kStripeColor = 0x31297E;
constexpr int kScrollShadowColor = 0x181439;
constexpr int kScrollBackdropAlpha = 127;
// A page turn not available (Previous on the first page, Next on the last) keeps its place as a
// faint button, so the row of buttons stays balanced around OK.
constexpr int kGhostButtonAlpha = 70;
// The OK button's art keeps clear sides this wide (480x320 pixels) beside its face; the arrow
// buttons' faces fill their art.
constexpr int kOkArtClearSide = 10;
// The scroll groove: this wide, this far in from the pane's right edge (480x320 pixels), its thumb
// in the rows' gold.
constexpr int kTrackWidth = 4;
constexpr int kTrackInset = 5;
constexpr int kTrackColor = 0xFFFFFF;
constexpr int kTrackAlpha = 40;
constexpr int kThumbColor = 0xFFD040;
constexpr int kThumbAlpha = 230;

void DrawGhostButton(Graphics* g, const SkelvButton* button)
{
    if (button == nullptr || button->mVisible || button->mComponentImage == nullptr)
        return;
    const TRect<int> box(button->mX, button->mY, button->mWidth, button->mHeight);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, kGhostButtonAlpha));
    g->DrawImageBox(box, button->mNormalRect, button->mComponentImage);
    g->SetColorizeImages(false);
    if (Font* font = button->mFont)
    {
        g->SetFont(font);
        g->SetColor(Color(255, 255, 255, kGhostButtonAlpha));
        const TPoint<int> at = button->LabelPosition();
        g->DrawString(button->ShownLabel(), box.mX + at.mX, box.mY + at.mY);
    }
}

// A bar with its ends rounded off by a layout unit.
void FillBar(Graphics* g, const TRect<int>& bar)
{
    const int u = LayoutUnit();
    if (bar.mWidth <= 2 * u || bar.mHeight <= 2 * u)
        return;
    g->FillRect(bar.mX, bar.mY + u, bar.mWidth, bar.mHeight - 2 * u);
    g->FillRect(bar.mX + u, bar.mY, bar.mWidth - 2 * u, u);
    g->FillRect(bar.mX + u, bar.mY + bar.mHeight - u, bar.mWidth - 2 * u, u);
}

} // namespace

HelpScreen::HelpScreen(AppRoles* app)
    : SkelvDialog(kDialogId, true, PickerText(210, L"How to Play"), L"", PickerText(211, L""), 3), mApp(app),
      mHelpWidget(nullptr), mScrollWidget(nullptr), mNextButton(nullptr), mPrevButton(nullptr), mPaneShift(0)
{
    mFitFooterButton = true;
    if (mYesButton != nullptr)
        mYesButton->mLabel = PickerText(212, L"OK");

    mNextButton = MakeButton(kNextButtonId, this, PickerText(213, L"Next"), IMAGE_DLG_RIGHT_ARROW_BUTTON);
    AddWidget(mNextButton);
    mPrevButton = MakeButton(kPrevButtonId, this, PickerText(214, L"Previous"), IMAGE_DLG_LEFT_ARROW_BUTTON);
    AddWidget(mPrevButton);

    mHelpWidget = new HelpWidget(app);
    mScrollWidget = new SkelvScrollWidget();
    mScrollWidget->mShowScrollCues = true;
    mScrollWidget->mShadowColor = kScrollShadowColor;
    mScrollWidget->AddWidget(mHelpWidget);
    AddWidget(mScrollWidget);

    mHelpWidget->SetCurPage(HelpWidget::kFirstPage);
    UpdateButtons();
}

HelpScreen::~HelpScreen()
{
    if (mApp != nullptr && mApp->mResourceManager != nullptr)
    {
        mApp->mResourceManager->DeleteResources("Help");
        // The group's only image is gone with it: the global must not point at freed memory.
        IMAGE_HELP_ICONS = nullptr;
        mApp->CleanSharedImages();
    }
    // The scrolling area deletes the page widget.
    RemoveAllWidgets(true, false);
}

int HelpScreen::GetScrollHeight(int page)
{
    // Down to the foot of the last row's frame.
    const int frameBelow = HELPSCREEN_FRAME_DOUBLE_W - HELPSCREEN_FRAME_W;
    return HelpWidget::GetSummaryHeight() +
           (HelpWidget::GetRowCount(page) - 1) * HelpWidget::GetRowPitch(page) + HELPSCREEN_ICON_H +
           frameBelow;
}

int HelpScreen::GetVisibleHeight(int paneHeight)
{
    // Every page's rows stand where the others' do: the pane is measured for the most rows a page
    // has, so it keeps one height (and place) whichever page shows.
    const int summary = HelpWidget::GetSummaryHeight();
    const int pitch = HelpWidget::GetRowPitch(HelpWidget::kFirstPage);
    const int frameBelow = HELPSCREEN_FRAME_DOUBLE_W - HELPSCREEN_FRAME_W;
    const int rows = HelpWidget::kMaxRows;
    for (int whole = rows; whole >= 1; --whole)
    {
        const int bottom = summary + (whole - 1) * pitch + (pitch - HELPSCREEN_ICON_SPACING_W) + frameBelow;
        if (bottom > paneHeight)
            continue;
        return whole == rows ? std::min(paneHeight, std::max(HELPSCREEN_SCROLL_H, bottom))
                             : std::min(paneHeight, summary + whole * pitch - HELPSCREEN_FRAME_W);
    }
    return paneHeight;
}

int HelpScreen::GetPaneHeight() const
{
    // A display taller than the layout lends its extra height to the pane.
    return HELPSCREEN_SCROLL_H + std::max(0, mHeight - SCREEN_HEIGHT);
}

TRect<int> HelpScreen::GetScrollTrack() const
{
    const Widget* client = mScrollWidget->mClient;
    if (client == nullptr || client->mHeight <= mScrollWidget->mHeight)
        return {};
    const int u = LayoutUnit();
    return TRect<int>(mScrollWidget->mX + mScrollWidget->mWidth - (kTrackInset + kTrackWidth) * u,
                      mScrollWidget->mY, kTrackWidth * u, mScrollWidget->mHeight);
}

TRect<int> HelpScreen::GetScrollThumb() const
{
    const TRect<int> track = GetScrollTrack();
    if (track.mHeight <= 0)
        return {};
    const int content = mScrollWidget->mClient->mHeight;
    const int shown = mScrollWidget->mHeight;
    const int scrolled = std::clamp(int(std::lround(-mScrollWidget->mScrollOffset.y)), 0, content - shown);
    const int top = track.mHeight * scrolled / content;
    const int bottom = track.mHeight * (scrolled + shown) / content;
    return TRect<int>(track.mX, track.mY + top, track.mWidth, bottom - top);
}

void HelpScreen::LayOutPane(int page)
{
    // The pane shows whole rows, its backdrop fitting them; the title and the pane stand centred
    // in the room between the heading and the buttons.
    const int pane = GetPaneHeight();
    const int visible = GetVisibleHeight(pane);
    mPaneShift = (pane - visible) / 2;
    mScrollWidget->Resize(mScrollWidget->mX, HELPSCREEN_SCROLL_Y + mPaneShift, mScrollWidget->mWidth,
                          visible);
    // A row is its picture's frame, which reaches above and below the picture's cell.
    const int pitch = HelpWidget::GetRowPitch(page);
    mScrollWidget->SetRows(HelpWidget::GetSummaryHeight() - HELPSCREEN_FRAME_W, pitch,
                           pitch - HELPSCREEN_ICON_H - HELPSCREEN_FRAME_DOUBLE_W);
    // The pane's own indicator, shown while a finger is on it, lights the groove's thumb rather
    // than standing as a second bar at the pane's edge.
    mScrollWidget->mIndicatorInsets.mRight = kTrackInset * LayoutUnit();
    mScrollWidget->ClientSizeChanged();
}

void HelpScreen::Resize(int x, int y, int w, int h)
{
    SkelvDialog::Resize(x, y, w, h);
    // The pane and the row of buttons keep to the layout's width, centred on a wider screen.
    const int layoutX = std::max(mApp->mDisplay.gutterWidth, (mWidth - SCREEN_WIDTH) / 2);
    const int paneWidth = std::min(mWidth, SCREEN_WIDTH) - 2 * HELPSCREEN_SCROLL_INSET_W;
    mHelpWidget->Resize(0, 0, w - HELPSCREEN_SCROLL_INSET_W, GetScrollHeight(mHelpWidget->mCurPage));
    mScrollWidget->Resize(layoutX + HELPSCREEN_SCROLL_INSET_W, HELPSCREEN_SCROLL_Y, paneWidth,
                          HELPSCREEN_SCROLL_H);
    LayOutPane(mHelpWidget->mCurPage);

    // OK is a top-level widget; the arrow buttons are children. The three share one width and
    // stand evenly spaced under the pane, OK in the middle.
    int buttonY = h;
    if (mYesButton != nullptr)
    {
        const int okWidth = HELPSCREEN_BTN_W + 2 * kOkArtClearSide * VaskAppBase::mLayoutScaleFactor;
        mYesButton->Resize(x + (mWidth - okWidth) / 2, mYesButton->mY + HELPSCREEN_BTN_Y, okWidth,
                           mYesButton->mHeight);
        buttonY = mYesButton->mY - y;
    }
    if (mNextButton != nullptr)
        mNextButton->Resize(HELPSCREEN_NEXT_BTN_X + layoutX, buttonY, HELPSCREEN_BTN_W, mNextButton->mHeight);
    if (mPrevButton != nullptr)
        mPrevButton->Resize(HELPSCREEN_PREV_BTN_X + layoutX, buttonY, HELPSCREEN_BTN_W, mPrevButton->mHeight);
}

void HelpScreen::Draw(Graphics* g)
{
    // The pane's edge shadows mark content past an edge; at rest the text keeps the pane's own
    // margin under its top.
    mScrollWidget->mShowTopShadow = mScrollWidget->HasMoreAbove();
    mScrollWidget->mShowBottomShadow = mScrollWidget->HasMoreBelow();
    const TRect<int> box(0, 0, mWidth, mHeight);
    DrawDialogFill(g, GetFillRect(box), kBodyColor, kStripeColor);
    if (IMAGE_DLG_DIALOGBOX != nullptr)
        g->DrawImageBox(box, IMAGE_DLG_DIALOGBOX);

    if (IMAGE_DLG_TEXTRECT != nullptr)
    {
        const TRect<int> backdrop(mScrollWidget->mX, mScrollWidget->mY - HELPSCREEN_SCROLL_INFLATE_OFFSET_Y,
                                  mScrollWidget->mWidth,
                                  mScrollWidget->mHeight + 2 * HELPSCREEN_SCROLL_INFLATE_OFFSET_Y);
        g->SetColorizeImages(true);
        g->SetColor(Color(0x000000, kScrollBackdropAlpha));
        MyDrawImageBox(g, backdrop, IMAGE_DLG_TEXTRECT);
        g->SetColorizeImages(false);
    }

    g->SetColor(Color(kTrackColor, kTrackAlpha));
    FillBar(g, GetScrollTrack());
    g->SetColor(Color(kThumbColor, kThumbAlpha));
    FillBar(g, GetScrollThumb());

    DrawGhostButton(g, mPrevButton);
    DrawGhostButton(g, mNextButton);

    g->SetColor(Color::White);
    DrawTitle(g, PickerText(224, L"How to Play"), mWidth, HeaderBaseline(FONT_OVERLOAD24GRAD1));
    if (FONT_OVERLOAD16OUTLINE != nullptr)
    {
        g->SetFont(FONT_OVERLOAD16OUTLINE);
        WriteCenteredLine(g, HELPSCREEN_TITLE_Y + mPaneShift,
                          HelpWidget::GetTitleText(mHelpWidget->mCurPage));
    }
}

void HelpScreen::UpdateButtons()
{
    const int page = mHelpWidget->mCurPage;
    if (mNextButton != nullptr)
        mNextButton->mVisible = page != HelpWidget::kLastPage;
    if (mPrevButton != nullptr)
        mPrevButton->mVisible = page != HelpWidget::kFirstPage;
}

void HelpScreen::ButtonDepress(int id)
{
    if (id != kNextButtonId && id != kPrevButtonId)
    {
        mApp->EndHelpScreen();
        return;
    }
    int step = id == kNextButtonId ? 1 : -1;
    // The game-mode page means nothing during a game.
    const int page = mHelpWidget->mCurPage;
    if (mApp->mLoadGroupsOnDemand && mApp->mBoard != nullptr)
    {
        if (step > 0 && page == HelpWidget::kModeButtonPage - 1)
            step = 2;
        else if (step < 0 && page == HelpWidget::kModeButtonPage + 1)
            step = -2;
    }
    const int newPage = std::clamp(page + step, HelpWidget::kFirstPage, HelpWidget::kLastPage);
    mHelpWidget->Resize(0, 0, mApp->mWidth - HELPSCREEN_SCROLL_INSET_W, GetScrollHeight(newPage));
    LayOutPane(newPage);
    mHelpWidget->SetCurPage(newPage);
    UpdateButtons();
    mScrollWidget->ScrollToMin(false);
}

} // namespace Vask
