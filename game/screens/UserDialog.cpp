#include "game/screens/UserDialog.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "game/roles/AppRoles.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvListWidget.h"
#include "game/ui/SkelvScrollWidget.h"

#include <algorithm>

namespace Vask
{

UserDialog::UserDialog(AppRoles* app)
    : SkelvDialog(kDialogId, true, app->mLoc.GetString(487, L""), L"", L"", 2), mApp(app),
      mListWidget(MakeListWidget(0, this)),
      mRenameButton(MakeButton(0, this, app->mLoc.GetString(488, L"Rename"))),
      mDeleteButton(MakeButton(1, this, app->mLoc.GetString(489, L"Delete"))),
      mCreateButton(MakeButton(2, this, app->mLoc.GetString(490, L"Create New User"))),
      mScrollWidget(new SkelvScrollWidget())
{
    mListWidget->mJustify = 1;
    if (mYesButton != nullptr)
        mYesButton->mLabel = app->mLoc.GetString(575, L"OK");
    if (mNoButton != nullptr)
        mNoButton->mLabel = app->mLoc.GetString(576, L"Cancel");

    const PlayerInfo* current = app->mPlayerInfo;
    if (current != nullptr)
    {
        mListWidget->AddLine(StringToWString(current->mName), false);
        mListWidget->SetSelect(0);
    }
    for (const auto& [key, profile] : app->mProfileMgr->mProfileMap)
        if (current == nullptr || profile.mName != current->mName)
            mListWidget->AddLine(StringToWString(profile.mName), false);

    mScrollWidget->AddWidget(mListWidget);
    AddWidget(mScrollWidget);
    for (SkelvButton* button : {mRenameButton, mDeleteButton, mCreateButton})
        if (button != nullptr)
            AddWidget(button);
}

UserDialog::~UserDialog()
{
    RemoveAllWidgets(true, false);
}

std::string UserDialog::GetSelName()
{
    const int index = mListWidget->mSelectIdx;
    if (index < 0 || index >= mListWidget->GetLineCount())
        return std::string();
    return WStringToString(mListWidget->GetStringAt(index));
}

void UserDialog::FinishDeleteUser()
{
    const int index = mListWidget->mSelectIdx;
    mListWidget->RemoveLine(index);
    if (mListWidget->GetLineCount() > GetMinListIndex())
        mListWidget->SetSelect(std::max(index - 1, GetMinListIndex()));
    else
        mListWidget->SetSelect(-1);
    mListWidget->Resize(0, 0, mListWidget->mWidth, mListWidget->GetOptimalHeight());
    mScrollWidget->ClientSizeChanged();
}

void UserDialog::FinishRenameUser(const std::string& newName)
{
    const int index = mListWidget->mSelectIdx;
    if (index >= GetMinListIndex())
        mListWidget->SetLine(index, StringToWString(newName));
}

void UserDialog::AddedToManager(WidgetManager* manager)
{
    SkelvDialog::AddedToManager(manager);
    manager->SetFocus(mListWidget);
}

void UserDialog::RemovedFromManager(WidgetManager* manager)
{
    SkelvDialog::RemovedFromManager(manager);
}

void UserDialog::Draw(Graphics* g)
{
    SkelvDialog::Draw(g);
    if (mScrollWidget != nullptr && IMAGE_DLG_TEXTRECT != nullptr)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(0, 0, 0, 127));
        MyDrawImageBox(g,
                       TRect<int>(mScrollWidget->mX - 6, mScrollWidget->mY - 6, mScrollWidget->mWidth + 12,
                                  mScrollWidget->mHeight + 12),
                       IMAGE_DLG_TEXTRECT);
        g->SetColorizeImages(false);
    }
    if (mHeaderFont != nullptr)
    {
        g->SetColor(Color(0x63, 0xF7, 0xFF));
        g->SetFont(mHeaderFont);
        // Centred over the dialog, with Tovo's picture beside it at the left.
        const std::wstring title = mApp->mLoc.GetString(492, L"TOVO ARE YOU?");
        g->DrawString(title, (mWidth - mHeaderFont->StringWidth(title)) / 2, HeaderBaseline(mHeaderFont));
    }
    if (IMAGE_CHARSEL_10_TOVO_LARGE != nullptr)
        g->DrawImage(IMAGE_CHARSEL_10_TOVO_LARGE, USER_DIALOG_TOVO_IMG_X, 0);
}

void UserDialog::Resize(int x, int y, int w, int h)
{
    SkelvDialog::Resize(x, y, w, h);
    // The base constructor sizes the dialog before the children exist.
    if (mScrollWidget == nullptr || mListWidget == nullptr)
        return;
    mScrollWidget->Resize(USER_DIALOG_X, USER_DIALOG_Y, USER_DIALOG_W, USER_DIALOG_H);
    mListWidget->Resize(0, 0, USER_DIALOG_W, mListWidget->GetOptimalHeight());
    if (mYesButton == nullptr || mNoButton == nullptr)
        return;
    // The application halves the bottom inset; OK and Cancel still keep a whole inset above the
    // frame's bottom line.
    const int buttonY = y + h - mBackgroundInsets.mBottom - SKELV_DIALOG_INSET_H - mYesButton->mHeight;
    mYesButton->Resize(USER_DIALOG_BTN_X, buttonY, USER_DIALOG_BTN_W, mYesButton->mHeight);
    mNoButton->Resize(USER_DIALOG_BTN_X + USER_DIALOG_NO_BTN_X, buttonY, USER_DIALOG_BTN_W,
                      mNoButton->mHeight);
    // The own buttons are children: screen positions less the dialog's corner.
    auto above = [&](SkelvButton* button, const Widget* below, int right)
    {
        if (button == nullptr)
            return;
        const int left = below->mX - x;
        button->Resize(left, below->mY - y - 5 - below->mHeight, right - left, below->mHeight);
    };
    above(mRenameButton, mYesButton, mYesButton->mX - x + mYesButton->mWidth);
    above(mDeleteButton, mNoButton, mNoButton->mX - x + mNoButton->mWidth);
    if (mRenameButton != nullptr && mDeleteButton != nullptr && mCreateButton != nullptr)
        mCreateButton->Resize(mRenameButton->mX, mRenameButton->mY - 5 - mRenameButton->mHeight,
                              mDeleteButton->mX + mDeleteButton->mWidth - mRenameButton->mX,
                              mRenameButton->mHeight);
}

int UserDialog::GetPreferredHeight(int)
{
    return SCREEN_HEIGHT;
}

void UserDialog::ButtonDepress(int id)
{
    Dialog::ButtonDepress(id);
    const std::string name = GetSelName();
    if (id == 0 && !name.empty())
        mApp->DoRenameUserDialog(name);
    else if (id == 1 && !name.empty())
        mApp->DoConfirmDeleteUserDialog(name);
    else if (id == 2)
        mApp->DoCreateUserDialog();
}

void UserDialog::ListClicked(int, int index, int clickCount)
{
    mListWidget->SetSelect(index);
    if (clickCount == 2)
        mApp->FinishUserDialog(true);
}

} // namespace Vask
