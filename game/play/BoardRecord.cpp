// The board's record, which is at once the saved game, the snapshot behind every instant replay
// and the content of replay files, and the saved-game file around it.

#include "game/play/BoardRecord.h"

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
#include "game/Field/RecordRanges.h"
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
#include <optional>

namespace Vask
{

namespace
{

// The zoom grows from none (0) to full (1).
constexpr FloatRange kZoomAmount{0.0f, 1.0f};

// A level name stored in a record must name a level file of the bundle, nothing else.
bool IsPlainLevelName(const std::string& name)
{
    // An empty name fails, and so does one with a dot or slash: "level_12" passes, "a/b" does not.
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
    return !name.empty() && name[0] != '/' && name.find("..") == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// Takes the integer by reference, so the same call writes the field or fills it, with the given
// range applied.
void SyncInt(DataSync& sync, int& value, const IntRange& range)
{
    sync.SyncLong(value, range);
}

constexpr IntRange kGameMode{GAMEMODE_NONE, GAMEMODE_ADVENTURE_DUSKLEN};

} // namespace

// One routine writes and reads the record: each Sync call either stores the value or fills it. The
// order of the calls is therefore the format. A new field needs its own version gate, or older
// records would be misread from that point on. Callers finish with SyncPointers.
void BoardRecord::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    LogicMgr& rules = *mBoard.mLogicMgr;

    // Fields 1-2: version and valid flag; the version gates everything after them.
    int version = LevelFile::kVersion;
    // When reading, this replaces the current version with the record's own, and the gates below
    // then follow the record.
    sync.SyncLong(version);
    int valid = 1;
    sync.SyncByte(valid);
    sync.SetVersion(version);

    // Fields 3-12: the header of the continue offer; the board keeps only the level's name.
    if (version >= 21)
    {
        // These are copies, so values read into them are dropped; the fields still have to be read
        // to reach what follows.
        int header[5] = {mBoard.mTrophyLevelIndex, rules.ShotStats()[0].mNumShots, rules.Snapshot().mScore[0],
                         rules.Snapshot().mNumBalls[0], mBoard.mTrophyInfo ? mBoard.mTrophyInfo->mId : 0};
        for (int& value : header)
            sync.SyncLong(value);
        std::string level = GetFileName(mBoard.mLevelName, true);
        sync.SyncString(level);
        if (reading)
        {
            // The name becomes part of a path below, so anything but letters, digits, "_" and "-"
            // ends the read.
            if (!IsPlainLevelName(level))
                throw DataReaderException(L"Saved game names no plain level: " +
                                          VaskCommon::UTF8StringToWString(level));
            mBoard.mLevelName = GetResourceDir() + "levels/" + level + ".dat";
        }
    }
    if (version >= 52)
    {
        // The bit decides whether the second score and both names follow, so on reading it must
        // come from the record before the test. The values read are not kept.
        bool duel = rules.Snapshot().mTwoPlayer;
        sync.SyncBoolBit(duel);
        sync.EndBit();
        if (duel)
        {
            int score = rules.Snapshot().mScore[1];
            sync.SyncLong(score);
            std::string names[2] = {rules.PlayerNameOf(0), rules.PlayerNameOf(1)};
            sync.SyncString(names[0]);
            sync.SyncString(names[1]);
        }
    }

