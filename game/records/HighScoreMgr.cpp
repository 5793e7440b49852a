/*
 * Keeps one map of score lists per level pack, fills empty lists with made-up entries on first
 * use, and reads and writes both maps as one file. Submit ranks a score, and on insertion saves
 * the whole file. Load decides whether later saves are allowed, through mNewerFileOnDisk. Since
 * Load also clears the maps, references and pointers to lists do not survive it.
 */
#include "game/records/HighScoreMgr.h"

#include "TarnLib/DataSync.h"
#include "framework/core/Win32Emulation.h"
#include "game/records/GameLevelPack.h"
#include "game/records/PlayerFiles.h"

#include <algorithm>
#include <cstdlib>

namespace Vask
{

namespace
{

const char* const kDefaultNames[32] = {"Ada",  "Bram", "Cleo", "Dov",  "Edda", "Finn", "Gus",  "Hana",
                                       "Ivo",  "Juno", "Kit",  "Lars", "Mira", "Ned",  "Ola",  "Pip",
                                       "Quin", "Rosa", "Sami", "Tess", "Ugo",  "Vera", "Wim",  "Xena",
                                       "Yuri", "Zoe",  "Abel", "Bea",  "Cato", "Dina", "Emil", "Flo"};

std::string HighScoresPath()
{
    return DocumentsPath("userdata/highscores.dat");
}

void SyncScoreList(DataSync& sync, HighScoreMgr::ScoreList& list)
{
    DataSync_SyncSTLListImplSimple(sync, list, DataSyncFunc_SyncClass<HighScoreEntry>());
    // Cuts a list that came from the file longer than the limit.
    while (list.size() > HighScoreMgr::MAX_ENTRIES)
        list.pop_back();
}

struct SyncScoreListFunc
{
    void operator()(DataSync& sync, HighScoreMgr::ScoreList& list) const { SyncScoreList(sync, list); }
};

} // namespace

void HighScoreMgr::SyncState(DataSync& sync)
{
    int version = VERSION;
    sync.SyncLong(version);
    // When reading, version now holds the file's number. A version 2 file has only the first
    // pack's map, so the second is left as it was.
    sync.SetVersion(version);
    if (version >= 2)
        DataSync_SyncSTLMapImplSimple(sync, mScoreMap[0], DataSyncFunc_SyncString(), SyncScoreListFunc());
    if (version >= 3)
        DataSync_SyncSTLMapImplSimple(sync, mScoreMap[1], DataSyncFunc_SyncString(), SyncScoreListFunc());
}

bool HighScoreMgr::Load()
{
    mScoreMap[0].clear();
    mScoreMap[1].clear();
    int version = 0;
    const RecordRead result = ReadRecordFile(HighScoresPath(), kMaxHighScoresFileSize,
                                             [&](DataSync& sync)
                                             {
                                                 SyncState(sync);
                                                 version = sync.GetVersion();
                                             });
    if (result == RecordRead::Damaged)
    {
        OutputDebugStringA(("Damaged high-score file, starting afresh: " + HighScoresPath()).c_str());
        // The read may have filled part of the maps before it failed.
        mScoreMap[0].clear();
        mScoreMap[1].clear();
    }
    // A file that cannot be read, or a damaged one that cannot be moved aside, is not
    // overwritten.
    const bool keep = (result == RecordRead::Damaged || result == RecordRead::Unreadable) &&
                      KeepAfterFailedRead(HighScoresPath(), result);
    // Recomputed on each load. A file with a higher version than VERSION also blocks saving, since
    // writing would replace it in this format.
    mNewerFileOnDisk = keep || (result == RecordRead::Done && version > VERSION);
    return result == RecordRead::Done;
}

bool HighScoreMgr::Save()
{
    if (mNewerFileOnDisk)
        return false;
    return SaveRecordFile(HighScoresPath(), [&](DataSync& sync) { SyncState(sync); });
}

HighScoreMgr::ScoreMap& HighScoreMgr::GetScoreMap()
{
    // Any pack other than 1 uses the first map.
    return mScoreMap[GetGameLevelPack() == 1 ? 1 : 0];
}

HighScoreMgr::ScoreList* HighScoreMgr::GetScores(const std::string& key, bool onlyWithFresh, int baseScore)
{
    if (key.empty())
        return nullptr;
    // Indexing creates a missing list, which is then filled with defaults; FindScores looks
    // without creating.
    ScoreList& list = GetScoreMap()[key];
    if (list.empty())
        CreateDefHighScores(list, key, baseScore);
    if (onlyWithFresh &&
        std::none_of(list.begin(), list.end(), [](const HighScoreEntry& e) { return e.mIsFresh; }))
        return nullptr;
    return &list;
}

const HighScoreMgr::ScoreList* HighScoreMgr::FindScores(const std::string& key, int pack) const
{
    const ScoreMap& map = mScoreMap[pack == 1 ? 1 : 0];
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

void HighScoreMgr::CreateDefHighScores(ScoreList& list, const std::string& key, int baseScore)
{
    list.clear();
    // The special adventure scale applies only when no base score is given: 20000000, 17000000,
    // 15500000 and so on. Other keys start at 300000 and fall by 10000.
    const bool adventure = baseScore == -1 && key == "_adventure";
    int score = baseScore != -1 ? baseScore : (adventure ? 20000000 : 300000);
    for (int i = 0; i < static_cast<int>(MAX_ENTRIES); ++i)
    {
        HighScoreEntry entry;
        entry.mName = kDefaultNames[random() % 32];
        entry.mScore = score;
        list.push_back(entry);
        if (baseScore == -1)
            score -= adventure ? (i == 0 ? 3000000 : 1500000) : 10000;
        else
        {
            // A base of 400000 gives 400000, 300000, 275000, 250000: one large first step, then
            // 25000 each, with later entries held at 50000 or more.
            const int first = baseScore >= 400000 ? 100000 : baseScore >= 300000 ? 75000 : 50000;
            score = std::max(50000, score - (i == 0 ? first : 25000));
        }
    }
}

bool HighScoreMgr::Submit(const std::string& key, const std::string& name, int score, bool insert,
                          bool reloadFirst, int baseScore)
{
    if (score <= 0)
        return false;
    ScoreList& list = GetScoreMap()[key];
    if (list.empty())
        CreateDefHighScores(list, key, baseScore);
    // Happens even if the score then fails to place or insert is false, so at most the newest
    // entry is fresh.
    for (HighScoreEntry& entry : list)
        entry.mIsFresh = false;
    // The comparison is strict, so a tie ranks below the entries already there.
    auto place =
        std::find_if(list.begin(), list.end(), [&](const HighScoreEntry& e) { return e.mScore < score; });
    if (place == list.end() && list.size() >= MAX_ENTRIES)
        return false;
    // With insert false the call only asks whether the score would place.
    if (!insert)
        return true;
    if (reloadFirst)
    {
        // Load clears the maps, leaving list and place dangling. The repeated call looks both up
        // again, with reloadFirst off to end the recursion, and may answer false if the stored
        // scores are higher.
        Load();
        return Submit(key, name, score, true, false, baseScore);
    }
    HighScoreEntry entry;
    entry.mName = name;
    entry.mScore = score;
    entry.mIsFresh = true;
    list.insert(place, entry);
    while (list.size() > MAX_ENTRIES)
        list.pop_back();
    // The result reports the placing, not whether the file was written.
    Save();
    return true;
}

} // namespace Vask
