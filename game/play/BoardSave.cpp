// The board's record, which is at once the saved game, the snapshot behind every instant replay
// and the content of replay files, and the saved-game file around it.

#include "TarnLib/DataReader.h"
#include "TarnLib/DataReaderException.h"
#include "TarnLib/DataSync.h"
#include "TarnLib/DataWriter.h"
#include "framework/app/VaskPlatform.h"
#include "framework/core/Buffer.h"
#include "framework/core/PathUtil.h"
#include "framework/core/VaskCommon.h"
#include "framework/core/VaskString.h"
#include "framework/core/Win32Emulation.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/Gun.h"
#include "game/Field/Hole.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/LevelFile.h"
#include "game/model/DialogId.h"
#include "game/model/TrophyInfo.h"
#include "game/play/Board.h"
#include "game/play/CharacterMgr.h"
#include "game/play/EffectMgr.h"
#include "game/play/EndLevelDialog.h"
#include "game/play/InterfaceMgr.h"
#include "game/play/ReplayDialog.h"
#include "game/play/SlotMachineDialog.h"
#include "game/records/GameLevelPack.h"
#include "game/records/PlayerFiles.h"
#include "game/records/PlayerInfo.h"
#include "game/records/ReplayFile.h"
#include "game/records/TrophyMgr.h"
#include "game/roles/AppRoles.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/SoundMgr.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <ctime>

namespace Vask
{

namespace
{

// A level name stored in a record must name a level file of the bundle, nothing else.
bool IsPlainLevelName(const std::string& name)
{
    // Dots and slashes fail, so a stored name cannot leave the levels folder or bring its own
    // extension: "level_01" passes, while "", "a.dat" and "../a" do not.
    return !name.empty() && std::all_of(name.begin(), name.end(),
                                        [](char c)
                                        {
                                            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                                   (c >= '0' && c <= '9') || c == '_' || c == '-';
                                        });
}

// A background picture's name stays inside the bundle: relative, no "..", no backslash.
bool IsBundleImageName(const std::string& name)
{
    // Slashes inside the name are allowed: "images/sky" passes, while "", "/sky", "a/../b" and any
    // name with a backslash fail.
    return !name.empty() && name[0] != '/' && name.find("..") == std::string::npos &&
           name.find('\\') == std::string::npos;
}

void SyncInt(DataSync& sync, int& value)
{
    sync.SyncLong(value);
}

} // namespace

// One routine serves both directions: each Sync call writes its variable or overwrites it, so the
// order of calls is the format. New fields need a version gate of their own, or older records
// would be read out of step. Bad content throws DataReaderException and leaves the board half
// replaced; LoadGame and SetSyncPoint catch that and call ClearAfterFailedRead.
void Board::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    LogicMgr& rules = *mLogicMgr;

    // Fields 1-2: version and valid flag; the version gates everything after them.
    int version = LevelFile::kVersion;
    // Writing stores the current version. Reading replaces it with the record's own, so every gate
    // below asks what that record contains, not what this build writes.
    sync.SyncLong(version);
    int valid = 1;
    sync.SyncByte(valid);
    // The sync carries the version on with it; SetSyncPoint asks it for the number after the
    // record has been read.
    sync.SetVersion(version);

    // Fields 3-12: the header of the continue offer; the board keeps only the level's name.
    if (version >= 21)
    {
        // These are copies, so a read steps over the five numbers without touching the board or
        // the rules. The trophy level index is synced for real further down, from version 19 on.
        int header[5] = {mTrophyLevelIndex, rules.mShotStats[0].mNumShots, rules.mScore[0],
                         rules.mNumBalls[0], mTrophyInfo ? mTrophyInfo->mId : 0};
        for (int& value : header)
            sync.SyncLong(value);
        std::string level = GetFileName(mLevelName, true);
        sync.SyncString(level);
        if (reading)
        {
            // Checked before the path is built, because the name comes from the record. A stored
            // "level_01" becomes "levels/level_01.dat" under the resource folder.
            if (!IsPlainLevelName(level))
                throw DataReaderException(L"Saved game names no plain level: " +
                                          VaskCommon::UTF8StringToWString(level));
            mLevelName = GetResourceDir() + "levels/" + level + ".dat";
        }
    }
    if (version >= 52)
    {
        // On reading, the stored bit replaces this value and decides whether a score and two names
        // follow. They land in locals and are dropped; reading them only keeps the position right.
        bool duel = rules.mTwoPlayer;
        sync.SyncBoolBit(duel);
        sync.EndBit();
        if (duel)
        {
            int score = rules.mScore[1];
            sync.SyncLong(score);
            std::string names[2] = {rules.mPlayerName[0], rules.mPlayerName[1]};
            sync.SyncString(names[0]);
            sync.SyncString(names[1]);
        }
    }

