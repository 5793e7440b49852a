#pragma once

#include "framework/app/AppGraphics.h"

namespace Vask
{

class VaskAppBase;

// The application object's graphics hook on the vertex batch: frames begin and end through the
// renderer, and the screen target follows the application's size and world rotation.
class RendererGraphics : public AppGraphics
{
  public:
    void InitGraphics() override;
    void SetWorldRotation(float degrees) override;
    void BeginFrame() override;
    void EndFrame() override;
    void SwitchToMainContext() override;

    // The process's one instance, installed on app (before its Init, which sets up graphics).
    static void Install(VaskAppBase* app);
};

} // namespace Vask
