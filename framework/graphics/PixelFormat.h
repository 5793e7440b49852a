#pragma once

namespace Vask
{

// Texel formats of image textures.
enum PixelFormat : int
{
    PixelFormat_RGBA8888 = 1,
    PixelFormat_RGBA4444 = 2,
    PixelFormat_RGBA5551 = 3,
    PixelFormat_RGB565 = 4,
};

// The GL format and type of a pixel format; false for a value outside the table.
bool GetGLPixelFormat(int format, unsigned* glFormat, unsigned* glType);

} // namespace Vask
