#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vask
{

class DataSync;

// Layout of replay files: version, then from kFirstNamedVersion on the caption and the save
// time, then from kFirstCountedVersion on a count of length-prefixed board snapshots. Older
// files are one bare board record.
namespace ReplayFile
{
constexpr unsigned long kFirstCountedVersion = 50;
constexpr unsigned long kFirstNamedVersion = 84;
constexpr unsigned long kVersion = 87;
constexpr size_t kMaxSize = 64u << 20;

// Reads count length-prefixed snapshots; false when one claims more bytes than are left.
// Throws DataReaderException when the data ends early.
bool ReadSnapshots(DataSync& sync, unsigned long count, std::vector<std::vector<uint8_t>>* snapshots);
} // namespace ReplayFile

} // namespace Vask
