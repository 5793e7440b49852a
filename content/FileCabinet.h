#pragma once

#include "content/CabinetEntry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vask::DiffArchive
{

// The files of one side of a patch, filed by name (without regard to case) and by index.
class FileCabinet
{
  public:
    FileCabinet() = default;
    virtual ~FileCabinet() = default;
    FileCabinet(const FileCabinet&) = delete;
    FileCabinet& operator=(const FileCabinet&) = delete;

    // False when an entry of that name (without regard to case) exists; otherwise creates the
    // entry, hands it out and files it by name.
    bool AddEntry(const std::wstring& name, CabinetEntry** entry);
    CabinetEntry* FindEntry(const std::wstring& name) const;
    // False when the entry is not this cabinet's or the index is taken.
    bool SetIndex(CabinetEntry* entry, int index);
    CabinetEntry* GetIndexedEntry(int index) const;
    void RemoveAllEntries();

    size_t GetEntryCount() const { return mEntries.size(); }
    // The entries in the order they were added.
    const std::vector<std::unique_ptr<CabinetEntry>>& Entries() const { return mEntries; }

  private:
    std::vector<std::unique_ptr<CabinetEntry>> mEntries;
    std::map<std::wstring, CabinetEntry*> mByName; // upper-cased name
    std::map<int, CabinetEntry*> mByIndex;
};

} // namespace Vask::DiffArchive
