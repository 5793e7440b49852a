#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace VaskTest
{

// Writes an older SDK's keyed archive from a JSON layout with legacy_archive.py (python3's
// plistlib); see the script for the layout. True when the file was written.
inline bool WriteLegacyArchive(const std::filesystem::path& out, const std::string& layout)
{
    std::filesystem::create_directories(out.parent_path());
    std::filesystem::path layoutFile = out.string() + ".layout.json";
    std::ofstream(layoutFile) << layout;
    std::string command = std::string("python3 \"") + VASK_SOURCE_DIR +
                          "/tests/services/Base/legacy_archive.py\" \"" + out.string() + "\" < \"" +
                          layoutFile.string() + "\"";
    bool written = std::system(command.c_str()) == 0;
    std::filesystem::remove(layoutFile);
    return written && std::filesystem::exists(out);
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace VaskTest
