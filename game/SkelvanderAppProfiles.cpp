// Profiles: the name entries for a new profile and a rename, the picker, the delete question
// and the name errors.
#include "framework/core/VaskString.h"
#include "framework/core/Win32Emulation.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/SkelvanderApp.h"
#include "game/model/DialogId.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "game/records/StageMgr.h"
#include "game/records/StatsMgr.h"
#include "game/screens/MainMenu.h"
#include "game/screens/NewUserDialog.h"
#include "game/screens/UserDialog.h"
#include "game/ui/GameWidgets.h"

namespace Vask
{

// Callers change the profile manager first and call this afterwards. The outcome is not handed
// back, so a failed write leaves only a debug line and the caller carries on.
void SkelvanderApp::SaveRoster()
{
    // The profiles stay current for this run even when the roster cannot be written.
    if (!mProfileMgr->Save())
        OutputDebugStringA("Profile roster not saved: userdata/users.dat\n");
}

// Null is accepted and means that no profile is current. The stats name is filled in only while it
// is still empty, so a later switch of profile leaves it alone. The outgoing profile is not saved
// here; callers that need that do it themselves.
void SkelvanderApp::SetCurrentProfile(PlayerInfo* profile)
{
    mPlayerInfo = profile;
    if (profile != nullptr && mStatsMgr->mName.empty())
        mStatsMgr->mName = profile->mName;
}

// The id alone picks the body text, while the header and button strings come from the caller. The
// name entry underneath is not closed, so the player can correct the name once
// FinishNameErrorDialog has run.
void SkelvanderApp::ShowNameError(DialogId id, int header, const wchar_t* headerText, int button)
{
    const std::wstring text =
        id == DialogId::CreateNameError
            ? mLoc.GetString(454, L"Please enter your name to create a new user profile "
                                  L"for storing high score data and game progress.")
            : mLoc.GetString(467, L"The name you entered is already being used.  "
                                  L"Please enter a unique player name.");
    DoDialogScroll(id, true, mLoc.GetString(header, headerText), text, mLoc.GetString(button, L"OK"), 3);
}

void SkelvanderApp::DoCreateUserDialog()
{
    KillDialog(NewUserDialog::kCreateId);
    auto* dialog = new NewUserDialog(this, false, true);
    const int width = dialog->mWidth;
    const int height = dialog->GetPreferredHeight(width);
    // The new dialog is not registered yet, so the count covers only the others. With none open
    // PositionDialog places it; otherwise it is centred by hand, for example at x = 200 for a
    // width of 400 in an application 800 wide.
    if (GetDialogCount() == 0)
        PositionDialog(dialog, width);
    else
        dialog->Resize((mWidth - width) / 2, (mHeight - height) / 2, width, height);
    dialog->DoScroll(1, mDisplay);
    AddDialog(NewUserDialog::kCreateId, dialog);
}

// The answer, the typed name and the presence of a current profile decide together. The early
// checks deal with cancelling and with missing names, and their order matters because each later
// one relies on what the earlier ones have ruled out. Only yes with a typed name reaches the
// roster.
void SkelvanderApp::FinishCreateUserDialog(bool yes)
{
    auto* dialog = dynamic_cast<NewUserDialog*>(GetDialog(NewUserDialog::kCreateId));
    if (dialog == nullptr)
        return;
    const std::string name = dialog->GetName();
    // Once a profile is current, an empty entry counts as a cancel, even when the answer was yes.
    if (name.empty() && mPlayerInfo != nullptr)
    {
        DoScrollOff(NewUserDialog::kCreateId);
        return;
    }
    if (name.empty() && yes)
    {
        ShowNameError(DialogId::CreateNameError, 455, L"Enter Your Name", 456);
        return;
    }
    // Without a current profile the entry cannot be cancelled: the error goes up and the entry
    // stays open under it, even if a name was typed.
    if (mPlayerInfo == nullptr && !yes)
    {
        ShowNameError(DialogId::CreateNameError, 457, L"Enter Your Name", 458);
        return;
    }
    // Only a cancel with a typed name and a current profile gets this far, so the name is simply
    // dropped.
    if (!yes)
    {
        DoScrollOff(NewUserDialog::kCreateId);
        return;
    }
    // A full roster drops its least recently used profile, which may be the current one.
    const std::string previousName = mPlayerInfo != nullptr ? mPlayerInfo->mName : std::string();
    // A null result is handled as a refused name: nothing is saved or switched, and the entry
    // stays open for another try.
    PlayerInfo* profile = mProfileMgr->AddProfile(name);
    if (profile == nullptr)
    {
        ShowNameError(DialogId::CreateNameError, 459, L"Name Conflict", 461);
        return;
    }
    SaveRoster();
    // After AddProfile the old pointer may refer to a dropped record, so it is only compared with
    // null. The record itself is found again through the name copied beforehand; if it was
    // dropped, the search fails and there is nothing to save.
    if (mPlayerInfo != nullptr)
    {
        auto previous = mProfileMgr->mProfileMap.find(previousName);
        if (previous != mProfileMgr->mProfileMap.end())
            previous->second.SaveIfDirty();
    }
    SetCurrentProfile(profile);
    mWidgetManager->MarkAllDirty();
    dialog->DoApproved();
    // The menu picks up the new profile only after SetCurrentProfile has run, and then takes the
    // focus back from the entry.
    if (mMainMenu != nullptr)
    {
        mMainMenu->SyncPlayerInfo();
        mWidgetManager->SetFocus(mMainMenu);
    }
}

// Closes the error and puts the focus back in the edit field of the entry that caused it.
// CreateNameError leads to the create entry, any other id to the rename entry. If that entry is
// gone, only the error closes.
void SkelvanderApp::FinishNameErrorDialog(DialogId id)
{
    DoScrollOff(id);
    auto* entry = dynamic_cast<NewUserDialog*>(
        GetDialog(id == DialogId::CreateNameError ? NewUserDialog::kCreateId : NewUserDialog::kRenameId));
    if (entry != nullptr)
        mWidgetManager->SetFocus(entry->mEditWidget);
}

void SkelvanderApp::DoUserDialog()
{
    KillDialog(UserDialog::kDialogId);
    auto* dialog = new UserDialog(this);
    dialog->mContentInsets.mBottom /= 2;
    PositionDialog(dialog, mWidth);
    dialog->DoScroll(1, mDisplay);
    AddDialog(UserDialog::kDialogId, dialog);
}

void SkelvanderApp::FinishUserDialog(bool yes)
{
    auto* dialog = dynamic_cast<UserDialog*>(GetDialog(UserDialog::kDialogId));
    if (dialog == nullptr)
        return;
    if (yes)
    {
        // The outgoing profile is saved while mPlayerInfo still points to it; after the switch its
        // unsaved changes could no longer be reached from here.
        if (mPlayerInfo != nullptr)
            mPlayerInfo->SaveIfDirty();
        // If the selected name has no record, the current profile simply stays in place and the
        // picker still closes.
        if (PlayerInfo* profile = mProfileMgr->GetProfile(dialog->GetSelName()))
        {
            SetCurrentProfile(profile);
            profile->UpdateBorrinAcedLevels(*mStageMgr, *mHighScoreMgr);
            mWidgetManager->MarkAllDirty();
            if (mMainMenu != nullptr)
                mMainMenu->SyncPlayerInfo();
            CheckMaxStage();
        }
    }
    if (mMainMenu != nullptr)
        mWidgetManager->SetFocus(mMainMenu);
    DoScrollOff(UserDialog::kDialogId);
}

void SkelvanderApp::DoConfirmDeleteUserDialog(const std::string& name)
{
    KillDialog(DialogId::DeleteProfile);
    const std::wstring text =
        StrFormat(mLoc.GetString(463, L"This will permanently remove '%S' from the player roster!").c_str(),
                  StringToWString(name).c_str());
    auto* dialog = dynamic_cast<SkelvDialog*>(
        DoDialog(DialogId::DeleteProfile, true, mLoc.GetString(462, L"Delete User?"), text, L"", 1));
    // DoDialog returns a general dialog, so the cast may yield null; in that case the slide and
    // the labels are skipped.
    if (dialog == nullptr)
        return;
    dialog->DoScroll(1, mDisplay);
    if (dialog->mYesButton != nullptr)
        dialog->mYesButton->mLabel = mLoc.GetString(464, L"Delete");
    if (dialog->mNoButton != nullptr)
        dialog->mNoButton->mLabel = mLoc.GetString(465, L"Cancel");
}

void SkelvanderApp::FinishConfirmDeleteUserDialog(bool yes)
{
    DoScrollOff(DialogId::DeleteProfile);
    if (!yes)
        return;
    auto* picker = dynamic_cast<UserDialog*>(GetDialog(UserDialog::kDialogId));
    if (picker == nullptr)
        return;
    const std::string current = mPlayerInfo != nullptr ? mPlayerInfo->mName : std::string();
    const std::string selected = picker->GetSelName();
    // The pointer is cleared before the record is deleted, so it is not left referring to a
    // removed profile. Deleting a different profile leaves it set, and the search for a
    // replacement below is skipped.
    if (selected == current)
        mPlayerInfo = nullptr;
    mProfileMgr->DeleteProfile(selected);
    picker->FinishDeleteUser();
    if (mPlayerInfo == nullptr)
    {
        // FinishDeleteUser has already run, so the picker's selection is now the candidate to take
        // over. If that name has no record, GetAnyProfile supplies one, and null remains only when
        // it finds none either.
        PlayerInfo* profile = mProfileMgr->GetProfile(picker->GetSelName());
        if (profile == nullptr)
            profile = mProfileMgr->GetAnyProfile();
        if (profile != nullptr)
            profile->UpdateBorrinAcedLevels(*mStageMgr, *mHighScoreMgr);
        SetCurrentProfile(profile);
    }
    SaveRoster();
    // With no profile left, the create entry opens at once. FinishCreateUserDialog refuses a
    // cancel in this state, so the player has to enter a name.
    if (mPlayerInfo == nullptr)
        DoCreateUserDialog();
    mWidgetManager->MarkAllDirty();
}

void SkelvanderApp::DoRenameUserDialog(const std::string& name)
{
    KillDialog(NewUserDialog::kRenameId);
    auto* dialog = new NewUserDialog(this, true, false);
    const int width = dialog->mWidth;
    // Centred across the application but set at a fixed 10 from the top, unlike the create entry,
    // which is centred in both directions when other dialogs are open.
    dialog->Resize((mWidth - width) / 2, 10, width, dialog->GetPreferredHeight(width));
    dialog->SetName(StringToWString(name));
    dialog->DoScroll(1, mDisplay);
    AddDialog(NewUserDialog::kRenameId, dialog);
}

void SkelvanderApp::FinishRenameUserDialog(bool yes)
{
    if (!yes)
    {
        DoScrollOff(NewUserDialog::kRenameId);
        return;
    }
    auto* picker = dynamic_cast<UserDialog*>(GetDialog(UserDialog::kDialogId));
    auto* entry = dynamic_cast<NewUserDialog*>(GetDialog(NewUserDialog::kRenameId));
    // The old name comes from the picker's selection and the new one from the entry, so both
    // dialogs must still be open for a rename.
    if (picker == nullptr || entry == nullptr)
        return;
    const std::string oldName = picker->GetSelName();
    const std::string newName = entry->GetName();
    // An empty name is taken as a cancel here and raises no error, because the profile keeps the
    // name it has.
    if (newName.empty())
    {
        DoScrollOff(NewUserDialog::kRenameId);
        return;
    }
    if (mPlayerInfo != nullptr)
        mPlayerInfo->SaveIfDirty();
    // Must be worked out before RenameProfile, while the old name still finds the record.
    // Comparing pointers shows whether the picked profile is the current one or another in the
    // list.
    const bool renamingCurrent = mPlayerInfo != nullptr && mProfileMgr->GetProfile(oldName) == mPlayerInfo;
    // On a refusal the entry stays open under the error, and neither the roster file nor the
    // picker is touched.
    if (!mProfileMgr->RenameProfile(oldName, newName))
    {
        ShowNameError(DialogId::RenameNameError, 466, L"Name Conflict", 468);
        return;
    }
    SaveRoster();
    // The roster may have moved the renamed profile: the current one is looked up again.
    if (renamingCurrent)
        mPlayerInfo = mProfileMgr->GetProfile(newName);
    if (mPlayerInfo != nullptr)
        mPlayerInfo->UpdateBorrinAcedLevels(*mStageMgr, *mHighScoreMgr);
    picker->FinishRenameUser(newName);
    mWidgetManager->MarkAllDirty();
    DoScrollOff(NewUserDialog::kRenameId);
}

} // namespace Vask
