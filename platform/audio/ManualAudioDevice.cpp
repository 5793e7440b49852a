/*
 * Renders cycles on demand into a buffer that starts as zeros, so a stopped device still answers,
 * and captures, silence of the requested length.
 */
#include "platform/audio/ManualAudioDevice.h"

#include <algorithm>

namespace Vask
{

ManualAudioDevice::ManualAudioDevice(double sampleRate, uint32_t maxFrames)
    : AudioDevice(sampleRate, maxFrames)
{
}

const std::vector<float>& ManualAudioDevice::RenderCycle(uint32_t frames)
{
    mCycle.assign(size_t(frames) * 2, 0.0f);
    if (mRunning)
        Pull(mCycle.data(), frames);
    if (mCapturing)
        mCapture.insert(mCapture.end(), mCycle.begin(), mCycle.end());
    return mCycle;
}

} // namespace Vask
