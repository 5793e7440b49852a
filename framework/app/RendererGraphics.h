#pragma once

#include "framework/app/AppGraphics.h"

namespace Vask
{

// The application object's graphics hook on the vertex batch: frames begin and end through the
// renderer, and the screen target follows the screen size the application sets and its world
// rotation.
class RendererGraphics : public AppGraphics
{
  public:
    void InitGraphics() override;
    void SetWorldRotation(float degrees) override;
    void BeginFrame() override;
    void EndFrame() override;
    void SwitchToMainContext() override;
};

} // namespace Vask
