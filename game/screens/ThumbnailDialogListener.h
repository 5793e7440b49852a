#pragma once

#include "framework/graphics/TRect.h"

namespace Vask
{

class Image;

// Receives the thumbnail dialog's calls and tells it which thumbnail was picked.
class ThumbnailDialogListener
{
  public:
    virtual ~ThumbnailDialogListener() = default;

    virtual void PlayPressed() {}
    // After the closing turn, on every update until the dialog is removed.
    virtual void Closed() {}
    // The picked thumbnail's image and its rectangle, in the dialog's drawing coordinates.
    virtual void GetThumbnailInfo(Image** image, TRect<int>* rect) = 0;
};

} // namespace Vask
