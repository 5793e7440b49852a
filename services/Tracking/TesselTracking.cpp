/*
 * Finds the registered tracking component and compares event types held in values, where null or a
 * non-string gives false.
 */
#include "services/Tracking/TesselTracking.h"

#include "services/Base/TesselBase.h"
#include "services/Tracking/TesselTrackingConstants.h"

namespace Vask
{

TesselTracking* TesselTracking::getComponent()
{
    return dynamic_cast<TesselTracking*>(TesselBase::getComponent("com.qv.tessel.tracking"));
}

bool TesselTracking::isTesselStandardEvent(const TesselValue* type)
{
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test without a scan of the rest.
    return type && type->isString() && type->string()->rfind(TESSEL_STANDARD_EVENT_PREFIX, 0) == 0;
}

bool TesselTracking::isEventTypeEqualToEventType(const TesselValue* type, const TesselValue* other)
{
    return type && other && type->isString() && other->isString() && *type->string() == *other->string();
}

bool TesselTracking::isEventTypeMemberOfSet(const TesselValue* type, const std::set<std::string>* set)
{
    if (!type || !set || !type->isString())
        return false;
    for (const std::string& member : *set)
    {
        // Uses the pairwise test, so a change to its rule of equality applies here too.
        TesselValue candidate(member);
        if (isEventTypeEqualToEventType(type, &candidate))
            return true;
    }
    return false;
}

} // namespace Vask