    // Field 13: the field objects.
    PhysObj::mSyncType = 0;
    // Objects are read into this list first. The field keeps its old ones until the managers'
    // records have been read as well.
    ObjectList objects;
    try
    {
        if (reading)
        {
            int count = 0;
            sync.SyncLong(count);
            // The count is checked against the record before the loop trusts it, at 32 for each
            // entry: a count of 3 asks for 96.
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
            // The number written must equal the number of entries that follow, because the reader
            // has nothing else to tell it where the list ends.
            int count = static_cast<int>(mBoard.mField.mObjects.size());
            sync.SyncLong(count);
            for (SmartPtr<PhysObj>& obj : mBoard.mField.mObjects)
                DataSync_SyncSmartPtrFactory<PhysObj>(sync, obj);
        }

        // Fields 14-22: the launcher and slow motion.
        if (version >= 4)
        {
            mBoard.mField.mGun->SyncState(sync);
            sync.SyncBool(mBoard.mField.mSlowMo);
            SyncInt(sync, mBoard.mField.mSlowMoAccum, RecordRange::kCount);
            SyncInt(sync, mBoard.mField.mSlowMoSpeed, RecordRange::kCount);
            // A record of version 10, for example, ends this part after the speed. On reading, the
            // other branch then sets the flags, the timer, the accumulated value and the speed to
            // fixed values, replacing the two numbers just read.
            if (version >= 14)
            {
                sync.SyncBool(mBoard.mField.mSlowMoSkip);
                sync.SyncBool(mBoard.mField.mSlowMoEnding);
                SyncInt(sync, mBoard.mField.mSlowMoTimer, RecordRange::kSteps);
            }
            else if (reading)
            {
                mBoard.mField.mSlowMoSkip = mBoard.mField.mSlowMoEnding = false;
                mBoard.mField.mSlowMoTimer = mBoard.mField.mSlowMoAccum = 0;
                mBoard.mField.mSlowMoSpeed = 250;
            }
            if (version >= 18)
            {
                SyncInt(sync, mBoard.mField.mSlowMoTargetSpeed, RecordRange::kCount);
                SyncInt(sync, mBoard.mField.mSlowMoSpeedStep, RecordRange::kCount);
            }
        }

        // Fields 23-28: the managers' own records.
        mBoard.mCharacterMgr->SyncState(sync);
        // The managers follow each other without separators, so their order here is part of the
        // format too.
        mBoard.mEffectMgr->SyncState(sync);
        mBoard.mFloatingTextMgr->SyncState(sync);
        mBoard.mLogicMgr->SyncState(sync);
        mBoard.mSoundMgr->SyncState(sync);
        mBoard.mInterfaceMgr->SyncState(sync);

        // Comes after the managers' records but before the zoom fields, because rebuilding sets
        // the zoom back to none.
        if (reading)
            RebuildFieldFrom(objects);
    }
    catch (...)
    {
        // Holes read may exit at each other and would keep each other alive.
        Hole::UnlinkExits({objects.begin(), objects.end()});
        throw;
    }

    if (version >= 5)
        SyncInt(sync, mBoard.mField.mLevelUpdateCount, RecordRange::kSteps);
    if (version >= 8)
    {
        SyncInt(sync, mBoard.mBookings.mTriesLeft, RecordRange::kCount);
        SyncInt(sync, mBoard.mFirstPlayerScore, RecordRange::kPoints);
    }
    if (version >= 19)
    {
        SyncInt(sync, mBoard.mGameNum, RecordRange::kId);
        SyncInt(sync, mBoard.mTrophyLevelIndex, RecordRange::kCount);
        // The mode passes through an int so that its range is checked before it is turned into the
        // enum.
        int mode = mBoard.mGameMode;
        sync.SyncLong(mode, kGameMode);
        int trophyId = mBoard.mTrophyInfo ? mBoard.mTrophyInfo->mId : 0;
        sync.SyncLong(trophyId);
        if (reading)
        {
            mBoard.mGameMode = static_cast<GameMode>(mode);
            TrophyMgr* challenges = mBoard.mApp->mTrophyMgr;
            // The record holds just the challenge's id, and 0 stands for no challenge. An id that
            // cannot be found ends the read, since the game could not go on without its challenge.
            mBoard.mTrophyInfo =
                trophyId != 0 && challenges ? challenges->GetTrophyInfoById(trophyId) : nullptr;
            if (trophyId != 0 && !mBoard.mTrophyInfo)
                throw DataReaderException(StrFormat(L"Trophy not found: %d", trophyId));
        }
    }
    else if (reading)
        mBoard.mGameMode = mBoard.mApp->mGameMode;

