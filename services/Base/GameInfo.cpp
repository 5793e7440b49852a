/*
 * Copies the archived values of a game record into typed members, after the base constructor has
 * stored the decoded fields.
 */
#include "services/Base/GameInfo.h"

#include "services/Base/DravCoder.h"

namespace Vask
{

// The key strings, including their m_ prefix, are the archive's own names, so renaming a member
// must leave its key unchanged.
GameInfo::GameInfo(const DravCoder& coder) : DravRecord(kClassName, coder)
{
    m_sellId = coder.decodeIntForKey("m_sellId");
    m_wexlowDMGId = coder.decodeIntForKey("m_wexlowDMGId");
    m_productId = coder.decodeIntForKey("m_productId");
    m_bundleId = coder.decodeStringForKey("m_bundleId");
    m_bundleIdentifier = coder.decodeStringForKey("m_bundleIdentifier");
    m_title = coder.decodeStringForKey("m_title");
    m_imageUrl = coder.decodeStringForKey("m_imageUrl");
    m_gameUrl = coder.decodeStringForKey("m_gameUrl");
    m_storeUrl = coder.decodeStringForKey("m_storeUrl");
    m_isChallengeable = coder.decodeBoolForKey("m_isChallengeable");
}

} // namespace Vask
