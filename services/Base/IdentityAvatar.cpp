/*
 * Reads an avatar record from a coder: numbers, flags and strings go into typed members, while the
 * base keeps the decoded dictionary for encoding.
 */
#include "services/Base/IdentityAvatar.h"

#include "services/Base/DravCoder.h"

namespace Vask
{

// Base construction comes first and uses the same coder, so the dictionary and the typed members
// describe the same archived object.
IdentityAvatar::IdentityAvatar(const DravCoder& coder) : DravRecord(kClassName, coder)
{
    avatarId = coder.decodeIntForKey("avatarId");
    order = coder.decodeIntForKey("order");
    imageUrl = coder.decodeStringForKey("imageUrl");
    imageUrlMedium = coder.decodeStringForKey("imageUrlMedium");
    imageUrlLarge = coder.decodeStringForKey("imageUrlLarge");
    isRecent = coder.decodeBoolForKey("isRecent");
    statusName = coder.decodeStringForKey("statusName");
    statusId = coder.decodeIntForKey("statusId");
    typeName = coder.decodeStringForKey("typeName");
    typeId = coder.decodeIntForKey("typeId");
    galleryId = coder.decodeIntForKey("galleryId");
    galleryName = coder.decodeStringForKey("galleryName");
}

} // namespace Vask
