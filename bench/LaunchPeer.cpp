// The platform work of a launch with none of the game's code: SDL's audio (its silent driver
// unless one is named), an OpenGL ES 1.1 context on EGL's surfaceless platform drawing into a
// 960x640 frame buffer, a libpng decode of each listed PNG file to RGBA, a texture upload of
// each, one frame drawing every texture once (a tile of a grid), flushed and read back.
// bench_launch times it as a process beside the game's own launch.
// Run: bench_launch_peer LIST (one PNG path a line). Prints what it did; any step that fails ends
// it with a message and status 1.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <GLES/glext.h>
#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// These two set the colour texture's size, the viewport, the projection and the read-back buffer,
// so the frame covers its target exactly and one unit in a vertex is one pixel.
constexpr int kWidth = 960;
constexpr int kHeight = 640;

// Returns the exit status, so main can report and stop in one statement. bench_launch takes any
// status but 0 as a failed run and quotes the end of this process's stderr.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "bench_launch_peer: %s\n", message.c_str());
    return 1;
}

// SDL calls this on its own audio thread while main goes on with the decoding. The length is in
// bytes, and zero is the silent level because the samples are signed.
void Silence(void*, Uint8* stream, int length)
{
    std::memset(stream, 0, size_t(length));
}

// The frame buffer's colour texture and the OES entry points that make it.
struct FrameBuffer
{
    PFNGLGENFRAMEBUFFERSOESPROC gen = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC bind = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DOESPROC attach = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC status = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC remove = nullptr;
    GLuint framebuffer = 0;
    GLuint colour = 0;

    bool Create()
    {
        gen = reinterpret_cast<PFNGLGENFRAMEBUFFERSOESPROC>(eglGetProcAddress("glGenFramebuffersOES"));
        bind = reinterpret_cast<PFNGLBINDFRAMEBUFFEROESPROC>(eglGetProcAddress("glBindFramebufferOES"));
        attach = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DOESPROC>(
            eglGetProcAddress("glFramebufferTexture2DOES"));
        status = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSOESPROC>(
            eglGetProcAddress("glCheckFramebufferStatusOES"));
        remove =
            reinterpret_cast<PFNGLDELETEFRAMEBUFFERSOESPROC>(eglGetProcAddress("glDeleteFramebuffersOES"));
        if (!gen || !bind || !attach || !status || !remove)
            return false;
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        // The null pointer reserves storage with undefined contents; the glClear before drawing
        // gives the pixels their first values.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gen(1, &framebuffer);
        bind(GL_FRAMEBUFFER_OES, framebuffer);
        attach(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, colour, 0);
        return status(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
    }

    void Destroy()
    {
        // The frame buffer goes before the texture attached to it. The tests let this run after a
        // Create that stopped early, when the pointer or the names may still be zero.
        if (remove && framebuffer)
            remove(1, &framebuffer);
        if (colour)
            glDeleteTextures(1, &colour);
    }
};

// Decodes one file to RGBA into pixels; false with a message when libpng refuses it.
bool Decode(const std::string& path, std::vector<unsigned char>& pixels, png_uint_32& width,
            png_uint_32& height, std::string& error)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
    {
        error = path + ": " + image.message;
        return false;
    }
    // The format must be set between the two steps, as PNG_IMAGE_SIZE works from it: a 3x2 image
    // needs 3 * 4 * 2 = 24 bytes. The zero row stride passed below means rows packed without gaps,
    // which is how glTexImage2D reads them.
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    width = image.width;
    height = image.height;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return Fail("usage: bench_launch_peer LIST (one PNG path a line)");
    std::ifstream list(argv[1]);
    if (!list)
        return Fail(std::string("cannot read ") + argv[1]);
    std::vector<std::string> paths;
    // Blank lines are skipped, as bench_launch does when it counts the same list; its count must
    // match the one printed at the end. A path listed twice is decoded and uploaded twice.
    for (std::string line; std::getline(list, line);)
        if (!line.empty())
            paths.push_back(line);
    if (paths.empty())
        return Fail(std::string(argv[1]) + " lists no file");

