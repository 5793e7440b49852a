/*
 * Fills a table of framebuffer functions through EGL on first use and shares it across the
 * process. Callers fetch it with Get() and test Available() before calling through it.
 */
#include "platform/host/OesFramebuffer.h"

#include "platform/host/GlApi.h"

namespace Vask
{

namespace
{

// T is deduced from the field, so each pointer is cast to its own function type.
template <typename T> void Load(T& entry, const char* name)
{
    entry = reinterpret_cast<T>(eglGetProcAddress(name));
}

OesFramebuffer LoadAll()
{
    OesFramebuffer f;
    Load(f.GenFramebuffers, "glGenFramebuffersOES");
    Load(f.DeleteFramebuffers, "glDeleteFramebuffersOES");
    Load(f.BindFramebuffer, "glBindFramebufferOES");
    Load(f.CheckFramebufferStatus, "glCheckFramebufferStatusOES");
    Load(f.FramebufferTexture2D, "glFramebufferTexture2DOES");
    Load(f.FramebufferRenderbuffer, "glFramebufferRenderbufferOES");
    Load(f.GenRenderbuffers, "glGenRenderbuffersOES");
    Load(f.DeleteRenderbuffers, "glDeleteRenderbuffersOES");
    Load(f.BindRenderbuffer, "glBindRenderbufferOES");
    Load(f.RenderbufferStorage, "glRenderbufferStorageOES");
    return f;
}

} // namespace

bool OesFramebuffer::Available() const
{
    // One missing entry makes the whole table unavailable, so callers need no test for each
    // function.
    return GenFramebuffers && DeleteFramebuffers && BindFramebuffer && CheckFramebufferStatus &&
           FramebufferTexture2D && FramebufferRenderbuffer && GenRenderbuffers && DeleteRenderbuffers &&
           BindRenderbuffer && RenderbufferStorage;
}

const OesFramebuffer& OesFramebuffer::Get()
{
    // The lookup runs once, and its result, null pointers included, stays for the life of the
    // process.
    static const OesFramebuffer table = LoadAll();
    return table;
}

} // namespace Vask
