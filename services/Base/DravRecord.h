#pragma once

#include "services/Base/TesselArchivable.h"
#include "services/Base/TesselValue.h"

#include <string>

namespace Vask
{

class DravCoder;

// A record of the older SDK's archives, read only. It keeps its archived fields as decoded,
// which is also what it encodes to; the record classes add their typed fields.
class DravRecord : public TesselArchivable
{
  public:
    DravRecord(std::string className, const DravCoder& coder);

    std::string archiveClassName() const override { return mClassName; }
    TesselValue encodeWithCoder() const override { return TesselValue(mFields); }

  private:
    std::string mClassName;
    TesselValue::Dictionary mFields;
};

} // namespace Vask
