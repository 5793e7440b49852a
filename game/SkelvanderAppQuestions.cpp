// The questions before a game is thrown away or the program left, and the options dialog.
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/model/DialogId.h"
#include "game/play/Board.h"
#include "game/play/ReplayDialog.h"
#include "game/records/PlayerInfo.h"
#include "game/screens/MainMenu.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/SkelvDialog.h"

namespace Vask
{

namespace
{

// An empty string keeps the label the dialog already has, which lets a caller rename only the yes
// button. A missing button is skipped.
void Relabel(Dialog* dialog, const std::wstring& yes, const std::wstring& no)
{
    if (dialog->mYesButton != nullptr && !yes.empty())
        dialog->mYesButton->mLabel = yes;
    if (dialog->mNoButton != nullptr && !no.empty())
        dialog->mNoButton->mLabel = no;
}

} // namespace

void SkelvanderApp::DoConfirmQuitDialog()
{
    // DoDialogScroll places the dialog and starts its slide, so the position is set again below
    // and the slide restarted from the other direction.
    SkelvDialog* dialog =
        DoDialogScroll(DialogId::Quit, true, mLoc.GetString(396, L"Quit Borrin?"),
                       mLoc.GetString(397, L"Are you sure you want to\nquit the game?"), L"", 1);
    if (dialog == nullptr)
        return;
    // Plain pixels on every display, sliding up from the bottom edge.
    dialog->Resize(235, 280, dialog->mWidth, dialog->mHeight);
    dialog->DoScroll(-1, mDisplay);
}

void SkelvanderApp::FinishConfirmQuitDialog(bool yes)
{
    if (!yes)
    {
        DoScrollOff(DialogId::Quit);
        return;
    }
    // The dialog is removed at once and not slid off, because Shutdown follows directly.
    KillDialog(DialogId::Quit);
    Shutdown();
}

void SkelvanderApp::DoConfirmMainMenuDialog()
{
    // The question is asked only when there is a game worth saving, a shot has been made and the
    // profile has confirmed fewer than three times. With a count of 0, 1 or 2 it appears; at 3 the
    // menu opens directly. The null test on the board has to come first, since the later tests use
    // it.
    if (mBoard == nullptr || !mBoard->Record().NeedSaveGame() || mPlayerInfo == nullptr ||
        mPlayerInfo->mMainMenuConfirmCount >= 3 || !mBoard->HasShot())
    {
        DoToMenu();
        return;
    }
    auto* dialog = dynamic_cast<SkelvDialog*>(DoDialog(
        DialogId::LeaveGame, true, mLoc.GetString(422, L"Leave Game?"),
        mLoc.GetString(423, L"Your game session will be saved upon leaving.  Do you want to continue?"), L"",
        2));
    if (dialog == nullptr)
        return;
    Relabel(dialog, mLoc.GetString(424, L"Leave"), mLoc.GetString(757, L"Cancel"));
    // Over the options dialog the question is centred vertically: a height of 200 in an
    // application 600 high gives y = 300 - 100 = 200. Otherwise it keeps the y it was given.
    if (GetDialog(OptionsDialog::kDialogId) != nullptr)
        dialog->Resize(dialog->mX, mHeight / 2 - dialog->mHeight / 2, dialog->mWidth, dialog->mHeight);
    dialog->DoScroll(1, mDisplay);
}

void SkelvanderApp::FinishConfirmMainMenuDialog(bool yes)
{
    DoScrollOff(DialogId::LeaveGame);
    if (!yes)
        return;
    if (mPlayerInfo != nullptr)
    {
        // Only a yes counts towards the limit of three; a cancelled question leaves the count
        // alone. The profile is marked as changed here but not written.
        ++mPlayerInfo->mMainMenuConfirmCount;
        mPlayerInfo->mDirty = true;
    }
    DoToMenu();
}

// The game mode picks the wording and y the position. A y of 1 or more is used as given; 0 or less
// leaves the choice to the code below.
void SkelvanderApp::DoConfirmRestartLevelDialog(int y)
{
    std::wstring header, text, yesLabel;
    if (mGameMode == GAMEMODE_CHALLENGE)
    {
        header = mLoc.GetString(426, L"Restart Challenge?");
        text = mLoc.GetString(427, L"Are you sure that you want to restart the challenge?");
        yesLabel = mLoc.GetString(425, L"Restart");
    }
    else if (mGameMode == GAMEMODE_ADVENTURE || mGameMode == GAMEMODE_ADVENTURE_DUSKLEN)
    {
        header = mLoc.GetString(428, L"Restart Level?");
        text = mLoc.GetString(429, L"Are you sure that you want to restart the level?");
        yesLabel = mLoc.GetString(425, L"Restart");
    }
    else
    {
        // In the remaining modes a board with nothing to save needs no question, so the yes path
        // runs directly and no dialog is created.
        if (mBoard != nullptr && !mBoard->Record().NeedSaveGame())
        {
            FinishConfirmRestartLevelDialog(true);
            return;
        }
        header = mLoc.GetString(430, L"New Level?");
        text = mLoc.GetString(431, L"Are you sure that you want to pick a new level?");
        yesLabel = mLoc.GetString(432, L"New Level");
    }
    SkelvDialog* dialog = DoDialogScroll(DialogId::RestartLevel, true, header, text, L"", 2);
    if (dialog == nullptr)
        return;
    Relabel(dialog, yesLabel, mLoc.GetString(758, L"Cancel"));
    // The slide-in just started aims at where the registry placed the question.
    int targetY = dialog->IsScrolling() ? dialog->mSlideTargetY : dialog->mY;
    // An explicit y wins, then the vertical centre if the options dialog is open, and otherwise
    // the position already chosen. The resize has to come before DoScroll, so that the new slide
    // starts from the final place.
    if (y >= 1)
        targetY = y;
    else if (GetDialog(OptionsDialog::kDialogId) != nullptr)
        targetY = mHeight / 2 - dialog->mHeight / 2;
    dialog->Resize(dialog->mX, targetY, dialog->mWidth, dialog->mHeight);
    dialog->DoScroll(1, mDisplay);
}

void SkelvanderApp::FinishConfirmRestartLevelDialog(bool yes)
{
    // May be null, because DoConfirmRestartLevelDialog also calls this without showing the
    // question. Later uses therefore test it again.
    auto* question = dynamic_cast<SkelvDialog*>(GetDialog(DialogId::RestartLevel));
    if (question != nullptr)
        question->DoScrollOff(true);
    if (!yes || mBoard == nullptr)
        return;
    // Applies the settings ticked in the options dialog, slides it off and resumes the board.
    // Without an options dialog it does nothing.
    FinishOptionsDialog(true, true);
    // These two modes go back to the level screen to pick a new level and return here, so the
    // Reset at the end serves only the other modes.
    if (mGameMode == GAMEMODE_QUICKPLAY || mGameMode == GAMEMODE_DUEL)
    {
        mBoard->SetAllowSaveGame(false);
        mBoard->SubmitTotalStats();
        ShowLevelScreen(false, false, false);
        return;
    }
    // A challenge starts over from its first game, so both counters go to 0 before the level is
    // reset.
    if (mGameMode == GAMEMODE_CHALLENGE)
    {
        mBoard->SetGameNum(0);
        mBoard->SetTrophyLevelIndex(0);
    }
    // The question is still sliding off at this point, so its buttons are disabled to stop a
    // second click from answering it again.
    if (question != nullptr)
        for (DialogButton* button : {question->mYesButton, question->mNoButton})
            if (button != nullptr)
                button->SetDisabled(true);
    mBoard->Levels().Reset();
}

void SkelvanderApp::DoConfirmNewChallengeDialog()
{
    Dialog* dialog =
        DoDialog(DialogId::NewChallenge, true, mLoc.GetString(433, L"New Challenge?"),
                 mLoc.GetString(434, L"Are you sure that you want to choose a new challenge? Your "
                                     L"progress on this challenge will be lost."),
                 L"", 2);
    auto* question = dynamic_cast<SkelvDialog*>(dialog);
    if (question == nullptr)
        return;
    // The empty second string keeps the dialog's own no label.
    Relabel(question, mLoc.GetString(435, L"New Challenge"), L"");
    PositionDialog(question, DIALOG_NEW_CHALLENGE_W);
    question->DoScroll(1, mDisplay);
}

void SkelvanderApp::FinishConfirmNewChallengeDialog(bool yes)
{
    DoScrollOff(DialogId::NewChallenge);
    if (!yes)
        return;
    FinishOptionsDialog(true, true);
    ShowTrophyScreen(false);
    // Only level pack 1 selects slot 1; every other value, such as 0 or 2, selects slot 0. The
    // saved challenge goes only after a yes, so cancelling keeps it.
    if (mPlayerInfo != nullptr)
        mPlayerInfo->DeleteSavedGame(GAMEMODE_CHALLENGE, mGameLevelPack == 1 ? 1 : 0);
}

void SkelvanderApp::DoConfirmRestartAdventureDialog()
{
    auto* question = dynamic_cast<SkelvDialog*>(DoDialog(
        DialogId::RestartAdventure, true, mLoc.GetString(802, L"Adventure Complete"),
        mLoc.GetString(801, L"You've already completed the last level in Adventure. Do you want to start a "
                            L"^00FF00^NEW GAME?^oldclr^"),
        L"", 2));
    if (question == nullptr)
        return;
    Relabel(question, mLoc.GetString(803, L"New Game"), L"");
    PositionDialog(question, DIALOG_RESTART_ADVENTURE_W);
    question->DoScroll(1, mDisplay);
}

void SkelvanderApp::FinishConfirmRestartAdventureDialog(bool yes)
{
    DoScrollOff(DialogId::RestartAdventure);
    if (!yes || mPlayerInfo == nullptr)
        return;
    // The adventure is reset before the menu starts the game, so that the start sees the reset
    // profile. Without a menu only the reset takes place.
    mPlayerInfo->RestartAdventure();
    if (mMainMenu != nullptr)
        mMainMenu->StartGame();
}

// The pause set here is lifted at the end of FinishOptionsDialog, on both its sliding and its
// immediate path, so the dialog should be closed through that method.
void SkelvanderApp::DoOptionsDialog()
{
    PauseBoard(true);
    auto* dialog = new OptionsDialog(this, mBoard != nullptr);
    PositionDialog(dialog, mWidth);
    dialog->DoScroll(1, mDisplay);
    AddDialog(OptionsDialog::kDialogId, dialog);
}

// The base class gets the request first. After that it is handled only with no dialog open and a
// board attached to a widget manager, by pressing the board's menu button. The result is true only
// if the options dialog really opened.
bool SkelvanderApp::BackRequested()
{
    if (VaskAppBase::BackRequested())
        return true;
    if (GetDialogCount() != 0 || mBoard == nullptr || mBoard->mWidgetManager == nullptr)
        return false;
    mBoard->ButtonDepress(0); // the board's menu button
    return GetDialog(OptionsDialog::kDialogId) != nullptr;
}

void SkelvanderApp::FinishOptionsDialog(bool apply, bool slide)
{
    auto* dialog = dynamic_cast<OptionsDialog*>(GetDialog(OptionsDialog::kDialogId));
    if (dialog == nullptr)
        return;
    if (apply)
    {
        // Read outside the profile test, because the application and the board follow this setting
        // even when no profile can store it.
        const bool colorblind = dialog->ColorblindChecked();
        if (mPlayerInfo != nullptr)
        {
            mPlayerInfo->SetColorblind(colorblind);
            mPlayerInfo->SetLeftHanded(dialog->LeftHandedChecked());
            mPlayerInfo->SaveIfDirty();
        }
        // SetColorblind stands first so that it runs even without a board; its result then decides
        // whether the board has to catch up.
        if (SetColorblind(colorblind) && mBoard != nullptr)
            mBoard->SyncColorblind();
        if (mBoard != nullptr)
        {
            // True selects the layout for players who are not left-handed, which is also the one
            // used without a profile. The replay bar is placed again afterwards, but only while it
            // is visible and attached.
            mBoard->SetPadLayout(mPlayerInfo == nullptr || !mPlayerInfo->mLeftHanded);
            if (mBoard->ReplayControls() != nullptr && mBoard->ReplayControls()->mVisible &&
                mBoard->ReplayControls()->mWidgetManager != nullptr)
                mBoard->PositionReplayDialog();
        }
    }
    if (slide)
        dialog->DoScrollOff(true);
    else
        KillDialog(OptionsDialog::kDialogId);
    PauseBoard(false);
}

} // namespace Vask
