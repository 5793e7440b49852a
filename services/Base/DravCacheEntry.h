#pragma once

#include "services/Base/DravRecord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vask
{

// One cached value of the older SDK with the time it was stored.
class DravCacheEntry : public DravRecord
{
  public:
    static constexpr const char* kClassName = "DravCacheEntry";

    explicit DravCacheEntry(const DravCoder& coder);

    std::optional<double> mUpdateTimeStamp;
    TesselValue mData;
};

} // namespace Vask