    if (version >= 25)
    {
        // Two unused bits hold their places in the format; the level's cleared mark is the third
        // bit of the group.
        bool reserved[2] = {false, false};
        sync.SyncBoolBit(reserved[0]);
        sync.SyncBoolBit(reserved[1]);
        sync.SyncBoolBit(mBoard.mLevelCleared);
        sync.EndBit();
    }
    if (version >= 45)
    {
        // At an amount of 0 just two bits are stored. On reading, the amount then stays at the 0
        // that RebuildFieldFrom set.
        bool zoomed = mBoard.mZoom.mAmount != 0;
        sync.SyncBoolBit(mBoard.mZoom.mIn);
        sync.SyncBoolBit(zoomed);
        sync.EndBit();
        if (zoomed)
        {
            sync.SyncFloat(mBoard.mZoom.mAmount, kZoomAmount);
            sync.SyncFloat(mBoard.mZoom.mCenterX, RecordRange::kPlace);
            sync.SyncFloat(mBoard.mZoom.mCenterY, RecordRange::kPlace);
            SyncInt(sync, mBoard.mZoom.mFade, RecordRange::kSteps);
        }
    }

    // Fields 45-46: the end of a level in progress.
    if (version >= 21 && rules.Snapshot().mState == LOGIC_LEVELDONE)
    {
        // This part exists only for a finished level. When reading, the state tested above is that
        // of the rules just restored, so it must stay behind their record.
        int mode = mBoard.mEndLevelDialog->mMode;
        sync.SyncLong(mode);
        bool shown = mBoard.mEndLevelDialog->mWidgetManager && mBoard.mEndLevelDialog->mVisible;
        // The game mode is the one read above. Records before version 53 have no such bit, and
        // their dialog is shown in every case.
        const bool hasShownBit = version >= 53 && mBoard.mGameMode != GAMEMODE_SCREENSAVER;
        if (hasShownBit)
        {
            sync.SyncBoolBit(shown);
            sync.EndBit();
        }
        if (reading)
        {
            // Checked before the cast, so that the dialog is not set up with a mode outside the
            // enum's range.
            if (mode < ENDLEVEL_ADVENTURE_WON || mode > ENDLEVEL_CHALLENGE_COMPLETE)
                throw DataReaderException(StrFormat(L"Saved game: end-of-level mode %d", mode));
            mBoard.InitEndLevelDialog(static_cast<EndLevelMode>(mode), true);
            if (shown || version < 53)
                mBoard.ShowEndLevelDialog();
        }
    }

    // Fields 47-48: the lucky spin, its wheel's record when it is shown.
    if (version >= 61)
    {
        bool spinShown = mBoard.SlotMachineShown();
        sync.SyncBoolBit(spinShown);
        sync.EndBit();
        if (spinShown)
            mBoard.mSlotMachineDialog->SyncState(sync);
        if (reading)
        {
            // Brings the screen in line with the record: a spin shown now but not in the record is
            // removed, one in the record but not on screen is added. If both agree nothing
            // changes.
            if (!spinShown && mBoard.SlotMachineShown())
                mBoard.RemoveSlotMachineDialog();
            else if (spinShown && !mBoard.SlotMachineShown() && mBoard.mApp->mWidgetManager)
            {
                mBoard.mApp->mWidgetManager->AddWidget(mBoard.mSlotMachineDialog.get());
                // The music rests while the lucky spin is shown.
                mBoard.mSoundMgr->PauseMusic(true);
            }
        }
    }

    // Fields 49-53.
    if (version >= 83)
    {
        sync.SyncBoolBit(mBoard.mZoom.mFever);
        sync.SyncBoolBit(mBoard.mZoom.mTap);
        // The third bit must come before EndBit, as it belongs to the same group: version 84
        // closes the group after two bits, version 85 after three.
        if (version >= 85)
            sync.SyncBoolBit(mBoard.mLevelAced);
        sync.EndBit();
    }
    if (version >= 87)
    {
        SyncInt(sync, mBoard.mReplay.mButtonPresses, RecordRange::kId);
        SyncInt(sync, mBoard.mZoom.mTaps, RecordRange::kId);
    }

