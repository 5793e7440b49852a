/*
 * Owns the entries through a vector of unique_ptr, with two maps of plain pointers for lookup. An
 * entry's address stays the same while the vector grows, so the maps and callers may keep it until
 * RemoveAllEntries.
 */
#include "content/FileCabinet.h"

#include "framework/core/VaskCommon.h"

namespace Vask::DiffArchive
{

bool FileCabinet::AddEntry(const std::wstring& name, CabinetEntry** entry)
{
    std::wstring key = VaskCommon::StringToUpper(name);
    if (mByName.count(key))
        return false;
    mEntries.push_back(std::make_unique<CabinetEntry>(name));
    mByName[key] = mEntries.back().get();
    if (entry)
        *entry = mEntries.back().get();
    return true;
}

CabinetEntry* FileCabinet::FindEntry(const std::wstring& name) const
{
    auto it = mByName.find(VaskCommon::StringToUpper(name));
    return it == mByName.end() ? nullptr : it->second;
}

bool FileCabinet::SetIndex(CabinetEntry* entry, int index)
{
    // The lookup must return this very pointer, which turns away another cabinet's entry even when
    // the names are equal.
    if (!entry || FindEntry(entry->GetName()) != entry || mByIndex.count(index))
        return false;
    mByIndex[index] = entry;
    entry->mIndex = index;
    return true;
}

CabinetEntry* FileCabinet::GetIndexedEntry(int index) const
{
    auto it = mByIndex.find(index);
    return it == mByIndex.end() ? nullptr : it->second;
}

void FileCabinet::RemoveAllEntries()
{
    // The maps are emptied first so that they never point at destroyed entries.
    mByName.clear();
    mByIndex.clear();
    mEntries.clear();
}

} // namespace Vask::DiffArchive