    // Field 13: the field objects.
    PhysObj::mSyncType = 0;
    // Objects read are gathered here first and reach the field only in RebuildFieldFrom, once the
    // managers' records have been read too. The list is declared outside the try so that the
    // handler can still unlink its holes.
    ObjectList objects;
    try
    {
        if (reading)
        {
            int count = 0;
            sync.SyncLong(count);
            // The count comes from the record, so it is checked against the reader, at 32 per
            // entry, before the loop relies on it: 10 objects ask for 320.
            sync.CheckReadCount(static_cast<long>(count) * 32);
            for (int i = 0; i < count; ++i)
            {
                SmartPtr<PhysObj> obj;
                DataSync_SyncSmartPtrFactory<PhysObj>(sync, obj);
                // An entry that holds nothing or names an object already listed adds nothing.
                if (obj.get() && std::find(objects.begin(), objects.end(), obj) == objects.end())
                    objects.push_back(obj);
            }
        }
        else
        {
            int count = static_cast<int>(mField.mObjects.size());
            sync.SyncLong(count);
            for (SmartPtr<PhysObj>& obj : mField.mObjects)
                DataSync_SyncSmartPtrFactory<PhysObj>(sync, obj);
        }

        // Fields 14-22: the launcher and slow motion.
        if (version >= 4)
        {
            mField.mGun->SyncState(sync);
            sync.SyncBool(mField.mSlowMo);
            SyncInt(sync, mField.mSlowMoAccum);
            SyncInt(sync, mField.mSlowMoSpeed);
            if (version >= 14)
            {
                sync.SyncBool(mField.mSlowMoSkip);
                sync.SyncBool(mField.mSlowMoEnding);
                SyncInt(sync, mField.mSlowMoTimer);
            }
            else if (reading)
            {
                // Records of versions 4 to 13 lack these three fields. The accumulator and speed
                // just read are overridden as well, with 0 and 250, while the slow motion flag
                // keeps its stored value.
                mField.mSlowMoSkip = mField.mSlowMoEnding = false;
                mField.mSlowMoTimer = mField.mSlowMoAccum = 0;
                mField.mSlowMoSpeed = 250;
            }
            if (version >= 18)
            {
                // Older records leave the target speed and step as the field already has them.
                SyncInt(sync, mField.mSlowMoTargetSpeed);
                SyncInt(sync, mField.mSlowMoSpeedStep);
            }
        }

        // Fields 23-28: the managers' own records.
        mCharacterMgr->SyncState(sync);
        mEffectMgr->SyncState(sync);
        mFloatingTextMgr->SyncState(sync);
        mLogicMgr->SyncState(sync);
        mSoundMgr->SyncState(sync);
        mInterfaceMgr->SyncState(sync);

        // This stays inside the try, since rebuilding can throw over a background name and the
        // holes must be unlinked then too.
        if (reading)
            RebuildFieldFrom(objects);
    }
    catch (...)
    {
        // Holes read may exit at each other and would keep each other alive.
        Hole::UnlinkExits({objects.begin(), objects.end()});
        // Passed on to LoadGame or SetSyncPoint, which empty the board.
        throw;
    }

