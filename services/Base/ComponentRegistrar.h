#pragma once

#include <string>

namespace Vask::Tessel::BaseInternal
{

// A static object that registers a component by class name with the core's registry when the
// program loads, making the core if there is none yet. The class must be in TesselClassRegistry
// by then.
class ComponentRegistrar
{
  public:
    ComponentRegistrar(const std::string& componentId, const std::string& className);
};

} // namespace Vask::Tessel::BaseInternal
