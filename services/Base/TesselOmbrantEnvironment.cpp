/*
 * Looks up the environment component by its id, giving null when the cast fails.
 */
#include "services/Base/TesselOmbrantEnvironment.h"

#include "services/Base/TesselBase.h"

namespace Vask
{

TesselOmbrantEnvironment* TesselOmbrantEnvironment::getComponent()
{
    return dynamic_cast<TesselOmbrantEnvironment*>(TesselBase::getComponent(kComponentId));
}

} // namespace Vask
