#pragma once

#include "platform/host/HostDisplay.h"

#include <chrono>
#include <memory>
#include <string>

namespace Vask
{

struct HeadlessOptions
{
    // Mesa's surfaceless platform first; false goes straight to the default display.
    bool useSurfacelessPlatform = true;
    // Bind every context with a 1x1 pbuffer even where the display binds contexts without one.
    bool pbufferContexts = false;
};

// No window and no display server: EGL on Mesa's surfaceless platform (or, where that is missing,
// the default EGL display with 1x1 pbuffers), an OpenGL ES 1.1 main context bound without a
// surface. Frames go only to the ScreenTarget; screenshots read them. Nothing of SDL is touched.
class HeadlessDisplay : public HostDisplay
{
  public:
    // Null and error set when EGL has no OpenGL ES 1.1 context to give.
    static std::unique_ptr<HeadlessDisplay> Open(std::string* error = nullptr);
    static std::unique_ptr<HeadlessDisplay> Open(const HeadlessOptions& options,
                                                 std::string* error = nullptr);
    ~HeadlessDisplay() override;

    bool IsWindowed() const override { return false; }
    bool Present(const ScreenTarget& screen, int orientation) override;
    double EventTime() const override;

    // Whether the surfaceless platform was used (false: the default display's fallback).
    bool IsSurfaceless() const { return mSurfaceless; }

  private:
    HeadlessDisplay() = default;

    EGLDisplay mDisplay = EGL_NO_DISPLAY;
    bool mSurfaceless = false;
    std::chrono::steady_clock::time_point mOrigin = std::chrono::steady_clock::now();
};

} // namespace Vask
