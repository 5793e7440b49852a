// The dialog factory, sliding dialogs in and off, and the routing of every dialog's answer.
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetMover.h"
#include "game/Board.h"
#include "game/Field/LayoutConstants.h"
#include "game/GameSelectDialog.h"
#include "game/OptionsDialog.h"
#include "game/SkelvCommon.h"
#include "game/SkelvDialog.h"
#include "game/SkelvanderApp.h"

namespace Vask
{

Dialog* SkelvanderApp::NewDialog(int id, bool isModal, const std::wstring& header, const std::wstring& lines,
                                 const std::wstring& footer, int buttonMode)
{
    auto* dialog = new SkelvDialog(id, isModal, header, lines, footer, buttonMode);
    PositionDialog(dialog, DIALOG_DEFAULT_WIDTH);
    return dialog;
}

SkelvDialog* SkelvanderApp::DoDialogScroll(int id, bool isModal, const std::wstring& header,
                                           const std::wstring& lines, const std::wstring& footer,
                                           int buttonMode)
{
    auto* dialog = dynamic_cast<SkelvDialog*>(DoDialog(id, isModal, header, lines, footer, buttonMode));
    if (dialog != nullptr)
        dialog->DoScroll(1);
    return dialog;
}

void SkelvanderApp::DoScrollOff(int id)
{
    if (auto* dialog = dynamic_cast<SkelvDialog*>(GetDialog(id)))
        dialog->DoScrollOff(true);
}

void SkelvanderApp::ShowGameSelectDialog(int type)
{
    // A choice still sliding in leaves the mover before it is deleted.
    if (Dialog* old = GetDialog(GameSelectDialog::kDialogId))
        mWidgetMover->RemoveWidget(old);
    KillDialog(GameSelectDialog::kDialogId);
    auto* dialog = new GameSelectDialog(this, L"", type);
    PositionDialog(dialog, mWidth);
    mScrollDirection = 1;
    ScrollOn(dialog);
    AddDialog(GameSelectDialog::kDialogId, dialog);
}

void SkelvanderApp::FinishGameSelectDialog()
{
    if (GetDialog(45) == nullptr)
        return;
    DoScrollOff(45);
    ShowMainMenu();
}

void SkelvanderApp::BringDialogsToFront()
{
    const auto& widgets = mWidgetManager->mWidgets;
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
    {
        if (dynamic_cast<OptionsDialog*>(*it) != nullptr)
        {
            mWidgetManager->BringToFront(*it);
            return;
        }
    }
}

void SkelvanderApp::DialogButtonDepress(int dialogId, int buttonId)
{
    const bool yes = buttonId == Dialog::ID_YES;
    switch (dialogId)
    {
    case 2:
        FinishConfirmDeleteUserDialog(yes);
        return;
    case 4:
        FinishConfirmMainMenuDialog(yes);
        return;
    case 5:
        FinishConfirmQuitDialog(yes);
        return;
    case 6:
        FinishConfirmRestartLevelDialog(yes);
        return;
    case 7:
        FinishConfirmNewChallengeDialog(yes);
        return;
    case 8:
        FinishConfirmRestartAdventureDialog(yes);
        return;
    case 10:
        FinishCreateUserDialog(yes);
        return;
    case 11:
    case 21:
        FinishNameErrorDialog(dialogId);
        return;
    case 13:
        // The duel rules notice held the board's play while it showed.
        DoScrollOff(13);
        if (mBoard != nullptr)
            mBoard->mInDialog = false;
        return;
    case 14:
        FinishTipDialog(yes);
        return;
    case 19:
        FinishOptionsDialog(yes, true);
        return;
    case 20:
        FinishRenameUserDialog(yes);
        return;
    case 24:
        FinishUserDialog(yes);
        return;
    case 34:
        KillDialog(34);
        if (mBoard != nullptr)
        {
            mBoard->Pause(false);
            mWidgetManager->SetFocus(mBoard);
            if (mBoard->mReplayViewer)
                DoReplayFileDialog(true, false);
        }
        return;
    default:
        DoScrollOff(dialogId);
        return;
    }
}

void SkelvanderApp::ButtonDepress(int buttonId)
{
    if (buttonId == 1)
        Shutdown();
    else if (buttonId == 3)
        SwitchScreenMode(true, true, false);
}

} // namespace Vask
