/*
 * Draws the demo's picture from a little touch state: a palette index, a finger position and
 * whether a finger is down. The touch handlers only change that state, and the next Draw shows it.
 * Draw also advances the application's frame count.
 */
#include "HostTestScreen.h"

#include "HostTestApp.h"
#include "platform/host/GlApi.h"

namespace Vask
{

namespace
{

void DrawQuad(float x, float y, float width, float height, bool textured)
{
    // Corners run top left, top right, bottom left, bottom right, the order a strip needs for its
    // two triangles to fill the rectangle.
    const GLfloat vertices[] = {x, y, x + width, y, x, y + height, x + width, y + height};
    const GLfloat texCoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    if (textured)
    {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace

void HostTestScreen::Draw(Graphics*)
{
    const auto& colour = HostTestApp::kPalette[size_t(mColour) % HostTestApp::kPalette.size()];
    glClearColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_BLEND);
    if (unsigned texture = mApp->LoadedTexture())
    {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        // The texels replace the current colour, so the white set for an earlier marker cannot
        // affect them.
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        DrawQuad(float(HostTestApp::kTextureX), float(HostTestApp::kTextureY),
                 float(HostTestApp::kTextureSize), float(HostTestApp::kTextureSize), true);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Texturing goes off again so that the marker is drawn in plain colour.
        glDisable(GL_TEXTURE_2D);
    }
    if (mTouching)
    {
        glColor4ub(255, 255, 255, 255);
        DrawQuad(mTouchX - 12.0f, mTouchY - 12.0f, 24.0f, 24.0f, false);
    }
    ++mApp->mFramesDrawn;
}

void HostTestScreen::TouchBegan(_Touch* touch)
{
    // Wraps at the palette's end: with four colours, index 3 is followed by 0.
    mColour = (mColour + 1) % HostTestApp::kPaletteSize;
    mTouching = true;
    mTouchX = touch->location.x;
    mTouchY = touch->location.y;
}

void HostTestScreen::TouchMoved(_Touch* touch)
{
    mTouchX = touch->location.x;
    mTouchY = touch->location.y;
}

void HostTestScreen::TouchEnded(_Touch*)
{
    mTouching = false;
}

} // namespace Vask
