#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <string>

namespace Vask::Bundle
{

// The process's FreeType library. Faces are opened and closed under FreeTypeMutex(); each
// open face is then used by one thread only.
FT_Library SharedFreeType();
std::mutex& FreeTypeMutex();

// Opens a face under the lock; throws std::runtime_error when the file cannot be read.
FT_Face OpenFreeTypeFace(const std::string& path);
void CloseFreeTypeFace(FT_Face face);

} // namespace Vask::Bundle
