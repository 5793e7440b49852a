// The dialog factory, sliding dialogs in and off, and the routing of every dialog's answer.
#include "framework/core/VaskString.h"
#include "framework/core/Win32Emulation.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetMover.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/play/Board.h"
#include "game/screens/GameSelectDialog.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/SkelvDialog.h"

#include <algorithm>

namespace Vask
{

// Builds the dialog and places it at the default width, but neither registers nor shows it. No
// pointer is kept here, so the caller takes charge of the returned object.
Dialog* SkelvanderApp::NewDialog(int id, bool isModal, const std::wstring& header, const std::wstring& lines,
                                 const std::wstring& footer, int buttonMode)
{
    auto* dialog = new SkelvDialog(DialogId(id), isModal, header, lines, footer, buttonMode);
    PositionDialog(dialog, DIALOG_DEFAULT_WIDTH);
    return dialog;
}

// DoDialog hands back the base type, so the cast finds out whether a SkelvDialog was really made.
// If not, the slide and the log line are skipped and the caller gets null.
SkelvDialog* SkelvanderApp::DoDialogScroll(DialogId id, bool isModal, const std::wstring& header,
                                           const std::wstring& lines, const std::wstring& footer,
                                           int buttonMode)
{
    auto* dialog = dynamic_cast<SkelvDialog*>(DoDialog(id, isModal, header, lines, footer, buttonMode));
    if (dialog != nullptr)
    {
        dialog->DoScroll(1, mDisplay);
        // Each message on one line of the log.
        std::string text = WStringToString(header + L": " + lines);
        std::replace(text.begin(), text.end(), '\n', ' ');
        OutputDebugStringA(("Message: " + text).c_str());
    }
    return dialog;
}

// Does nothing when no dialog has this id or when it is not a SkelvDialog, so callers need not
// check first.
void SkelvanderApp::DoScrollOff(DialogId id)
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
    // Without this check, a call made while no pack choice is registered would still bring up the
    // main menu.
    if (GetDialog(DialogId::LevelPackChoice) == nullptr)
        return;
    DoScrollOff(DialogId::LevelPackChoice);
    ShowMainMenu();
}

void SkelvanderApp::BringDialogsToFront()
{
    const auto& widgets = mWidgetManager->mWidgets;
    // Searches from the end of the widget list, so the last OptionsDialog in it is the one raised;
    // other dialogs keep their place. The list is the manager's own, not a copy, and raising a
    // widget may reorder it, which is why the method returns at once instead of moving the
    // iterator on.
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
    // Any button other than ID_YES counts as a no.
    const bool yes = buttonId == Dialog::ID_YES;
    const auto id = DialogId(dialogId);
    switch (id)
    {
    case DialogId::DeleteProfile:
        FinishConfirmDeleteUserDialog(yes);
        return;
    case DialogId::LeaveGame:
        FinishConfirmMainMenuDialog(yes);
        return;
    case DialogId::Quit:
        FinishConfirmQuitDialog(yes);
        return;
    case DialogId::RestartLevel:
        FinishConfirmRestartLevelDialog(yes);
        return;
    case DialogId::NewChallenge:
        FinishConfirmNewChallengeDialog(yes);
        return;
    case DialogId::RestartAdventure:
        FinishConfirmRestartAdventureDialog(yes);
        return;
    case DialogId::CreateProfile:
        FinishCreateUserDialog(yes);
        return;
    // Both name errors share one handler, which gets the id so that it can tell creating from
    // renaming.
    case DialogId::CreateNameError:
    case DialogId::RenameNameError:
        FinishNameErrorDialog(id);
        return;
    case DialogId::DuelRules:
        // The duel rules notice held the board's play while it showed.
        DoScrollOff(DialogId::DuelRules);
        if (mBoard != nullptr)
            mBoard->SetInDialog(false);
        return;
    case DialogId::Tip:
        FinishTipDialog(yes);
        return;
    case DialogId::Options:
        FinishOptionsDialog(yes, true);
        return;
    case DialogId::RenameProfile:
        FinishRenameUserDialog(yes);
        return;
    case DialogId::ProfilePicker:
        FinishUserDialog(yes);
        return;
    case DialogId::PlayerFileError:
        FinishPlayerFileProblems();
        return;
    case DialogId::ReplayLoadError:
        // The error is removed at once instead of sliding off, so it is gone before the board
        // resumes. A board in replay viewing then gets the file dialog again, letting the player
        // pick another replay.
        KillDialog(DialogId::ReplayLoadError);
        if (mBoard != nullptr)
        {
            mBoard->Pause(false);
            mWidgetManager->SetFocus(mBoard);
            if (mBoard->ReplayViewer())
                DoReplayFileDialog(true, false);
        }
        return;
    // Plain notices end up here. LoadError, which ShowBoard raises, has no case of its own and
    // just slides off.
    default:
        DoScrollOff(id);
        return;
    }
}

// Ids other than 1 and 3 are ignored.
void SkelvanderApp::ButtonDepress(int buttonId)
{
    if (buttonId == 1)
        Shutdown();
    else if (buttonId == 3)
        SwitchScreenMode(true, true, false);
}

} // namespace Vask
