#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vask
{

struct PickedImage;

// One output file of a picked photo.
struct IMAGE_PICKER_DESTINATION
{
    std::string mPath; // without extension: ".jpg" is appended
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

// An upright image in memory (RGBA 8-8-8-8, rows top-down).
struct PickerBitmap
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Receives the photo picker's outcome: writes one JPEG file per destination of the picked image
// (turned upright, cut to the destination's aspect ratio around its centre, at most one photo
// pixel per output pixel, scaled to the destination's size) and tells the application object.
class PhotoPickerManager
{
  public:
    static PhotoPickerManager* GetManager();

    // Writes the destinations' files (atomically: a temporary file renamed over the target), then
    // calls the application object's ImagePickerDone. A destination whose image cannot be made
    // or encoded is skipped. The destination list is kept.
    void SelectionDone(const PickedImage* image, const void* info);
    // Clears mPicking, then calls the application object's ImagePickerCancelled.
    void SelectionCancelled();

    // The destination's image of a picked photo; false for an orientation outside 0..7, an empty
    // image or a destination size that is not positive (or over 16384 a side).
    static bool GetImageForDestination(const PickedImage& image, const IMAGE_PICKER_DESTINATION& destination,
                                       PickerBitmap& out);
    // The photo's pixels turned upright by its orientation; false for an orientation outside 0..7.
    static bool Upright(const PickedImage& image, PickerBitmap& out);
    // The bitmap itself when it already has that size, else a copy scaled to it (bilinear).
    static PickerBitmap ResizeImage(const PickerBitmap& image, int width, int height);

    std::vector<IMAGE_PICKER_DESTINATION> mDestinations;
    bool mPicking = false;

  private:
    PhotoPickerManager() = default;
};

} // namespace Vask
