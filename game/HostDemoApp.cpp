/*
 * Runs a small end-to-end session: the constructor sets up size and graphics, InitHook adds the
 * one screen, and the loading procedure reads the bundle files, makes a texture and applies staged
 * content. Start returns only when that procedure is done. The texture's name crosses between
 * threads in an atomic, and the GL calls here are made under GraphicsCritSect. The loading steps
 * test mShutdown between them, so a closing application need not wait for the rest. Touches go to
 * the base class first and are then logged.
 */
#include "game/HostDemoApp.h"

#include "content/ContentUpdateDriver.h"
#include "content/ContentUpdateStart.h"
#include "framework/app/AppResourceLoader.h"
#include "framework/app/VaskPlatform.h"
#include "framework/core/AutoCrit.h"
#include "framework/core/CritSect.h"
#include "framework/graphics/Font.h"
#include "framework/widgets/WidgetManager.h"
#include "game/HostDemoScreen.h"
#include "game/LayoutConstants.h"
#include "platform/PlatformEnvironment.h"
#include "platform/host/GLContextFunctions.h"

#include <GLES/gl.h>

#include <cstdio>

namespace Vask
{

HostDemoApp* gHostDemoApp = nullptr;

const std::array<std::array<uint8_t, 3>, HostDemoApp::kPaletteSize> HostDemoApp::kPalette = {{
    {20, 60, 110},
    {150, 40, 60},
    {40, 120, 60},
    {120, 80, 160},
}};

HostDemoApp::HostDemoApp() : mDemoGraphics(this)
{
    // The display as the platform reports it, landscape.
    mWidth = PlatformEnvironment::DisplayHeight();
    // The two are swapped: a display reported as 320 wide and 480 high gives mWidth 480 and
    // mHeight 320.
    mHeight = PlatformEnvironment::DisplayWidth();
    mOrientation = PlatformEnvironment::StartupOrientation();
    // The name under which the content server keeps the game's downloadable content.
    mProductName = "Borrin";
    mTitle = L"Skelvander";
    SetGraphics(&mDemoGraphics);
}

HostDemoApp::~HostDemoApp()
{
    // The loading procedure uses this object's members: it must be done before they go.
    Shutdown();
    WaitForLoadingThread();
    // Null when InitHook never ran. The widget manager must let go of the screen before it is
    // deleted, or it would keep a dangling pointer.
    if (mScreen != nullptr)
    {
        mWidgetManager->RemoveWidget(mScreen);
        delete mScreen;
        mScreen = nullptr;
    }
    // The exchange leaves 0 behind, so LoadedTexture() cannot hand out a deleted name. GL calls
    // need a current context, hence the second test.
    unsigned texture = mLoadedTexture.exchange(0);
    if (texture != 0 && GetCurrentGLContext() != nullptr)
    {
        AutoCrit lock(GraphicsCritSect);
        glDeleteTextures(1, &texture);
    }
    // mDemoGraphics is destroyed before the base class destructor runs, so the base must not be
    // left with its address.
    SetGraphics(nullptr);
}

void HostDemoApp::InitHook()
{
    mScreen = new HostDemoScreen(this);
    mScreen->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mScreen);
}

void HostDemoApp::Start()
{
    VaskAppBase::Start();
    // The demo's loading is one small texture: waiting for it keeps every run's frames the same.
    WaitForLoadingThread();
}

bool HostDemoApp::LoadBundleFiles()
{
    if (!LoadProperties())
    {
        std::printf("HostDemoApp: the property file did not load\n");
        return false;
    }
    // The prefix is joined to the font name with nothing between them, so it has to bring its own
    // trailing slash.
    const std::string folder =
        SelectDisplayClass(GetPhysicalDisplayWidth(), GetPhysicalDisplayHeight()).resPathPrefix;
    AppResourceLoader loader(this);
    const std::string path = loader.GetResourceDir("fonts/" + folder + kFontName);
    std::shared_ptr<Font> font = path.empty() ? nullptr : loader.CreateImageFont(nullptr, path);
    if (font == nullptr || !loader.IsFontUsable(font.get()))
    {
        std::printf("HostDemoApp: the font fonts/%s%s did not load\n", folder.c_str(), kFontName);
        return false;
    }
    std::printf("HostDemoApp: loaded properties/default.xml and fonts/%s%s (ascent %d)\n", folder.c_str(),
                kFontName, font->GetAscent());
    // Set only after every check has passed, so BundleFont() stays null when the load fails.
    mFont = font;
    return true;
}

void HostDemoApp::LoadingThreadProc()
{
    // One task in all, counted as done once the texture exists. Without a GL context the texture
    // is skipped, but that does not fail the load.
    mNumLoadingThreadTasks = 1;
    if (mShutdown)
        return;
    if (!LoadBundleFiles())
    {
        // Returning here also skips the staged content, which is applied only after the bundle
        // files have loaded.
        mLoadingFailed = true;
        return;
    }
    if (GetCurrentGLContext() != nullptr && !mShutdown)
    {
        MakeLoadedTexture();
        mCompletedLoadingThreadTasks = 1;
    }
    if (mShutdown)
        return;
    // Last, as the game does: installs content that an earlier run's update check staged.
    if (mContentUpdateDriver != nullptr)
        mContentUpdateDriver->ApplyUpdates();
}

void HostDemoApp::MakeLoadedTexture()
{
    AutoCrit lock(GraphicsCritSect);
    uint8_t pixels[4 * 4 * 4];
    // 16 pixels of 4 bytes fill the 64-byte array: pixel 15 takes bytes 60 to 63.
    for (int i = 0; i < 16; ++i)
    {
        pixels[i * 4] = kTextureColour[0];
        pixels[i * 4 + 1] = kTextureColour[1];
        pixels[i * 4 + 2] = kTextureColour[2];
        pixels[i * 4 + 3] = 255;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL's default minifying filter reads mipmaps; with only level 0 supplied, the texture would
    // be incomplete and would not show.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The thread context's destruction finishes the upload before the main thread draws it.
    mLoadedTexture = texture;
}

void HostDemoApp::LoadingThreadCompleted()
{
    VaskAppBase::LoadingThreadCompleted();
    if (mContentUpdateDriver != nullptr)
        DynamicContent::StartContentUpdateCheck(mContentUpdateDriver,
                                                GetResourceDir() + "properties/content.xml", mProductName);
}

// Copies the values out instead of keeping the pointer, along with the orientation at that moment.
// Phase is 0 for began, 1 for moved and 3 for ended; 2 is not recorded.
void HostDemoApp::Record(int phase, const _Touch* touch)
{
    mTouches.push_back(TouchRecord{phase, touch->location.x, touch->location.y, touch->tapCount,
                                   touch->timestamp, mOrientation});
}

void HostDemoApp::TouchBegan(_Touch* touch)
{
    VaskAppBase::TouchBegan(touch);
    Record(0, touch);
}

void HostDemoApp::TouchMoved(_Touch* touch)
{
    VaskAppBase::TouchMoved(touch);
    Record(1, touch);
}

void HostDemoApp::TouchEnded(_Touch* touch)
{
    VaskAppBase::TouchEnded(touch);
    Record(3, touch);
}

} // namespace Vask
