/*
 * Holds one avatar picture with its image addresses, status, type and gallery as typed members
 * over the base's decoded fields.
 */
#pragma once

#include "services/Base/DravRecord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vask
{

// A legacy avatar picture record.
class IdentityAvatar : public DravRecord
{
  public:
    static constexpr const char* kClassName = "IdentityAvatar";

    explicit IdentityAvatar(const DravCoder& coder);

    // The typed members are a reading copy; changing one leaves the dictionary that
    // encodeWithCoder returns as it was.
    int32_t avatarId = 0;
    int32_t order = 0;
    std::optional<std::string> imageUrl;
    std::optional<std::string> imageUrlMedium;
    std::optional<std::string> imageUrlLarge;
    bool isRecent = false;
    std::optional<std::string> statusName;
    int32_t statusId = 0;
    std::optional<std::string> typeName;
    int32_t typeId = 0;
    int32_t galleryId = 0;
    std::optional<std::string> galleryName;
};

} // namespace Vask
