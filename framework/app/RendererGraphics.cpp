/*
 * Passes each hook on to the namespace function of the same name; without the Vask:: prefix each
 * method would call itself without end.
 */
#include "framework/app/RendererGraphics.h"

#include "framework/graphics/VertexBatch.h"

namespace Vask
{

void RendererGraphics::InitGraphics()
{
    Vask::InitGraphics();
}

void RendererGraphics::SetWorldRotation(float degrees)
{
    Vask::SetWorldRotation(degrees);
}

void RendererGraphics::BeginFrame()
{
    Vask::BeginFrame();
}

void RendererGraphics::EndFrame()
{
    Vask::EndFrame();
}

void RendererGraphics::SwitchToMainContext()
{
    Vask::SwitchToMainContext();
}

} // namespace Vask
