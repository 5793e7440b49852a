/*
 * Maps class names to factories in one mutex-guarded table, so that a component can be built from
 * its name alone.
 */
#include "services/Base/TesselClassRegistry.h"

#include "services/Base/TesselComponent.h"

#include <map>
#include <mutex>

namespace Vask
{

namespace
{

struct Table
{
    std::mutex lock;
    std::map<std::string, TesselClassRegistry::Factory> factories;
};

Table& TheTable()
{
    // Made on first use and never deleted, so code that runs during static destruction can still
    // reach it.
    static auto* table = new Table;
    return *table;
}

} // namespace

void TesselClassRegistry::add(const std::string& className, Factory factory)
{
    std::lock_guard<std::mutex> guard(TheTable().lock);
    TheTable().factories[className] = std::move(factory);
}

std::shared_ptr<TesselComponent> TesselClassRegistry::create(const std::string& className)
{
    Factory factory;
    {
        std::lock_guard<std::mutex> guard(TheTable().lock);
        auto it = TheTable().factories.find(className);
        if (it == TheTable().factories.end())
            return nullptr;
        // Copied out so that the factory runs without the lock: a constructor may itself call the
        // registry.
        factory = it->second;
    }
    return factory ? factory() : nullptr;
}

} // namespace Vask
