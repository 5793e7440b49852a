/*
 * Keeps play counters and per-level and per-challenge statistics and moves them to and from a
 * versioned record file. SyncState defines the field order for both directions; Load clears first,
 * so fields that an older file does not hold stay empty. Load also remembers in mNewerFile a file
 * that must not be overwritten, and Save refuses that path. The default file name is built from
 * the name and the number, in a pattern that the search for the newest file matches.
 */
#include "game/records/StatsMgr.h"

#include "TarnLib/DataSync.h"
#include "framework/core/VaskString.h"
#include "framework/core/Win32Emulation.h"
#include "game/records/PlayerFiles.h"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace Vask
{

namespace
{

// N follows the array, so the range differs: master 13 counts in the wins and losses of 16 entries
// but is ignored by the counts of 12.
template <size_t N> void Inc(int (&counters)[N], int master)
{
    if (master >= 0 && master < static_cast<int>(N))
        ++counters[master];
}

void SyncLevelMap(DataSync& sync, std::map<std::string, LevelStats, StringLessNoCase>& map)
{
    DataSync_SyncSTLMapImplSimple(sync, map, DataSyncFunc_SyncString(), DataSyncFunc_SyncClass<LevelStats>());
}

// Per master its wins counter, then its losses counter.
void SyncWinLossPairs(DataSync& sync, int (&wins)[16], int (&losses)[16])
{
    // Wins and losses alternate in the file, so two separate loops would misread existing files.
    for (int i = 0; i < 16; ++i)
    {
        sync.SyncLong(wins[i]);
        sync.SyncLong(losses[i]);
    }
}

// The statistics file in "userdata/" written last, or empty.
std::string NewestStatsFile()
{
    Win32Emulation::_WIN32_FIND_DATAA data;
    void* handle = Win32Emulation::FindFirstFileA(DocumentsPath("userdata/stat_*.dat").c_str(), &data);
    if (handle == Win32Emulation::INVALID_HANDLE_VALUE)
        return std::string();
    std::string newest;
    uint64_t newestTime = 0;
    do
    {
        // The two 32-bit halves form one comparable number: high 1 and low 5 give 4294967301.
        const uint64_t time =
            (uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
        // The first match is taken whatever its time; on equal times the earlier match stays.
        if (newest.empty() || time > newestTime)
        {
            newest = data.cFileName;
            newestTime = time;
        }
    } while (Win32Emulation::FindNextFileA(handle, &data));
    Win32Emulation::FindClose(handle);
    // cFileName is the bare name, so the folder is put back in front.
    return DocumentsPath("userdata/" + newest);
}

} // namespace

// mNewerFile is not reset here, so a file that is being kept stays protected from Save.
void StatsMgr::Clear()
{
    mLevelStats.clear();
    mStageLevelStats.clear();
    mTrophyStats.clear();
    mId = static_cast<uint32_t>(std::time(nullptr));
    mName.clear();
    mNumGames = 0;
    std::fill(std::begin(mCharacterCounts), std::end(mCharacterCounts), 0);
    std::fill(std::begin(mTrophyCharacterCounts), std::end(mTrophyCharacterCounts), 0);
    std::fill(std::begin(mCharacterWins), std::end(mCharacterWins), 0);
    std::fill(std::begin(mStageCharacterWins), std::end(mStageCharacterWins), 0);
    std::fill(std::begin(mCharacterLosses), std::end(mCharacterLosses), 0);
    std::fill(std::begin(mStageCharacterLosses), std::end(mStageCharacterLosses), 0);
}

void StatsMgr::SyncState(DataSync& sync)
{
    // Writing stores 3; reading replaces it with the file's version, which decides below which
    // blocks are there: a version 2 file has challenge statistics but ends before the stage
    // counters.
    int version = VERSION;
    sync.SyncLong(version);
    sync.SetVersion(version);
    unsigned long id = mId;
    sync.SyncLong(id);
    mId = static_cast<uint32_t>(id);
    sync.SyncString(mName);
    sync.SyncLong(mNumGames);
    for (int& count : mCharacterCounts)
        sync.SyncLong(count);
    SyncWinLossPairs(sync, mCharacterWins, mCharacterLosses);
    SyncLevelMap(sync, mLevelStats);
    if (version >= 2)
        DataSync_SyncSTLMapImplSimple(sync, mTrophyStats, DataSyncFunc_SyncLong(),
                                      DataSyncFunc_SyncClass<TrophyStats>());
    if (version >= 3)
    {
        for (int& count : mTrophyCharacterCounts)
            sync.SyncLong(count);
        SyncWinLossPairs(sync, mStageCharacterWins, mStageCharacterLosses);
        SyncLevelMap(sync, mStageLevelStats);
    }
}

bool StatsMgr::Load(const char* path)
{
    Clear();
    const std::string file = path == nullptr ? NewestStatsFile() : DocumentsPath(path);
    if (file.empty())
        return false;
    int version = 0;
    const RecordRead result = ReadRecordFile(file, kMaxStatsFileSize,
                                             [&](DataSync& sync)
                                             {
                                                 SyncState(sync);
                                                 version = sync.GetVersion();
                                             });
    if (result == RecordRead::Damaged)
    {
        OutputDebugStringA(("Damaged statistics file, starting afresh: " + file).c_str());
        // Drops what was read before the damage showed.
        Clear();
    }
    // A file that cannot be read, or a damaged one that cannot be moved aside, is not
    // overwritten.
    if ((result == RecordRead::Damaged || result == RecordRead::Unreadable) &&
        KeepAfterFailedRead(file, result))
        mNewerFile = file;
    if (result != RecordRead::Done)
        return false;
    // The known fields were read, so this counts as loaded, but saving them over the file would
    // lose what the newer version adds.
    if (version > VERSION)
        mNewerFile = file;
    return true;
}

std::string StatsMgr::GetDefaultPath() const
{
    std::string name;
    // isalnum depends on the locale, so bytes from 0x80 up are dropped explicitly. The name "Red
    // Fox-7" with number 255 gives stat_RedFox7_ff.dat.
    for (char c : mName)
        if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80)
            name += c;
    return DocumentsPath(StrFormat("userdata/stat_%s_%x.dat", name.c_str(), mId));
}

bool StatsMgr::Save(const char* path)
{
    const std::string file = path == nullptr ? GetDefaultPath() : DocumentsPath(path);
    // Paths are compared as text; saving under another path still goes ahead.
    if (!mNewerFile.empty() && file == mNewerFile)
        return false;
    return SaveRecordFile(file, [&](DataSync& sync) { SyncState(sync); });
}

void StatsMgr::IncCharacterCount(int master)
{
    Inc(mCharacterCounts, master);
}

void StatsMgr::IncTrophyCharacterCount(int master)
{
    Inc(mTrophyCharacterCounts, master);
}

void StatsMgr::IncCharacterWinCount(int master)
{
    Inc(mCharacterWins, master);
}

void StatsMgr::IncCharacterLossCount(int master)
{
    Inc(mCharacterLosses, master);
}

void StatsMgr::IncStageCharacterWinCount(int master)
{
    Inc(mStageCharacterWins, master);
}

void StatsMgr::IncStageCharacterLossCount(int master)
{
    Inc(mStageCharacterLosses, master);
}

} // namespace Vask
