/*
 * Fills a record's field dictionary from the coder before any derived constructor body runs.
 */
#include "services/Base/DravRecord.h"

#include "services/Base/DravCoder.h"

namespace Vask
{

DravRecord::DravRecord(std::string className, const DravCoder& coder)
    : mClassName(std::move(className)), mFields(coder.decodeAll())
{
}

} // namespace Vask
