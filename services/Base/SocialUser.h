/*
 * Holds an archived social user: names, linked account ids, contact data, nested objects and game
 * standing. The members are filled once by the constructor, and encoding goes through the base's
 * dictionary, not through them.
 */
#pragma once

#include "services/Base/DravRecord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vask
{

// A legacy social user record.
class SocialUser : public DravRecord
{
  public:
    static constexpr const char* kClassName = "SocialUser";

    explicit SocialUser(const DravCoder& coder);

    std::optional<std::string> displayname;
    std::optional<std::string> username;
    std::optional<std::string> first_name;
    std::optional<std::string> last_name;
    std::optional<std::string> harnwickUserId;
    std::optional<std::string> corvelId;
    std::optional<std::string> lastHardwareId;
    std::optional<std::string> facebookId;
    std::optional<std::string> brambusApplicationUserId;
    std::optional<std::string> brambusUserId;
    std::optional<std::string> email;
    std::optional<std::string> mobileNumber;
    int32_t gender = 0;
    // An untyped value, like the two after it; the reader has to check its kind.
    TesselValue avatar;
    TesselValue profile;
    TesselValue gamesOwned;
    int32_t is_app_user = 0;
    int32_t is_friend = 0;
    std::optional<double> lastLogin;
    // Narrowed from the archived double, so the unrounded value remains only in the base's decoded
    // fields.
    int32_t score = 0;
    int32_t rank = 0;
    std::optional<std::string> metaData;
    std::optional<std::string> personaId;
};

} // namespace Vask
