// Instant replays: the snapshot taken at the start of every shot, showing it again and coming
// back to the present, and replay files.

#include "TarnLib/DataReader.h"
#include "TarnLib/DataReaderException.h"
#include "TarnLib/DataSync.h"
#include "TarnLib/DataWriter.h"
#include "framework/app/VaskPlatform.h"
#include "framework/core/VaskCommon.h"
#include "framework/core/Win32Emulation.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/DialogId.h"
#include "game/play/Board.h"
#include "game/play/EndLevelDialog.h"
#include "game/play/InterfaceMgr.h"
#include "game/play/ReplayDialog.h"
#include "game/records/ReplayFile.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"
#include "platform/AtomicFile.h"

#include <ctime>

namespace Vask
{

namespace
{

constexpr DialogId kReplayErrorDialog = DialogId::ReplayLoadError;
using ReplayFile::kFirstCountedVersion;
using ReplayFile::kFirstNamedVersion;
// Handed to the file read as its upper limit, so a larger file is not loaded whole into memory.
constexpr size_t kMaxReplayFileSize = ReplayFile::kMaxSize;

// Gives the snapshot a buffer of its own, because the bytes passed in belong to a DataSync or a
// file buffer that ends with the caller.
std::unique_ptr<DataWriter> CopyOf(const void* data, unsigned long length)
{
    auto point = std::make_unique<DataWriter>();
    // An empty snapshot still opens with a size of 1, so OpenMemory is not asked for zero bytes.
    point->OpenMemory(length > 0 ? length : 1);
    point->WriteBytes(data, length);
    return point;
}

} // namespace

// Writes the state first and the pointers after it, the order in which SetSyncPoint reads them
// back. No taps are written here.
std::unique_ptr<DataWriter> Board::GetSyncPoint()
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(32);
    SyncState(sync);
    sync.SyncPointers();
    return CopyOf(writer->GetDataPtr(), writer->GetDataLen());
}

// Restores a point over the running game. withTaps is true to play a shot back and false to return
// to the live game. Null or a reader exception gives false, and after an exception the previous
// state is gone.
bool Board::SetSyncPoint(DataWriter* point, bool withTaps)
{
    if (!point)
        return false;
    try
    {
        DataSync sync;
        sync.StartReadMemory(point->GetDataPtr(), point->GetDataLen(), false);
        SyncState(sync);
        const int version = sync.GetVersion();
        // The tap log follows the state and is optional: it is read when at least one byte is left
        // in a point of version 6 or later.
        if (withTaps && version >= 6 && sync.GetReader()->GetBitsLeft() >= 8)
            mLogicMgr->SyncClickTimes(sync);
        else if (withTaps)
            mLogicMgr->mClickInfos.clear(); // a point without a tap log plays no taps
        sync.SyncPointers();
        if (version < 29 && !mField.mBalls.empty())
            mField.mBalls.front()->mBallId = 0;
        if (version >= 83 && mZoom.mTap)
        {
            // A point taken during a tap zoom would come back zoomed and slowed, so the zoom and
            // its slow motion are both taken back to rest.
            mZoom.mTap = false;
            mZoom.mFade = 0;
            mZoom.mIn = false;
            mZoom.mAmount = 0;
            mField.SetSlowMo(false, 1000);
        }
    }
    catch (const DataReaderException& e)
    {
        OutputDebugStringA(
            ("SetSyncPoint: " + VaskCommon::WStringToUTF8String(e.GetMessage()) + "\n").c_str());
        // The exception may come after part of the state was overwritten, so the half-read game is
        // cleared before the failure is reported.
        ClearAfterFailedRead();
        return false;
    }
    MarkDirty();
    return true;
}

// Adds the new point and then drops older ones from the front, so one remains. Points loaded from
// a file also go at the next call.
void Board::GetReplayPoint()
{
    mReplay.mPoints.push_back(GetSyncPoint());
    while (mReplay.mPoints.size() >= 2)
        mReplay.mPoints.pop_front();
}

// A negative index means the newest point. With no points, count - 1 is -1 and the call does
// nothing.
void Board::ShowReplay(int index)
{
    const int count = static_cast<int>(mReplay.mPoints.size());
    if (index < 0)
        index = count - 1;
    if (index < 0 || index >= count)
        return;
    // A replay file watched in replay mode has no live game behind it to come back to.
    if (!mReplay.mLivePoint && !mReplay.mMode)
    {
        // The clicks of a running shot must be written out before the restore below, which
        // replaces the click list.
        if (mLogicMgr->mState == LOGIC_SHOT)
            mLogicMgr->WriteClickTimes();
        // Taken for the first replay shown and kept while others follow, since a later snapshot
        // would hold the replay and not the player's game.
        mReplay.mLivePoint = GetSyncPoint();
    }
    if (SetSyncPoint(mReplay.mPoints[size_t(index)].get(), true))
    {
        mReplay.mStartDelay = 50;
        mEndLevelDialog->SetVisible(false);
        ShowReplayDialog();
        return;
    }
    DeleteReplays(true);
    // The failed restore may have left the field half read: the live game comes back at once.
    if (!mReplay.mMode && mReplay.mLivePoint)
    {
        SetSyncPoint(mReplay.mLivePoint.get(), false);
        mReplay.mLivePoint.reset();
        mLogicMgr->mShowingReplay = mLogicMgr->mReplay = false;
    }
    Pause(true);
    mApp->DoDialogScroll(kReplayErrorDialog, true, mApp->mLoc.GetString(20, L"Replay Load Error"),
                         mApp->mLoc.GetString(21, L"There was an error loading the replay."),
                         mApp->mLoc.GetString(22, L"Ok"), 3);
    if (mReplay.mMode)
        EndReplay();
}

