/*
 * Shows a notice with a portrait, a scrolling pane and a button to the main menu. The constructor
 * puts the content widget inside the scroll widget, and that and the button inside the dialog.
 * Resize places them, Draw adds the portrait and the pane's backdrop, and releasing the button
 * ends the notice in the profile.
 */
#include "game/UpdateAvailibleScreen.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/PickerCommon.h"
#include "game/PlayerInfo.h"
#include "game/SkelvButton.h"
#include "game/SkelvCommon.h"
#include "game/SkelvScrollWidget.h"
#include "game/SkelvanderApp.h"
#include "game/UpdateAvailibleWidget.h"

namespace Vask
{

namespace
{

constexpr int kPortrait = 7;

} // namespace

UpdateAvailibleScreen::UpdateAvailibleScreen(SkelvanderApp* app)
    : SkelvDialog(kDialogId, true, app->mLoc.GetString(763, L"Update Availible!"), L"", L"", 0), mApp(app),
      mMainMenuButton(nullptr), mUpdateWidget(nullptr), mScrollWidget(nullptr)
{
    mUpdateWidget = new UpdateAvailibleWidget(app);
    mScrollWidget = new SkelvScrollWidget();
    AddWidget(mScrollWidget);
    mScrollWidget->AddWidget(mUpdateWidget);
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
    const int top = UPDATEAVAILSCREEN_WIN_OFFSET_TOP + mContentInsets.mTop;
    const int bottom = UPDATEAVAILSCREEN_WIN_OFFSET_BTM;
    const int left = UPDATEAVAILSCREEN_WIN_OFFSET_LEFT + mContentInsets.mLeft;
    const int right = mWidth - UPDATEAVAILSCREEN_WIN_OFFSET_RIGHT;
    // The content gets its own preferred height, whatever the pane's height is. ClientSizeChanged
    // comes after both resizes, so that the scroll widget works from the new sizes.
    mUpdateWidget->Resize(0, 0, right - left, mUpdateWidget->GetPreferredHeight());
    mScrollWidget->Resize(left, top, right - left, bottom - top);
    mScrollWidget->ClientSizeChanged();
    // The button keeps its size and is centred: 160 wide in a dialog 480 wide, it starts at 160.
    mMainMenuButton->Resize((mWidth - mMainMenuButton->mWidth) / 2,
                            mHeight - mMainMenuButton->mHeight - mContentInsets.mBottom,
                            mMainMenuButton->mWidth, mMainMenuButton->mHeight);
}

void UpdateAvailibleScreen::Draw(Graphics* g)
{
    SkelvDialog::Draw(g);
    if (Image* portrait = IMAGE_CHARSEL_08_DRUMM_LARGE)
        g->DrawImage(portrait, CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[kPortrait],
                     CHARACTER_IMAGE_STORY_SCREEN_OFFSET_Y[kPortrait]);
    // Drawn after the portrait, so the backdrop covers it where the two overlap.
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
    // The menu opens even without a profile or with the count already at 0; in those cases nothing
    // is marked for saving.
    mApp->ShowMainMenu();
}

} // namespace Vask
