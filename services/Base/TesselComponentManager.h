#pragma once

#include "services/Base/TesselLogSource.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vask
{

class TesselComponent;

// The registry of services components by id, in first-registration order, and the stage passes
// that bring them all up and down. A component registered while the components run is brought
// to the current stage at once. Used from the main thread.
class TesselComponentManager : public TesselLogSource
{
  public:
    enum Stage
    {
        kTornDown = 0,
        kSetUp = 1,
        kRunning = 2,
        kSuspended = 3
    };

    std::string getLogSourceTitle() const override { return "Component"; }

    void registerComponent(std::shared_ptr<TesselComponent> component, const std::string& componentId);
    void registerComponentClass(const std::string& className, const std::string& componentId);

    TesselComponent* getComponent(const std::string& componentId) const;
    // The components whose id begins with `prefix`, in registration order (all for "").
    std::vector<TesselComponent*> getComponentList(const std::string& prefix) const;

    void setup();
    void restore();
    void suspend();
    void resume();
    void cleanup();
    void teardown();

    // Sends the operation to every component in registration order, or in reverse order.
    void run(void (TesselComponent::*operation)());
    void reverseRun(void (TesselComponent::*operation)());

    int stage() const { return mStage; }

  private:
    std::map<std::string, std::shared_ptr<TesselComponent>> mComponentMap;
    std::vector<std::string> mComponents;
    int mStage = kTornDown;
};

} // namespace Vask
