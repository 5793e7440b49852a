#pragma once

#include "framework/graphics/Image.h"

namespace Vask
{

class Graphics;

// An image that can be drawn into: Create gives it a texture attached to a framebuffer of its
// own, so a Graphics made on it renders into that texture. The blits sample a second texture,
// a copy made when the image is next drawn from after drawing into it: a texture a framebuffer
// once wrote makes the driver finish all queued drawing each time it is sampled, which a texture
// no framebuffer holds never does. One made from pixels is an ordinary texture image and no
// drawing destination.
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
    // Marks the picture as changed: Graphics calls it when it makes this image the target.
    void DrawnInto() { mTextureStale = mRenderTexture != 0; }
    // Copies the drawn picture into the sampled texture when it changed since the last copy.
    void UpdateTexture() override;

    unsigned mFrameBuffer;
    unsigned mRenderTexture; // attached to mFrameBuffer; 0 without framebuffer objects
    bool mTextureStale;      // drawn into since mTexture was last copied from mRenderTexture
    int mRenderTargetId;
    int mTexWidth;
    int mTexHeight;
};

} // namespace Vask