    if (version >= 5)
        SyncInt(sync, mField.mLevelUpdateCount);
    if (version >= 8)
    {
        SyncInt(sync, mBookings.mTriesLeft);
        SyncInt(sync, mFirstPlayerScore);
    }
    if (version >= 19)
    {
        SyncInt(sync, mGameNum);
        SyncInt(sync, mTrophyLevelIndex);
        int mode = mGameMode;
        sync.SyncLong(mode);
        // An id of 0 stands for no trophy, both in the header above and here.
        int trophyId = mTrophyInfo ? mTrophyInfo->mId : 0;
        sync.SyncLong(trophyId);
        if (reading)
        {
            mGameMode = static_cast<GameMode>(mode);
            mTrophyInfo = nullptr;
            if (trophyId != 0)
            {
                // A trophy id that cannot be resolved, also because there is no trophy manager,
                // ends the read, so the board never goes on with a trophy id but no trophy.
                mTrophyInfo = mApp->mTrophyMgr ? mApp->mTrophyMgr->GetTrophyInfoById(trophyId) : nullptr;
                if (!mTrophyInfo)
                    throw DataReaderException(StrFormat(L"Trophy not found: %d", trophyId));
            }
        }
    }
    else if (reading)
        mGameMode = mApp->mGameMode;

    if (version >= 25)
    {
        // Two bits written as false and ignored on reading; they hold the places in front of the
        // cleared flag, which is the third bit of the group.
        bool reserved[2] = {false, false};
        sync.SyncBoolBit(reserved[0]);
        sync.SyncBoolBit(reserved[1]);
        sync.SyncBoolBit(mLevelCleared);
        sync.EndBit();
    }
    if (version >= 45)
    {
        // The amount and centre are stored only when there is a zoom. A read without one keeps the
        // zero amount set by RebuildFieldFrom, so this block has to come after that call.
        bool zoomed = mZoom.mAmount != 0;
        sync.SyncBoolBit(mZoom.mIn);
        sync.SyncBoolBit(zoomed);
        sync.EndBit();
        if (zoomed)
        {
            sync.SyncFloat(mZoom.mAmount);
            sync.SyncFloat(mZoom.mCenterX);
            sync.SyncFloat(mZoom.mCenterY);
            SyncInt(sync, mZoom.mFade);
        }
    }

    // Fields 45-46: the end of a level in progress.
    if (version >= 21 && rules.mState == LOGIC_LEVELDONE)
    {
        // The block depends on the rules' state, so it must follow the rules' own record: by now a
        // read tests the restored state, not the earlier one.
        int mode = mEndLevelDialog->mMode;
        sync.SyncLong(mode);
        bool shown = mEndLevelDialog->mWidgetManager && mEndLevelDialog->mVisible;
        // Records before version 53 have no such bit and their dialog is shown in any case. In
        // screen saver mode the bit is absent as well, and the dialog's present visibility
        // decides.
        const bool hasShownBit = version >= 53 && mGameMode != GAMEMODE_SCREENSAVER;
        if (hasShownBit)
        {
            sync.SyncBoolBit(shown);
            sync.EndBit();
        }
        if (reading)
        {
            // The number is checked against the first and last mode before the cast, so that no
            // value outside the enum reaches the dialog.
            if (mode < ENDLEVEL_ADVENTURE_WON || mode > ENDLEVEL_CHALLENGE_COMPLETE)
                throw DataReaderException(StrFormat(L"Saved game: end-of-level mode %d", mode));
            InitEndLevelDialog(static_cast<EndLevelMode>(mode), true);
            if (shown || version < 53)
                ShowEndLevelDialog();
        }
    }

    // Fields 47-48: the lucky spin, its wheel's record when it is shown.
    if (version >= 61)
    {
        // A read replaces this with the stored bit, which tells whether the wheel's record
        // follows.
        bool spinShown = SlotMachineShown();
        sync.SyncBoolBit(spinShown);
        sync.EndBit();
        if (spinShown)
            mSlotMachineDialog->SyncState(sync);
        if (reading)
        {
            // The record decides: a spin on screen that the record does not have is removed, and
            // one it has is put up with the music paused. If both agree, the widget stays as it
            // is.
            if (!spinShown && SlotMachineShown())
                RemoveSlotMachineDialog();
            else if (spinShown && !SlotMachineShown() && mApp->mWidgetManager)
            {
                mApp->mWidgetManager->AddWidget(mSlotMachineDialog.get());
                mSoundMgr->PauseMusic(true);
            }
        }
    }

