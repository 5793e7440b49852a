/*
 * Turns a picked photo into one JPEG file per entry of mDestinations. For each entry SelectionDone
 * has GetImageForDestination turn the photo upright, cut out its middle and scale the cut, then
 * encodes and writes the result. The application object hears of the outcome last, after the loop
 * over the destinations. The list and mPicking are public state that the manager's user can set.
 */
#include "framework/app/PhotoPickerManager.h"

#include "framework/app/VaskAppBase.h"
#include "platform/AtomicFile.h"
#include "platform/host/PickedImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Vask
{

namespace
{

// At this bound one RGBA image takes 16384 x 16384 x 4 bytes, which is 1 GiB.
constexpr int kMaxSide = 16384;

} // namespace

// The one instance is built on the first call and lives until the program ends; callers do not own
// it.
PhotoPickerManager* PhotoPickerManager::GetManager()
{
    static PhotoPickerManager manager;
    return &manager;
}

bool PhotoPickerManager::Upright(const PickedImage& image, PickerBitmap& out)
{
    const int w = image.width;
    const int h = image.height;
    const int o = image.orientation;
    // The signs are tested before the sizes become size_t, where a negative one would turn huge.
    // The buffer test keeps every read below inside the pixels.
    if (o < 0 || o > 7 || w <= 0 || h <= 0 || image.rgba.size() < size_t(w) * size_t(h) * 4)
        return false;
    // These four orientations swap the axes, so width and height change places.
    const bool turned = o == 2 || o == 3 || o == 6 || o == 7;
    out.width = turned ? h : w;
    out.height = turned ? w : h;
    out.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < out.height; ++y)
    {
        for (int x = 0; x < out.width; ++x)
        {
            // The stored pixel seen at (x, y) of the upright image.
            int sx = x;
            int sy = y;
            // Works backwards, from each output pixel to its source, so no output pixel is missed.
            // 1 is a half turn, 2 and 3 are quarter turns, 4 and 5 mirror across and down, 6 and 7
            // swap the axes along either diagonal. For 3 with a 4 x 2 photo the output is 2 x 4,
            // and its (0, 0) comes from stored (0, 1), the bottom left corner.
            switch (o)
            {
            case 1:
                sx = w - 1 - x, sy = h - 1 - y;
                break;
            case 2:
                sx = w - 1 - y, sy = x;
                break;
            case 3:
                sx = y, sy = h - 1 - x;
                break;
            case 4:
                sx = w - 1 - x;
                break;
            case 5:
                sy = h - 1 - y;
                break;
            case 6:
                sx = y, sy = x;
                break;
            case 7:
                sx = w - 1 - y, sy = h - 1 - x;
                break;
            default:
                break;
            }
            // The two strides differ when the image is turned: out.width for the output row, the
            // stored width w for the source row.
            std::memcpy(&out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4],
                        &image.rgba[(size_t(sy) * size_t(w) + size_t(sx)) * 4], 4);
        }
    }
    return true;
}

PickerBitmap PhotoPickerManager::ResizeImage(const PickerBitmap& image, int width, int height)
{
    if (image.width == width && image.height == height)
        return image;
    PickerBitmap out;
    out.width = width;
    out.height = height;
    out.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    // An empty source gives an all-zero bitmap of the wanted size, since there is no pixel to
    // sample.
    if (image.width <= 0 || image.height <= 0)
        return out;
    const double scaleX = double(image.width) / double(width);
    const double scaleY = double(image.height) / double(height);
    for (int y = 0; y < height; ++y)
    {
        // Maps pixel centre to pixel centre. From 4 rows to 2 the scale is 2, and row 0 samples at
        // 0.5 x 2 - 0.5 = 0.5, halfway between rows 0 and 1. From 2 to 4 row 0 would land at
        // -0.25, so the clamp holds it at 0.
        const double fy = std::clamp((y + 0.5) * scaleY - 0.5, 0.0, double(image.height - 1));
        const int y0 = int(fy);
        // On the last row there is no next one, so it is blended with itself.
        const int y1 = std::min(y0 + 1, image.height - 1);
        const double ty = fy - y0;
        for (int x = 0; x < width; ++x)
        {
            const double fx = std::clamp((x + 0.5) * scaleX - 0.5, 0.0, double(image.width - 1));
            const int x0 = int(fx);
            const int x1 = std::min(x0 + 1, image.width - 1);
            const double tx = fx - x0;
            auto at = [&](int px, int py, int c)
            { return double(image.rgba[(size_t(py) * size_t(image.width) + size_t(px)) * 4 + size_t(c)]); };
            for (int c = 0; c < 4; ++c)
            {
                const double top = at(x0, y0, c) * (1.0 - tx) + at(x1, y0, c) * tx;
                const double bottom = at(x0, y1, c) * (1.0 - tx) + at(x1, y1, c) * tx;
                out.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)] =
                    uint8_t(std::lround(top * (1.0 - ty) + bottom * ty));
            }
        }
    }
    return out;
}