    // The last argument of 0 keeps a driver already named in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Fail(std::string("SDL audio: ") + SDL_GetError());
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Silence;
    SDL_AudioSpec have{};
    // With no changes allowed, SDL converts for the device if it must, so the callback gets the
    // format asked for: 1024 frames * 2 channels * 2 bytes = 4096 bytes a call.
    const SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio == 0)
        return Fail(std::string("SDL audio device: ") + SDL_GetError());
    // A device opens paused; the callback starts running only from here.
    SDL_PauseAudioDevice(audio, 0);

    auto platformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (platformDisplay == nullptr)
        return Fail("no eglGetPlatformDisplayEXT");
    EGLDisplay display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE)
        return Fail("no surfaceless EGL display");
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // eglChooseConfig can succeed and still match nothing, hence the test of the count as well.
    if (eglChooseConfig(display, configAttributes, &config, 1, &configs) != EGL_TRUE || configs == 0)
        return Fail("no OpenGL ES config");
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT ||
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE)
        return Fail("no current OpenGL ES context");
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Eleven characters are compared: "OpenGL ES-CM 1.1" passes, while "OpenGL ES 3.2" differs at
    // the tenth.
    if (version == nullptr || std::strncmp(version, "OpenGL ES-C", 11) != 0)
        return Fail(std::string("not OpenGL ES 1.1: ") + (version ? version : "no GL_VERSION"));
    FrameBuffer target;
    if (!target.Create())
        return Fail("no complete frame buffer");

    // One buffer for every decode, one texture a file.
    std::vector<unsigned char> pixels;
    std::vector<GLuint> textures(paths.size(), 0);
    glGenTextures(GLsizei(textures.size()), textures.data());
    size_t decoded = 0;
    size_t uploaded = 0;
    for (size_t i = 0; i < paths.size(); ++i)
    {
        png_uint_32 width = 0;
        png_uint_32 height = 0;
        std::string error;
        if (!Decode(paths[i], pixels, width, height, error))
            return Fail(error);
        ++decoded;
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        // The default minifying filter expects mipmaps. Only level 0 is uploaded, so without this
        // line the texture would be incomplete and would not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // OpenGL copies the pixels before the call returns, so the next decode may overwrite the
        // buffer.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(width), GLsizei(height), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        if (glGetError() != GL_NO_ERROR)
            return Fail(paths[i] + ": the texture upload failed");
        ++uploaded;
    }

    // The frame: each texture once, as a tile of a grid over the target, in list order.
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Puts y = 0 at the top, so the first row of each PNG file is the upper edge of its tile.
    glOrthof(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const GLfloat texels[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glTexCoordPointer(2, GL_FLOAT, 0, texels);
    int columns = 1;
    // Finds the smallest column count whose square tiles have, by area, room for the textures. For
    // 6 textures, 2 columns give 2560 < 5760 and 3 give 5760, which ends the loop; the tile is
    // then 320 wide and two rows fill the 640 height.
    while (columns * columns * kHeight < int(textures.size()) * kWidth)
        ++columns;
    const GLfloat tile = GLfloat(kWidth) / GLfloat(columns);
    for (size_t i = 0; i < textures.size(); ++i)
    {
        // With 3 columns, texture 4 falls in column 1 of row 1, at (320, 320).
        const GLfloat x = GLfloat(i % size_t(columns)) * tile;
        const GLfloat y = GLfloat(i / size_t(columns)) * tile;
        // The corners follow the order of the texels above, as a strip needs: top left, top right,
        // bottom left, bottom right. OpenGL keeps just the pointer, so the array has to live until
        // glDrawArrays has read it.
        const GLfloat corners[] = {x, y, x + tile, y, x, y + tile, x + tile, y + tile};
        glVertexPointer(2, GL_FLOAT, 0, corners);
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glFlush();
    std::vector<unsigned char> frame(size_t(kWidth) * kHeight * 4);
    // Reading back waits for the drawing to finish, so the process's measured time includes the
    // rendering.
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    if (glGetError() != GL_NO_ERROR)
        return Fail("drawing the frame failed");
    size_t drawn = 0;
    // The target was cleared to zero in all four channels, so any other value shows that a texture
    // left a mark. Opaque black counts too, through its alpha.
    for (size_t i = 0; i < frame.size(); i += 4)
        if (frame[i] != 0 || frame[i + 1] != 0 || frame[i + 2] != 0 || frame[i + 3] != 0)
            ++drawn;
    if (drawn == 0)
        return Fail("the frame is empty after drawing " + std::to_string(textures.size()) + " textures");

    // The textures and the frame buffer are deleted while the context is still current; after
    // eglMakeCurrent releases it, these calls would have no context to act on.
    glDeleteTextures(GLsizei(textures.size()), textures.data());
    target.Destroy();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglTerminate(display);
    SDL_CloseAudioDevice(audio);
    SDL_Quit();
    // bench_launch searches stdout for this text from "decoded" to "1 frame" with its own file
    // count filled in, so a change of wording here must be made there too.
    std::printf(
        "bench_launch_peer: decoded %zu files, uploaded %zu textures, drew 1 frame (%zu of %d pixels)\n",
        decoded, uploaded, drawn, kWidth * kHeight);
    return decoded == paths.size() && uploaded == paths.size() ? 0 : 1;
}
