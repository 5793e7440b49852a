/*
 * Writes and reads whole files as unchanged bytes; writing replaces old contents, and a file that
 * cannot be opened reads as empty.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace VaskTest
{

inline void WriteFile(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace VaskTest
