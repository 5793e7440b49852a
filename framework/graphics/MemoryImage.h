#pragma once

#include "framework/graphics/Image.h"

namespace Vask
{

class Graphics;

// An image that can be drawn into: Create gives it a texture attached to a framebuffer of its
// own, so a Graphics made on it renders into the texture. One made from pixels is an ordinary
// texture image and no drawing destination.
class MemoryImage : public Image
{
  public:
    MemoryImage();
    MemoryImage(PixelFormat format, int width, int height, void* pixels);
    // Deletes the framebuffer under GraphicsCritSect, then the texture.
    ~MemoryImage() override;

    // A cleared texture of power-of-two sides (at least 16) attached to a new framebuffer; the
    // image stays the current render target. Formats 0 and -1 mean 2 (RGBA 4444). Call once.
    void Create(int width, int height, PixelFormat format);
    // Clears the whole texture to transparent black.
    void Clear();
    // A new context on this image, owned by the caller.
    Graphics* GetGraphics();

    unsigned mFrameBuffer;
    int mRenderTargetId;
    int mTexWidth;
    int mTexHeight;
};

} // namespace Vask
