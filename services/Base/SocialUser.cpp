/*
 * Reads a social user record from a coder into typed members. The base constructor first keeps the
 * decoded fields, then the body picks out strings, integers, nested objects and a date by key. The
 * score is the one value converted here, from a double to a bounded 32-bit integer.
 */
#include "services/Base/SocialUser.h"

#include "services/Base/DravCoder.h"

#include <cstdint>

namespace Vask
{

SocialUser::SocialUser(const DravCoder& coder) : DravRecord(kClassName, coder)
{
    displayname = coder.decodeStringForKey("displayname");
    username = coder.decodeStringForKey("username");
    first_name = coder.decodeStringForKey("first_name");
    last_name = coder.decodeStringForKey("last_name");
    harnwickUserId = coder.decodeStringForKey("harnwickUserId");
    corvelId = coder.decodeStringForKey("corvelId");
    lastHardwareId = coder.decodeStringForKey("lastHardwareId");
    facebookId = coder.decodeStringForKey("facebookId");
    brambusApplicationUserId = coder.decodeStringForKey("brambusApplicationUserId");
    brambusUserId = coder.decodeStringForKey("brambusUserId");
    email = coder.decodeStringForKey("email");
    mobileNumber = coder.decodeStringForKey("mobileNumber");
    gender = coder.decodeIntForKey("gender");
    // These three nested values stay generic and are not turned into avatar, profile or game
    // records here.
    avatar = coder.decodeObjectForKey("avatar");
    profile = coder.decodeObjectForKey("profile");
    gamesOwned = coder.decodeObjectForKey("gamesOwned");
    is_app_user = coder.decodeIntForKey("is_app_user");
    is_friend = coder.decodeIntForKey("is_friend");
    lastLogin = coder.decodeDateForKey("lastLogin");
    // Stored as a double; truncated toward zero, held to the 32-bit range (NaN reads 0).
    double stored = coder.decodeDoubleForKey("score");
    // The range tests must precede the cast, because converting an out-of-range double to int32_t
    // is undefined. For example, 3e9 gives 2147483647 and -2.9 gives -2.
    score = stored >= 2147483647.0    ? INT32_MAX
            : stored <= -2147483648.0 ? INT32_MIN
            : stored == stored        ? int32_t(stored)
                                      : 0;
    rank = coder.decodeIntForKey("rank");
    metaData = coder.decodeStringForKey("metaData");
    personaId = coder.decodeStringForKey("personaId");
}

} // namespace Vask
