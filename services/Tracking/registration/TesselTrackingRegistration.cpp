/*
 * Makes the tracking classes known by name and registers them under their component ids during
 * static initialisation. Objects of one translation unit are initialised from top to bottom, and
 * the code relies on it: first the class entries, then gRegistered at the end, whose initialiser
 * calls registerComponents.
 */
#include "services/Tracking/TesselTrackingRegistration.h"

#include "services/Base/ComponentRegistrar.h"
#include "services/Base/TesselClassRegistry.h"
#include "services/Tracking/TesselTargetedCrossPromotionImpl.h"
#include "services/Tracking/TesselTrackingEventWrangler.h"
#include "services/Tracking/TesselTrackingOmbrantImpl.h"
#include "services/Tracking/TesselTrackingS2SImpl.h"
#include "services/Tracking/TesselTrackingWrangler.h"

namespace Vask
{

namespace
{

// The classes come first: a registrar names a class that must already be known.
const TesselClassRegistry::Entry<TesselTrackingWrangler> gWranglerClass("TesselTrackingWrangler");
const TesselClassRegistry::Entry<TesselTrackingOmbrantImpl> gOmbrantClass("TesselTrackingOmbrantImpl");
const TesselClassRegistry::Entry<TesselTrackingEventWrangler>
    gEventWranglerClass("TesselTrackingEventWrangler");
const TesselClassRegistry::Entry<TesselTrackingS2SImpl> gS2SClass("TesselTrackingS2SImpl");
const TesselClassRegistry::Entry<TesselTargetedCrossPromotionImpl>
    gCrossPromotionClass("TesselTargetedCrossPromotionImpl");

struct Row
{
    const char* componentId;
    const char* className;
};

// A className must repeat the text given to one of the entries above, as it is the only link
// between the two. The rows are registered from top to bottom.
const Row kRows[] = {
    {"com.qv.tessel.tracking", "TesselTrackingWrangler"},
    {"com.qv.tessel.trackingimpl.ombrant", "TesselTrackingOmbrantImpl"},
    {"com.qv.tessel.tracking.targetedcrosspromotion", "TesselTargetedCrossPromotionImpl"},
    {"com.qv.tessel.tracking.eventwrangler", "TesselTrackingEventWrangler"},
    {"com.qv.tessel.trackingimpl.s2s", "TesselTrackingS2SImpl"},
};

} // namespace

void TesselTrackingRegistration::registerComponents()
{
    for (const Row& row : kRows)
        Tessel::BaseInternal::ComponentRegistrar(row.componentId, row.className);
}

namespace
{

// The comma expression turns a void call into a bool initialiser, so the call runs at load. It
// must stay below the class entries.
const bool gRegistered = (TesselTrackingRegistration::registerComponents(), true);

} // namespace

} // namespace Vask
