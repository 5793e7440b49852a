/*
 * Gives an image two textures: drawing goes through a framebuffer into mRenderTexture, while
 * mTexture is the one sampled. Create makes both, DrawnInto marks the copy as stale, and
 * UpdateTexture brings mTexture up to date by copying from the framebuffer. Without framebuffer
 * objects only mTexture is made, mRenderTexture stays 0 and the image is never marked stale.
 * Create and UpdateTexture flush queued drawing before they touch GL bindings, and put the texture
 * binding back at the end.
 */
#include "framework/graphics/MemoryImage.h"

#include "framework/core/AutoCrit.h"
#include "framework/core/CritSect.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/VertexBatch.h"
#include "platform/host/GlApi.h"
#include "platform/host/OesFramebuffer.h"

#include <algorithm>

namespace Vask
{

// Zero names mean nothing has been made yet; the destructor tests for them, so an image that never
// reached Create deletes nothing here.
MemoryImage::MemoryImage()
    : mFrameBuffer(0), mRenderTexture(0), mTextureStale(false), mRenderTargetId(0), mTexWidth(0),
      mTexHeight(0)
{
    mTexture = 0;
}

MemoryImage::MemoryImage(PixelFormat format, int width, int height, void* pixels)
    : Image(format, width, height, pixels), mFrameBuffer(0), mRenderTexture(0), mTextureStale(false),
      mRenderTargetId(0), mTexWidth(0), mTexHeight(0)
{
}

MemoryImage::~MemoryImage()
{
    // The lock is held for both deletions. The framebuffer goes first, while the texture attached
    // to it still exists.
    AutoCrit lock(GraphicsCritSect);
    if (mFrameBuffer != 0)
    {
        const OesFramebuffer& fbo = OesFramebuffer::Get();
        if (fbo.Available())
            fbo.DeleteFramebuffers(1, &mFrameBuffer);
        mFrameBuffer = 0;
    }
    if (mRenderTexture != 0)
    {
        glDeleteTextures(1, &mRenderTexture);
        mRenderTexture = 0;
    }
}

void MemoryImage::Create(int width, int height, PixelFormat format)
{
    AutoCrit lock(GraphicsCritSect);
    mRenderTargetId = NextId++;
    mPixelFormat = (format == 0 || format == -1) ? PixelFormat_RGBA4444 : format;
    mWidth = mRootWidth = width;
    mHeight = mRootHeight = height;
    mTexWidth = std::max(16, GetClosestPowerOf2Above(width));
    mTexHeight = std::max(16, GetClosestPowerOf2Above(height));

    FlushGraphics();
    glFlush();
    GLint savedTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
    unsigned glFormat = 0;
    unsigned glType = 0;
    const bool known = GetGLPixelFormat(mPixelFormat, &glFormat, &glType);
    // Leaves the new texture bound, which the parameter calls rely on. The minifying filter must
    // be set because GL's default expects mipmaps, and only level 0 is made. An unknown format
    // gets a name but no storage.
    const auto makeTexture = [&](unsigned* texture)
    {
        glGenTextures(1, texture);
        glBindTexture(GL_TEXTURE_2D, *texture);
        if (known)
            glTexImage2D(GL_TEXTURE_2D, 0, GLint(glFormat), mTexWidth, mTexHeight, 0, glFormat, glType,
                         nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    };
    makeTexture(&mTexture);
    mOwnsTexture = true;

    const OesFramebuffer& fbo = OesFramebuffer::Get();
    if (fbo.Available())
    {
        makeTexture(&mRenderTexture);
        fbo.GenFramebuffers(1, &mFrameBuffer);
        fbo.BindFramebuffer(GL_FRAMEBUFFER_OES, mFrameBuffer);
        fbo.FramebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, mRenderTexture,
                                 0);
        fbo.CheckFramebufferStatus(GL_FRAMEBUFFER_OES);
    }
    mLinearFilter = true;
    // The picture fills only part of the texture: a width of 5 gets a 16 texel side, so mMaxU is 5
    // / 16 = 0.3125.
    mMaxU = float(width) / float(mTexWidth);
    mMaxV = float(height) / float(mTexHeight);
    // The storage was made without pixels, so its contents are undefined until this clear. The
    // saved texture is bound again only afterwards, as clearing goes through a Graphics.
    Clear();
    glBindTexture(GL_TEXTURE_2D, GLuint(savedTexture));
}

void MemoryImage::UpdateTexture()
{
    if (!mTextureStale)
        return;
    mTextureStale = false;
    const OesFramebuffer& fbo = OesFramebuffer::Get();
    if (!fbo.Available())
        return;
    // Drawing still in the batch may be meant for this image.
    FlushGraphics();
    GLint savedFramebuffer = 0;
    GLint savedTexture = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &savedFramebuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
    // glCopyTexSubImage2D reads from the bound framebuffer and writes to the bound texture, so
    // both must be set before it.
    fbo.BindFramebuffer(GL_FRAMEBUFFER_OES, mFrameBuffer);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, mTexWidth, mTexHeight);
    glBindTexture(GL_TEXTURE_2D, GLuint(savedTexture));
    fbo.BindFramebuffer(GL_FRAMEBUFFER_OES, GLuint(savedFramebuffer));
}

void MemoryImage::Clear()
{
    Graphics* g = GetGraphics();
    g->Clear();
    delete g;
}

Graphics* MemoryImage::GetGraphics()
{
    return new Graphics(this);
}

} // namespace Vask
