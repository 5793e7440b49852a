/*
 * Looks the id manager up in the core; another type under its id gives null.
 */
#include "services/Base/TesselOmbrantIdManager.h"

#include "services/Base/TesselBase.h"

namespace Vask
{

TesselOmbrantIdManager* TesselOmbrantIdManager::getComponent()
{
    return dynamic_cast<TesselOmbrantIdManager*>(TesselBase::getComponent(kComponentId));
}

} // namespace Vask