    // Fields 49-53.
    if (version >= 83)
    {
        sync.SyncBoolBit(mZoom.mFever);
        sync.SyncBoolBit(mZoom.mTap);
        // The third bit joins the same group only from version 85, which is why the group is
        // closed after the check.
        if (version >= 85)
            sync.SyncBoolBit(mLevelAced);
        sync.EndBit();
    }
    if (version >= 87)
    {
        SyncInt(sync, mReplay.mButtonPresses);
        SyncInt(sync, mZoom.mTaps);
    }

    if (reading)
    {
        // The shake is not part of the record, so one running before the read would otherwise
        // carry on over the restored field.
        mShake.mTimer = 0;
        RefreshEmitters();
        CheckForBackground();
        for (PhysObj* obj : mField.mObjects)
            if (obj->IsBackground() && obj->mImage == nullptr)
                TellMissingBackground(obj->mImageName);
        // With the replay bar already up, as when one replay follows another, it is placed anew
        // for the restored board and the zoom fade just read is dropped.
        if (mReplayDialog->mVisible && mReplayDialog->mWidgetManager)
        {
            mZoom.mFade = 0;
            PositionReplayDialog();
        }
    }
    // This runs after writing as well as after reading.
    mMarquees.mRestart = rules.mState == LOGIC_PRESHOT;
}

// Empties a board whose read broke off, but keeps the replay snapshots and the live game.
// ShowReplay relies on this: after a replay fails to load it brings the live game back from the
// live point.
void Board::ClearAfterFailedRead()
{
    // Both are moved out of the board while Clear runs and put back afterwards, so clearing cannot
    // reach them.
    std::unique_ptr<DataWriter> live = std::move(mReplay.mLivePoint);
    std::deque<std::unique_ptr<DataWriter>> points = std::move(mReplay.mPoints);
    Clear(true);
    mReplay.mLivePoint = std::move(live);
    mReplay.mPoints = std::move(points);
}

// Swaps the field's content for the objects read, in the order of the record. It can throw halfway
// through the list, leaving some objects added; the caller's error path then clears the board.
void Board::RebuildFieldFrom(ObjectList& objects)
{
    mField.mCollisionMgr->Clear();
    mField.ClearObjects();
    const std::string& res = VaskAppBase::mResPathPrefix;
    for (const SmartPtr<PhysObj>& obj : objects)
    {
        if (obj->IsBackground())
        {
            if (!IsBundleImageName(obj->mImageName))
                throw DataReaderException(L"Saved game: background image outside the bundle");
            // A picture saved at another resolution is taken from this one's folder.
            const std::string folder = res.substr(0, res.find('/'));
            // Nothing is changed if the prefix yields no folder name or the picture's name already
            // contains it.
            if (!folder.empty() && obj->mImageName.find(folder) == std::string::npos)
            {
                const std::string& name = obj->mImageName;
                const size_t first = name.find('/');
                const size_t last = name.rfind('/');
                // The first folder and the file name are kept and what lies between them is
                // replaced. With the prefix "hi/", "images/lo/sky" becomes "images/hi/sky", and a
                // bare "sky" becomes "hi/sky".
                obj->mImageName = (first == std::string::npos ? std::string() : name.substr(0, first + 1)) +
                                  res + (last == std::string::npos ? name : name.substr(last + 1));
                // The picture held belongs to the old name, so it is dropped before the reload
                // under the new one.
                obj->DeleteImage();
                obj->EditReloadImage();
            }
        }
        // A restored ball keeps the id and the last positions its record gave it.
        auto* ball = dynamic_cast<Ball*>(obj.get());
        // Taken before AddObj and put back after it, so whatever adding a ball does to these
        // fields does not last.
        const int id = ball ? ball->mBallId : 0;
        const float prev[4] = {ball ? ball->mPrevX : 0, ball ? ball->mPrevY : 0, ball ? ball->mDrawX : 0,
                               ball ? ball->mDrawY : 0};
        mField.AddObj(obj.get());
        if (ball)
        {
            ball->mBallId = id;
            ball->mPrevX = prev[0];
            ball->mPrevY = prev[1];
            ball->mDrawX = prev[2];
            ball->mDrawY = prev[3];
        }
    }
    // Comes after the loop, when the field holds all its restored objects.
    mCharacterMgr->Resync();
    if (mField.mGun->mDoBouncyGuide)
        mField.mGun->UpdateBouncyGuide();
    // Starts without a zoom, which is where records before version 45 stay. Newer ones read their
    // zoom after this call, so resetting it later would wipe the restored values.
    mZoom.mAmount = 0;
    mZoom.mFade = 0;
    mZoom.mIn = false;
}

