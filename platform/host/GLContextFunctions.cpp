/*
 * Hands out GL contexts as raw pointers and takes them back for reuse. CreateGLContext gives
 * ownership to the caller and DestroyGLContext takes it back, so a handle must not be used or
 * destroyed again afterwards. The display and the framebuffer name are separate atomics: each can
 * be read from any thread, but the pair is not updated as one step.
 */
#include "platform/host/GLContextFunctions.h"

#include "platform/host/ContextList.h"
#include "platform/host/GlContext.h"
#include "platform/host/HostDisplay.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace Vask
{

namespace
{

std::atomic<HostDisplay*> gMainDisplay{nullptr};
std::atomic<unsigned> gMainFrameBuffer{0};
ContextList gFreeContexts;

} // namespace

void SetMainGLDisplay(HostDisplay* display)
{
    HostDisplay* previous = gMainDisplay.exchange(display);
    // Registering the same display again keeps the free contexts and the framebuffer name.
    if (previous != display)
    {
        // Free contexts belong to the display that made them.
        gFreeContexts.purge();
        gMainFrameBuffer = 0;
    }
}

void SetMainFrameBuffer(unsigned framebuffer)
{
    gMainFrameBuffer = framebuffer;
}

void* GetMainGLContext()
{
    HostDisplay* display = gMainDisplay;
    return display != nullptr ? &display->MainContext() : nullptr;
}

unsigned GetMainFrameBuffer()
{
    return gMainFrameBuffer;
}

bool SetCurrentGLContext(void* context)
{
    if (context == nullptr)
    {
        GlContext::ReleaseCurrent();
        return true;
    }
    return static_cast<GlContext*>(context)->MakeCurrent();
}

void* GetCurrentGLContext()
{
    return GlContext::Current();
}

void* CreateGLContext()
{
    if (std::unique_ptr<GlContext> reused = gFreeContexts.TakeFirst())
        return reused.release();
    HostDisplay* display = gMainDisplay;
    if (display == nullptr)
        return nullptr;
    std::string error;
    std::unique_ptr<GlContext> context = display->CreateSharedContext(&error);
    if (!context)
    {
        std::printf("CreateGLContext: %s\n", error.c_str());
        return nullptr;
    }
    return context.release();
}

void DestroyGLContext(void* context)
{
    // The display still holds its main context, which must not get a second owner in the free
    // list.
    if (context == nullptr || context == GetMainGLContext())
        return;
    auto* glContext = static_cast<GlContext*>(context);
    // Unbound before it is listed, so that another thread can take it and make it current.
    glContext->Release();
    gFreeContexts.Return(std::unique_ptr<GlContext>(glContext), kMaxFreeGLContexts);
}

size_t FreeGLContextCount()
{
    return gFreeContexts.Size();
}

} // namespace Vask
