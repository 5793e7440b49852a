#pragma once

#include <string>

namespace Vask
{

class FontData;

// Writes a FontData in the binary font format that FontData::LoadBinary reads. Each layer's
// image is named by its mImageFileName with resourceDir removed from its front when it starts
// with it, so the name is relative to the folder the reader resolves against. Tables and
// strings that do not fit the format's 16-bit counts are refused (false, *error says why).
bool EncodeFontBinary(const FontData& data, const std::string& resourceDir, std::string* bytes,
                      std::string* error = nullptr);
// Encodes and saves atomically: a temporary file beside path, flushed, then renamed over it.
bool SaveFontBinary(const FontData& data, const std::string& path, const std::string& resourceDir,
                    std::string* error = nullptr);

} // namespace Vask
