#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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

// What the replay list says of a file that cannot be read, and of one that is damaged.
inline constexpr wchar_t kUnreadableText[] = L"This replay file cannot be read.";
inline constexpr wchar_t kDamagedText[] = L"This replay file is damaged.";
// Added to a file's problem when it is asked to play.
inline constexpr wchar_t kCannotPlayText[] = L" It cannot be played.";

// Why the replay file at path, which did not load, cannot be played: kUnreadableText when its
// bytes cannot be read, else kDamagedText; empty when there is no file there.
std::wstring LoadProblem(const std::string& path);
} // namespace ReplayFile

} // namespace Vask
