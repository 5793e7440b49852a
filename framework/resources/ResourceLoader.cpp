/*
 * Tests for a file by opening it for reading and closing it again at once.
 */
#include "framework/resources/ResourceLoader.h"

#include <cstdio>

namespace Vask
{

bool ResourceLoader::FileExists(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

} // namespace Vask
