#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vask
{

// Keychain items found by identifier and access group (none or empty: the default group).
class TesselKeychainWrapper
{
  public:
    static bool writeData(const std::vector<uint8_t>& data, const std::string& identifier,
                          const std::string& accessGroup);
    static std::optional<std::vector<uint8_t>> readDataWithIdentifier(const std::string& identifier,
                                                                      const std::string& accessGroup);
    static void cleanWithIdentifier(const std::string& identifier, const std::string& accessGroup);
    static bool existsWithIdentifier(const std::string& identifier, const std::string& accessGroup);
};

} // namespace Vask
