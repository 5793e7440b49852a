#include "game/screens/GameSelectDialog.h"

#include "framework/app/VaskAppBase.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/roles/AppRoles.h"
#include "game/screens/MainMenu.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/PickerCommon.h"
#include "game/ui/SkelvButton.h"

namespace Vask
{

namespace
{

// Centres a pack button in its column and on y; it keeps the size of one cel of its picture.
void PlacePackButton(SkelvButton* button, int columnX, int columnWidth, int centreY)
{
    if (button != nullptr)
        button->Resize(columnX + (columnWidth - button->mWidth) / 2, centreY - button->mHeight / 2,
                       button->mWidth, button->mHeight);
}

} // namespace

GameSelectDialog::GameSelectDialog(AppRoles* app, const std::wstring& text, int type)
    : SkelvDialog(kDialogId, true, PickerText(580, L"Select Game"), text, PickerText(621, L"Main Menu"), 3),
      mApp(app), mPackButton0(MakeEmbeddedButton(kFirstPackButton, this, IMAGE_DLG_BUTTON_BORRIN_BIG, false)),
      mPackButton1(MakeEmbeddedButton(kSecondPackButton, this, IMAGE_DLG_BUTTON_DUSKLEN_BIG, false)),
      mType(GameSelectDialogType(type))
{
}

GameSelectDialog::~GameSelectDialog()
{
    delete mPackButton0;
    delete mPackButton1;
}

void GameSelectDialog::AddedToManager(WidgetManager* manager)
{
    SkelvDialog::AddedToManager(manager);
    if (mPackButton0 != nullptr)
        manager->AddWidget(mPackButton0);
    if (mPackButton1 != nullptr)
        manager->AddWidget(mPackButton1);
}

void GameSelectDialog::RemovedFromManager(WidgetManager* manager)
{
    SkelvDialog::RemovedFromManager(manager);
    if (mPackButton0 != nullptr)
        manager->RemoveWidget(mPackButton0);
    if (mPackButton1 != nullptr)
        manager->RemoveWidget(mPackButton1);
}

int GameSelectDialog::GetPreferredHeight(int)
{
    return SCREEN_HEIGHT;
}

void GameSelectDialog::Resize(int x, int y, int w, int h)
{
    SkelvDialog::Resize(x, y, w, h);
    const Insets& bg = mBackgroundInsets;
    const Insets& ct = mContentInsets;
    // The columns of the layout's width, centred on a wider display like the rest of the layout.
    const int gutter = mApp->mDisplay.gutterWidth;
    const int columnWidth = (w - 2 * gutter - ct.mLeft - ct.mRight - bg.mLeft - bg.mRight -
                             2 * mButtonSidePadding - mButtonHorzSpacing) /
                            2;
    const int top = GetTop();
    const int halfGap = mYesButton != nullptr ? (mYesButton->mY - top) / 2 : 0;
    const int x0 = x + gutter + bg.mLeft + ct.mLeft + mButtonSidePadding;
    // Both pictures on one line, each in the middle of its half, halfway between the title and the
    // Main Menu button.
    PlacePackButton(mPackButton0, x0, columnWidth, top + halfGap);
    PlacePackButton(mPackButton1, x0 + columnWidth + mButtonHorzSpacing, columnWidth, top + halfGap);
    if (mYesButton != nullptr)
        mYesButton->Resize(x + w / 2 - columnWidth / 2, mYesButton->mY, columnWidth, mYesButton->mHeight);
}

void GameSelectDialog::Close()
{
    // Unregistered at once but still drawn over the menu: the screen the pick opens takes it
    // away with the menu (LeaveWithMainMenu), so the menu never shows bare in between.
    mApp->KillDialog(kDialogId, false, false);
}

void GameSelectDialog::ChoosePack(int pack)
{
    mApp->KillDialog(this);
    mApp->SetLevelPack(pack);
    mApp->mGameMode = GAMEMODE_CHALLENGE;
}

void GameSelectDialog::ButtonDepress(int id)
{
    // A dialog takes no answer while it slides in or off, nor once it is closed.
    if (IsScrolling() || mApp->GetDialog(kDialogId) != this)
        return;
    const bool pack = id == kFirstPackButton || id == kSecondPackButton;
    if (!pack && id != ID_YES)
        return;
    AppRoles* app = mApp; // this dialog may be queued for deletion from here on
    switch (mType)
    {
    case GAME_SELECT_ADVENTURE:
        if (!pack)
        {
            app->DoScrollOff(kDialogId);
            return;
        }
        Close();
        app->StartGame(id == kFirstPackButton ? GAMEMODE_ADVENTURE : GAMEMODE_ADVENTURE_DUSKLEN);
        app->LeaveWithMainMenu(this);
        return;
    case GAME_SELECT_CHALLENGE:
        if (!pack)
        {
            app->DoScrollOff(kDialogId);
            return;
        }
        ChoosePack(id);
        if (!app->CheckSaveGame(true, false) && app->mMainMenu != nullptr)
            app->mMainMenu->StartGame();
        return;
    case GAME_SELECT_STATS:
        if (!pack)
        {
            app->FinishGameSelectDialog();
            return;
        }
        ChoosePack(id);
        app->ShowAdventureScreen(id == kSecondPackButton);
        return;
    default:
        // An unknown type offers no pack but still lets the player back out.
        if (!pack)
            app->DoScrollOff(kDialogId);
        return;
    }
}

} // namespace Vask
