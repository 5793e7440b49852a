/*
 * Maintains the roster of player profiles: a map from name to PlayerInfo, of which the roster file
 * stores only the summaries. Load rebuilds the map and, when the roster cannot be used, lists
 * profiles again from the details files on disk. Fetching a profile loads its details and gives it
 * a fresh use stamp; those stamps decide which profile goes when the roster grows past its bound.
 * Adding, renaming, fetching and deleting change the map without writing the roster, so the caller
 * has to Save afterwards.
 */
#include "game/records/ProfileMgr.h"

#include "TarnLib/DataSync.h"
#include "framework/core/Win32Emulation.h"
#include "game/records/PlayerFiles.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace Vask
{

namespace
{

std::string RosterPath()
{
    return DocumentsPath("userdata/users.dat");
}

// The numbers of the details files "user<number>.dat" on disk, in ascending order.
std::vector<uint32_t> DetailsFileNumbers()
{
    std::vector<uint32_t> numbers;
    Win32Emulation::_WIN32_FIND_DATAA data;
    void* handle = Win32Emulation::FindFirstFileA(DocumentsPath("userdata/user*.dat").c_str(), &data);
    if (handle == Win32Emulation::INVALID_HANDLE_VALUE)
        return numbers;
    do
    {
        // Only the names the game gives: "user<number>.dat", the number without leading zeros.
        const std::string name = data.cFileName;
        // Cuts off the four characters "user" and the four of ".dat": "user12.dat" has ten
        // characters and leaves "12". The roster "users.dat" matches the search pattern too, but
        // leaves "s" and is rejected below.
        const std::string digits = name.substr(4, name.size() - 8);
        // Nine digits at most keep the number within 32 bits.
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const uint32_t id = static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 10));
        // Converting back exposes leading zeros: "007" becomes 7, whose text "7" differs.
        if (std::to_string(id) == digits)
            numbers.push_back(id);
    } while (Win32Emulation::FindNextFileA(handle, &data));
    Win32Emulation::FindClose(handle);
    // Load takes the last element as the highest number, and ListFoundProfiles relies on the
    // ascending order too.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

// Numbering starts at 1, so the 0 of a PlayerInfo without a number is never handed out.
void ProfileMgr::Clear()
{
    mProfileMap.clear();
    mNextProfileId = 1;
    mNextUseStamp = 1;
}

void ProfileMgr::SyncState(DataSync& sync)
{
    int version = VERSION;
    sync.SyncLong(version);
    sync.SetVersion(version);
    if (sync.GetReader() != nullptr)
        mNewerFileOnDisk = version > VERSION;
    // A newer roster's layout is unknown, so reading stops before the map is touched.
    if (version > VERSION)
        return;
    if (sync.GetWriter() != nullptr)
    {
        int count = static_cast<int>(mProfileMap.size());
        sync.SyncShort(count);
        for (auto& [name, profile] : mProfileMap)
            profile.SyncSummary(sync);
        return;
    }
    mProfileMap.clear();
    int count = 0;
    sync.SyncShort(count);
    uint32_t largestStamp = 0, largestId = 0;
    for (int i = 0; i < count; ++i)
    {
        // Only the summary is filled here; the other members hold Reset values until HandOut loads
        // the details.
        PlayerInfo profile;
        profile.SyncSummary(sync);
        largestStamp = std::max(largestStamp, profile.mUseStamp);
        largestId = std::max(largestId, profile.mId);
        mProfileMap[profile.mName] = profile;
    }
    // The counters are not stored but derived: profiles numbered 2 and 5 make 6 the next number.
    mNextProfileId = largestId + 1;
    mNextUseStamp = largestStamp + 1;
}

RecordRead ProfileMgr::ReadFile(const std::string& path)
{
    return ReadVersionedRecordFile(
        path, kMaxRosterFileSize, VERSION, VERSION, [&](DataSync& sync) { SyncState(sync); },
        [](DataSync& sync) { ProfileMgr().SyncState(sync); });
}

// The steps depend on their order: reading or clearing sets mNextProfileId, the files on disk may
// then raise it, and only after that are lost profiles listed.
void ProfileMgr::Load()
{
    const std::string path = RosterPath();
    const RecordRead result = ReadFile(path);
    if (result == RecordRead::Damaged)
    {
        OutputDebugStringA(("Damaged profile roster, listing the profiles on disk afresh: " + path).c_str());
        Clear();
    }
    const std::vector<uint32_t> numbers = DetailsFileNumbers();
    // Applies after a good read as well, so a new profile cannot take over a leftover details
    // file. If the roster ends at 3 but user7.dat exists, the next number is 8.
    if (!numbers.empty() && numbers.back() >= mNextProfileId)
        mNextProfileId = numbers.back() + 1;
    if (result != RecordRead::Damaged && result != RecordRead::Unreadable)
        return;
    // A roster that cannot be read, or a damaged one that cannot be moved aside, is not
    // overwritten.
    mNewerFileOnDisk = KeepAfterFailedRead(path, result);
    if (ListFoundProfiles(numbers) && !mNewerFileOnDisk)
        Save();
}

// The profiles a roster that did not read named have their details files still on disk: each
// such profile is listed as "Player <number>" (its name is lost with the roster), the player is
// told, and the higher numbers, the later profiles, count as the more recently used. Past the
// roster's bound only the highest numbers are listed.
bool ProfileMgr::ListFoundProfiles(const std::vector<uint32_t>& numbers)
{
    // Entries already in the map keep their names and are not listed a second time under a made-up
    // one.
    std::set<uint32_t> listed;
    for (const auto& [name, profile] : mProfileMap)
        listed.insert(profile.mId);
    bool found = false;
    // With two files more than MAX_PROFILES, first is 2 and the two lowest numbers are passed
    // over; their files stay on disk.
    const size_t first = numbers.size() > MAX_PROFILES ? numbers.size() - MAX_PROFILES : 0;
    for (size_t i = first; i < numbers.size(); ++i)
    {
        const std::string name = "Player " + std::to_string(numbers[i]);
        if (listed.count(numbers[i]) != 0 || mProfileMap.count(name) != 0)
            continue;
        PlayerInfo& profile = mProfileMap[name];
        profile.mName = name;
        profile.mId = numbers[i];
        profile.mUseStamp = mNextUseStamp++;
        NotePlayerFileProblem({PlayerFileProblem::FOUND_PROFILE, profile.GetDetailsPath(), name});
        found = true;
    }
    return found;
}

bool ProfileMgr::Save()
{
    if (mNewerFileOnDisk)
    {
        OutputDebugStringA(("Not overwriting a profile roster kept as it is: " + RosterPath()).c_str());
        return false;
    }
    return SaveRecordFile(RosterPath(), [&](DataSync& sync) { SyncState(sync); });
}

PlayerInfo* ProfileMgr::AddProfile(const std::string& name)
{
    if (mProfileMap.count(name) != 0)
        return nullptr;
    PlayerInfo& profile = mProfileMap[name];
    profile.mName = name;
    profile.mId = mNextProfileId++;
    profile.mUseStamp = mNextUseStamp++;
    // The new profile has the highest stamp, so older ones are removed before it. Because entries
    // may be erased here, the result is looked up again.
    DeleteOldProfiles();
    auto it = mProfileMap.find(name);
    return it == mProfileMap.end() ? nullptr : &it->second;
}

// Each fetch reads the details file again and replaces what is in memory, so unsaved changes must
// be saved first. The pointer refers into the map and is valid only while the entry exists.
PlayerInfo* ProfileMgr::HandOut(PlayerInfo& profile)
{
    profile.LoadDetails();
    profile.mUseStamp = mNextUseStamp++;
    return &profile;
}

PlayerInfo* ProfileMgr::GetProfile(const std::string& name)
{
    auto it = mProfileMap.find(name);
    return it == mProfileMap.end() ? nullptr : HandOut(it->second);
}

// Takes the first profile in map order, not the one used last.
PlayerInfo* ProfileMgr::GetAnyProfile()
{
    return mProfileMap.empty() ? nullptr : HandOut(mProfileMap.begin()->second);
}

bool ProfileMgr::DeleteProfile(const std::string& name)
{
    auto it = mProfileMap.find(name);
    if (it == mProfileMap.end())
        return false;
    DeleteProfile(it);
    return true;
}

void ProfileMgr::DeleteProfile(ProfileMap::iterator it)
{
    // The files go first, because their names are built from the mId held in the entry.
    it->second.DeleteUserFiles();
    mProfileMap.erase(it);
}

bool ProfileMgr::RenameProfile(const std::string& oldName, const std::string& newName)
{
    auto it = mProfileMap.find(oldName);
    if (it == mProfileMap.end())
        return false;
    if (strcasecmp(oldName.c_str(), newName.c_str()) == 0)
    {
        // Only the case differs, so the entry stays under its old key and just mName changes; the
        // roster stores mName, so the next load uses the new spelling as key.
        it->second.mName = newName;
        return true;
    }
    if (mProfileMap.count(newName) != 0)
        return false;
    // A map key cannot be changed in place, so the profile is copied before its entry is erased.
    // Number and files stay the same, but pointers to the old entry become invalid.
    PlayerInfo copy = it->second;
    copy.mName = newName;
    mProfileMap.erase(it);
    mProfileMap.emplace(newName, copy);
    return true;
}

// The lowest use stamp loses, and on a tie the first in map order. The profile's files are deleted
// with it.
void ProfileMgr::DeleteOldestProfile()
{
    if (mProfileMap.empty())
        return;
    auto oldest = mProfileMap.begin();
    for (auto it = mProfileMap.begin(); it != mProfileMap.end(); ++it)
        if (it->second.mUseStamp < oldest->second.mUseStamp)
            oldest = it;
    DeleteProfile(oldest);
}

void ProfileMgr::DeleteOldProfiles()
{
    while (mProfileMap.size() > MAX_PROFILES)
        DeleteOldestProfile();
}

} // namespace Vask