    if (reading)
    {
        // The shake is not part of the record, so one still running from the state before must not
        // go on in the restored one.
        mBoard.mShake.mTimer = 0;
        // The field's objects have just been replaced, so the emitter list and the background flag
        // are derived from the new ones.
        mBoard.Levels().RefreshEmitters();
        mBoard.Levels().CheckForBackground();
        // A background without a picture stays in the field and is reported; the restored game
        // goes on.
        for (PhysObj* obj : mBoard.mField.mObjects)
            if (obj->IsBackground() && obj->mImage == nullptr)
                mBoard.Levels().TellMissingBackground(obj->mImageName);
        if (mBoard.mReplayDialog->mVisible && mBoard.mReplayDialog->mWidgetManager)
        {
            mBoard.mZoom.mFade = 0;
            mBoard.PositionReplayDialog();
        }
    }
    // Stands outside the reading branch, so writing a record before a shot restarts the marquees
    // as well.
    mBoard.mMarquees.mRestart = rules.Snapshot().mState == LOGIC_PRESHOT;
}

// The snapshots are set aside while the board is cleared and put back afterwards. ShowReplay
// relies on this: after a snapshot fails to load it still needs the live point to return to the
// game.
void BoardRecord::ClearAfterFailedRead()
{
    std::unique_ptr<DataWriter> live = std::move(mBoard.mReplay.mLivePoint);
    std::deque<std::unique_ptr<DataWriter>> points = std::move(mBoard.mReplay.mPoints);
    mBoard.Clear(true);
    mBoard.mReplay.mLivePoint = std::move(live);
    mBoard.mReplay.mPoints = std::move(points);
}

void BoardRecord::RebuildFieldFrom(ObjectList& objects)
{
    // The old objects leave the collision manager and the field before any new one is added.
    mBoard.mField.mCollisionMgr->Clear();
    mBoard.mField.ClearObjects();
    const std::string& res = VaskAppBase::mResPathPrefix;
    for (const SmartPtr<PhysObj>& obj : objects)
    {
        // A name that fails the check throws in the middle of the loop, with the field partly
        // filled. The callers then clear the board.
        if (obj->IsBackground())
        {
            if (!IsBundleImageName(obj->mImageName))
                throw DataReaderException(L"Saved game: background image outside the bundle");
            // A picture saved at another resolution is taken from this one's folder.
            const std::string folder = res.substr(0, res.find('/'));
            // With the prefix "hi/", the name "levels/lo/harbour" becomes "levels/hi/harbour", and
            // a bare "harbour" becomes "hi/harbour". Names that already contain the folder are
            // left alone, and so are all names when the prefix is empty.
            if (!folder.empty() && obj->mImageName.find(folder) == std::string::npos)
            {
                // This is a reference to the name being replaced. The new text is built completely
                // before it is assigned, so the old one is still whole while it is read.
                const std::string& name = obj->mImageName;
                const size_t first = name.find('/');
                const size_t last = name.rfind('/');
                obj->mImageName = (first == std::string::npos ? std::string() : name.substr(0, first + 1)) +
                                  res + (last == std::string::npos ? name : name.substr(last + 1));
                // The picture loaded under the old name has to go before the one under the new
                // name is fetched.
                obj->DeleteImage();
                obj->EditReloadImage();
            }
        }
        // A restored ball keeps the id and the last positions its record gave it.
        auto* ball = dynamic_cast<Ball*>(obj.get());
        const int id = ball ? ball->mBallId : 0;
        const float prev[4] = {ball ? ball->mPrevX : 0, ball ? ball->mPrevY : 0, ball ? ball->mDrawX : 0,
                               ball ? ball->mDrawY : 0};
        mBoard.mField.AddObj(obj.get());
        if (ball)
        {
            ball->mBallId = id;
            ball->mPrevX = prev[0];
            ball->mPrevY = prev[1];
            ball->mDrawX = prev[2];
            ball->mDrawY = prev[3];
        }
    }
    mBoard.mCharacterMgr->Resync();
    // The guide depends on what stands in the field, so it is worked out again after the last
    // object is in.
    if (mBoard.mField.mGun->mDoBouncyGuide)
        mBoard.mField.mGun->UpdateBouncyGuide();
    // SyncState reads the saved zoom after this call, so a zoom in the record still takes effect.
    mBoard.mZoom.mAmount = 0;
    mBoard.mZoom.mFade = 0;
    mBoard.mZoom.mIn = false;
}

bool BoardRecord::SaveGame()
{
    // The live game has to be back on the board first, or the replayed shot would be saved in its
    // place.
    EndReplay();
    mBoard.mTipPending = false;
    PlayerInfo* profile = mBoard.mApp->mPlayerInfo;
    if (!profile)
        return false;
    const std::string name = profile->GetSavedGameName(mBoard.mGameMode, GetGameLevelPack());
    // A saved game that could not be read is kept as it is.
    if (name.empty() || IsUnreadableFile(name))
        return false;
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(32);
    SyncState(sync);
    // Runs after SyncState has handled all the objects, in the same order as when reading.
    sync.SyncPointers();
    // The profile names the file under the documents folder already.
    const std::string path = name;
    // Through a temporary file, so a failed write leaves the older saved game as it was.
    std::string error;
    // The file is written only if its folder exists or could be made. If the folder fails, error
    // stays empty and the log shows the path alone.
    if (MakeDirectories(GetFileDir(path)) &&
        WriteFileAtomically(path, writer->GetDataPtr(), writer->GetDataLen(), &error))
        return true;
    OutputDebugStringA(("SaveGame: " + path + ": " + error + "\n").c_str());
    NotePlayerFileProblem({PlayerFileProblem::SAVE_FAILED, path, std::string()});
    return false;
}

bool BoardRecord::LoadGame(const Buffer& buffer)
{
    try
    {
        DataSync sync;
        sync.StartReadMemory(buffer.GetDataPtr(), static_cast<unsigned long>(buffer.GetDataLen()), false);
        SyncState(sync);
        sync.SyncPointers();
        const bool adventure =
            mBoard.mGameMode == GAMEMODE_ADVENTURE || mBoard.mGameMode == GAMEMODE_ADVENTURE_DUSKLEN;
        // The mode and the shot count tested here are the restored ones. With at least one shot,
        // or outside the adventure, a game saved at the character choice opens that dialog again
        // instead.
        if (adventure && mBoard.mLogicMgr->ShotStats()[0].mNumShots == 0)
        {
            // Saved before the first shot: the level starts over.
            mBoard.mLevelAttempt = 1;
            // The launcher, effects, texts, interface and sounds are cleared before the rules
            // begin the level again; the restored field objects stay.
            mBoard.mField.mGun->Clear();
            mBoard.mEffectMgr->Clear();
            mBoard.mFloatingTextMgr->Clear();
            mBoard.mInterfaceMgr->Clear();
            mBoard.mSoundMgr->Clear();
            mBoard.mLogicMgr->InitLevel(true, false, true);
        }
        else if (mBoard.mLogicMgr->Snapshot().mState == LOGIC_CHARACTERDIALOG)
            mBoard.DoCharacterDialog(false);
    }
    catch (const DataReaderException& e)
    {
        OutputDebugStringA(("LoadGame: " + VaskCommon::WStringToUTF8String(e.GetMessage()) + "\n").c_str());
        // The read may have stopped halfway, so the board is emptied and the caller learns from
        // the result that no game is running.
        ClearAfterFailedRead();
        return false;
    }
    mBoard.mInterfaceMgr->UpdateHighScore(false);
    return true;
}

bool BoardRecord::NeedSaveGame()
{
    // Asking has an effect: a replay being shown ends here, so the state and scores tested below
    // are those of the live game.
    EndReplay();
    if (!mBoard.mAllowSaveGame)
        return false;
    const LogicMgr& rules = *mBoard.mLogicMgr;
    if (rules.Snapshot().mState == LOGIC_LEVELDONE)
    {
        // A finished level is worth saving just in a challenge, and there in the four modes
        // listed.
        const EndLevelMode mode = mBoard.mEndLevelDialog->mMode;
        return mBoard.mGameMode == GAMEMODE_CHALLENGE && mBoard.mTrophyInfo &&
               (mode == ENDLEVEL_ADVENTURE_WON || mode == ENDLEVEL_CHALLENGE_RETRY ||
                mode == ENDLEVEL_CHALLENGE_CONTINUES || mode == ENDLEVEL_CHALLENGE_LEVEL_WON);
    }
    if (!mBoard.mApp->mPlayerInfo)
        return false;
    switch (mBoard.mGameMode)
    {
    case GAMEMODE_ADVENTURE:
    case GAMEMODE_ADVENTURE_DUSKLEN:
        return true;
    case GAMEMODE_QUICKPLAY:
        return rules.Snapshot().mScore[0] > 0;
    case GAMEMODE_CHALLENGE:
        // A challenge past its first level is saved even at a score of 0, because the levels
        // already won would be lost otherwise.
        return mBoard.mTrophyLevelIndex >= 1 || rules.Snapshot().mScore[0] > 0;
    case GAMEMODE_DUEL:
        // One point by either player is enough.
        return rules.Snapshot().mScore[0] > 0 || rules.Snapshot().mScore[1] > 0;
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
    // An empty block still opens with one byte, so memory of size 0 is not asked for.
    point->OpenMemory(length > 0 ? length : 1);
    point->WriteBytes(data, length);
    return point;
}

} // namespace

std::unique_ptr<DataWriter> BoardRecord::GetSyncPoint()
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(32);
    SyncState(sync);
    sync.SyncPointers();
    // The writer comes from sync, which ends with this function; the bytes are copied into one
    // that the caller owns.
    return CopyOf(writer->GetDataPtr(), writer->GetDataLen());
}

