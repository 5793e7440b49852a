#include "game/screens/UpdateAvailibleScreen.h"

#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/screens/UpdateAvailibleWidget.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/PickerCommon.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvScrollWidget.h"

#include <algorithm>

namespace Vask
{

namespace
{

// In layout units of the 480x320 class: the margin around the text inside its box, the box's
// least height, and the least gap between the box and the button under it.
constexpr int kTextPad = 34;
constexpr int kMinBoxHeight = 96;
constexpr int kButtonGap = 22;
// The bust's picture in hundredths of its size: the ledge in front of the master spans its
// width from 24 to 78, and his head starts a third of the way down.
constexpr int kLedgeLeftPct = 24;
constexpr int kLedgeWidthPct = 54;
constexpr int kHeadTopPct = 33;

} // namespace

UpdateAvailibleScreen::UpdateAvailibleScreen(AppRoles* app)
    : SkelvDialog(kDialogId, true, app->mLoc.GetString(763, L"Update Availible!"), L"", L"", 0), mApp(app),
      mMainMenuButton(nullptr), mUpdateWidget(nullptr), mScrollWidget(nullptr)
{
    mUpdateWidget = new UpdateAvailibleWidget(app);
    mScrollWidget = new SkelvScrollWidget();
    AddWidget(mScrollWidget);
    mScrollWidget->AddWidget(mUpdateWidget);
    // The blue footer button of the other dialogs, as wide as their DONE.
    mMainMenuButton = MakeTwoLookButton(kMainMenuButtonId, this, IMAGE_DLG_BUTTON_BLUE,
                                        app->mLoc.GetString(767, L"Main Menu"), 3);
    if (mMainMenuButton == nullptr)
        mMainMenuButton = MakeButton(kMainMenuButtonId, this, app->mLoc.GetString(767, L"Main Menu"));
    AddWidget(mMainMenuButton);
}

UpdateAvailibleScreen::~UpdateAvailibleScreen()
{
    RemoveAllWidgets(true, true);
}

void UpdateAvailibleScreen::Resize(int x, int y, int width, int height)
{
    SkelvDialog::Resize(x, y, width, height);
    const int scale = std::max(VaskAppBase::mLayoutScaleFactor, 1);
    const int left = UPDATEAVAILSCREEN_WIN_OFFSET_LEFT + mContentInsets.mLeft;
    const int right = mWidth - UPDATEAVAILSCREEN_WIN_OFFSET_RIGHT;
    // The box fits its text with a wide margin, up to the designed height.
    const int maxHeight = UPDATEAVAILSCREEN_WIN_OFFSET_BTM - UPDATEAVAILSCREEN_WIN_OFFSET_TOP;
    const int boxHeight = std::clamp(mUpdateWidget->GetTextHeight(right - left) + 2 * kTextPad * scale,
                                     kMinBoxHeight * scale, std::max(maxHeight, kMinBoxHeight * scale));
    const int buttonHeight = mMainMenuButton->mHeight;
    const int areaTop = GetTop() - mY;
    const int areaBottom = mHeight - mBackgroundInsets.mBottom - mContentInsets.mBottom;
    // The box and the button share the space between the title and the frame's foot in even
    // gaps: above the box, between them and under the button.
    const int free = areaBottom - areaTop - boxHeight - buttonHeight;
    const int gap = std::max(kButtonGap * scale, free / 3);
    const int top = areaTop + std::max(0, (free - gap) / 2);
    mUpdateWidget->Resize(0, 0, right - left, std::max(boxHeight, mUpdateWidget->GetPreferredHeight()));
    mScrollWidget->Resize(left, top, right - left, boxHeight);
    mScrollWidget->ClientSizeChanged();
    // The button is centred under the box, half as wide as it.
    const int buttonWidth = std::max(mMainMenuButton->mWidth, (right - left) / 2);
    mMainMenuButton->Resize(left + (right - left - buttonWidth) / 2, top + boxHeight + gap, buttonWidth,
                            buttonHeight);
    // The master fills the column left of the box: the ledge he stands behind spans the column
    // inside its margins, and the figure from his head to the ledge's foot stands centred on the
    // box and button together.
    Image* portrait = IMAGE_CHARSEL_08_DRUMM_LARGE;
    if (portrait == nullptr || portrait->GetWidth() <= 0)
        return;
    const int margin = kBackdropGrow * scale;
    const int columnLeft = mBackgroundInsets.mLeft + mContentInsets.mLeft / 2 + margin;
    const int columnWidth = left - kBackdropGrow * 2 - margin - columnLeft;
    const int portraitWidth = std::min(columnWidth * 100 / kLedgeWidthPct, portrait->GetWidth() * 3 / 2);
    const int portraitHeight = portrait->GetHeight() * portraitWidth / portrait->GetWidth();
    const int ledgeWidth = portraitWidth * kLedgeWidthPct / 100;
    const int headTop = portraitHeight * kHeadTopPct / 100;
    const int spanBottom = top + boxHeight + gap + buttonHeight;
    mPortraitRect =
        TRect<int>(columnLeft + (columnWidth - ledgeWidth) / 2 - portraitWidth * kLedgeLeftPct / 100,
                   (top + spanBottom - headTop - portraitHeight) / 2, portraitWidth, portraitHeight);
}

void UpdateAvailibleScreen::Draw(Graphics* g)
{
    SkelvDialog::Draw(g);
    if (Image* portrait = IMAGE_CHARSEL_08_DRUMM_LARGE; portrait != nullptr && mPortraitRect.mWidth > 0)
        g->DrawImage(portrait, mPortraitRect, TRect<int>(0, 0, portrait->GetWidth(), portrait->GetHeight()));
    DrawPaneBackdrop(g, mScrollWidget, kBackdropGrow);
}

void UpdateAvailibleScreen::ButtonDepress(int id)
{
    if (id != kMainMenuButtonId)
        return;
    // Marked changed so that the next save keeps the notice ended.
    if (PlayerInfo* profile = mApp->mPlayerInfo; profile != nullptr && profile->mUpdateNoticeCount != 0)
    {
        profile->mUpdateNoticeCount = 0;
        profile->mDirty = true;
    }
    mApp->ShowMainMenu();
}

} // namespace Vask