void Board::ShowReplayDialog()
{
    mFastForward.mHeld = false;
    // The rules play the shot back from its logs while a replay shows.
    mLogicMgr->mShowingReplay = mLogicMgr->mReplay = true;
    mReplayDialog->StopBlinkingButtons();
    WidgetManager* manager = mApp->mWidgetManager;
    if (manager && !manager->HasWidget(mReplayDialog.get()))
    {
        PositionReplayDialog();
        if (!mReplay.mMode)
        {
            // The slide ends where the bar was placed and starts 10 pixels below the board.
            mReplayDialog->DoScroll(-1, Display());
            mReplayDialog->Move(mReplayDialog->mX, mY + mHeight + 10);
        }
        manager->AddWidget(mReplayDialog.get());
        CheckShowReplayTip();
    }
}

// Returns to the stored live point or, without one, just clears the replay flags. In replay mode
// it stops before the dialogs, so the replay bar stays.
void Board::EndReplay()
{
    if (mReplay.mLivePoint)
    {
        // Moved out first, so the live point is used once and a later replay takes a fresh one.
        std::unique_ptr<DataWriter> live = std::move(mReplay.mLivePoint);
        SetSyncPoint(live.get(), false);
        if (!mReplay.mMode)
            mLogicMgr->mShowingReplay = mLogicMgr->mReplay = false;
    }
    else if (mLogicMgr->mShowingReplay && !mReplay.mMode)
    {
        mLogicMgr->mShowingReplay = mLogicMgr->mReplay = false;
        // With no turn in progress, the rules would have nothing to carry on, so a new turn
        // begins.
        if (mLogicMgr->mState == LOGIC_NONE)
            mLogicMgr->BeginTurn(false);
    }
    mInterfaceMgr->mReplayCover = 0;

    if (mReplay.mMode)
        return;
    WidgetManager* manager = mApp->mWidgetManager;
    if (manager && manager->HasWidget(mReplayDialog.get()))
    {
        mReplayDialog->DoScrollOff(false);
        mReplayDialog->mSlideDir = 1;
        mReplayDialog->mSlideTargetY = BOARD_REPLAY_DIALOG_SCROLL_Y;
    }
    // Undoes the hiding done by ShowReplay, provided the results are still among the manager's
    // widgets.
    if (manager && manager->HasWidget(mEndLevelDialog.get()))
        mEndLevelDialog->SetVisible(true);
}

// The leading version selects the layout: one bare snapshot, a counted list, or a counted list
// after a name and a time. False can still leave points loaded, and an unreadable file leaves the
// old points in place.
bool Board::LoadReplayFile(const std::string& path)
{
    std::optional<std::vector<uint8_t>> bytes = ReadRegularFile(path, kMaxReplayFileSize);
    if (!bytes)
        return false;
    DeleteReplays(true);
    // Snapshots read before a fault still load.
    std::vector<std::vector<uint8_t>> snapshots;
    bool complete = false;
    try
    {
        DataSync sync;
        sync.StartReadMemory(bytes->data(), static_cast<unsigned long>(bytes->size()), false);
        unsigned long version = 0;
        sync.SyncLong(version);
        if (version < kFirstCountedVersion)
        {
            // Here the version just read is the snapshot's own, so the copy starts at the file's
            // first byte.
            mReplay.mPoints.push_back(CopyOf(bytes->data(), static_cast<unsigned long>(bytes->size())));
            return true;
        }
        if (version >= kFirstNamedVersion)
        {
            std::wstring name;
            // The name and the time are read just to move past them to the count.
            sync.SyncString(name);
            unsigned long savedAt = 0;
            sync.SyncLong(savedAt);
        }
        unsigned long count = 0;
        sync.SyncShort(count);
        complete = ReplayFile::ReadSnapshots(sync, count, &snapshots);
    }
    catch (const DataReaderException&)
    {
        complete = false;
    }
    for (const std::vector<uint8_t>& snapshot : snapshots)
        mReplay.mPoints.push_back(CopyOf(snapshot.data(), static_cast<unsigned long>(snapshot.size())));
    return complete;
}

// Writes the fields in the order LoadReplayFile reads them, with one snapshot after its length.
bool Board::SaveReplayFile(int number, const std::wstring& name)
{
    if (mReplay.mPoints.empty())
        return false;
    if (!mLogicMgr->mShowingReplay && mLogicMgr->mState == LOGIC_SHOT)
        mLogicMgr->WriteClickTimes();
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(1024);
    // Has to stay at or above kFirstNamedVersion, because the name and the time are written below
    // without a condition.
    unsigned long version = 87;
    sync.SyncLong(version);
    std::wstring title = name;
    sync.SyncString(title);
    unsigned long now = static_cast<unsigned long>(std::time(nullptr));
    sync.SyncLong(now);
    unsigned long count = 1;
    sync.SyncShort(count);
    const DataWriter& point = *mReplay.mPoints.front();
    unsigned long length = point.GetDataLen();
    sync.SyncLong(length);
    writer->WriteBytes(point.GetDataPtr(), length);

    const std::string folder = GetDocumentsDir() + "userdata/replays";
    // The number alone picks the file, so 3 gives Replay3.qrl whatever the name, which is stored
    // inside.
    const std::string path = folder + "/Replay" + std::to_string(number) + ".qrl";
    std::string error;
    // If the folder cannot be made, no write is tried and the logged error text is empty.
    if (MakeDirectories(folder) &&
        WriteFileAtomically(path, writer->GetDataPtr(), writer->GetDataLen(), &error))
        return true;
    OutputDebugStringA(("SaveReplayFile: " + path + ": " + error + "\n").c_str());
    return false;
}

} // namespace Vask