// Puts a snapshot onto the board. With withTaps set the shot is to be played back, so the tap log
// behind the state is read too; a return to the live game passes false. A null point returns false
// and changes nothing, while a failed read leaves the board cleared and the stored snapshots kept.
bool BoardRecord::SetSyncPoint(DataWriter* point, bool withTaps)
{
    if (!point)
        return false;
    try
    {
        DataSync sync;
        sync.StartReadMemory(point->GetDataPtr(), point->GetDataLen(), false);
        SyncState(sync);
        const int version = sync.GetVersion();
        // The log sits between the fields of SyncState and the pointers, so it has to be read at
        // this place. At least 8 more bits must be left for one to be there.
        if (withTaps && version >= 6 && sync.GetReader()->GetBitsLeft() >= 8)
            mBoard.mLogicMgr->SyncClickTimes(sync);
        else if (withTaps)
            mBoard.mLogicMgr->ForgetTaps(); // a point without a tap log plays no taps
        sync.SyncPointers();
        // For records older than version 29 the first ball gets the id 0.
        if (version < 29 && !mBoard.mField.mBalls.empty())
            mBoard.mField.mBalls.front()->mBallId = 0;
        // A snapshot taken in the tap zoom is shown unzoomed and without slow motion. Older
        // records do not store mTap, so its value would not be theirs.
        if (version >= 83 && mBoard.mZoom.mTap)
        {
            mBoard.mZoom.mTap = false;
            mBoard.mZoom.mFade = 0;
            mBoard.mZoom.mIn = false;
            mBoard.mZoom.mAmount = 0;
            mBoard.mField.SetSlowMo(false, 1000);
        }
    }
    catch (const DataReaderException& e)
    {
        OutputDebugStringA(
            ("SetSyncPoint: " + VaskCommon::WStringToUTF8String(e.GetMessage()) + "\n").c_str());
        ClearAfterFailedRead();
        return false;
    }
    mBoard.MarkDirty();
    return true;
}

