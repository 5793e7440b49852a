/*
 * Stores each secret as a file and leaves the content uninterpreted. Every operation first turns
 * identifier and group into a path with ItemPath, and an empty path means refusal. Only Write
 * creates folders; the others just look at the path. The lock covers the root setting alone, so
 * calls on the same item are ordered by the file system.
 */
#include "platform/services/KeychainFileStore.h"

#include "platform/AtomicFile.h"
#include "platform/PlatformEnvironment.h"
#include "platform/Sha256.h"

#include <cctype>
#include <cerrno>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Vask
{

namespace
{

std::mutex gLock;

std::string& RootSetting()
{
    // Allocated once and not deleted, so the setting still exists while static objects are being
    // destroyed.
    static auto* root = new std::string;
    return *root;
}

bool PlainName(const std::string& name)
{
    // Both dot names would pass the character test below, yet they lead out of the group's place
    // under the root.
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
            return false;
    return true;
}

std::string GroupFolder(const std::string& group)
{
    return KeychainFileStore::Root() + "/" + (group.empty() ? std::string("default") : group);
}

// A folder that exists, is not a link and is owner-only afterwards.
bool PrivateFolder(const std::string& folder)
{
    if (!MakeDirectories(folder, 0700))
        return false;
    // lstat describes the entry itself, so a link to a folder fails the S_ISDIR test.
    struct stat info = {};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return (info.st_mode & 0777) == 0700 || chmod(folder.c_str(), 0700) == 0;
}

} // namespace

std::string KeychainFileStore::Root()
{
    {
        std::lock_guard<std::mutex> guard(gLock);
        if (!RootSetting().empty())
            return RootSetting();
    }
    return PlatformEnvironment::DocumentsDir() + "/keychain";
}

void KeychainFileStore::SetRoot(const std::string& folder)
{
    // An empty folder makes Root fall back to the documents folder.
    std::lock_guard<std::mutex> guard(gLock);
    RootSetting() = folder;
}

std::string KeychainFileStore::ItemPath(const std::string& identifier, const std::string& group)
{
    if (identifier.empty() || (!group.empty() && !PlainName(group)))
        return std::string();
    // Hashing gives a fixed 64-character name, so an identifier may hold slashes or be of any
    // length.
    return GroupFolder(group) + "/" + Sha256::ToHex(Sha256::Of(identifier.data(), identifier.size()));
}

bool KeychainFileStore::Write(const std::string& identifier, const std::string& group,
                              const std::vector<uint8_t>& data)
{
    std::string path = ItemPath(identifier, group);
    if (path.empty() || !PrivateFolder(Root()) || !PrivateFolder(GroupFolder(group)))
        return false;
    return WriteFileAtomically(path, data.data(), data.size(), nullptr, 0600);
}

std::optional<std::vector<uint8_t>> KeychainFileStore::Read(const std::string& identifier,
                                                            const std::string& group)
{
    std::string path = ItemPath(identifier, group);
    if (path.empty())
        return std::nullopt;
    return ReadRegularFile(path, kMaxItemSize, false);
}

bool KeychainFileStore::Exists(const std::string& identifier, const std::string& group)
{
    std::string path = ItemPath(identifier, group);
    struct stat info = {};
    return !path.empty() && lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool KeychainFileStore::Remove(const std::string& identifier, const std::string& group)
{
    std::string path = ItemPath(identifier, group);
    if (path.empty())
        return false;
    // An item that was already missing counts as removed.
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

} // namespace Vask
