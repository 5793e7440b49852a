/*
 * Makes and owns an offscreen framebuffer with a texture as its colour buffer, tied to the GL
 * context that was current at creation. Create checks its preconditions, builds both objects, puts
 * the caller's bindings back and only then judges the results. A failure after that point is
 * cleaned up by the destructor, which works only while the owner is current. Bind then directs
 * drawing into the target.
 */
#include "platform/host/ScreenTarget.h"

#include "platform/host/GlContext.h"
#include "platform/host/HostSupport.h"
#include "platform/host/OesFramebuffer.h"

#include <cstdio>

namespace Vask
{

std::unique_ptr<ScreenTarget> ScreenTarget::Create(int width, int height, std::string* error)
{
    GlContext* owner = GlContext::Current();
    if (owner == nullptr)
    {
        SetHostError(error, "no GL context is current on this thread");
        return nullptr;
    }
    if (width <= 0 || height <= 0)
    {
        SetHostError(error, "the screen size must be positive");
        return nullptr;
    }
    const OesFramebuffer& fbo = OesFramebuffer::Get();
    if (!fbo.Available() || !ListHasExtension(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)),
                                              "GL_OES_framebuffer_object"))
    {
        SetHostError(error, "GL_OES_framebuffer_object is not supported");
        return nullptr;
    }

    GLint previousFramebuffer = 0;
    GLint previousTexture = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previousFramebuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    // Errors left by earlier calls are drained here, so that textureError below can only come from
    // this function's own calls.
    while (glGetError() != GL_NO_ERROR)
    {
    }

    std::unique_ptr<ScreenTarget> target(new ScreenTarget);
    // The owner is set before any GL name exists: the destructor does nothing without one, so an
    // early return would otherwise leak the texture and framebuffer.
    target->mOwner = owner;
    target->mWidth = width;
    target->mHeight = height;

    GLuint texture = 0;
    glGenTextures(1, &texture);
    target->mTexture = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
    // The GL default minifying filter expects mipmaps. Only level 0 is made here, so the texture
    // would count as incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A null pixel pointer reserves storage without filling it, so the contents are undefined
    // until something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const GLenum textureError = glGetError();

    GLuint framebuffer = 0;
    fbo.GenFramebuffers(1, &framebuffer);
    target->mFramebuffer = framebuffer;
    fbo.BindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer);
    fbo.FramebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 0);
    const GLenum status = fbo.CheckFramebufferStatus(GL_FRAMEBUFFER_OES);

    // The bindings go back before either result is tested, which keeps them intact on the failure
    // returns too.
    fbo.BindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previousFramebuffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));

    if (textureError != GL_NO_ERROR)
    {
        SetHostError(error, "the screen texture of " + std::to_string(width) + "x" + std::to_string(height) +
                                " could not be allocated");
        return nullptr; // the destructor deletes what was made
    }
    if (status != GL_FRAMEBUFFER_COMPLETE_OES)
    {
        char text[64];
        std::snprintf(text, sizeof text, "the screen framebuffer is incomplete (status 0x%04X)", status);
        SetHostError(error, text);
        return nullptr;
    }
    return target;
}

ScreenTarget::~ScreenTarget()
{
    if (mOwner == nullptr || !mOwner->IsCurrent())
        return;
    if (mFramebuffer != 0)
    {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
        // A target that is still bound gives way to framebuffer 0 before its name is deleted.
        if (static_cast<unsigned>(bound) == mFramebuffer)
            OesFramebuffer::Get().BindFramebuffer(GL_FRAMEBUFFER_OES, 0);
        GLuint name = mFramebuffer;
        OesFramebuffer::Get().DeleteFramebuffers(1, &name);
    }
    if (mTexture != 0)
    {
        GLuint name = mTexture;
        glDeleteTextures(1, &name);
    }
}

void ScreenTarget::Bind() const
{
    OesFramebuffer::Get().BindFramebuffer(GL_FRAMEBUFFER_OES, mFramebuffer);
    glViewport(0, 0, mWidth, mHeight);
}

} // namespace Vask
