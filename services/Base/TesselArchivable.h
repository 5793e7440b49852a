#pragma once

#include <string>

namespace Vask
{

class TesselValue;

// An SDK object that can be stored in a TesselValue and archived: it names its class and
// encodes itself as plain values. Only classes registered with TesselArchiveRegistry decode.
class TesselArchivable
{
  public:
    virtual ~TesselArchivable() = default;
    virtual std::string archiveClassName() const = 0;
    // The object's fields as a value of plain types (normally a dictionary).
    virtual TesselValue encodeWithCoder() const = 0;
    // The object's text in log lines.
    virtual std::string description() const;
};

} // namespace Vask
