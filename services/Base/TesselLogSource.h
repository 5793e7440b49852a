#pragma once

#include <string>

namespace Vask
{

// An object whose log lines carry a title of its own.
class TesselLogSource
{
  public:
    virtual ~TesselLogSource() = default;
    virtual std::string getLogSourceTitle() const = 0;
};

} // namespace Vask
