#pragma once

#include <string>

namespace Vask::Tessel::BaseInternal
{

// A static object that registers a component by class name with the core's registry when the
// program loads; when there is no core yet (the program makes it in main), the core made next
// takes the registration. It never makes the core: the core's start writes in the program's
// folders. The class must be in TesselClassRegistry by then.
class ComponentRegistrar
{
  public:
    ComponentRegistrar(const std::string& componentId, const std::string& className);
};

} // namespace Vask::Tessel::BaseInternal
