#pragma once

#include "platform/host/GlContext.h"
#include "platform/host/HostEvent.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace Vask
{

class ScreenTarget;

// Where the game's frames go: a window (WindowDisplay) or nowhere (HeadlessDisplay). Either way it
// owns the main OpenGL ES 1.1 context, which draws into the portrait ScreenTarget, and makes
// contexts in the main context's share group for other threads.
//
// The main context is not current on any thread when the display opens. A thread takes it with
// MainContext().MakeCurrent() and hands it over with Release(); EGL refuses a context that another
// thread still holds.
class HostDisplay
{
  public:
    virtual ~HostDisplay();

    HostDisplay(const HostDisplay&) = delete;
    HostDisplay& operator=(const HostDisplay&) = delete;

    virtual bool IsWindowed() const = 0;

    GlContext& MainContext() const { return *mMainContext; }

    // A new context in the main context's share group, current nowhere yet: make it current on
    // one thread (no window surface is needed), and textures made there are drawn by the main
    // context. Finish its work (glFinish) before another context relies on it. Destroy it before
    // the display.
    std::unique_ptr<GlContext> CreateSharedContext(std::string* error = nullptr) const;

    // Shows the screen: a window display draws it onto the window, turned for the interface
    // orientation (3 or 4 in a landscape window), and swaps; a headless one only flushes.
    // Call on the thread that holds the main context; it is current again afterwards.
    virtual bool Present(const ScreenTarget& screen, int orientation) = 0;

    // Shows a picture on its own (the splash while the game loads): RGBA bytes, rows top-down,
    // scaled to fit the window with bands around it, then swapped. Main thread; the caller's context
    // is current again afterwards. A headless display has nowhere to show it and answers false.
    virtual bool ShowPicture(const uint32_t* /*rgba*/, int /*width*/, int /*height*/) { return false; }

    // The next event, or false when there is none: events queued with PushEvent come first, then
    // the window's (call from the main thread: the window's events are read there).
    bool PollEvent(HostEvent& event);
    // Queues an event (a scripted touch or key, or a quit request); any thread.
    void PushEvent(const HostEvent& event);

    // Turns typed-text events (TextInput) on and off; a headless display has none of its own.
    virtual void StartTextInput() {}
    virtual void StopTextInput() {}

    // Seconds on the clock that stamps this display's events; its origin is the display's start.
    virtual double EventTime() const = 0;

  protected:
    HostDisplay() = default;
    virtual bool PollWindowEvent(HostEvent&) { return false; }

    std::unique_ptr<GlContext> mMainContext;

  private:
    std::mutex mQueueLock;
    std::deque<HostEvent> mQueue;
};

} // namespace Vask
