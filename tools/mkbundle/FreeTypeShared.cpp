/*
 * Keeps one FreeType library for the whole process, created on first use, and opens and closes
 * faces on it under one shared lock.
 */
#include "tools/mkbundle/FreeTypeShared.h"

#include <stdexcept>

namespace Vask::Bundle
{

std::mutex& FreeTypeMutex()
{
    static std::mutex mutex;
    return mutex;
}

FT_Library SharedFreeType()
{
    static FT_Library library = []
    {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0)
            throw std::runtime_error("cannot initialise FreeType");
        return lib;
    }();
    return library;
}

FT_Face OpenFreeTypeFace(const std::string& path)
{
    // SharedFreeType() takes no lock of its own, so calling it while this non-recursive mutex is
    // held cannot deadlock.
    std::lock_guard<std::mutex> lock(FreeTypeMutex());
    FT_Face face = nullptr;
    if (FT_New_Face(SharedFreeType(), path.c_str(), 0, &face) != 0)
        throw std::runtime_error("cannot open font " + path);
    return face;
}

void CloseFreeTypeFace(FT_Face face)
{
    std::lock_guard<std::mutex> lock(FreeTypeMutex());
    FT_Done_Face(face);
}

} // namespace Vask::Bundle
