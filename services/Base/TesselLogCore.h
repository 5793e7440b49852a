#pragma once

namespace Vask
{

// What the log needs of the core it connects to: the back-end configuration the SDK runs in
// (1 int, 2 stage, 3 live, 4 custom).
class TesselLogCore
{
  public:
    virtual ~TesselLogCore() = default;
    virtual int configuration() const = 0;
};

} // namespace Vask
