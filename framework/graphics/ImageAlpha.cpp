/*
 * Reads the alpha channel of part of an image back from its GL texture. The texture is attached to
 * a temporary framebuffer object, the rectangle is read as RGBA, and the fourth byte of each pixel
 * is kept. The previous framebuffer binding and pack alignment are put back for the drawing code
 * that shares the context.
 */
#include "framework/core/AutoCrit.h"
#include "framework/core/CritSect.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/VertexBatch.h"
#include "platform/host/GlApi.h"
#include "platform/host/OesFramebuffer.h"

namespace Vask
{

bool Image::ReadAlpha(const TRect<int>& src, std::vector<uint8_t>& alpha) const
{
    alpha.clear();
    if (src.mWidth <= 0 || src.mHeight <= 0 || src.mX < 0 || src.mY < 0 || src.mX + src.mWidth > mWidth ||
        src.mY + src.mHeight > mHeight || mTexture == ~0u || mTexture == 0)
        return false;
    const OesFramebuffer& fbo = OesFramebuffer::Get();
    if (!fbo.Available())
        return false;
    AutoCrit lock(GraphicsCritSect);
    FlushGraphics();
    Image* root = mParentImage != nullptr ? mParentImage : const_cast<Image*>(this);
    // Drawing is tracked on the root, so it is brought up to date there even when a sub-image is
    // read.
    root->UpdateTexture();
    // Errors left by earlier calls must not read as this one's.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
    GLuint reader = 0;
    fbo.GenFramebuffers(1, &reader);
    fbo.BindFramebuffer(GL_FRAMEBUFFER_OES, reader);
    fbo.FramebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, mTexture, 0);
    const bool complete = fbo.CheckFramebufferStatus(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
    std::vector<uint8_t> rgba;
    if (complete)
    {
        // Texture row 0 is the image's top row, as the blits map it.
        rgba.resize(size_t(src.mWidth) * size_t(src.mHeight) * 4);
        GLint packing = 4;
        glGetIntegerv(GL_PACK_ALIGNMENT, &packing);
        // Rows must be tightly packed: at an alignment of 8, a row of 3 pixels (12 bytes) would
        // take 16 and overrun rgba.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // A sub-image at texture offset (64, 32) reads src.mX 5 from column 69.
        glReadPixels(mTexOffsetX + src.mX, mTexOffsetY + src.mY, src.mWidth, src.mHeight, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba.data());
        glPixelStorei(GL_PACK_ALIGNMENT, packing);
    }
    fbo.BindFramebuffer(GL_FRAMEBUFFER_OES, GLuint(bound));
    fbo.DeleteFramebuffers(1, &reader);
    // Tested after the binding is restored, so failure leaves no state behind and alpha stays
    // empty.
    if (!complete || glGetError() != GL_NO_ERROR)
        return false;
    alpha.resize(rgba.size() / 4);
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = rgba[i * 4 + 3];
    return true;
}

} // namespace Vask