// Writes the live game to the profile's file for this mode and level pack. Returns false without a
// profile or file name, when the existing file is marked unreadable, or when the write fails; only
// the last is logged and noted as a problem.
bool Board::SaveGame()
{
    // A replay on screen is ended first, or the record would hold the replayed shot instead of the
    // live game.
    EndReplay();
    mTipPending = false;
    PlayerInfo* profile = mApp->mPlayerInfo;
    if (!profile)
        return false;
    const std::string name = profile->GetSavedGameName(mGameMode, GetGameLevelPack());
    // A saved game that could not be read is kept as it is.
    if (name.empty() || IsUnreadableFile(name))
        return false;
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(32);
    SyncState(sync);
    // The pointers come after the whole record, in writing as in reading; LoadGame and
    // SetSyncPoint keep the same order.
    sync.SyncPointers();
    // The profile names the file under the documents folder already.
    const std::string path = name;
    // Through a temporary file, so a failed write leaves the older saved game as it was.
    std::string error;
    // If the folder cannot be made, no write is tried and the error text logged below stays empty.
    if (MakeDirectories(GetFileDir(path)) &&
        WriteFileAtomically(path, writer->GetDataPtr(), writer->GetDataLen(), &error))
        return true;
    OutputDebugStringA(("SaveGame: " + path + ": " + error + "\n").c_str());
    NotePlayerFileProblem({PlayerFileProblem::SAVE_FAILED, path, std::string()});
    return false;
}

// Restores a saved game from memory. On a reader error the board is emptied and false returned;
// other exceptions pass through to the caller.
bool Board::LoadGame(const Buffer& buffer)
{
    try
    {
        DataSync sync;
        sync.StartReadMemory(buffer.GetDataPtr(), static_cast<unsigned long>(buffer.GetDataLen()), false);
        SyncState(sync);
        sync.SyncPointers();
        const bool adventure = mGameMode == GAMEMODE_ADVENTURE || mGameMode == GAMEMODE_ADVENTURE_DUSKLEN;
        if (adventure && mLogicMgr->mShotStats[0].mNumShots == 0)
        {
            // Saved before the first shot: the level starts over.
            mLevelAttempt = 1;
            // The restored managers are cleared before the level is set up, so nothing from the
            // record mixes with the fresh start.
            mField.mGun->Clear();
            mEffectMgr->Clear();
            mFloatingTextMgr->Clear();
            mInterfaceMgr->Clear();
            mSoundMgr->Clear();
            mLogicMgr->InitLevel(true, false, true);
        }
        else if (mLogicMgr->mState == LOGIC_CHARACTERDIALOG)
            DoCharacterDialog(false);
    }
    catch (const DataReaderException& e)
    {
        OutputDebugStringA(("LoadGame: " + VaskCommon::WStringToUTF8String(e.GetMessage()) + "\n").c_str());
        ClearAfterFailedRead();
        return false;
    }
    mInterfaceMgr->UpdateHighScore(false);
    return true;
}

