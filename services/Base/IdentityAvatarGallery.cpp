/*
 * Reads a gallery record from a coder into typed members, including a date and an untyped avatars
 * value.
 */
#include "services/Base/IdentityAvatarGallery.h"

#include "services/Base/DravCoder.h"

namespace Vask
{

IdentityAvatarGallery::IdentityAvatarGallery(const DravCoder& coder) : DravRecord(kClassName, coder)
{
    galleryId = coder.decodeIntForKey("galleryId");
    galleryName = coder.decodeStringForKey("galleryName");
    galleryText = coder.decodeStringForKey("galleryText");
    statusName = coder.decodeStringForKey("statusName");
    statusId = coder.decodeIntForKey("statusId");
    lastUpdateTime = coder.decodeDateForKey("lastUpdateTime");
    // Taken as a plain object; its contents are neither checked nor converted to avatar records
    // here.
    avatars = coder.decodeObjectForKey("avatars");
}

} // namespace Vask
