/*
 * Turns an object's image name into a picture and draws it around the object's level position.
 * LoadImage looks first in the level atlas table, then among the emitter resource ids, then in
 * files through the shared cache, and leaves the result in mImage. The draw overloads combine that
 * picture with mImageDX, mImageDY and mImageRot, in level units until LevelToPixelsF converts
 * them. They use the image without a null test, so a caller draws only after a load that
 * succeeded.
 */
#include "game/Field/PhysObj.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Transform.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/BoardUnits.h"
#include "game/Field/FieldImages.h"
#include "game/Field/FieldPaths.h"

#include <algorithm>
#include <cstring>

namespace Vask
{

namespace
{

struct LevelImage
{
    const char* name;
    int id;
};

// File names of the level pictures that live in the board atlas, searched in order.
constexpr LevelImage kLevelImages[] = {
    {"bonusbumper", ResId::IMAGE_LEVEL_BONUSBUMPER},   {"bonushole", ResId::IMAGE_LEVEL_BONUSHOLE},
    {"bumpera", ResId::IMAGE_LEVEL_BUMPERA},           {"bumperb", ResId::IMAGE_LEVEL_BUMPERB},
    {"bumperc", ResId::IMAGE_LEVEL_BUMPERC},           {"catchera", ResId::IMAGE_LEVEL_CATCHERA},
    {"catcherb", ResId::IMAGE_LEVEL_CATCHERB},         {"catcherc", ResId::IMAGE_LEVEL_CATCHERC},
    {"catchercover", ResId::IMAGE_LEVEL_CATCHERCOVER}, {"cobratreats", ResId::IMAGE_LEVEL_COBRATREATS},
    {"leftbumper", ResId::IMAGE_LEVEL_LEFTBUMPER},     {"lobsterclawl", ResId::IMAGE_LEVEL_LOBSTERCLAWL},
    {"lobsterclawr", ResId::IMAGE_LEVEL_LOBSTERCLAWR}, {"rightbumper", ResId::IMAGE_LEVEL_RIGHTBUMPER},
};

// Whether any "/"- or "\"-separated segment of path is "..": such names never reach the files.
bool HasParentSegment(const std::string& path)
{
    // The loop also runs when start equals the size, so the piece after a trailing separator is
    // checked too. Whole segments are compared: "a/../b" matches on its second segment, while
    // "a..b" is one segment and does not.
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

Image* FromCache(const std::string& path, bool* wasCached)
{
    if (PhysObj::mImageCache == nullptr)
        return nullptr;
    return PhysObj::mImageCache->GetImage(path, wasCached, true);
}

std::string EmitterFolder()
{
    return EmitterImageDir();
}

} // namespace

bool PhysObj::LoadImage()
{
    // An empty name returns before DeleteImage, so a picture set earlier stays.
    if (mImageName.empty())
        return false;
    // The paths below that assign nothing still return mImage != nullptr, so their answer depends
    // on what this call leaves in mImage.
    DeleteImage();

    const size_t slash = mImageName.rfind('/');
    const std::string fileName = slash == std::string::npos ? mImageName : mImageName.substr(slash + 1);
    for (const LevelImage& entry : kLevelImages)
        if (fileName == entry.name)
        {
            // A table match settles the search: if the id yields no image the load fails, and the
            // files are not tried.
            mImage = GetImageById(entry.id);
            return mImage != nullptr;
        }

    const bool safe = !HasParentSegment(mImageName);
    const size_t separator = mImageName.find_last_of("/\\");
    if (separator == std::string::npos)
    {
        // A name without a separator is looked for only in the emitter folder. This is also the
        // only path that hands mImageCached to the cache; the others pass null.
        if (safe)
            mImage = FromCache(EmitterFolder() + mImageName, &mImageCached);
        return mImage != nullptr;
    }

    const std::string lastPart = mImageName.substr(separator + 1);
    std::string upper = StringToUpper(lastPart);
    if (strcasecmp(upper.c_str(), "12-3DRAGON") == 0)
        upper = "12_3DRAGON";
    // The id is built from the last segment in capitals, so "emitters/spark" asks for
    // "IMAGE_EMITTERS_SPARK". An id of another kind than Image or Atlas falls through to the
    // files.
    const int id = GetIdByStringId(("IMAGE_EMITTERS_" + upper).c_str());
    const ResourceKind kind = GetResourceKindById(id);
    if (kind == ResourceKind::Image || kind == ResourceKind::Atlas)
        mImage = GetImageById(id);
    else if (safe)
    {
        // The full relative name is tried first, then the last segment alone in the emitter
        // folder.
        mImage = FromCache(FieldResourceDir() + mImageName, nullptr);
        if (mImage == nullptr)
            mImage = FromCache(EmitterFolder() + lastPart, nullptr);
    }
    return mImage != nullptr;
}

void PhysObj::DrawImage(Graphics* g, Image* image, float x, float y, float angle, bool smooth, bool mirror)
{
    // One column and one row are left out of both the source and the centring: a 33-pixel-wide
    // image gives w = 32 and hw = 16, so at pixel 100 without an offset it starts at 84.
    const int w = image->GetWidth() - 1;
    const int h = image->GetHeight() - 1;
    const TRect<int> source(0, 0, w, h);
    const float hw = static_cast<float>(w) / 2;
    const float hh = static_cast<float>(h) / 2;
    const float dx = static_cast<float>(LevelToPixelsF(x + mImageDX) - hw);
    const float dy = static_cast<float>(LevelToPixelsF(y + mImageDY) - hh);

    // The mirrored paths return before angle and mImageRot are looked at, so a mirrored picture is
    // drawn unrotated.
    if (mirror)
    {
        // The drawing context of this program always takes transforms.
        if (smooth)
        {
            Transform flip;
            flip.Scale(-1, 1);
            g->DrawImageTransformF(image, flip, source, dx + hw, dy + hh);
        }
        else
            g->DrawImageMirror(image, static_cast<int>(dx), static_cast<int>(dy), true);
        return;
    }

    const float a = angle + mImageRot;
    if (a == 0)
    {
        if (smooth)
            g->DrawImageF(image, dx, dy, source);
        else
            g->DrawImage(image, static_cast<int>(dx), static_cast<int>(dy));
        return;
    }
    // Taking the image offset off the half size puts the pivot on the object's position, not on
    // the picture's centre. With hw = 16 and an offset of 10 pixels the corner lies 6 left of the
    // object and the pivot 6 into the picture.
    g->DrawImageRotatedF(image, dx, dy, a, hw - static_cast<float>(LevelToPixelsF(mImageDX)),
                         hh - static_cast<float>(LevelToPixelsF(mImageDY)), &source);
}

void PhysObj::DrawImage(Graphics* g, float x, float y, float angle, bool smooth, bool mirror)
{
    DrawImage(g, mImage, x, y, angle, smooth, mirror);
}

void PhysObj::DrawImage(Graphics* g, float x, float y, float angle, bool smooth, int wipeMode, float fraction)
{
    const int w = mImage->GetWidth();
    const int h = mImage->GetHeight();
    const float hw = static_cast<float>(w) / 2;
    const float hh = static_cast<float>(h) / 2;
    float dx = static_cast<float>(LevelToPixelsF(x + mImageDX) - hw);
    float dy = static_cast<float>(LevelToPixelsF(y + mImageDY) - hh);

    float p = std::clamp(fraction, 0.0f, 1.0f);
    // Without bit 0x100 the fraction is the part wiped away, with it the part shown: for w = 100
    // and fraction 0.25, cw is 75 without the bit and 25 with it.
    if ((wipeMode & 0x100) == 0)
        p = 1 - p;
    const int cw = static_cast<int>(static_cast<float>(w) * p);
    const int ch = static_cast<int>(static_cast<float>(h) * p);
    // The low byte chooses which part shows and where. Values without a case keep this rectangle,
    // the left part drawn at the left edge.
    TRect<int> source(0, 0, cw, h);
    switch (wipeMode & 0xFF)
    {
    case 2:
        // Source and destination shift by the same amount, so the visible pixels stay in place:
        // with w = 100 and cw = 75 both start 25 further right. Cases 5 and 6 work the same way
        // for the middle and the bottom part.
        source = TRect<int>(w - cw, 0, cw, h);
        dx += static_cast<float>(w - cw);
        break;
    case 3:
        // Only the source shifts, so the right part slides toward the left edge. Cases 4 and 7
        // shift only the destination, which slides the left part to the right and the top part
        // down.
        source = TRect<int>(w - cw, 0, cw, h);
        break;
    case 4:
        dx += static_cast<float>(w - cw);
        break;
    case 5:
        source = TRect<int>((w - cw) / 2, 0, cw, h);
        dx += static_cast<float>((w - cw) / 2);
        break;
    case 6:
        source = TRect<int>(0, h - ch, w, ch);
        dy += static_cast<float>(h - ch);
        break;
    case 7:
        source = TRect<int>(0, 0, w, ch);
        dy += static_cast<float>(h - ch);
        break;
    case 8:
        source = TRect<int>(0, 0, w, h);
        break;
    default:
        break;
    }

    const float a = angle + mImageRot;
    if (a == 0)
    {
        if (smooth)
            g->DrawImageF(mImage, dx, dy, source);
        else
            g->DrawImage(mImage, static_cast<int>(dx), static_cast<int>(dy), source);
        return;
    }
    g->DrawImageRotatedF(mImage, dx, dy, a, hw - static_cast<float>(LevelToPixelsF(mImageDX)),
                         hh - static_cast<float>(LevelToPixelsF(mImageDY)), &source);
}

} // namespace Vask