// Tells whether the game is worth saving. It is not a plain query: it ends a replay first, so that
// the state and scores tested are those of the live game.
bool Board::NeedSaveGame()
{
    EndReplay();
    if (!mAllowSaveGame)
        return false;
    const LogicMgr& rules = *mLogicMgr;
    if (rules.mState == LOGIC_LEVELDONE)
    {
        // Once a level is done, only a challenge with a trophy can still be saved, and only when
        // its dialog is in one of these four modes.
        const EndLevelMode mode = mEndLevelDialog->mMode;
        return mGameMode == GAMEMODE_CHALLENGE && mTrophyInfo &&
               (mode == ENDLEVEL_ADVENTURE_WON || mode == ENDLEVEL_CHALLENGE_RETRY ||
                mode == ENDLEVEL_CHALLENGE_CONTINUES || mode == ENDLEVEL_CHALLENGE_LEVEL_WON);
    }
    if (!mApp->mPlayerInfo)
        return false;
    switch (mGameMode)
    {
    case GAMEMODE_ADVENTURE:
    case GAMEMODE_ADVENTURE_DUSKLEN:
        return true;
    case GAMEMODE_QUICKPLAY:
        return rules.mScore[0] > 0;
    case GAMEMODE_CHALLENGE:
        // From the second level on a challenge is saved even at score 0; on the first, index 0, it
        // needs some points.
        return mTrophyLevelIndex >= 1 || rules.mScore[0] > 0;
    case GAMEMODE_DUEL:
        return rules.mScore[0] > 0 || rules.mScore[1] > 0;
    default:
        return false;
    }
}

// Instant replays: the snapshot taken at the start of every shot, showing it again and coming
// back to the present, and replay files.

namespace
{

constexpr DialogId kReplayErrorDialog = DialogId::ReplayLoadError;
using ReplayFile::kFirstCountedVersion;
using ReplayFile::kFirstNamedVersion;
constexpr size_t kMaxReplayFileSize = ReplayFile::kMaxSize;

std::unique_ptr<DataWriter> CopyOf(const void* data, unsigned long length)
{
    auto point = std::make_unique<DataWriter>();
    // An empty record still opens a buffer of one byte, so memory is never opened with length 0.
    point->OpenMemory(length > 0 ? length : 1);
    point->WriteBytes(data, length);
    return point;
}

} // namespace

std::unique_ptr<DataWriter> Board::GetSyncPoint()
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(32);
    SyncState(sync);
    sync.SyncPointers();
    // The writer was started by the local sync, so the bytes are copied into one that the caller
    // owns.
    return CopyOf(writer->GetDataPtr(), writer->GetDataLen());
}

// Puts the board into the state of a snapshot. With withTaps the shot's tap log is taken over for
// playback; a return to the live game passes false and leaves the log alone. Returns false on a
// null point, with the board untouched, or on a reader error, with the board emptied but its
// replay points kept.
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
        // The tap log lies between the record and the pointers, so it must be read here. With
        // fewer than 8 bits left there is none.
        if (withTaps && version >= 6 && sync.GetReader()->GetBitsLeft() >= 8)
            mLogicMgr->SyncClickTimes(sync);
        else if (withTaps)
            mLogicMgr->mClickInfos.clear(); // a point without a tap log plays no taps
        sync.SyncPointers();
        // Snapshots before version 29 get id 0 for their first ball.
        if (version < 29 && !mField.mBalls.empty())
            mField.mBalls.front()->mBallId = 0;
        // A tap zoom caught in the snapshot is ended together with its slow motion. The version is
        // checked because an older record does not set the flag, which could still be left from
        // before.
        if (version >= 83 && mZoom.mTap)
        {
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
        ClearAfterFailedRead();
        return false;
    }
    MarkDirty();
    return true;
}

// Takes the snapshot for an instant replay and keeps only the newest: with three points loaded
// from a file, the new one makes four and the three in front go.
void Board::GetReplayPoint()
{
    mReplay.mPoints.push_back(GetSyncPoint());
    while (mReplay.mPoints.size() >= 2)
        mReplay.mPoints.pop_front();
}

// Shows the snapshot at index, a negative index meaning the last one. With no snapshots, -1
// becomes 0 - 1 = -1 and the call returns without doing anything.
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
        // The taps of a shot under way are written out before the live state is captured and then
        // replaced. When a live point exists already, a replay is showing, and capturing again
        // would store that replay as the present.
        if (mLogicMgr->mState == LOGIC_SHOT)
            mLogicMgr->WriteClickTimes();
        mReplay.mLivePoint = GetSyncPoint();
    }
    if (SetSyncPoint(mReplay.mPoints[size_t(index)].get(), true))
    {
        mReplay.mStartDelay = 50;
        mEndLevelDialog->SetVisible(false);
        ShowReplayDialog();
        return;
    }
    // The snapshots are given up after a failed restore; the point passed above must not be used
    // from here on.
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
    // A bar that is already up stays where it is, so showing another replay does not slide it in
    // again.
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

