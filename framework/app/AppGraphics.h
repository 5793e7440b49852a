#pragma once

namespace Vask
{

// The renderer calls the application object and its bridge make. This base does nothing
// (headless); the renderer installs its own with VaskAppBase::SetGraphics.
class AppGraphics
{
  public:
    virtual ~AppGraphics() = default;

    // (Re)builds the screen target and projection for the current size.
    virtual void InitGraphics() {}
    // Recorded for the next BeginFrame.
    virtual void SetWorldRotation(float) {}
    virtual void BeginFrame() {}
    virtual void EndFrame() {}
    // Returns drawing to the screen when an image was the target.
    virtual void SwitchToMainContext() {}
};

} // namespace Vask