bool PhotoPickerManager::GetImageForDestination(const PickedImage& image,
                                                const IMAGE_PICKER_DESTINATION& destination,
                                                PickerBitmap& out)
{
    if (destination.mWidth <= 0 || destination.mHeight <= 0 || destination.mWidth > kMaxSide ||
        destination.mHeight > kMaxSide)
        return false;
    PickerBitmap upright;
    if (!Upright(image, upright))
        return false;
    const float nw = float(upright.width);
    const float nh = float(upright.height);
    const float aspect = float(destination.mWidth) / float(destination.mHeight);
    float cropWidth = 0.0f;
    float cropHeight = 0.0f;
    // The longer side of the destination sets the crop, never more than the photo has. For 200 x
    // 100 from a 1000 x 800 photo the crop is 200 x 100 at (400, 350); a photo 100 wide gives 100
    // x 50, which is later scaled up.
    if (destination.mWidth > destination.mHeight)
    {
        cropWidth = std::min(float(destination.mWidth), nw);
        cropHeight = cropWidth / aspect;
    }
    else
    {
        cropHeight = std::min(float(destination.mHeight), nh);
        cropWidth = cropHeight * aspect;
    }
    // The cut is the crop rectangle widened to whole pixels and kept inside the image.
    const float left = nw / 2.0f - cropWidth / 2.0f;
    const float top = nh / 2.0f - cropHeight / 2.0f;
    // With a photo 1001 wide and a crop of 200, left is 400.5 and the cut runs from 400 to 601, so
    // it is 201 pixels wide.
    const int x0 = std::max(0, int(std::floor(left)));
    const int y0 = std::max(0, int(std::floor(top)));
    const int x1 = std::min(upright.width, int(std::ceil(left + cropWidth)));
    const int y1 = std::min(upright.height, int(std::ceil(top + cropHeight)));
    if (x1 <= x0 || y1 <= y0)
        return false;
    PickerBitmap cut;
    cut.width = x1 - x0;
    cut.height = y1 - y0;
    cut.rgba.resize(size_t(cut.width) * size_t(cut.height) * 4);
    for (int y = 0; y < cut.height; ++y)
        std::memcpy(&cut.rgba[size_t(y) * size_t(cut.width) * 4],
                    &upright.rgba[(size_t(y0 + y) * size_t(upright.width) + size_t(x0)) * 4],
                    size_t(cut.width) * 4);
    out = ResizeImage(cut, destination.mWidth, destination.mHeight);
    return true;
}

void PhotoPickerManager::SelectionDone(const PickedImage* image, const void*)
{
    for (const IMAGE_PICKER_DESTINATION& destination : mDestinations)
    {
        PickerBitmap bitmap;
        // With a null image no file is made, yet the application object is still told that the
        // picker is done.
        const bool made = image != nullptr && GetImageForDestination(*image, destination, bitmap);
        mPicking = false;
        std::vector<uint8_t> jpeg;
        const bool encoded =
            made && PickedImage::EncodeJpeg(bitmap.rgba.data(), bitmap.width, bitmap.height, 100, jpeg);
        const std::string path = destination.mPath + ".jpg";
        // Printed before the result is looked at, so it also appears for a destination that is
        // skipped.
        std::printf("Saving to %s\n", path.c_str());
        if (!encoded)
            continue;
        std::string error;
        // A failed save is only reported on stderr; the remaining destinations are still written.
        if (!WriteFileAtomically(path, jpeg.data(), jpeg.size(), &error))
            std::fprintf(stderr, "Cannot save %s: %s\n", path.c_str(), error.c_str());
    }
    if (gVaskAppBase != nullptr)
        gVaskAppBase->ImagePickerDone();
}

void PhotoPickerManager::SelectionCancelled()
{
    // Cleared before the callback, so the application object already sees the picker as closed.
    mPicking = false;
    if (gVaskAppBase != nullptr)
        gVaskAppBase->ImagePickerCancelled();
}

} // namespace Vask
