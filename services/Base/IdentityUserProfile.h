/*
 * Holds the typed part of an archived identity profile; encoding still uses the base's dictionary.
 */
#pragma once

#include "services/Base/DravRecord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vask
{

// A legacy identity profile.
class IdentityUserProfile : public DravRecord
{
  public:
    static constexpr const char* kClassName = "IdentityUserProfile";

    explicit IdentityUserProfile(const DravCoder& coder);

    std::optional<std::string> harnwickUserId;
    std::optional<std::string> corvelId;
    std::optional<std::string> first_name;
    std::optional<std::string> last_name;
    int32_t gender = 0;
    std::optional<std::string> mobileNumber;
    // Kept as the decoded integer rather than a bool, so values other than 0 and 1 survive.
    int32_t useRealnameAsDisplayname = 0;
};

} // namespace Vask
