#pragma once

#include "framework/app/AppGraphics.h"

namespace Vask
{

class VaskAppBase;

// Placeholder frame set-up for the host demo until the renderer exists: each frame draws into the
// screen framebuffer with a projection of the portrait screen and the world rotation, so drawing
// uses landscape game pixels. Raw OpenGL ES 1.1.
class HostTestGraphics : public AppGraphics
{
  public:
    explicit HostTestGraphics(VaskAppBase* app) : mApp(app) {}

    void InitGraphics() override {}
    void SetWorldRotation(float degrees) override { mWorldRotation = degrees; }
    void BeginFrame() override;
    void EndFrame() override {}
    void SwitchToMainContext() override {}

    float WorldRotation() const { return mWorldRotation; }

  private:
    VaskAppBase* mApp;
    float mWorldRotation = 0.0f;
};

} // namespace Vask
