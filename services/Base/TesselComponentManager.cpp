/*
 * Keeps the components by id in a map and their first-registration order in a list, and walks that
 * list for each stage of the life cycle. Set-up, restore and resume go forwards, while suspend,
 * clean-up and tear-down go backwards, so a component is brought up after those registered before
 * it and taken down ahead of them. mStage records the last finished pass, and registerComponent
 * reads it to choose the calls a late arrival needs. The passes do not check the stage themselves,
 * so the caller must run them in order.
 */
#include "services/Base/TesselComponentManager.h"

#include "services/Base/TesselClassRegistry.h"
#include "services/Base/TesselComponent.h"
#include "services/Base/TesselLog.h"

namespace Vask
{

void TesselComponentManager::registerComponent(std::shared_ptr<TesselComponent> component,
                                               const std::string& componentId)
{
    TesselLog& log = TesselLog::getComponent();
    if (componentId.empty())
    {
        log.writeSource(TESSEL_LOG_FATAL, this, "Cannot register component without valid componentId");
        return;
    }
    if (!component)
    {
        log.writeSource(TESSEL_LOG_FATAL, this, "Try to register invalid component with id: %@", componentId);
        return;
    }
    // Holds the replaced component until its tear-down below, since the map lets go of it first.
    std::shared_ptr<TesselComponent> previous;
    auto it = mComponentMap.find(componentId);
    if (it == mComponentMap.end())
    {
        log.writeSource(TESSEL_LOG_INFO, this, "Register module: %@", componentId);
        // Only a new id is appended, so a replacement keeps the old place: after a, b and a second
        // a, the order is still a, b.
        mComponents.push_back(componentId);
    }
    else
    {
        log.writeSource(TESSEL_LOG_INFO, this, "Register module(overwrite): %@", componentId);
        previous = it->second;
    }
    // Stored before the stage calls, so getComponent already finds the new component while its
    // setup runs.
    mComponentMap[componentId] = component;
    // Nothing is set up at this stage, so there is no old component to take down, and the next
    // setup pass reaches the new one.
    if (mStage == kTornDown)
        return;
    if (previous)
    {
        // The old component is walked back through the stages it went through: from kSuspended it
        // gets resume, cleanup and teardown, from kSetUp teardown alone.
        if (mStage == kSuspended)
            previous->resume();
        if (mStage == kRunning || mStage == kSuspended)
            previous->cleanup();
        previous->teardown();
    }
    component->setup();
    if (mStage == kRunning || mStage == kSuspended)
        component->restore();
    if (mStage == kSuspended)
        component->suspend();
}

void TesselComponentManager::registerComponentClass(const std::string& className,
                                                    const std::string& componentId)
{
    if (componentId.empty())
    {
        TesselLog::getComponent().writeSource(TESSEL_LOG_FATAL, this,
                                              "Cannot register component without valid componentId");
        return;
    }
    std::shared_ptr<TesselComponent> component = TesselClassRegistry::create(className);
    if (!component)
    {
        TesselLog::getComponent().writeSource(TESSEL_LOG_FATAL, this, "Cannot find class with name %@",
                                              className);
        return;
    }
    registerComponent(std::move(component), componentId);
}

TesselComponent* TesselComponentManager::getComponent(const std::string& componentId) const
{
    auto it = mComponentMap.find(componentId);
    // The map keeps ownership: the pointer may dangle once the id is registered again.
    return it == mComponentMap.end() ? nullptr : it->second.get();
}

std::vector<TesselComponent*> TesselComponentManager::getComponentList(const std::string& prefix) const
{
    std::vector<TesselComponent*> list;
    // An id shorter than the prefix is compared whole and so does not match: "ab" fails for the
    // prefix "abc".
    for (const auto& id : mComponents)
        if (id.compare(0, prefix.size(), prefix) == 0)
            list.push_back(getComponent(id));
    return list;
}

void TesselComponentManager::run(void (TesselComponent::*operation)())
{
    // A snapshot: a component may register others while the pass runs.
    std::vector<std::shared_ptr<TesselComponent>> components;
    for (const auto& id : mComponents)
        components.push_back(mComponentMap.at(id));
    for (const auto& component : components)
        ((*component).*operation)();
}

void TesselComponentManager::reverseRun(void (TesselComponent::*operation)())
{
    // A snapshot, as in run; its shared pointers also keep a component alive if it is replaced
    // during the pass.
    std::vector<std::shared_ptr<TesselComponent>> components;
    for (auto it = mComponents.rbegin(); it != mComponents.rend(); ++it)
        components.push_back(mComponentMap.at(*it));
    for (const auto& component : components)
        ((*component).*operation)();
}

void TesselComponentManager::setup()
{
    run(&TesselComponent::setup);
    mStage = kSetUp;
}

void TesselComponentManager::restore()
{
    run(&TesselComponent::restore);
    mStage = kRunning;
}

void TesselComponentManager::suspend()
{
    reverseRun(&TesselComponent::suspend);
    mStage = kSuspended;
}

void TesselComponentManager::resume()
{
    run(&TesselComponent::resume);
    mStage = kRunning;
}

void TesselComponentManager::cleanup()
{
    reverseRun(&TesselComponent::cleanup);
    // Back to the stage that follows set-up, so a restore can come next without another setup.
    mStage = kSetUp;
}

void TesselComponentManager::teardown()
{
    reverseRun(&TesselComponent::teardown);
    mStage = kTornDown;
}

} // namespace Vask
