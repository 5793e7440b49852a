/*
 * Looks up the back-end request layer by its component id and narrows it with dynamic_cast, so a
 * component of another type also gives null.
 */
#include "services/Base/TesselOmbrantNetwork.h"

#include "services/Base/TesselBase.h"

namespace Vask
{

TesselOmbrantNetwork* TesselOmbrantNetwork::getComponent()
{
    return dynamic_cast<TesselOmbrantNetwork*>(TesselBase::getComponent(kComponentId));
}

} // namespace Vask
