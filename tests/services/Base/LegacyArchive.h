#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace VaskTest
{

// Writes an older SDK's keyed archive from a JSON spec with legacy_archive.py (python3's
// plistlib); see the script for the spec. True when the file was written.
inline bool WriteLegacyArchive(const std::filesystem::path& out, const std::string& spec)
{
    std::filesystem::create_directories(out.parent_path());
    std::filesystem::path specFile = out.string() + ".spec.json";
    std::ofstream(specFile) << spec;
    std::string command = std::string("python3 \"") + VASK_SOURCE_DIR +
                          "/tests/services/Base/legacy_archive.py\" \"" + out.string() + "\" < \"" +
                          specFile.string() + "\"";
    bool written = std::system(command.c_str()) == 0;
    std::filesystem::remove(specFile);
    return written && std::filesystem::exists(out);
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace VaskTest
