/*
 * Reads an identity profile from a coder into typed members after the base has kept the decoded
 * fields.
 */
#include "services/Base/IdentityUserProfile.h"

#include "services/Base/DravCoder.h"

namespace Vask
{

IdentityUserProfile::IdentityUserProfile(const DravCoder& coder) : DravRecord(kClassName, coder)
{
    harnwickUserId = coder.decodeStringForKey("harnwickUserId");
    corvelId = coder.decodeStringForKey("corvelId");
    // The name keys have no underscore here, unlike the members and unlike the keys SocialUser
    // reads.
    first_name = coder.decodeStringForKey("firstname");
    last_name = coder.decodeStringForKey("lastname");
    gender = coder.decodeIntForKey("gender");
    mobileNumber = coder.decodeStringForKey("mobileNumber");
    useRealnameAsDisplayname = coder.decodeIntForKey("useRealnameAsDisplayname");
}

} // namespace Vask
