/*
 * Loads the saved user archive, unpacks it and hands out its first element if that is a user
 * record. A missing file returns quietly, while an archive that cannot be used is logged as an
 * error.
 */
#include "services/Base/DravDataObjects.h"

#include "services/Base/CoreUserInfo.h"
#include "services/Base/DravKeyedUnarchiver.h"
#include "services/Base/TesselLog.h"
#include "services/Base/TesselUtility.h"

namespace Vask
{

std::shared_ptr<const CoreUserInfo> DravDataObjects::loadMtxUserInfo()
{
    std::optional<std::vector<uint8_t>> bytes = TesselUtility::dravLoadDataWithKey("mtxprods", false);
    if (!bytes)
        return nullptr;
    TesselLog& log = TesselLog::getComponent();
    std::string failure;
    std::optional<TesselValue> result = DravKeyedUnarchiver::unarchive(*bytes, &failure);
    if (!result)
        log.write(TESSEL_LOG_ERROR, "Loaded Drav mtxprods, but could not unarchive!");
    // This check also guards the dereference of an empty result, so it must come before the first
    // element is read.
    if (!result || !result->array() || result->array()->empty())
    {
        log.write(TESSEL_LOG_ERROR, "Loaded Drav mtxprods and unarchived but contents empty.");
        return nullptr;
    }
    // Only the first element counts; the cast gives null for another record class. The returned
    // pointer shares ownership, so the record outlives the array.
    return std::dynamic_pointer_cast<const CoreUserInfo>(result->array()->front().object());
}

} // namespace Vask
