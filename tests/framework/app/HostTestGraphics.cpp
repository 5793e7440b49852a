/*
 * Sets up each frame so that drawing in landscape game pixels lands on the portrait screen, turned
 * by the last world rotation it was given.
 */
#include "HostTestGraphics.h"

#include "framework/app/VaskAppBase.h"
#include "platform/PlatformEnvironment.h"
#include "platform/host/GLContextFunctions.h"
#include "platform/host/GlApi.h"
#include "platform/host/OesFramebuffer.h"

namespace Vask
{

void HostTestGraphics::BeginFrame()
{
    const OesFramebuffer& fbo = OesFramebuffer::Get();
    if (fbo.Available() && GetMainFrameBuffer() != 0)
        fbo.BindFramebuffer(GL_FRAMEBUFFER_OES, GetMainFrameBuffer());
    const float shortSide = float(PlatformEnvironment::DisplayWidth());
    const float longSide = float(PlatformEnvironment::DisplayHeight());
    glViewport(0, 0, GLsizei(shortSide), GLsizei(longSide));
    glDisable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are swapped, so y grows downwards.
    glOrthof(0.0f, shortSide, longSide, 0.0f, 1.0f, -1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The game's landscape picture, centred on the portrait screen and turned onto it.
    glTranslatef(shortSide / 2.0f, longSide / 2.0f, 0.0f);
    glRotatef(mWorldRotation, 0.0f, 0.0f, 1.0f);
    // Applied to a vertex first: at 90 degrees on a 640 x 960 screen, game (0, 0) becomes (-480,
    // -320), turns to (320, -480) and lands at (640, 0).
    glTranslatef(-float(mApp->mWidth) / 2.0f, -float(mApp->mHeight) / 2.0f, 0.0f);
}

} // namespace Vask
