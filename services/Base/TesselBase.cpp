/*
 * Forwards static calls to the core that getInstance() returns, which may create it on the first
 * call and gives null once the core has been destroyed. Component lookups and the restart also
 * pass activeValidate(), while registration and the configuration getter work before setup.
 */
#include "services/Base/TesselBase.h"

#include "services/Base/TesselBaseCore.h"
#include "services/Base/TesselComponentManager.h"
#include "services/Base/TesselLog.h"

namespace Vask
{

void TesselBase::setupTessel()
{
    if (TesselBaseCore* core = TesselBaseCore::getInstance())
        core->setup();
}

void TesselBase::teardownTessel()
{
    if (TesselBaseCore* core = TesselBaseCore::getInstance())
        core->teardown();
}

void TesselBase::registerComponent(std::shared_ptr<TesselComponent> component, const std::string& componentId)
{
    // No active check here, so components can be added before setupTessel().
    if (TesselBaseCore* core = TesselBaseCore::getInstance())
        core->componentManager()->registerComponent(std::move(component), componentId);
}

TesselComponent* TesselBase::getComponent(const std::string& componentId)
{
    TesselBaseCore* core = TesselBaseCore::getInstance();
    // Before setup or after teardown, activeValidate() logs a fatal entry and gives null, which
    // becomes an empty result below.
    core = core ? core->activeValidate() : nullptr;
    return core ? core->componentManager()->getComponent(componentId) : nullptr;
}

std::vector<TesselComponent*> TesselBase::getComponentList(const std::string& prefix)
{
    TesselBaseCore* core = TesselBaseCore::getInstance();
    core = core ? core->activeValidate() : nullptr;
    return core ? core->componentManager()->getComponentList(prefix) : std::vector<TesselComponent*>();
}

int TesselBase::getConfiguration()
{
    TesselBaseCore* core = TesselBaseCore::getInstance();
    return core ? core->configuration() : 0;
}

void TesselBase::restartWithConfiguration(int configuration)
{
    TesselBaseCore* core = TesselBaseCore::getInstance();
    if (!core)
        return;
    const std::string arrows(70, '>');
    TesselLog& log = TesselLog::getComponent();
    // The log call needs a source object, and a static method has no this to pass.
    static const TesselBase facade;
    for (const std::string& line :
         {arrows, std::string(" "), std::string(" "),
          std::string(
              "restartWithConfiguration should not be used in an integration. This function is for QA "
              "testing purposes."),
          std::string(" "), std::string(" "), arrows})
        log.writeSource(TESSEL_LOG_ERROR, &facade, "%@", line);
    // The banner is already logged, even if the core then refuses the restart. The core ignores
    // configurations outside 1 to 4.
    if (TesselBaseCore* active = core->activeValidate())
        active->restartWithConfiguration(configuration);
}

std::string TesselBase::configurationToName(int configuration)
{
    return TesselBaseCore::configurationToName(configuration);
}

int TesselBase::configurationFromName(const std::string& name)
{
    return TesselBaseCore::configurationFromName(name);
}

} // namespace Vask
