/*
 * Caches images by path and holds further ones handed over for deletion. GetImage fills the cache
 * on request, and Clear, which the destructor also runs, frees both groups.
 */
#include "game/ui/ImageMgr.h"

#include "framework/app/VaskAppBase.h"
#include "framework/graphics/DDImage.h"

namespace Vask
{

ImageMgr::~ImageMgr()
{
    Clear();
}

MemoryImage* ImageMgr::GetImage(const std::string& path, bool* found, bool load)
{
    // A reference to the map's own slot, so the assignment below stores the loaded image in the
    // cache.
    MemoryImage*& image = mNamedImages.try_emplace(path, nullptr).first->second;
    if (image != nullptr)
    {
        if (found != nullptr)
            *found = true;
        return image;
    }
    if (load && gVaskAppBase != nullptr)
        image = gVaskAppBase->GetImage(path, true);
    if (found != nullptr)
        *found = false;
    return image;
}

void ImageMgr::AddDeleteImage(Image* image)
{
    if (image != nullptr)
        mDeleteImages.insert(image);
}

void ImageMgr::Clear()
{
    // An image may sit in both containers (or under two paths); delete it only the first time.
    std::set<Image*> deleted;
    auto deleteOnce = [&deleted](Image* image)
    {
        if (image != nullptr && deleted.insert(image).second)
            delete image;
    };
    for (auto& [path, image] : mNamedImages)
        deleteOnce(image);
    for (Image* image : mDeleteImages)
        deleteOnce(image);
    // Emptying both containers keeps a later Clear, such as the destructor's, from deleting the
    // same images again.
    mNamedImages.clear();
    mDeleteImages.clear();
}

} // namespace Vask
