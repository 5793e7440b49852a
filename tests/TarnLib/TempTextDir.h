#pragma once

#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace Vask::TestSupport
{

// A temporary folder that writes UTF-16LE files (with or without a byte-order mark).
class TempTextDir
{
  public:
    std::string Path(const std::string& relative) const { return mDir / relative; }

    // Writes the text as 16-bit little-endian units, after the mark FF FE when bom is set.
    std::string WriteUtf16(const std::string& relative, const std::wstring& text, bool bom = true) const
    {
        std::string bytes;
        if (bom)
            bytes += "\xFF\xFE";
        for (wchar_t c : text)
        {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>((c >> 8) & 0xFF);
        }
        return WriteBytes(relative, bytes);
    }

    std::string WriteBytes(const std::string& relative, const std::string& bytes) const
    {
        const std::string path = Path(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        return path;
    }

  private:
    VaskTest::TempDir mDir;
};

} // namespace Vask::TestSupport
