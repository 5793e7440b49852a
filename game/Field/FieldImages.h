#pragma once

#include <string>

namespace Vask
{

class MemoryImage;

// Where field objects get the pictures their records name by path: the application's image
// cache (ImageMgr), which loads through the application object. With none installed in
// PhysObj::mImageCache, names that need it resolve to nothing.
class FieldImages
{
  public:
    virtual ~FieldImages() = default;

    // The image cached under path; found (may be null) tells whether it was cached already. With
    // load, a path without an image is loaded now; null when it cannot be.
    virtual MemoryImage* GetImage(const std::string& path, bool* found, bool load) = 0;
};

} // namespace Vask
