#pragma once

#include "framework/core/StringLessNoCase.h"
#include "game/records/PlayerInfo.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vask
{

class DataSync;
enum class RecordRead;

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
    // Reads the roster file at `path` into the roster, moving nothing: Damaged for a record cut
    // short, of version 0 (a zero-filled file) or of one that cannot be a later one.
    RecordRead ReadFile(const std::string& path);
    // Reads the roster file. A missing file leaves the roster as it was; a later version's file
    // is kept and leaves the roster as it was. A damaged file is moved aside and an unreadable
    // one kept; either is noted for the player, and the profiles of the details files on disk
    // are listed under placeholder names (each noted) so that no progress is lost; a roster so
    // rebuilt is saved at once when the old file was moved aside. New profiles are numbered
    // above every details file on disk.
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
    bool ListFoundProfiles(const std::vector<uint32_t>& numbers);
};

} // namespace Vask
