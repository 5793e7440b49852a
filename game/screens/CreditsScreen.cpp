#include "game/screens/CreditsScreen.h"

#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/roles/AppRoles.h"
#include "game/screens/CreditsWidget.h"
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

constexpr int kBackScheme = 3;
constexpr int kBlinks = 1000;
constexpr int kPortraitGap = 12; // layout units between the portrait's foot and BACK

} // namespace

CreditsScreen::CreditsScreen(AppRoles* app)
    : SkelvDialog(kDialogId, true, L"", L"", L"", 0), mApp(app), mBackButton(nullptr),
      mCreditsWidget(new CreditsWidget(app)), mScrollWidget(new SkelvScrollWidget())
{
    AddWidget(mScrollWidget);
    mScrollWidget->AddWidget(mCreditsWidget);
    // No shadows over the pane's edges: a line they cut fades instead, and the arrows tell of more.
    mScrollWidget->mShowTopShadow = false;
    mScrollWidget->mShowBottomShadow = false;
    // BACK in the blue of the other screens' ways back.
    mBackButton =
        MakeTwoLookButton(0, this, IMAGE_DLG_BUTTON_BLUE, app->mLoc.GetString(1007, L"BACK"), kBackScheme);
    if (mBackButton != nullptr)
    {
        AddWidget(mBackButton);
        mBackButton->Blink(kBlinks, true);
    }
}

CreditsScreen::~CreditsScreen()
{
    RemoveAllWidgets(true, true);
}

void CreditsScreen::Resize(int x, int y, int width, int height)
{
    SkelvDialog::Resize(x, y, width, height);
    // On a display taller than the layout the pane grows and the button keeps to the foot, as the
    // pane grows with a wider one.
    const int extraHeight = std::max(0, mHeight - SCREEN_HEIGHT);
    const int left = CREDITS_SCR_SCROLL_WIDGET_X + mContentInsets.mLeft;
    const int right = mWidth - CREDITS_SCR_SCROLL_WIDGET_W;
    // The pane ends under a whole line, so at rest no line shows cut; the backdrop reaches a
    // little further. What the lines leave of the room is shared above and below the backdrop.
    // Its foot holds the arrow that says more credits lie below.
    mBackdropBelow = (FONT_OVERLOAD16OUTLINE != nullptr ? FONT_OVERLOAD16OUTLINE->GetHeight() / 3 : 0) +
                     (kHintSize + 2) * VaskAppBase::mLayoutScaleFactor;
    const int roomTop = CREDITS_SCR_SCROLL_WIDGET_Y + mContentInsets.mTop;
    const int room = CREDITS_SCR_SCROLL_WIDGET_H + extraHeight - roomTop - mBackdropBelow;
    const int paneHeight = mCreditsWidget->WholeLinesHeight(room);
    const int top = roomTop + std::max(0, room - paneHeight) / 2;
    const int bottom = top + paneHeight;
    mCreditsWidget->Resize(0, 0, right - left, mCreditsWidget->GetPreferredHeight());
    mScrollWidget->Resize(left, top, right - left, bottom - top);
    mScrollWidget->ClientSizeChanged();
    const Image* portrait = IMAGE_CHARSEL_10_TOVO_LARGE;
    // BACK stands centred under the portrait.
    if (mBackButton != nullptr)
        mBackButton->Move(portrait != nullptr
                              ? CREDITS_SCR_TOVO_IMG_X + (portrait->GetWidth() - mBackButton->mWidth) / 2
                              : CREDITS_SCR_DONE_BTN_X,
                          CREDITS_SCR_DONE_BTN_Y + extraHeight);
    // The portrait's ledge stands on the line of the pane backdrop's foot, but clear above BACK
    // and never higher than its designed place.
    mPortraitY = CREDITS_SCR_TOVO_IMG_Y;
    if (portrait != nullptr)
    {
        const int footLine = bottom + kBackdropGrow + mBackdropBelow - portrait->GetHeight();
        const int backTop = mBackButton != nullptr ? mBackButton->mY : mHeight;
        const int lowest = backTop - kPortraitGap * LayoutUnit() - portrait->GetHeight();
        mPortraitY = std::max(CREDITS_SCR_TOVO_IMG_Y, std::min(footLine, lowest));
    }
}

void CreditsScreen::Draw(Graphics* g)
{
    SkelvDialog::Draw(g);
    // Tovo's ledge stands on the room's floor, which BACK lies on too.
    if (Image* portrait = IMAGE_CHARSEL_10_TOVO_LARGE)
        DrawLedgeFloor(g, FloorUnder(mPortraitY + portrait->GetHeight()), kLedgeFloorAlpha,
                       {{CREDITS_SCR_TOVO_IMG_X, portrait->GetWidth()}});
    DrawPaneBackdrop(g, mScrollWidget, kBackdropGrow, mBackdropBelow);
    // Centred over the dialog, with Tovo's picture beside it at the left.
    DrawTitle(g, mApp->mLoc.GetString(70, L"Tovo Made It"), mWidth, HeaderBaseline(mHeaderFont));
    if (Image* portrait = IMAGE_CHARSEL_10_TOVO_LARGE)
    {
        g->SetColor(Color::White);
        g->DrawImage(portrait, CREDITS_SCR_TOVO_IMG_X, mPortraitY);
    }
    DrawScrollHints(g);
}

void CreditsScreen::DrawScrollHints(Graphics* g)
{
    // A bobbing arrow in the backdrop's foot while more credits lie below, and one over the pane
    // once scrolled.
    const ScrollWidget& pane = *mScrollWidget;
    const int s = VaskAppBase::mLayoutScaleFactor;
    const int cx = pane.mX + pane.mWidth / 2;
    const int bob = int(std::lround(s * std::sin(mApp->mUpdateCount / 12.0)));
    const int size = kHintSize * s;
    g->SetColor(Color(kHintColor));
    if (pane.mScrollOffset.y > pane.mMinOffset.y + 1)
    {
        const int top = pane.mY + pane.mHeight + kBackdropGrow + mBackdropBelow - size - 3 * s + bob;
        const TPoint<int> arrow[3] = {{cx - size, top}, {cx + size, top}, {cx, top + size}};
        g->PolyFill(arrow, 3);
    }
    if (pane.mScrollOffset.y < pane.mMaxOffset.y - 1)
    {
        const int bottom = pane.mY - kBackdropGrow - s - bob;
        const TPoint<int> arrow[3] = {{cx - size, bottom}, {cx + size, bottom}, {cx, bottom - size}};
        g->PolyFill(arrow, 3);
    }
}

void CreditsScreen::ButtonDepress(int)
{
    mApp->DoToMenu();
}

} // namespace Vask