void BoardRecord::GetReplayPoint()
{
    mBoard.mReplay.mPoints.push_back(GetSyncPoint());
    // Just the newest snapshot survives: with one held, the push makes two and the loop drops the
    // older. Several snapshots loaded from a file are reduced to one in the same way.
    while (mBoard.mReplay.mPoints.size() >= 2)
        mBoard.mReplay.mPoints.pop_front();
}

void BoardRecord::ShowReplay(int index)
{
    const int count = static_cast<int>(mBoard.mReplay.mPoints.size());
    // A negative index means the newest snapshot: of 3 it picks number 2. With none stored the
    // index stays at -1 and the next test returns.
    if (index < 0)
        index = count - 1;
    if (index < 0 || index >= count)
        return;
    // A replay file watched in replay mode has no live game behind it to come back to.
    if (!mBoard.mReplay.mLivePoint && !mBoard.mReplay.mMode)
    {
        if (mBoard.mLogicMgr->Snapshot().mState == LOGIC_SHOT)
            mBoard.mLogicMgr->WriteClickTimes();
        // Taken once per replay. A second replay started while one is showing keeps the first live
        // point, or the replayed state would be mistaken for the live game.
        mBoard.mReplay.mLivePoint = GetSyncPoint();
    }
    if (SetSyncPoint(mBoard.mReplay.mPoints[size_t(index)].get(), true))
    {
        mBoard.mReplay.mStartDelay = 50;
        mBoard.mEndLevelDialog->SetVisible(false);
        ShowReplayDialog();
        return;
    }
    // The snapshots are dropped because one has proved unreadable; true keeps the live point for
    // the restore below.
    DeleteReplays(true);
    // The failed restore may have left the field half read: the live game comes back at once.
    if (!mBoard.mReplay.mMode && mBoard.mReplay.mLivePoint)
    {
        SetSyncPoint(mBoard.mReplay.mLivePoint.get(), false);
        // Dropped once used, so that EndReplay does not restore it a second time.
        mBoard.mReplay.mLivePoint.reset();
        mBoard.mLogicMgr->SetShowingReplay(false);
    }
    mBoard.Pause(true);
    mBoard.mApp->DoDialogScroll(kReplayErrorDialog, true,
                                mBoard.mApp->mLoc.GetString(20, L"Replay Load Error"),
                                mBoard.mApp->mLoc.GetString(21, L"There was an error loading the replay."),
                                mBoard.mApp->mLoc.GetString(22, L"Ok"), 3);
    if (mBoard.mReplay.mMode)
        EndReplay();
}

