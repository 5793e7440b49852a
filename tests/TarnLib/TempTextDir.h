#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace Vask::TestSupport
{

// A temporary folder that writes UTF-16LE files (with or without a byte-order mark) and is
// removed again at the end of the test.
class TempTextDir
{
public:
    TempTextDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnlib-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            mRoot = pattern;
        else
            ADD_FAILURE() << "cannot create a temporary folder";
    }
    ~TempTextDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }
    TempTextDir(const TempTextDir&) = delete;
    TempTextDir& operator=(const TempTextDir&) = delete;

    std::string Path(const std::string& relative) const { return (mRoot / relative).string(); }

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
        const std::filesystem::path path = mRoot / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        return path.string();
    }

private:
    std::filesystem::path mRoot;
};

} // namespace Vask::TestSupport
