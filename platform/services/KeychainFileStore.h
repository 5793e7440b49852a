#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vask
{

// The stand-in for the platform's keychain: one owner-only file per item, at
// <root>/<group or "default">/<hex SHA-256 of the identifier>, in 0700 folders. Items are
// replaced atomically (temporary file, fsync, rename) and read without following links.
// Thread-safe.
class KeychainFileStore
{
  public:
    static constexpr size_t kMaxItemSize = 16 * 1024 * 1024;

    // The folder of every group: the one set with SetRoot, else <documents>/keychain.
    static std::string Root();
    static void SetRoot(const std::string& folder);

    // The file of an item; empty for an empty identifier or a group that is not a plain name
    // (letters, digits, ".", "-", "_"; not "." or "..").
    static std::string ItemPath(const std::string& identifier, const std::string& group);

    static bool Write(const std::string& identifier, const std::string& group,
                      const std::vector<uint8_t>& data);
    // None when the item is missing, not a regular file, a link, or too large.
    static std::optional<std::vector<uint8_t>> Read(const std::string& identifier, const std::string& group);
    static bool Exists(const std::string& identifier, const std::string& group);
    // True when no item is left.
    static bool Remove(const std::string& identifier, const std::string& group);
};

} // namespace Vask