void BoardRecord::ShowReplayDialog()
{
    mBoard.mFastForward.mHeld = false;
    // The rules play the shot back from its logs while a replay shows.
    mBoard.mLogicMgr->SetShowingReplay(true);
    mBoard.mReplayDialog->StopBlinkingButtons();
    WidgetManager* manager = mBoard.mApp->mWidgetManager;
    if (manager && !manager->HasWidget(mBoard.mReplayDialog.get()))
    {
        mBoard.PositionReplayDialog();
        // In replay mode the bar stands in its place from the start; otherwise it slides in from
        // below.
        if (!mBoard.mReplay.mMode)
        {
            // The slide ends where the bar was placed and starts 10 pixels below the board.
            mBoard.mReplayDialog->DoScroll(-1, mBoard.Display());
            mBoard.mReplayDialog->Move(mBoard.mReplayDialog->mX, mBoard.mY + mBoard.mHeight + 10);
        }
        manager->AddWidget(mBoard.mReplayDialog.get());
        CheckShowReplayTip();
    }
}

void BoardRecord::EndReplay()
{
    if (mBoard.mReplay.mLivePoint)
    {
        // Moved out of the member first, so the point is used once, and a failed restore cannot
        // put it back among the stored snapshots.
        std::unique_ptr<DataWriter> live = std::move(mBoard.mReplay.mLivePoint);
        SetSyncPoint(live.get(), false);
        if (!mBoard.mReplay.mMode)
            mBoard.mLogicMgr->SetShowingReplay(false);
    }
    else if (mBoard.mLogicMgr->Snapshot().mShowingReplay && !mBoard.mReplay.mMode)
    {
        // No live point means there is nothing to restore, so just the flag goes. Rules left
        // without a state begin a turn, since otherwise no play would follow.
        mBoard.mLogicMgr->SetShowingReplay(false);
        if (mBoard.mLogicMgr->Snapshot().mState == LOGIC_NONE)
            mBoard.mLogicMgr->BeginTurn(false);
    }
    mBoard.mInterfaceMgr->mReplayCover = 0;

    // In replay mode the bar stays, as there is no live game to return to.
    if (mBoard.mReplay.mMode)
        return;
    WidgetManager* manager = mBoard.mApp->mWidgetManager;
    if (manager && manager->HasWidget(mBoard.mReplayDialog.get()))
    {
        mBoard.mReplayDialog->DoScrollOff(false);
        mBoard.mReplayDialog->mSlideDir = 1;
        mBoard.mReplayDialog->mSlideTargetY = BOARD_REPLAY_DIALOG_SCROLL_Y;
    }
    // ShowReplay hid this dialog; if it is still among the widgets it comes back.
    if (manager && manager->HasWidget(mBoard.mEndLevelDialog.get()))
        mBoard.mEndLevelDialog->SetVisible(true);
}

