#pragma once

#include <cstdint>

namespace Vask
{

// Something an output device pulls every render cycle: it adds `frames` interleaved stereo
// float frames into `mix`. Runs on the device's render thread.
class AudioRenderSource
{
  public:
    virtual ~AudioRenderSource() = default;
    virtual void RenderInto(float* mix, uint32_t frames) = 0;
};

} // namespace Vask
