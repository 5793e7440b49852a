#pragma once

#include <string>

namespace Vask
{

// A long-lived services component with a string id. The stage operations are optional: the
// default does nothing, which is how a component that does not implement one is skipped.
class TesselComponent
{
  public:
    virtual ~TesselComponent() = default;
    virtual std::string getComponentId() const = 0;
    virtual void setup() {}
    virtual void restore() {}
    virtual void suspend() {}
    virtual void resume() {}
    virtual void cleanup() {}
    virtual void teardown() {}
};

} // namespace Vask