void BoardRecord::DeleteReplays(bool keepRestorePoint)
{
    if (!keepRestorePoint)
        mBoard.mReplay.mLivePoint.reset();
    mBoard.mReplay.mPoints.clear();
}

bool BoardRecord::LoadReplayFile(const std::string& path)
{
    // A file that cannot be read or exceeds the size limit returns here, with the present
    // snapshots still in place.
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
        // Older files have no count: the whole file is one snapshot, whose first field is the
        // version just read. All bytes are therefore copied from the start.
        if (version < kFirstCountedVersion)
        {
            mBoard.mReplay.mPoints.push_back(
                CopyOf(bytes->data(), static_cast<unsigned long>(bytes->size())));
            return true;
        }
        if (version >= kFirstNamedVersion)
        {
            // The name and time are not used here but must be read to reach the count behind them.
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
        mBoard.mReplay.mPoints.push_back(
            CopyOf(snapshot.data(), static_cast<unsigned long>(snapshot.size())));
    // False can come with snapshots stored: a file that breaks off after its second one still
    // leaves two to show.
    return complete;
}

bool BoardRecord::SaveReplayFile(int number, const std::wstring& name)
{
    if (mBoard.mReplay.mPoints.empty())
        return false;
    // For a live shot still running the click times are written before the snapshot is saved.
    // While a replay shows this is left out.
    if (!mBoard.mLogicMgr->Snapshot().mShowingReplay && mBoard.mLogicMgr->Snapshot().mState == LOGIC_SHOT)
        mBoard.mLogicMgr->WriteClickTimes();
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(1024);
    // The order is version, title, time, count, then the snapshot's length and bytes, matching
    // LoadReplayFile. The number must not fall below kFirstNamedVersion, because a title and time
    // follow it.
    unsigned long version = 87;
    sync.SyncLong(version);
    std::wstring title = name;
    sync.SyncString(title);
    unsigned long now = static_cast<unsigned long>(std::time(nullptr));
    sync.SyncLong(now);
    unsigned long count = 1;
    sync.SyncShort(count);
    // The file holds a single snapshot, the front one, in keeping with the count of 1 above.
    const DataWriter& point = *mBoard.mReplay.mPoints.front();
    unsigned long length = point.GetDataLen();
    sync.SyncLong(length);
    writer->WriteBytes(point.GetDataPtr(), length);

    const std::string folder = GetDocumentsDir() + "userdata/replays";
    // Number 3 gives the file "Replay3.qrl".
    const std::string path = folder + "/Replay" + std::to_string(number) + ".qrl";
    std::string error;
    if (MakeDirectories(folder) &&
        WriteFileAtomically(path, writer->GetDataPtr(), writer->GetDataLen(), &error))
        return true;
    OutputDebugStringA(("SaveReplayFile: " + path + ": " + error + "\n").c_str());
    return false;
}

} // namespace Vask