// Leaves a replay and brings back the live game. SaveGame and NeedSaveGame call it without asking
// whether a replay is showing, so it has to cope with there being none.
void Board::EndReplay()
{
    if (mReplay.mLivePoint)
    {
        // Taken out of the board before the restore, so the same live point cannot be restored a
        // second time by a later call.
        std::unique_ptr<DataWriter> live = std::move(mReplay.mLivePoint);
        SetSyncPoint(live.get(), false);
        if (!mReplay.mMode)
            mLogicMgr->mShowingReplay = mLogicMgr->mReplay = false;
    }
    else if (mLogicMgr->mShowingReplay && !mReplay.mMode)
    {
        // The rules were showing a replay with no live game kept. If they are left without a
        // state, a new turn is begun so that play can go on.
        mLogicMgr->mShowingReplay = mLogicMgr->mReplay = false;
        if (mLogicMgr->mState == LOGIC_NONE)
            mLogicMgr->BeginTurn(false);
    }
    mInterfaceMgr->mReplayCover = 0;

    // In replay mode the bar and the dialogs stay as they are.
    if (mReplay.mMode)
        return;
    WidgetManager* manager = mApp->mWidgetManager;
    if (manager && manager->HasWidget(mReplayDialog.get()))
    {
        mReplayDialog->DoScrollOff(false);
        // Set after DoScrollOff, so that this direction and target are the ones that hold.
        mReplayDialog->mSlideDir = 1;
        mReplayDialog->mSlideTargetY = BOARD_REPLAY_DIALOG_SCROLL_Y;
    }
    if (manager && manager->HasWidget(mEndLevelDialog.get()))
        mEndLevelDialog->SetVisible(true);
}

// Fills the replay points from a file. False does not mean that nothing was loaded: if the data
// breaks off, the snapshots read up to there are in the list. A file that cannot be read at all
// leaves the earlier points in place.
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
            // Such an old file is itself a single bare snapshot, whose record starts with the
            // version just read. So all its bytes are kept, including that number.
            mReplay.mPoints.push_back(CopyOf(bytes->data(), static_cast<unsigned long>(bytes->size())));
            return true;
        }
        if (version >= kFirstNamedVersion)
        {
            // The name and the time are read only to get past them to the count.
            std::wstring name;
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

// Writes one snapshot to the numbered replay file, replacing a file of that number. Returns false
// if there is no snapshot, or if the folder or file cannot be written.
bool Board::SaveReplayFile(int number, const std::wstring& name)
{
    if (mReplay.mPoints.empty())
        return false;
    // While a replay shows, the shot state belongs to the playback, so the taps are written out
    // only for a live shot.
    if (!mLogicMgr->mShowingReplay && mLogicMgr->mState == LOGIC_SHOT)
        mLogicMgr->WriteClickTimes();
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(1024);
    unsigned long version = 87;
    sync.SyncLong(version);
    std::wstring title = name;
    sync.SyncString(title);
    unsigned long now = static_cast<unsigned long>(std::time(nullptr));
    sync.SyncLong(now);
    unsigned long count = 1;
    sync.SyncShort(count);
    // Only the first point is stored, matching the count of 1 above, even if a loaded file
    // supplied several. Its length goes ahead of its bytes, so a reader knows where the snapshot
    // ends.
    const DataWriter& point = *mReplay.mPoints.front();
    unsigned long length = point.GetDataLen();
    sync.SyncLong(length);
    writer->WriteBytes(point.GetDataPtr(), length);

    const std::string folder = GetDocumentsDir() + "userdata/replays";
    const std::string path = folder + "/Replay" + std::to_string(number) + ".qrl";
    std::string error;
    if (MakeDirectories(folder) &&
        WriteFileAtomically(path, writer->GetDataPtr(), writer->GetDataLen(), &error))
        return true;
    OutputDebugStringA(("SaveReplayFile: " + path + ": " + error + "\n").c_str());
    return false;
}

} // namespace Vask
