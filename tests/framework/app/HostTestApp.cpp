/*
 * Creates one application object behind a global pointer, has a small texture made for it on the
 * loading thread and logs the touches it receives. HostTestAppMain installs the services before it
 * calls Init, which the widget and its manager depend on, and then Start. The texture's name is
 * handed between threads through an atomic that stays 0 until the texture calls have been issued.
 * HostTestAppExit shuts the object down and deletes it.
 */
#include "HostTestApp.h"

#include "HostTestScreen.h"
#include "framework/app/AppServices.h"
#include "framework/core/AutoCrit.h"
#include "framework/core/CritSect.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/PlatformEnvironment.h"
#include "platform/host/GLContextFunctions.h"
#include "platform/host/GlApi.h"

#include <cstdio>

namespace Vask
{

HostTestApp* gHostTestApp = nullptr;

const std::array<std::array<uint8_t, 3>, HostTestApp::kPaletteSize> HostTestApp::kPalette = {{
    {20, 60, 110},
    {150, 40, 60},
    {40, 120, 60},
    {120, 80, 160},
}};

HostTestApp::HostTestApp() : mDemoGraphics(this)
{
    // The display as the platform reports it, landscape.
    mWidth = PlatformEnvironment::DisplayHeight();
    // The platform's sizes describe the portrait display, so the two are swapped: a 640 x 960
    // display gives a 960 x 640 game.
    mHeight = PlatformEnvironment::DisplayWidth();
    mOrientation = PlatformEnvironment::StartupOrientation();
    SetGraphics(&mDemoGraphics);
}

HostTestApp::~HostTestApp()
{
    // The loading procedure uses this object's members: it must be done before they go.
    Shutdown();
    WaitForLoadingThread();
    if (mScreen != nullptr)
    {
        // Taken out of the manager before the delete, so the manager is not left holding a dead
        // widget.
        mWidgetManager->RemoveWidget(mScreen);
        delete mScreen;
        mScreen = nullptr;
    }
    // The exchange leaves 0 behind, so LoadedTexture() cannot hand out a name that is about to be
    // deleted.
    unsigned texture = mLoadedTexture.exchange(0);
    if (texture != 0 && GetCurrentGLContext() != nullptr)
    {
        AutoCrit lock(GraphicsCritSect);
        glDeleteTextures(1, &texture);
    }
    // mDemoGraphics is destroyed before the base class destructor runs, so the base must drop its
    // pointer here.
    SetGraphics(nullptr);
}

void HostTestApp::InitHook()
{
    mScreen = new HostTestScreen(this);
    mScreen->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mScreen);
}

void HostTestApp::Start()
{
    VaskAppBase::Start();
    // The demo's loading is one small texture: waiting for it keeps every run's frames the same.
    WaitForLoadingThread();
}

void HostTestApp::LoadingThreadProc()
{
    mNumLoadingThreadTasks = 1;
    // Without a context, or once shutdown has begun, the completed count is not set and the
    // texture name stays 0.
    if (GetCurrentGLContext() != nullptr && !mShutdown)
    {
        MakeLoadedTexture();
        mCompletedLoadingThreadTasks = 1;
    }
}

void HostTestApp::MakeLoadedTexture()
{
    AutoCrit lock(GraphicsCritSect);
    uint8_t pixels[4 * 4 * 4];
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
    // Only level 0 is uploaded; the default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The thread context's destruction finishes the upload before the main thread draws it.
    mLoadedTexture = texture;
}

void HostTestApp::Record(int phase, const _Touch* touch)
{
    // The orientation is copied at arrival, so a later rotation does not alter earlier records.
    mTouches.push_back(TouchRecord{phase, touch->location.x, touch->location.y, touch->tapCount,
                                   touch->timestamp, mOrientation});
}

void HostTestApp::TouchBegan(_Touch* touch)
{
    VaskAppBase::TouchBegan(touch);
    Record(0, touch);
}

void HostTestApp::TouchMoved(_Touch* touch)
{
    VaskAppBase::TouchMoved(touch);
    Record(1, touch);
}

void HostTestApp::TouchEnded(_Touch* touch)
{
    VaskAppBase::TouchEnded(touch);
    Record(3, touch);
}

void HostTestAppMain()
{
    gHostTestApp = new HostTestApp();
    // It draws with raw GL frames of its own; sound goes nowhere.
    AppServices::Options services;
    services.renderer = false;
    AppServices::Install(gHostTestApp, services);
    gHostTestApp->Init();
    gHostTestApp->Start();
}

void HostTestAppExit()
{
    if (gHostTestApp == nullptr)
        return;
    gHostTestApp->Shutdown();
    delete gHostTestApp;
    gHostTestApp = nullptr;
}

} // namespace Vask
