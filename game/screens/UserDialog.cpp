#include "game/screens/UserDialog.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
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
    // A name fills its row: the list's own font stands small in rows this tall, and a name is
    // short enough (NewUserDialog::kMaxNameChars) for the large one.
    if (FONT_OVERLOAD24OUTLINE != nullptr)
        mListWidget->mFont = FONT_OVERLOAD24OUTLINE;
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
        const TRect<int> box(mScrollWidget->mX - kListMargin, mScrollWidget->mY - kListMargin,
                             mScrollWidget->mWidth + 2 * kListMargin,
                             mScrollWidget->mHeight + 2 * kListMargin);
        g->SetColorizeImages(true);
        g->SetColor(Color(0, 0, 0, 127));
        MyDrawImageBox(g, box, IMAGE_DLG_TEXTRECT);
        // Tovo stands in a recess of the same look beside it, his ledge on its floor.
        if (mPictureBox.mWidth > 0)
            MyDrawImageBox(g, mPictureBox, IMAGE_DLG_TEXTRECT);
        g->SetColorizeImages(false);
        // Every row the box holds past the profiles shows as a free slot: the selected row's
        // plate, faint, so the box reads as places for more players.
        const int row = mListWidget != nullptr ? mListWidget->ItemHeight() : 0;
        const int used = mListWidget != nullptr ? mListWidget->GetLineCount() : 0;
        if (IMAGE_DLG_GROUPRECT != nullptr)
        {
            g->SetColorizeImages(true);
            // Opaque: translucent cells of the stretched plate would brighten where they meet.
            g->SetColor(Color(kFreeSlotTint));
            for (int k = used; row > 0 && (k + 1) * row <= mScrollWidget->mHeight; ++k)
                MyDrawImageBox(g,
                               TRect<int>(mScrollWidget->mX, mScrollWidget->mY + kListPad + k * row,
                                          mScrollWidget->mWidth, row),
                               IMAGE_DLG_GROUPRECT);
            g->SetColorizeImages(false);
        }
    }
    // Centred over the dialog, with Tovo's picture beside it at the left.
    DrawTitle(g, mApp->mLoc.GetString(492, L"TOVO ARE YOU?"), mWidth, HeaderBaseline(mHeaderFont));
    if (IMAGE_CHARSEL_10_TOVO_LARGE != nullptr)
        g->DrawImage(IMAGE_CHARSEL_10_TOVO_LARGE, mPictureX, mPictureY);
}

void UserDialog::Resize(int x, int y, int w, int h)
{
    SkelvDialog::Resize(x, y, w, h);
    // The base constructor sizes the dialog before the children exist.
    if (mScrollWidget == nullptr || mListWidget == nullptr)
        return;
    // Columns across the content: Tovo over the first, the list box over the other two; under
    // them Create New User (as wide as the first, for its long label), Rename and Delete one per
    // column, then OK and Cancel as wide as Rename, a centred pair.
    const int left = mBackgroundInsets.mLeft + mContentInsets.mLeft;
    const int wide = (GetWidth() - 2 * kColumnGap) * 2 / 5;
    const int column = (GetWidth() - 2 * kColumnGap - wide) / 2;
    // The box's edges line up with the buttons' faces, inside their clear sides.
    const int listX = left + wide + kColumnGap + kButtonClearSide + kListMargin;
    const int listW = 2 * column + kColumnGap - 2 * (kButtonClearSide + kListMargin);
    const int rows = std::max(1, mListWidget->ItemHeight()) * kListRows;
    mScrollWidget->Resize(listX, USER_DIALOG_Y, listW, rows);
    mListWidget->Resize(0, 0, mScrollWidget->mWidth, mListWidget->GetOptimalHeight());
    const int boxBottom = USER_DIALOG_Y + rows + kListMargin;
    Image* tovo = IMAGE_CHARSEL_10_TOVO_LARGE;
    mPictureX = tovo != nullptr ? left + (wide - tovo->GetWidth()) / 2 : 0;
    mPictureY = tovo != nullptr ? boxBottom - tovo->GetHeight() : 0;
    mPictureBox = TRect<int>(left + kButtonClearSide, USER_DIALOG_Y - kListMargin,
                             wide - 2 * kButtonClearSide, rows + 2 * kListMargin);
    if (mYesButton == nullptr || mNoButton == nullptr)
        return;
    // The two rows share the room under the box evenly; the application halves the bottom inset,
    // and OK and Cancel still keep a whole inset above the frame's bottom line.
    const int buttonH = mYesButton->mHeight;
    const int floor = h - mBackgroundInsets.mBottom - SKELV_DIALOG_INSET_H;
    const int gap = std::max(5, (floor - boxBottom - 2 * buttonH) / 3);
    const int okY = floor - gap / 2 - buttonH;
    const int rowY = okY - gap - buttonH;
    mYesButton->Resize(x + w / 2 - kColumnGap / 2 - column, y + okY, column, buttonH);
    mNoButton->Resize(x + w / 2 + kColumnGap / 2, y + okY, column, buttonH);
    if (mCreateButton != nullptr)
        mCreateButton->Resize(left, rowY, wide, buttonH);
    int k = 0;
    for (SkelvButton* button : {mRenameButton, mDeleteButton})
    {
        if (button != nullptr)
            button->Resize(left + wide + kColumnGap + k * (column + kColumnGap), rowY, column, buttonH);
        ++k;
    }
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
