#include "services/Base/ComponentRegistrar.h"

#include "services/Base/TesselBaseCore.h"
#include "services/Base/TesselComponentManager.h"

namespace Vask::Tessel::BaseInternal
{

ComponentRegistrar::ComponentRegistrar(const std::string& componentId, const std::string& className)
{
    if (TesselBaseCore* core = TesselBaseCore::getInstance())
        core->componentManager()->registerComponentClass(className, componentId);
}

} // namespace Vask::Tessel::BaseInternal
