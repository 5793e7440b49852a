// libFuzzer target for the older SDK's saved files: binary property lists and the keyed
// archives inside them, decoded to the legacy record classes.

#include "services/Base/CoreUserInfo.h"
#include "services/Base/DravKeyedUnarchiver.h"
#include "services/Base/DravPropertyList.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    std::optional<Vask::TesselValue> plist = Vask::DravPropertyList::parse(bytes);
    if (plist)
        (void)plist->description();
    std::optional<Vask::TesselValue> root = Vask::DravKeyedUnarchiver::unarchive(bytes);
    if (root && root->array() && !root->array()->empty())
        if (auto user = std::dynamic_pointer_cast<const Vask::CoreUserInfo>(root->array()->front().object()))
            (void)user->encodeWithCoder().description();
    return 0;
}
