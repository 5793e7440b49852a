/*
 * Holds an archived avatar gallery with its texts, status and update time.
 */
#pragma once

#include "services/Base/DravRecord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vask
{

// A legacy gallery of avatars.
class IdentityAvatarGallery : public DravRecord
{
  public:
    static constexpr const char* kClassName = "IdentityAvatarGallery";

    explicit IdentityAvatarGallery(const DravCoder& coder);

    int32_t galleryId = 0;
    std::optional<std::string> galleryName;
    std::optional<std::string> galleryText;
    std::optional<std::string> statusName;
    int32_t statusId = 0;
    // A date as a number of seconds; empty stays distinct from a stored time of 0.
    std::optional<double> lastUpdateTime;
    TesselValue avatars;
};

} // namespace Vask
