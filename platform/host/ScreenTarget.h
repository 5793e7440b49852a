#pragma once

#include <memory>
#include <string>

namespace Vask
{

class GlContext;

// The screen: a framebuffer object of the portrait size of the device (short side x long side, in
// pixels) that everything is drawn into, as the phone's view renderbuffer. Its colour buffer is an
// RGBA 8-8-8-8 texture so that a window display can draw it and screenshots read it exactly.
// Framebuffer objects are not shared between contexts: the target belongs to the context that was
// current when it was made, and is used and destroyed with that context current.
class ScreenTarget
{
  public:
    // Made in the context current on the calling thread. The framebuffer and texture bindings are
    // left as they were. Null and error set when there is no current context, the size is not
    // positive, the framebuffer-object extension is missing or the framebuffer is incomplete.
    static std::unique_ptr<ScreenTarget> Create(int width, int height, std::string* error = nullptr);

    // Deletes the GL objects when the owning context is current on the calling thread; otherwise
    // they go with that context.
    ~ScreenTarget();

    ScreenTarget(const ScreenTarget&) = delete;
    ScreenTarget& operator=(const ScreenTarget&) = delete;

    // Binds the framebuffer and sets the viewport to the whole target.
    void Bind() const;

    unsigned Framebuffer() const { return mFramebuffer; }
    unsigned ColourTexture() const { return mTexture; }
    int Width() const { return mWidth; }   // short side
    int Height() const { return mHeight; } // long side
    GlContext* Owner() const { return mOwner; }

  private:
    ScreenTarget() = default;

    GlContext* mOwner = nullptr;
    unsigned mFramebuffer = 0;
    unsigned mTexture = 0;
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace Vask
