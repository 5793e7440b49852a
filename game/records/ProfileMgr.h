#pragma once

#include "framework/core/StringLessNoCase.h"
#include "game/records/PlayerInfo.h"

#include <cstdint>
#include <map>
#include <string>

namespace Vask
{

class DataSync;

// The roster of player profiles by name (letter case ignored), with the numbers and use stamps
// handed to them, stored in "userdata/users.dat" under the documents folder. None of the
// operations save the roster; callers call Save after adding, renaming or deleting.
class ProfileMgr
{
  public:
    typedef std::map<std::string, PlayerInfo, StringLessNoCase> ProfileMap;
    static constexpr int VERSION = 1;
    static constexpr size_t MAX_PROFILES = 200;

    ProfileMgr() { Clear(); }
    virtual ~ProfileMgr() = default;

    void Clear();
    // Reads the roster file. A missing file leaves the roster as it was; a damaged one is moved
    // aside, noted for the player, and the roster emptied; a later version's file is kept and
    // leaves the roster as it was. New profiles are numbered above every details file on disk.
    void Load();
    // Writes the roster file through a temporary file; false when that fails or when the file on
    // disk is of a newer version (it is kept).
    bool Save();
    void SyncState(DataSync& sync);

    // Null when the name (letter case ignored) is taken.
    PlayerInfo* AddProfile(const std::string& name);
    // The profile with its details loaded and a new use stamp, or null.
    PlayerInfo* GetProfile(const std::string& name);
    PlayerInfo* GetAnyProfile();
    bool DeleteProfile(const std::string& name);
    void DeleteProfile(ProfileMap::iterator it);
    bool RenameProfile(const std::string& oldName, const std::string& newName);
    void DeleteOldestProfile();
    void DeleteOldProfiles();

    ProfileMap mProfileMap;
    uint32_t mNextProfileId;
    uint32_t mNextUseStamp;
    // The roster file is kept as it is (of a newer version, unreadable, or damaged and not
    // movable aside): Save writes nothing over it.
    bool mNewerFileOnDisk = false;

  private:
    PlayerInfo* HandOut(PlayerInfo& profile);
    void NumberAboveDetailsFiles();
};

} // namespace Vask
