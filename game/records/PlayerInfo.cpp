/*
 * Keeps one player's progress, options, scores and trophies in memory and moves them to and from
 * that player's details file. SyncDetails serves both directions: the DataSync it is given decides
 * whether members are written or, after a Reset, filled, so one sequence of calls defines the file
 * layout. LoadDetails and SaveDetails wrap it with the handling of failures and share
 * mNewerDetailsOnDisk, which blocks saving over a file that has to be kept. mDirty marks unsaved
 * changes for SaveIfDirty. Many values have one slot per level pack, picked at each call, so the
 * pack must be set before progress is read or changed.
 */
#include "game/records/PlayerInfo.h"

#include "TarnLib/DataSync.h"
#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskPlatform.h"
#include "framework/core/PathUtil.h"
#include "framework/core/VaskString.h"
#include "framework/core/Win32Emulation.h"
#include "game/Catalogue/Resources.h"
#include "game/records/GameLevelPack.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/PlayerFiles.h"
#include "game/records/StageMgr.h"
#include "game/records/StageThemes.h"

#include <algorithm>

namespace Vask
{

namespace
{

// Yields an empty string while no application object exists, so a PlayerInfo can be constructed
// before or without one.
std::wstring LocalString(int id)
{
    return gVaskAppBase != nullptr ? gVaskAppBase->mLoc.GetString(id, L"") : std::wstring();
}

// Raises dirty on a real change but never lowers it, so several calls can share one flag and an
// earlier unsaved change is not forgotten.
template <class T> void SetIfChanged(T& member, const T& value, bool& dirty)
{
    if (member != value)
    {
        member = value;
        dirty = true;
    }
}

// SyncShort works on an int reference, so the counter travels through a local: the copy in matters
// when writing, the copy back when reading.
void SyncU32Short(DataSync& sync, uint32_t& value)
{
    int v = static_cast<int>(value);
    sync.SyncShort(v);
    value = static_cast<uint32_t>(v);
}

// An unsigned long has 64 bits on some platforms, so the value goes through a local instead of a
// cast reference, and only the low 32 bits are kept.
void SyncU32Long(DataSync& sync, uint32_t& value)
{
    unsigned long v = value;
    sync.SyncLong(v);
    value = static_cast<uint32_t>(v);
}

// A reserved field: written with its value, read and dropped.
void Reserved(DataSync& sync, void (DataSync::*op)(int&), int value)
{
    (sync.*op)(value);
}

void SyncLevelSet(DataSync& sync, PlayerInfo::LevelSet& set)
{
    DataSync_SyncSTLSetImplSimple(sync, set, DataSyncFunc_SyncString());
}

void SyncIntSet(DataSync& sync, std::set<int>& set)
{
    DataSync_SyncSTLSetImplSimple(sync, set, DataSyncFunc_SyncLong());
}

// A list that was read is forced to four entries, padded with zeros or cut: a stored {1, 0}
// becomes {1, 0, 0, 0}. Writing leaves the list as it is.
void SyncIntList(DataSync& sync, std::vector<int>& list)
{
    DataSync_SyncSTLVectorImplSimple(sync, list, DataSyncFunc_SyncLong(), true);
    // Every reader indexes four trophies.
    if (sync.GetReader() != nullptr)
        list.resize(NUM_ROOM_TROPHIES, 0);
}

} // namespace

// Only level pack 1 selects the second slot; any other value falls back to slot 0, so the result
// is always a valid index into the two-element arrays.
int PlayerInfo::Pack()
{
    return GetGameLevelPack() == 1 ? 1 : 0;
}

PlayerInfo::PlayerInfo()
{
    Reset();
}

// mNewerDetailsOnDisk is left alone here, so resetting a profile does not lift the protection of a
// file that must be kept.
void PlayerInfo::Reset()
{
    mMaxStage[0] = 0;
    // Stage numbers run on across the packs: the second pack starts at 11, and the last-played
    // stage below starts one before each pack's first stage, at -1 and 10.
    mMaxStage[1] = 11;
    mMaxLevel[0] = mMaxLevel[1] = 0;
    mLastStageStage[0] = -1;
    mLastStageStage[1] = 10;
    mLastStageLevel[0] = mLastStageLevel[1] = 0;
    mSelCharacters[0] = 0;
    mSelCharacters[1] = 1;
    mAdventureWinCount[0] = mAdventureWinCount[1] = 0;
    mComputerPlayer = true;
    mComputerSkill = -1;
    mMainMenuConfirmCount = 0;
    mColorblind = false;
    mLeftHanded = false;
    mNeedShowStory[0] = mNeedShowStory[1] = true;
    mTipBits = 0;
    mNumTipsShown = 0;
    mOtherTipCount = 0;
    std::fill(std::begin(mTipCounts), std::end(mTipCounts), 0u);
    mFlipperTipCount = 0;
    mPlayer2Name.clear();
    // A reset profile counts as unsaved. SyncDetails begins every read with Reset and does not
    // clear the flag, so a profile just loaded is dirty too until SaveDetails clears it.
    mDirty = true;
    mShowDuelRules = true;
    mAdventureHighScores.clear();
    mTrophySet[0].clear();
    mTrophySet[1].clear();
    mTrophyTopScores.clear();
    mProgressPortrait = 0;
    // Both lists need their four entries from the start, because RefreshTrophyWins indexes them by
    // ETrophy without a bounds check.
    mRoomTrophiesWon.assign(NUM_ROOM_TROPHIES, 0);
    mRoomTrophiesShown.assign(NUM_ROOM_TROPHIES, 0);
    mLastRoomTrophy = 0;
    for (int p = 0; p < 2; ++p)
    {
        mClearedLevelSet[p].clear();
        mAcedLevelSet[p].clear();
        mCurAdventureStats[p].Reset();
        mAdventureScore[p] = mAdventureLevelReplay[p] = mAdventureNumRetries[p] = 0;
    }
    mShowedAcedTrophy = false;
    mMenuRank = 0;
    mBadgeCount = 0;
    mNeedAcedUpdate = false;
    mTotalStats.Reset();
    mUpdateNoticeCount = 0;
    mLatestVersion = GetBundleShortVersionString();
    mUpdateNoticeText = LocalString(723);
}

// ---------------------------------------------------------------------------------------------
// Options and tips

void PlayerInfo::SetPlayer2Name(const std::string& name)
{
    SetIfChanged(mPlayer2Name, name, mDirty);
}

void PlayerInfo::SetColorblind(bool on)
{
    SetIfChanged(mColorblind, on, mDirty);
}

void PlayerInfo::SetLeftHanded(bool on)
{
    SetIfChanged(mLeftHanded, on, mDirty);
}

void PlayerInfo::SetSelCharacter(int master)
{
    SetIfChanged(mSelCharacters[0], master, mDirty);
}

void PlayerInfo::SetSelCharacters(int first, int second)
{
    SetIfChanged(mSelCharacters[0], first, mDirty);
    SetIfChanged(mSelCharacters[1], second, mDirty);
}

void PlayerInfo::SetComputerPlayer(bool on)
{
    SetIfChanged(mComputerPlayer, on, mDirty);
}

void PlayerInfo::SetComputerSkill(int skill)
{
    SetIfChanged(mComputerSkill, skill, mDirty);
}

// Marks the profile dirty even when the count stays the same.
void PlayerInfo::SetBadgeCount(int count)
{
    mBadgeCount = count;
    mDirty = true;
}

// Answers whether the tip is new. The first SetTip(3) sets bit value 8 and returns true; the
// second returns false and leaves mDirty alone. Numbers outside 0 to 31 have no bit to remember
// them, so they return true every time.
bool PlayerInfo::SetTip(int n)
{
    if (n >= 0 && n < 32)
    {
        const uint32_t bit = 1u << n;
        if (mTipBits & bit)
            return false;
        mTipBits |= bit;
    }
    mDirty = true;
    return true;
}

// The range test has to come before the shift, since shifting a 32-bit value by a negative count
// or by 32 and more is undefined.
bool PlayerInfo::IsTipSet(int n) const
{
    return n >= 0 && n < 32 && (mTipBits & (1u << n)) != 0;
}

// Every call raises the total; tips 0 to 9 also have a counter of their own, while all other
// numbers, negative ones included, share mOtherTipCount.
void PlayerInfo::IncTip(int n)
{
    ++mNumTipsShown;
    if (n >= 0 && n < 10)
        ++mTipCounts[n];
    else
        ++mOtherTipCount;
    mDirty = true;
}

// ---------------------------------------------------------------------------------------------
// Saved games and files

std::string PlayerInfo::GetSavedGameName(GameMode mode, int pack) const
{
    // Each format must hold exactly one %u, as the profile number is the only argument passed to
    // StrFormat below.
    const char* format = nullptr;
    switch (mode)
    {
    case GAMEMODE_ADVENTURE:
        format = "userdata/stage%u.sav";
        break;
    case GAMEMODE_QUICKPLAY:
        format = "userdata/arcade%u.sav";
        break;
    case GAMEMODE_DUEL:
        format = "userdata/duel%u.sav";
        break;
    case GAMEMODE_CHALLENGE:
        format = pack == 1 ? "userdata/trophydusklen%u.sav" : "userdata/trophy%u.sav";
        break;
    case GAMEMODE_ADVENTURE_DUSKLEN:
        format = "userdata/stagedusklen%u.sav";
        break;
    default:
        // DeleteSavedGame relies on this empty name to skip modes that have no file.
        return std::string();
    }
    return DocumentsPath(StrFormat(format, mId));
}

void PlayerInfo::DeleteSavedGame(GameMode mode, int pack)
{
    const std::string path = GetSavedGameName(mode, pack);
    if (!path.empty())
        DeleteFile(path.c_str());
}

// Challenges are listed twice because theirs is the only file name that depends on the pack
// argument.
void PlayerInfo::DeleteSavedGames()
{
    DeleteSavedGame(GAMEMODE_ADVENTURE, 0);
    DeleteSavedGame(GAMEMODE_ADVENTURE_DUSKLEN, 0);
    DeleteSavedGame(GAMEMODE_QUICKPLAY, 0);
    DeleteSavedGame(GAMEMODE_CHALLENGE, 0);
    DeleteSavedGame(GAMEMODE_CHALLENGE, 1);
    DeleteSavedGame(GAMEMODE_DUEL, 0);
}

void PlayerInfo::DeleteUserFiles()
{
    DeleteFile(GetDetailsPath().c_str());
    DeleteSavedGames();
}

// The name comes from mId alone, so the summary has to be filled in before details are loaded or
// saved, and renaming a player moves no files.
std::string PlayerInfo::GetDetailsPath() const
{
    return DocumentsPath(StrFormat("userdata/user%u.dat", mId));
}

void PlayerInfo::SyncSummary(DataSync& sync)
{
    sync.SyncString(mName);
    SyncU32Long(sync, mUseStamp);
    SyncU32Long(sync, mId);
}

// The order and width of the calls are the file format: a field may not be moved or dropped, and a
// new one needs a higher version and a test for it. When writing, version equals DETAILS_VERSION,
// so every version test passes and the full record is written.
void PlayerInfo::SyncDetails(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    // Fields that an older record lacks, or all of them when the version is refused below, then
    // hold their construction values instead of leftovers from before the read.
    if (reading)
        Reset();
    int version = DETAILS_VERSION;
    sync.SyncLong(version);
    sync.SetVersion(version);
    // Set only on reading, so that writing cannot change the protection SaveDetails checks.
    if (reading)
        mNewerDetailsOnDisk = version > DETAILS_VERSION;
    if (version < OLDEST_DETAILS_VERSION || version > DETAILS_VERSION)
        return;

    sync.SyncLong(mMaxStage[0]);
    sync.SyncLong(mMaxLevel[0]);
    Reserved(sync, &DataSync::SyncLong, 0);
    sync.SyncLong(mLastStageStage[0]);
    sync.SyncLong(mLastStageLevel[0]);
    sync.SyncLong(mSelCharacters[0]);
    sync.SyncLong(mSelCharacters[1]);
    sync.SyncString(mPlayer2Name);
    Reserved(sync, &DataSync::SyncLong, 0);
    SyncIntSet(sync, mTrophySet[0]);
    DataSync_SyncSTLSetImplSimple(sync, mAdventureHighScores, DataSyncFunc_SyncLong());
    DataSync_SyncSTLMapImplSimple(sync, mTrophyTopScores, DataSyncFunc_SyncLong(), DataSyncFunc_SyncLong());
    std::wstring reservedText;
    sync.SyncString(reservedText);
    // The position in the array is the position in the file. Slots 0, 5 and 7 are written as
    // constants and ignored on reading; the others are copied back by the same index below.
    bool bits[8] = {true, mComputerPlayer, mShowDuelRules, mColorblind, mNeedShowStory[0], false, mLeftHanded,
                    true};
    for (bool& bit : bits)
        sync.SyncBoolBit(bit);
    sync.EndBit();
    if (reading)
    {
        mComputerPlayer = bits[1];
        mShowDuelRules = bits[2];
        mColorblind = bits[3];
        mNeedShowStory[0] = bits[4];
        mLeftHanded = bits[6];
    }
    sync.SyncLong(mComputerSkill);
    // The first of three once reserved bytes, written 0 before the counter was kept.
    sync.SyncByte(mFlipperTipCount);
    for (int i = 0; i < 2; ++i)
        Reserved(sync, &DataSync::SyncByte, 0);
    SyncLevelSet(sync, mClearedLevelSet[0]);
    sync.SyncLong(mAdventureWinCount[0]);
    sync.SyncByte(mMainMenuConfirmCount);
    SyncU32Long(sync, mTipBits);
    sync.SyncLong(mAdventureScore[0]);
    sync.SyncLong(mAdventureLevelReplay[0]);
    sync.SyncLong(mAdventureNumRetries[0]);
    mCurAdventureStats[0].SyncState(sync);
    mTotalStats.SyncState(sync);
    // Each test adds what its version introduced. A version 22 record, for example, supplies the
    // tip counters and mOtherTipCount, leaves mMenuRank at 0 and gets its badge count from
    // mMaxStage[0].
    if (version >= 21)
    {
        SyncU32Short(sync, mNumTipsShown);
        for (uint32_t& count : mTipCounts)
        {
            int v = static_cast<int>(count);
            sync.SyncByte(v);
            count = static_cast<uint32_t>(v);
        }
    }
    if (version >= 22)
        SyncU32Short(sync, mOtherTipCount);
    if (version >= 23)
        sync.SyncShort(mMenuRank);
    if (version >= 24)
        sync.SyncShort(mBadgeCount);
    else if (reading)
        mBadgeCount = mMaxStage[0];
    // Older records end here, so the second pack keeps its Reset values and the aced levels are
    // left for UpdateBorrinAcedLevels to work out. The test uses DETAILS_VERSION itself: before
    // that constant is raised, it must be pinned to 25, or version 25 records would lose
    // everything below.
    if (version < DETAILS_VERSION)
    {
        if (reading)
        {
            mNeedAcedUpdate = true;
            mUpdateNoticeText = LocalString(724);
        }
        return;
    }
    sync.SyncLong(mMaxStage[1]);
    sync.SyncLong(mMaxLevel[1]);
    sync.SyncLong(mLastStageStage[1]);
    sync.SyncLong(mLastStageLevel[1]);
    sync.SyncLong(mAdventureWinCount[1]);
    sync.SyncLong(mAdventureScore[1]);
    sync.SyncLong(mAdventureLevelReplay[1]);
    sync.SyncLong(mAdventureNumRetries[1]);
    sync.SyncBool(mNeedShowStory[1]);
    Reserved(sync, &DataSync::SyncLong, 15);
    sync.SyncLong(mProgressPortrait);
    SyncIntSet(sync, mTrophySet[1]);
    SyncIntList(sync, mRoomTrophiesWon);
    SyncIntList(sync, mRoomTrophiesShown);
    SyncLevelSet(sync, mAcedLevelSet[0]);
    sync.SyncBool(mNeedAcedUpdate);
    SyncLevelSet(sync, mClearedLevelSet[1]);
    SyncLevelSet(sync, mAcedLevelSet[1]);
    sync.SyncBool(mShowedAcedTrophy);
    sync.SyncLong(mUpdateNoticeCount);
    sync.SyncString(mLatestVersion);
    sync.SyncString(mUpdateNoticeText);
    bool reservedFlag = false;
    sync.SyncBool(reservedFlag);
    reservedFlag = false;
    sync.SyncBool(reservedFlag);
    sync.SyncLong(mLastRoomTrophy);
}

// The second callback reads into a temporary PlayerInfo, so that pass leaves this profile
// untouched.
RecordRead PlayerInfo::ReadDetailsFile(const std::string& path)
{
    return ReadVersionedRecordFile(
        path, kMaxProfileFileSize, OLDEST_DETAILS_VERSION, DETAILS_VERSION,
        [&](DataSync& sync) { SyncDetails(sync); }, [](DataSync& sync) { PlayerInfo().SyncDetails(sync); });
}

void PlayerInfo::LoadDetails()
{
    const std::string path = GetDetailsPath();
    const RecordRead result = ReadDetailsFile(path);
    if (result != RecordRead::Damaged && result != RecordRead::Unreadable)
        return;
    // A damaged record may have filled some members before the read stopped, and such a mixture
    // must not be played or saved.
    if (result == RecordRead::Damaged)
        Reset();
    // A file that cannot be read, or a damaged one that cannot be moved aside, is not
    // overwritten.
    mNewerDetailsOnDisk = KeepAfterFailedRead(path, result);
}

// mDirty ends up false only after a successful write. When the file is protected the flag is not
// touched, so a dirty profile stays dirty and SaveIfDirty keeps answering false.
bool PlayerInfo::SaveDetails()
{
    if (mNewerDetailsOnDisk)
    {
        OutputDebugStringA(("Not overwriting a profile kept as it is: " + GetDetailsPath()).c_str());
        return false;
    }
    mDirty = false;
    if (SaveRecordFile(GetDetailsPath(), [&](DataSync& sync) { SyncDetails(sync); }))
        return true;
    mDirty = true; // still to be saved
    return false;
}

// Having nothing to save counts as success.
bool PlayerInfo::SaveIfDirty()
{
    return mDirty ? SaveDetails() : true;
}

// ---------------------------------------------------------------------------------------------
// Progress rules

int PlayerInfo::GetMaxLevel() const
{
    // Numbers levels in a single row, five to a stage: stage 2, level 3 gives 13, and the second
    // pack's start at stage 11, level 0 gives 55.
    return 5 * GetmMaxStage() + GetmMaxLevel();
}

// With maxima of stage 3 and level 2, all levels of the pack's earlier stages pass, as do levels 0
// and 1 of stage 3, but not level 2 itself. The pack comes from the stage number, so the current
// pack has no influence.
bool PlayerInfo::IsLevelUnlocked(int stage, int level) const
{
    const int pack = stage < StageMgr::FIRST_PACK_STAGES ? 0 : 1;
    return stage < mMaxStage[pack] || (stage == mMaxStage[pack] && level < mMaxLevel[pack]);
}

// Finishing is recognised by the position just past the pack's end: with mPackLastStage at 10,
// that is stage 11, level 0. A win must be counted as well, and mPackLastStage has to belong to
// the current pack.
bool PlayerInfo::JustBeatAdventure() const
{
    return GetmAdventureWinCount() >= 1 && GetmLastStageStage() == mPackLastStage + 1 &&
           GetmLastStageLevel() == 0;
}

// Only the running game of the current pack starts over; the furthest stage, win count, cleared
// levels and high scores stay.
void PlayerInfo::RestartAdventure()
{
    SetmAdventureScore(0);
    SetmAdventureLevelReplay(0);
    SetmAdventureNumRetries(0);
    SetmLastStageStage(mPackFirstStage);
    SetmLastStageLevel(0);
    SetmNeedShowStory(true);
    GetmCurAdventureStats().Reset();
    // Needed because the per-pack setters above do not raise the flag.
    mDirty = true;
}

// Three retries give 9,400,000; 49 give 200,000, and from 50 on the floor of 100,000 holds. The
// product is formed in 64 bits because it would overflow an int from 10,738 retries.
int PlayerInfo::GetAdventureEfficiencyBonus() const
{
    const long long bonus = 10000000LL - 200000LL * GetmAdventureNumRetries();
    return static_cast<int>(std::clamp(bonus, 100000LL, 10000000LL));
}

// The insert reports whether the id was new, so winning a challenge again causes no save.
void PlayerInfo::AwardTrophy(int id)
{
    if (GetmTrophySet().insert(id).second)
        mDirty = true;
}

// Scores of zero or less are dropped, which lets GetTrophyTopScore use 0 for "no score". With 50
// stored and lowerIsBetter set, 40 replaces it, while 50 or 60 changes nothing.
void PlayerInfo::CheckTrophyTopScore(int id, int score, bool lowerIsBetter)
{
    if (score <= 0)
        return;
    auto it = mTrophyTopScores.find(id);
    if (it == mTrophyTopScores.end())
        mTrophyTopScores[id] = score;
    else if (lowerIsBetter ? score < it->second : score > it->second)
        it->second = score;
    else
        return;
    mDirty = true;
}

int PlayerInfo::GetTrophyTopScore(int id) const
{
    auto it = mTrophyTopScores.find(id);
    return it == mTrophyTopScores.end() ? 0 : it->second;
}

// Keeps the ten best scores, equal ones included. The multiset is sorted upwards, so its first
// element is the one to drop.
void PlayerInfo::SubmitAdventureHighScore(int score)
{
    mAdventureHighScores.insert(score);
    if (mAdventureHighScores.size() >= 11)
    {
        const int lowest = *mAdventureHighScores.begin();
        mAdventureHighScores.erase(mAdventureHighScores.begin());
        // The new score was itself the lowest, or equal to it, so the list is what it was before
        // and needs no save.
        if (lowest == score)
            return;
    }
    mDirty = true;
}

// The mode only decides whether adventure statistics are counted; the slot follows the current
// pack, which must therefore match the mode.
void PlayerInfo::AddTotalStats(const GameStats& stats, GameMode mode)
{
    if (mode == GAMEMODE_ADVENTURE || mode == GAMEMODE_ADVENTURE_DUSKLEN)
        GetmCurAdventureStats().Add(stats);
    mTotalStats.Add(stats);
    mDirty = true;
}

// The conditions read slot 1 directly, so the result does not depend on the current pack. A trophy
// once won is never taken back or counted again.
int PlayerInfo::RefreshTrophyWins()
{
    struct Rule
    {
        ETrophy trophy;
        // Stored in mLastRoomTrophy and not the same as the ETrophy value: cleared is trophy 1
        // with code 2, challenges trophy 2 with code 1. If several are granted together, the last
        // in table order stays, so adventure and cleared together leave 2.
        int code;
        bool earned;
    };
    const Rule rules[] = {
        {ETROPHY_ADVENTURE, 0, mAdventureWinCount[1] > 0},
        {ETROPHY_CHALLENGES, 1, mTrophySet[1].size() >= 60},
        {ETROPHY_ACED, 3, mAcedLevelSet[1].size() >= 60},
        {ETROPHY_CLEARED, 2, mClearedLevelSet[1].size() >= 60},
    };
    int granted = 0;
    for (const Rule& rule : rules)
    {
        int& won = mRoomTrophiesWon[rule.trophy];
        if (won == 0 && rule.earned)
        {
            won = 1;
            ++granted;
            mLastRoomTrophy = rule.code;
        }
    }
    if (granted > 0)
    {
        mDirty = true;
        // The result can be ignored: a failed save leaves mDirty set, so a later SaveIfDirty tries
        // again.
        SaveDetails();
    }
    return granted;
}

Image* PlayerInfo::TrophyToImage(ETrophy trophy, bool)
{
    switch (trophy)
    {
    case ETROPHY_ADVENTURE:
        return IMAGE_TR_DUSKLEN_ADV;
    case ETROPHY_CLEARED:
        return IMAGE_TR_DUSKLEN_MASTER3;
    case ETROPHY_CHALLENGES:
        return IMAGE_TR_DUSKLEN_MASTER2;
    case ETROPHY_ACED:
        return IMAGE_TR_DUSKLEN_MASTER1;
    default:
        return nullptr;
    }
}

// Picks the lowest index won but not yet shown, or -1. It marks nothing, so the same trophy comes
// back until its mRoomTrophiesShown entry is set.
int PlayerInfo::GetNextTrophyToDisplay() const
{
    for (size_t i = 0; i < mRoomTrophiesWon.size() && i < mRoomTrophiesShown.size(); ++i)
        if (mRoomTrophiesWon[i] != 0 && mRoomTrophiesShown[i] == 0)
            return static_cast<int>(i);
    return -1;
}

int PlayerInfo::GetNumTrophiesWon(bool shown) const
{
    const std::vector<int>& list = shown ? mRoomTrophiesShown : mRoomTrophiesWon;
    int count = 0;
    for (size_t i = 0; i < mRoomTrophiesWon.size() && i < list.size(); ++i)
        if (list[i] != 0)
            ++count;
    return count;
}

// Runs once per upgrade: the request is cleared first, and mDirty makes sure that the cleared
// request is saved along with the levels found.
void PlayerInfo::UpdateBorrinAcedLevels(const StageMgr& stages, const HighScoreMgr& scores)
{
    if (!mNeedAcedUpdate)
        return;
    mNeedAcedUpdate = false;
    mDirty = true;
    for (int s = 0; s < StageMgr::FIRST_PACK_STAGES; ++s)
    {
        const StageInfo* stage = stages.GetStageInfo(s);
        for (int l = 0; stage != nullptr && l < 5; ++l)
        {
            const LevelInfo* level = stage->GetLevelInfo(l);
            if (level == nullptr)
                continue;
            const HighScoreMgr::ScoreList* list = scores.FindScores(level->mName, 0);
            // Only the front entry of the list is compared, and it must exceed the ace score: with
            // an ace score of 5000, 5000 does not count but 5001 does.
            if (list != nullptr && !list->empty() && list->front().mScore > level->mAceScore)
                mAcedLevelSet[0].insert(level->mName);
        }
    }
}

// Both bounds are inclusive, because a stage that has been reached counts before it is beaten.
bool PlayerInfo::CheckCharacterUnlocked(int master) const
{
    for (int index = 0; index <= mMaxStage[0]; ++index)
        if (GetCharacterForStage(index, 0) == master)
            return true;
    // Subtracting 11 turns the running stage number into an index within the second pack, capped
    // at 11. A new profile checks index 0 only; a maximum of 25 would give 14 and is held at 11.
    for (int index = 0; index <= std::min(mMaxStage[1] - 11, 11); ++index)
        if (GetCharacterForStage(index, 1) == master)
            return true;
    return false;
}

} // namespace Vask
