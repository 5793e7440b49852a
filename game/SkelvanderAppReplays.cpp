// The replay browser's side of the application: opening it, the menu's entry and caption
// rewrites.

#include "TarnLib/DataReaderException.h"
#include "TarnLib/DataSync.h"
#include "TarnLib/DataWriter.h"
#include "framework/app/VaskPlatform.h"
#include "framework/core/Win32Emulation.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "game/model/DialogId.h"
#include "game/play/Board.h"
#include "game/play/ReplayDialog.h"
#include "game/records/PlayerInfo.h"
#include "game/records/ReplayFile.h"
#include "game/screens/MainMenu.h"
#include "game/screens/ProgressScreen.h"
#include "game/screens/ReplayFileDialog.h"
#include "game/screens/ReplayThumbnailsWidget.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/ImageMgr.h"
#include "platform/AtomicFile.h"

namespace Vask
{

namespace
{

using ReplayFile::kFirstCountedVersion;
using ReplayFile::kFirstNamedVersion;

constexpr DialogId kTipDialog = DialogId::Tip;
constexpr int kReplaysTip = 9;
// The replays tip's extra margin each side of its body, in layout pixels.
constexpr int kReplaysTipMargin = 7;

} // namespace

// The first argument is ignored. The dialog covers the layout and the gutters on both sides, so a
// gutter of 50 makes it 100 wider than the layout, and it is then centred in the application.
void SkelvanderApp::DoReplayFileDialog(bool, bool fresh)
{
    PlayMenuMusic();
    CleanupScreens(true, true);
    auto* dialog = new ReplayFileDialog(this, fresh);
    const int width = SCREEN_WIDTH + 2 * mDisplay.gutterWidth;
    const int height = dialog->GetPreferredHeight(width);
    dialog->Resize((mWidth - width) / 2, (mHeight - height) / 2, width, height);
    AddDialog(ReplayFileDialog::kDialogId, dialog);
}

void SkelvanderApp::ViewReplaysWithTip()
{
    // When the tip goes up, this call ends here and FinishTipDialog opens the list later. Only
    // without a tip is the menu slid away and the list opened at once.
    if (DoTipDialog(kReplaysTip))
        return;
    CheckScrollOff(mMainMenu, WidgetScroll(1), true);
    CleanupScreens(true, true);
    ViewReplays();
}

void SkelvanderApp::ViewReplays()
{
    if (mPlayerInfo != nullptr)
        SetColorblind(mPlayerInfo->mColorblind);
    mGameMode = GAMEMODE_REPLAY;
    DoReplayFileDialog(true, true);
}

// The pattern also matches names that go on after the extension, so temporary files left by an
// atomic write are passed over. The search stops at the first real replay.
bool SkelvanderApp::DoReplaysExist()
{
    Win32Emulation::_WIN32_FIND_DATAA data;
    void* handle =
        Win32Emulation::FindFirstFileA((GetDocumentsDir() + "userdata/replays/*.qrl*").c_str(), &data);
    if (handle == Win32Emulation::INVALID_HANDLE_VALUE)
        return false;
    bool found = false;
    // FindFirstFileA has already filled in the first match, so the test comes before the next file
    // is asked for. The loop always ends at the close call, whether or not a replay was found.
    do
        found = !IsAtomicTemporaryName(data.cFileName);
    while (!found && Win32Emulation::FindNextFileA(handle, &data));
    Win32Emulation::FindClose(handle);
    return found;
}

// Plays the file named by mReplayFileName, building a board or taking over the one in use. It does
// nothing until a profile exists and loading has finished, or while the help screen is up.
// closeDialogs clears the open dialogs first; without it an open dialog prevents loading.
void SkelvanderApp::ShowReplay(bool closeDialogs)
{
    if (mPlayerInfo == nullptr || mHelpScreen != nullptr || !mLoadingThreadCompleted)
        return;
    // A progress screen that reveals room trophies (close destinations 3 and 4) is not interrupted.
    if (const auto* progress = dynamic_cast<const ProgressScreen*>(mProgressScreen);
        progress != nullptr && (progress->mCloseTo == 3 || progress->mCloseTo == 4))
        return;
    if (closeDialogs)
    {
        // Takes the first entry afresh on each pass, because KillDialog changes the map. The loop
        // ends only if each call removes its entry. Dialogs that come before a tip in the map are
        // already closed when the tip stops the loop.
        while (!mDialogMap.empty())
        {
            // A tip stays: the player reads it first.
            if (DialogId(mDialogMap.begin()->first) == kTipDialog)
                return;
            KillDialog(mDialogMap.begin()->first);
        }
    }
    // Reached with entries only when closeDialogs is false. A lone replay list is closed and an
    // existing hidden board is shown again, without loading a file; any other set of dialogs is
    // left as it is.
    if (!mDialogMap.empty())
    {
        if (mDialogMap.size() != 1 || DialogId(mDialogMap.begin()->first) != ReplayFileDialog::kDialogId)
            return;
        KillDialog(ReplayFileDialog::kDialogId);
        PauseBoard(false);
        if (mBoard != nullptr && !mBoard->mVisible)
        {
            CheckScrollOff(mMainMenu, WidgetScroll(1), true);
            CleanupScreens(false, true);
            mBoard->SetVisible(true);
            mBoard->Levels().PlayMusic();
        }
        return;
    }
    // Without closeDialogs at least one of these screens or a board must exist, otherwise the
    // request is dropped.
    if (!closeDialogs && mMainMenu == nullptr && mLoadingScreen == nullptr && mBoard == nullptr &&
        mLevelScreen == nullptr && mTrophyScreen == nullptr)
        return;

    if (mBoard == nullptr)
    {
        SetColorblind(mPlayerInfo->mColorblind);
        mGameMode = GAMEMODE_REPLAY;
        mBoard = new Board(this);
        mBoard->Resize(mDisplay.gutterWidth, 0, mWidth, mHeight);
        mWidgetManager->AddWidget(mBoard);
        mBoard->Levels().Reset();
    }
    else if (mBoard->Mode() != GAMEMODE_REPLAY)
    {
        // The player's own game is saved before the mode changes and the level is reset, because
        // the replay takes over the same board. A board already in replay mode skips this whole
        // branch.
        if (mBoard->Record().NeedSaveGame())
            mBoard->Record().SaveGame();
        mGameMode = GAMEMODE_REPLAY;
        mBoard->ClearLevelName();
        mBoard->Levels().Reset();
    }
    // On failure the menu is opened first so that the error stands over it. A reason from
    // LoadProblem is joined to the shared closing text; an empty one gives way to the general
    // message.
    if (!mBoard->Record().LoadReplayFile(mReplayFileName))
    {
        ShowMainMenu();
        // Over the menu, the reason in the replay list's words.
        const std::wstring problem = ReplayFile::LoadProblem(mReplayFileName);
        DoDialogScroll(ReplayFileDialog::kFileErrorDialogId, true, mLoc.GetString(0x167, L"File Error"),
                       problem.empty() ? mLoc.GetString(0x168, L"Unable to open replay file.")
                                       : problem + ReplayFile::kCannotPlayText,
                       mLoc.GetString(0x169, L"Ok"), 3);
        return;
    }
    if (mImageMgr != nullptr)
        mImageMgr->Clear();
    mBoard->SetReplayViewer(true);
    ReplayDialog* bar = mBoard->ReplayControls();
    bar->CancelScroll();
    if (bar->mWidgetManager != nullptr)
        bar->mWidgetManager->RemoveWidget(bar);
    // The second argument is true only for a replay with more than one point: one point gives
    // false, two give true.
    bar->SetMode(mBoard->ReplayInfo().mMode, mBoard->ReplayInfo().mPoints.size() > 1, true);
    // Playback starts at index 0, and the bar's own index is set to match.
    mBoard->Record().ShowReplay(0);
    bar->mReplayIndex = 0;
    // The other screens are cleared only here, after the load has succeeded.
    CleanupScreens(false, true);
}

// Returns true only if a dialog was put up, which callers use to hold back their own next step.
// The replays tip appears the first time, and again on every call while no replay exists. Other
// tips have no text here, so they end in false even when SetTip reports them as new.
bool SkelvanderApp::DoTipDialog(int tip)
{
    if (mPlayerInfo == nullptr)
        return false;
    const bool fresh = mPlayerInfo->SetTip(tip);
    const bool replaysExist = tip == kReplaysTip && DoReplaysExist();
    if (!fresh && !(tip == kReplaysTip && !replaysExist))
        return false;
    KillDialog(kTipDialog);
    SkelvDialog* dialog = nullptr;
    if (tip == kReplaysTip)
    {
        const std::wstring text =
            L"When you make a good shot you can save it using the ^00FF00^Camera^oldclr^ icon "
            L"on the bottom right of the screen. You can then view them here or show them to "
            L"a friend!";
        dialog =
            replaysExist
                ? DoDialogScroll(kTipDialog, true, mLoc.GetString(442, L"Replays"), mLoc.GetString(759, text),
                                 mLoc.GetString(444, L"Ok"), 3)
                : DoDialogScroll(kTipDialog, true, mLoc.GetString(445, L"Replays"),
                                 mLoc.GetString(760, text + L"\n\nYou don't have any saved replays, save one "
                                                            L"while playing the game!"),
                                 mLoc.GetString(447, L"Ok"), 3);
        if (dialog != nullptr)
        {
            // The long body keeps a wider margin from the frame than the dialogs' usual one.
            dialog->mContentInsets.mLeft += kReplaysTipMargin * LayoutUnit();
            dialog->mContentInsets.mRight += kReplaysTipMargin * LayoutUnit();
            // Placed again after the margins have grown, so that the position and size are worked
            // out with the wider insets; the slide is then restarted.
            PositionDialog(dialog, DIALOG_REPLAY_TIP_WIDTH, false, -1);
            dialog->DoScroll(1, mDisplay);
        }
    }
    if (dialog == nullptr)
        return false;
    // Records which tip this is, since all tips share one dialog id and FinishTipDialog has to
    // tell them apart.
    dialog->mOwnerValue = tip;
    dialog->mFitFooterButton = true;
    return true;
}

void SkelvanderApp::FinishTipDialog(bool)
{
    auto* dialog = dynamic_cast<SkelvDialog*>(GetDialog(kTipDialog));
    if (dialog == nullptr)
        return;
    DoScrollOff(kTipDialog);
    // Carries on to the list that ViewReplaysWithTip held back. With no replays there is nothing
    // to list, so closing the tip is all that happens.
    if (dialog->mOwnerValue == kReplaysTip && DoReplaysExist())
        ViewReplays();
}

// Rebuilds the whole replay in memory with the new caption and replaces the file only after
// everything has been read. A failure while reading returns false with the file untouched.
bool SkelvanderApp::ChangeReplayCaption(const std::string& path, const std::wstring& caption)
{
    std::optional<std::vector<uint8_t>> bytes = ReadRegularFile(path, ReplayFile::kMaxSize);
    if (!bytes)
        return false;
    DataSync out;
    DataWriter* writer = out.StartWriteMemory(static_cast<unsigned long>(bytes->size()) + 256);
    try
    {
        DataSync in;
        in.StartReadMemory(bytes->data(), static_cast<unsigned long>(bytes->size()), false);
        unsigned long version = 0;
        in.SyncLong(version);
        // A bare record has no room for a caption.
        if (version < kFirstCountedVersion)
            return false;
        // Older versions store no saving time, so the file's modification time stands in for it.
        // It must be taken before the rewrite, which would change it.
        unsigned long savedAt = static_cast<unsigned long>(FileModificationTime(path));
        // The old caption is read only to get past it to the saving time. These files keep their
        // version number, while older ones are raised to kVersion because the output now carries a
        // caption and a time.
        if (version >= kFirstNamedVersion)
        {
            std::wstring old;
            in.SyncString(old);
            in.SyncLong(savedAt);
        }
        else
            version = ReplayFile::kVersion;
        unsigned long count = 0;
        in.SyncShort(count);

        // The order of the fields is the file format: version, caption, saving time, count, then
        // the snapshots. It must match the order in which they are read above.
        out.SyncLong(version);
        // SyncString takes a string it can also write to, as the read above shows, so the constant
        // caption needs a copy.
        std::wstring text = caption;
        out.SyncString(text);
        out.SyncLong(savedAt);
        out.SyncShort(count);
        std::vector<std::vector<uint8_t>> snapshots;
        if (!ReplayFile::ReadSnapshots(in, count, &snapshots))
            return false;
        // Each snapshot is written as its length followed by its bytes, so a count of 3 is
        // followed by three such pairs.
        for (const std::vector<uint8_t>& snapshot : snapshots)
        {
            unsigned long length = static_cast<unsigned long>(snapshot.size());
            out.SyncLong(length);
            writer->WriteBytes(snapshot.data(), length);
        }
    }
    catch (const DataReaderException&)
    {
        // Data that ends too early or cannot be read arrives here, before anything has been
        // written to the path.
        return false;
    }
    std::string error;
    if (WriteFileAtomically(path, writer->GetDataPtr(), writer->GetDataLen(), &error))
        return true;
    OutputDebugStringA(("ChangeReplayCaption: " + path + ": " + error).c_str());
    return false;
}

} // namespace Vask
