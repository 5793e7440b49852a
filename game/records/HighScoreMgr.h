#pragma once

#include "framework/core/StringLessNoCase.h"
#include "game/records/HighScoreEntry.h"

#include <list>
#include <map>
#include <string>

namespace Vask
{

class DataSync;

// The top-ten lists of both level packs: one per level name and one of completed adventures
// ("_adventure"), stored in "userdata/highscores.dat" under the documents folder. The current
// level pack selects the table every operation works on.
class HighScoreMgr
{
  public:
    static constexpr int VERSION = 3;
    static constexpr size_t MAX_ENTRIES = 10;

    typedef std::list<HighScoreEntry> ScoreList;
    typedef std::map<std::string, ScoreList, StringLessNoCase> ScoreMap;

    HighScoreMgr() = default;
    virtual ~HighScoreMgr() = default;

    void SyncState(DataSync& sync);
    // Empties both tables and reads the file; false when it cannot be read. A damaged file leaves
    // the tables empty.
    bool Load();
    // Writes both tables through a temporary file; false when that fails or when the file on
    // disk is of a newer version (it is kept).
    bool Save();
    ScoreMap& GetScoreMap();
    // The key's list of the current table, made from defaults when empty; with onlyWithFresh
    // only when it holds a fresh entry. Null for an empty key.
    ScoreList* GetScores(const std::string& key, bool onlyWithFresh, int baseScore);
    // The key's list in a pack's table without creating one; null when there is none.
    const ScoreList* FindScores(const std::string& key, int pack) const;
    static void CreateDefHighScores(ScoreList& list, const std::string& key, int baseScore);
    // Whether the score earns a place in the key's list; with insert it is entered (the file
    // read first when reloadFirst) and the file saved.
    bool Submit(const std::string& key, const std::string& name, int score, bool insert, bool reloadFirst,
                int baseScore);

    ScoreMap mScoreMap[2];
    bool mNewerFileOnDisk = false;
};

} // namespace Vask
