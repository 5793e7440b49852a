#include "platform/host/GlApi.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A library that is missing, or that lacks an entry point, leaves a table of entries that do
// nothing and answer zero, with the reason; the real pair binds every entry.
TEST(GlApi, MissingLibrariesLeaveAnInertTableAndSayWhy)
{
    struct Case
    {
        const char* egl;
        const char* gles;
        const char* error; // empty: loads
    };
    const Case cases[] = {
        {"libEGL.so.1", "libGLESv1_CM.so.1", ""},
        {"libNoSuchEgl.so.1", "libGLESv1_CM.so.1", "cannot load libNoSuchEgl.so.1"},
        {"libEGL.so.1", "libNoSuchGles.so.1", "cannot load libNoSuchGles.so.1"},
        {"libEGL.so.1", "libm.so.6", "libm.so.6 has no glBindTexture"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.egl) + " " + c.gles);
        const Vask::GlEntries entries = Vask::LoadGlLibraries(c.egl, c.gles);
        EXPECT_EQ(entries.mLoaded, *c.error == '\0');
        EXPECT_EQ(entries.mError.rfind(c.error, 0), 0u) << entries.mError;
        if (entries.mLoaded)
        {
            EXPECT_NE(entries.EglGetProcAddress("glGenFramebuffersOES"), nullptr);
            continue;
        }
        EXPECT_EQ(entries.EglGetDisplay(EGL_DEFAULT_DISPLAY), EGL_NO_DISPLAY);
        EXPECT_EQ(entries.EglInitialize(EGL_NO_DISPLAY, nullptr, nullptr), EGL_FALSE);
        EXPECT_EQ(entries.EglGetProcAddress("glGenFramebuffersOES"), nullptr);
        EXPECT_EQ(entries.GlGetString(GL_VERSION), nullptr);
        EXPECT_EQ(entries.GlGetError(), 0u);
        GLuint texture = 7;
        entries.GlGenTextures(1, &texture);
        EXPECT_EQ(texture, 7u) << "an inert entry writes nothing";
    }
}

} // namespace
