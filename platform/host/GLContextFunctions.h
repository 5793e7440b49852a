#pragma once

#include <cstddef>

namespace Vask
{

class HostDisplay;

// The process's GL context functions over the host display. Context handles are GlContext
// pointers passed as void*.
//
// The host registers its display once the main context exists, and the screen's framebuffer once
// the surface exists; it unregisters (null) before closing the display, which destroys the free
// contexts with it.
void SetMainGLDisplay(HostDisplay* display);
void SetMainFrameBuffer(unsigned framebuffer);

// The registered display's main context (null before registration).
void* GetMainGLContext();
// The screen's framebuffer name (0 before registration).
unsigned GetMainFrameBuffer();

// Makes the context current on the calling thread; null clears the current context. False when
// EGL refuses (another thread still holds the context).
bool SetCurrentGLContext(void* context);
// The calling thread's current context, or null.
void* GetCurrentGLContext();

// A context in the main context's share group, current nowhere: the first free one when there is
// one, otherwise a new one. Null when no display is registered or EGL refuses.
void* CreateGLContext();
// Returns a context for reuse: the main context is left alone; any other is released when it is
// current on the calling thread and joins the free list, which is destroyed whole when it
// reaches kMaxFreeGLContexts.
void DestroyGLContext(void* context);

constexpr size_t kMaxFreeGLContexts = 100;
// Contexts waiting for reuse.
size_t FreeGLContextCount();

} // namespace Vask
