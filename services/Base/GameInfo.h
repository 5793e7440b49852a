/*
 * Gives typed access to an archived game record on top of the field dictionary kept by the base
 * class.
 */
#pragma once

#include "services/Base/DravRecord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vask
{

// A legacy record of one of the maker's games.
class GameInfo : public DravRecord
{
  public:
    static constexpr const char* kClassName = "GameInfo";

    explicit GameInfo(const DravCoder& coder);

    // Encoding returns the base's dictionary, so a value assigned to these members later does not
    // reach the encoded record.
    int32_t m_sellId = 0;
    int32_t m_wexlowDMGId = 0;
    int32_t m_productId = 0;
    std::optional<std::string> m_bundleId;
    std::optional<std::string> m_bundleIdentifier;
    std::optional<std::string> m_title;
    std::optional<std::string> m_imageUrl;
    std::optional<std::string> m_gameUrl;
    std::optional<std::string> m_storeUrl;
    bool m_isChallengeable = false;
};

} // namespace Vask
