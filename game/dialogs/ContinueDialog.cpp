#include "game/dialogs/ContinueDialog.h"

#include <algorithm>

#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/LayoutConstants.h"
#include "game/roles/AppRoles.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/SkelvButton.h"

namespace Vask
{

namespace
{

// Layout units between the row of the two choices and the framework button under it: the faces'
// gap between the rows comes out about the one between the columns.
constexpr int kChoiceGap = 22;
// Pixels between the message and the row of the two choices.
constexpr int kTextGap = 8;
// Layout units between the choices' faces and the frame's sides, besides the buttons' own clear
// sides: about the gap between the two faces.
constexpr int kSideRoom = 12;

// The message without its trailing line breaks, which would only leave blank lines above the
// choices.
std::wstring WithoutTrailingBreaks(std::wstring text)
{
    while (!text.empty() && text.back() == L'\n')
        text.pop_back();
    return text;
}

constexpr int kDeepDimAlpha = 232;

} // namespace

ContinueDialog::ContinueDialog(AppRoles* app, const std::wstring& text)
    : SkelvDialog(kDialogId, true, app->mLoc.GetString(64, L"Continue Game?"), WithoutTrailingBreaks(text),
                  app->mLoc.GetString(65, L"Cancel"), 3),
      mApp(app), mContinueButton(nullptr), mRestartButton(nullptr)
{
    // The question stands centred, apart from the frame by a margin on either side; the buttons
    // keep the frame's width.
    mTextAlign = 0;
    // The bright menu behind lies as dark as a board behind a second dialog: none of its words read.
    mDimAlpha = kDeepDimAlpha;
    mButtonSidePadding = kSideRoom * LayoutUnit();
    mButtonInsetLeft = mContentInsets.mLeft;
    mButtonInsetRight = mContentInsets.mRight;
    mContentInsets.mLeft += DIALOG_CONTINUE_TEXT_MARGIN_X;
    mContentInsets.mRight += DIALOG_CONTINUE_TEXT_MARGIN_X;
    const bool adventure =
        app->mGameMode == GAMEMODE_ADVENTURE || app->mGameMode == GAMEMODE_ADVENTURE_DUSKLEN;
    mContinueButton = MakeButton(
        0, this, adventure ? app->mLoc.GetString(66, L"Continue") : app->mLoc.GetString(68, L"Continue"));
    mRestartButton = MakeButton(1, this,
                                adventure ? app->mLoc.GetString(67, L"Restart Level")
                                          : app->mLoc.GetString(69, L"New Game"));
}

ContinueDialog::~ContinueDialog()
{
    for (SkelvButton* button : {mContinueButton, mRestartButton})
    {
        if (button == nullptr)
            continue;
        if (button->mWidgetManager != nullptr)
            button->mWidgetManager->RemoveWidget(button);
        delete button;
    }
}

void ContinueDialog::AddedToManager(WidgetManager* manager)
{
    SkelvDialog::AddedToManager(manager);
    for (SkelvButton* button : {mContinueButton, mRestartButton})
        if (button != nullptr)
            manager->AddWidget(button);
}

void ContinueDialog::RemovedFromManager(WidgetManager* manager)
{
    SkelvDialog::RemovedFromManager(manager);
    for (SkelvButton* button : {mContinueButton, mRestartButton})
        if (button != nullptr)
            manager->RemoveWidget(button);
}

void ContinueDialog::Resize(int x, int y, int width, int height)
{
    SkelvDialog::Resize(x, y, width, height);
    if (mContinueButton == nullptr || mRestartButton == nullptr || mYesButton == nullptr)
        return;
    const int insetLeft = mButtonInsetLeft;
    const int insetRight = mButtonInsetRight;
    const int buttonWidth = (width - mBackgroundInsets.mLeft - mBackgroundInsets.mRight - insetLeft -
                             insetRight - 2 * mButtonSidePadding - mButtonHorzSpacing) /
                            2;
    const int buttonHeight = mContinueButton->mComponentImage != nullptr
                                 ? mContinueButton->mComponentImage->GetHeight() / 3
                                 : mContinueButton->mHeight;
    mYesButton->Resize(x + width / 2 - buttonWidth / 2, mYesButton->mY, buttonWidth, mYesButton->mHeight);
    const int left = x + insetLeft + mBackgroundInsets.mLeft + mButtonSidePadding;
    const int top = mYesButton->mY - buttonHeight - kChoiceGap * LayoutUnit();
    mContinueButton->Resize(left, top, buttonWidth, buttonHeight);
    mRestartButton->Resize(left + buttonWidth + mButtonHorzSpacing, top, buttonWidth, buttonHeight);
}

// As tall as its text and the framework button need, plus the row of the two choices above that
// button, apart from the text by a gap.
int ContinueDialog::GetPreferredHeight(int width)
{
    EvenOutLines(width);
    const int choiceHeight = mContinueButton != nullptr && mContinueButton->mComponentImage != nullptr
                                 ? mContinueButton->mComponentImage->GetHeight() / 3
                                 : 0;
    return std::min(SCREEN_HEIGHT, SkelvDialog::GetPreferredHeight(width) + kTextGap + choiceHeight +
                                       kChoiceGap * LayoutUnit());
}

void ContinueDialog::EvenOutLines(int width)
{
    if (mLinesFont == nullptr)
        return;
    // The narrowest text width that keeps the line count, shared evenly as margin on both sides.
    const int frame =
        mBackgroundInsets.mLeft + mBackgroundInsets.mRight + mButtonInsetLeft + mButtonInsetRight;
    // The dialog wraps its lines 4 pixels inside the text's insets.
    const int widest = width - frame - 2 * DIALOG_CONTINUE_TEXT_MARGIN_X - 4;
    Graphics measure;
    measure.SetFont(mLinesFont);
    const int spacing = mLinesFont->GetLineSpacing() + mLineSpacingOffset;
    const int even = EvenWrapWidth(this, &measure, mDialogLines, widest, spacing);
    const int margin = DIALOG_CONTINUE_TEXT_MARGIN_X + (widest - even) / 2;
    mContentInsets.mLeft = mButtonInsetLeft + margin;
    mContentInsets.mRight = mButtonInsetRight + margin;
}

void ContinueDialog::ButtonDepress(int id)
{
    // Answered, it takes no further answer while it is still drawn on its way out.
    if (mApp->GetDialog(kDialogId) != this)
        return;
    if (id == 0 || id == 1)
    {
        // Closed at once but still drawn over the menu: the screen the answer opens takes it away
        // with the menu (LeaveWithMainMenu), so the menu never shows bare in between.
        AppRoles* app = mApp;
        app->KillDialog(kDialogId, false, false);
        app->FinishContinueDialog(id == 0);
        app->LeaveWithMainMenu(this);
        return;
    }
    mApp->DoScrollOff(Id());
}

} // namespace Vask
