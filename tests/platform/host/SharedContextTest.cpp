/*
 * Checks that a second GL context, made by the headless display and used on another thread, shares
 * its objects with the main context. Each test runs once per Binding: the parameter becomes the
 * display's options, and the first test confirms that the display and both contexts really took
 * that form. The worker threads are joined before their results are read, so the locals they write
 * by reference need no lock.
 */
#include "HostTestSupport.h"

#include "platform/host/GlApi.h"

#include <cstdlib>
#include <thread>

using namespace Vask;

namespace
{

// Every way the headless display can bind its contexts: the surfaceless platform without surfaces,
// the same with 1x1 pbuffers, and the default display (EGL_PLATFORM picks it when no X server runs).
struct Binding
{
    const char* name;
    bool surfacelessPlatform;
    bool pbuffers;
};

class SharedContextTest : public VaskTest::HeadlessScreenTest, public ::testing::WithParamInterface<Binding>
{
  protected:
    Vask::HeadlessOptions Options() const override
    {
        // The last argument of 0 keeps an EGL_PLATFORM that is already set. The variable stays set
        // for the rest of the process.
        if (!GetParam().surfacelessPlatform && std::getenv("DISPLAY") == nullptr)
            setenv("EGL_PLATFORM", "surfaceless", 0);
        Vask::HeadlessOptions options;
        options.useSurfacelessPlatform = GetParam().surfacelessPlatform;
        options.pbufferContexts = GetParam().pbuffers;
        return options;
    }
};

// Draws the texture over the whole screen with no colour or blending of its own.
void DrawTextureFullScreen(GLuint texture)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With both matrices at identity, -1 to 1 spans the whole viewport. The strip runs bottom
    // left, bottom right, top left, top right, and the texture coordinates follow the same order,
    // so the texture's left half lands on the left.
    const GLfloat vertices[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    const GLfloat texCoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL_REPLACE takes the texel's colour as it is, so a current colour left over from earlier
    // drawing cannot tint the probed pixels.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
}

} // namespace

TEST_P(SharedContextTest, TextureMadeOnAnotherThreadIsDrawnByTheMainContext)
{
    EXPECT_EQ(mDisplay->IsSurfaceless(), GetParam().surfacelessPlatform);
    EXPECT_EQ(mDisplay->MainContext().UsesPbuffer(), GetParam().pbuffers);
    std::string error;
    std::unique_ptr<GlContext> loader = mDisplay->CreateSharedContext(&error);
    ASSERT_TRUE(loader) << error;
    EXPECT_EQ(loader->UsesPbuffer(), GetParam().pbuffers);

    GLuint texture = 0;
    bool current = false;
    std::thread(
        [&]
        {
            current = loader->MakeCurrent();
            // Without a current context the GL calls below would have nothing to act on. The early
            // return leaves texture at 0, and the main thread reports the failure through current.
            if (!current)
                return;
            // Left half yellow, right half magenta, 2x1 texels.
            const uint8_t texels[] = {255, 255, 0, 255, 255, 0, 255, 255};
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            // The default minifying filter needs mipmaps, and only level 0 is uploaded, so the
            // texture would be incomplete without this. Nearest sampling also keeps yellow and
            // magenta from mixing.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
            glFinish(); // the upload is complete before the main context uses the texture
            // Released before the thread ends, so the context is not left bound to a thread that
            // is finishing.
            loader->Release();
        })
        .join();
    ASSERT_TRUE(current);
    ASSERT_NE(texture, 0u);

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawTextureFullScreen(texture);
    // A quarter and three quarters of the width are the centres of the two texels, well away from
    // the edge between the colours.
    const auto left = ProbePortrait(kShort / 4, kLong / 2);
    const auto right = ProbePortrait(3 * kShort / 4, kLong / 2);
    EXPECT_EQ(left, (std::array<uint8_t, 4>{255, 255, 0, 255}));
    EXPECT_EQ(right, (std::array<uint8_t, 4>{255, 0, 255, 255}));
    glDeleteTextures(1, &texture);
}

TEST_P(SharedContextTest, ASharedContextIsReusableByLaterThreads)
{
    std::string error;
    std::unique_ptr<GlContext> loader = mDisplay->CreateSharedContext(&error);
    ASSERT_TRUE(loader) << error;
    for (int round = 0; round < 2; ++round)
    {
        bool ok = false;
        std::thread(
            [&]
            {
                // The order matters: the version string is asked for only once the context is
                // current on this thread.
                ok = loader->MakeCurrent() && GlContext::Current() == loader.get() &&
                     glGetString(GL_VERSION) != nullptr;
                // The second round depends on this release, since EGL refuses to bind a context
                // that is still current on another thread.
                loader->Release();
                ok = ok && GlContext::Current() == nullptr;
            })
            .join();
        EXPECT_TRUE(ok) << "round " << round;
    }
    // Destroying a context while another thread's context stays current here is harmless.
    loader.reset();
    EXPECT_TRUE(mDisplay->MainContext().IsCurrent());
}

// Each Binding's name becomes the suffix of its test names, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bindings, SharedContextTest,
                         ::testing::Values(Binding{"Surfaceless", true, false},
                                           Binding{"Pbuffer", true, true},
                                           Binding{"DefaultDisplay", false, false}),
                         [](const ::testing::TestParamInfo<Binding>& info) { return info.param.name; });
