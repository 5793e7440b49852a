#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Vask
{

class TesselComponent;

// The static facade of the services core. Every operation does nothing (null, 0, empty) when
// there is no core.
class TesselBase
{
  public:
    static void setupTessel();
    static void teardownTessel();
    static void registerComponent(std::shared_ptr<TesselComponent> component, const std::string& componentId);
    // The component under the id; null while the core is not active.
    static TesselComponent* getComponent(const std::string& componentId);
    // The components whose id begins with the prefix, in registration order; empty while the
    // core is not active.
    static std::vector<TesselComponent*> getComponentList(const std::string& prefix);
    static int getConfiguration();
    // QA only: restarts the components under another configuration, after a warning banner.
    static void restartWithConfiguration(int configuration);
    static std::string configurationToName(int configuration);
    static int configurationFromName(const std::string& name);
};

} // namespace Vask
