#pragma once

#include <cstddef>
#include <cstdint>

namespace Vask
{

// The binary font file: little-endian numbers, strings as a u16 length and that many bytes,
// string lists as a u16 count and that many strings.
namespace FontBinaryFormat
{

constexpr uint32_t kSignature = 0xFF0000BB; // at both ends of the file
constexpr size_t kCharMappingSize = 4;
constexpr size_t kCharDataSize = 36;
constexpr size_t kKernPairSize = 8;
// Readers refuse larger files: a font description is a few hundred kilobytes at most.
constexpr size_t kMaxFileSize = 64u << 20;

} // namespace FontBinaryFormat

} // namespace Vask
