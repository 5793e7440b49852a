/*
 * Reads a cached value and its time from the archive; the value keeps its stored type.
 */
#include "services/Base/DravCacheEntry.h"

#include "services/Base/DravCoder.h"

namespace Vask
{

DravCacheEntry::DravCacheEntry(const DravCoder& coder) : DravRecord(kClassName, coder)
{
    mUpdateTimeStamp = coder.decodeDateForKey("updateTimeStamp");
    mData = coder.decodeObjectForKey("data");
}

} // namespace Vask
