/*
 * Shows the credits as a dialog with a scrolling pane, a captioned portrait and a button back to
 * the menu. The constructor nests the credits text inside the scroll pane, Resize gives both their
 * size, and Draw itself paints the pane's backdrop, the caption and the portrait.
 */
#include "game/CreditsScreen.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/CreditsWidget.h"
#include "game/Field/LayoutConstants.h"
#include "game/PickerCommon.h"
#include "game/SkelvButton.h"
#include "game/SkelvCommon.h"
#include "game/SkelvScrollWidget.h"
#include "game/SkelvanderApp.h"

#include <algorithm>

namespace Vask
{

namespace
{

constexpr int kOrangeScheme = 3;
constexpr int kBlinks = 1000;

} // namespace

CreditsScreen::CreditsScreen(SkelvanderApp* app)
    : SkelvDialog(kDialogId, true, L"", L"", L"", 0), mApp(app), mBackButton(nullptr),
      mCreditsWidget(new CreditsWidget(app)), mScrollWidget(new SkelvScrollWidget())
{
    mFillHeaderBand = true;
    AddWidget(mScrollWidget);
    mScrollWidget->AddWidget(mCreditsWidget);
    mBackButton = MakeTwoLookButton(0, this, IMAGE_DLG_BUTTON_ORANGE, app->mLoc.GetString(1007, L"BACK"),
                                    kOrangeScheme);
    // The button may be missing, so Resize tests for it as well.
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
    const int top = CREDITS_SCR_SCROLL_WIDGET_Y + mContentInsets.mTop;
    // Despite their endings, the _W constant serves as a margin from the right edge and _H as the
    // y of the bottom edge. With a width of 800, a _W of 40 would end the pane at 760.
    const int right = mWidth - CREDITS_SCR_SCROLL_WIDGET_W;
    const int bottom = CREDITS_SCR_SCROLL_WIDGET_H + extraHeight;
    // The text is sized before the pane, and ClientSizeChanged comes last so that the pane scrolls
    // over the new height.
    mCreditsWidget->Resize(0, 0, right - left, mCreditsWidget->GetPreferredHeight());
    mScrollWidget->Resize(left, top, right - left, bottom - top);
    mScrollWidget->ClientSizeChanged();
    if (mBackButton != nullptr)
        mBackButton->Move(CREDITS_SCR_DONE_BTN_X, CREDITS_SCR_DONE_BTN_Y + extraHeight);
}

void CreditsScreen::Draw(Graphics* g)
{
    SkelvDialog::Draw(g);
    DrawPaneBackdrop(g, mScrollWidget, kBackdropGrow);
    if (Font* font = mHeaderFont)
    {
        g->SetFont(font);
        g->SetColor(Color(kTitleColor));
        // The y given is a baseline: adding the ascent less its padding puts the tops of the
        // letters at the insets.
        g->DrawString(mApp->mLoc.GetString(70, L"Tovo Made It"), CREDITS_SCR_TOVO_TEXT_X,
                      mBackgroundInsets.mTop + mContentInsets.mTop + font->GetAscent() -
                          font->GetAscentPadding());
    }
    if (Image* portrait = IMAGE_CHARSEL_10_TOVO_LARGE)
    {
        // Back to white, so the caption's colour does not carry over to the portrait.
        g->SetColor(Color::White);
        g->DrawImage(portrait, CREDITS_SCR_TOVO_IMG_X, CREDITS_SCR_TOVO_IMG_Y);
    }
}

void CreditsScreen::ButtonDepress(int)
{
    mApp->DoToMenu();
}

} // namespace Vask
