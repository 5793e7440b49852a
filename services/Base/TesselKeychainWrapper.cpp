/*
 * Forwards each call to KeychainFileStore and hands its result back unchanged, keeping no state or
 * lock of its own.
 */
#include "services/Base/TesselKeychainWrapper.h"

#include "platform/services/KeychainFileStore.h"

namespace Vask
{

bool TesselKeychainWrapper::writeData(const std::vector<uint8_t>& data, const std::string& identifier,
                                      const std::string& accessGroup)
{
    // The store takes the data last, after identifier and access group, while this class takes it
    // first.
    return KeychainFileStore::Write(identifier, accessGroup, data);
}

std::optional<std::vector<uint8_t>>
TesselKeychainWrapper::readDataWithIdentifier(const std::string& identifier, const std::string& accessGroup)
{
    return KeychainFileStore::Read(identifier, accessGroup);
}

void TesselKeychainWrapper::cleanWithIdentifier(const std::string& identifier, const std::string& accessGroup)
{
    // Reports no outcome; a caller that needs one can ask existsWithIdentifier() afterwards.
    KeychainFileStore::Remove(identifier, accessGroup);
}

bool TesselKeychainWrapper::existsWithIdentifier(const std::string& identifier,
                                                 const std::string& accessGroup)
{
    return KeychainFileStore::Exists(identifier, accessGroup);
}

} // namespace Vask
