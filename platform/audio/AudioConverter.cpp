/*
 * Resamples by stepping a fractional position between two neighbouring input frames, mA and mB.
 * Fill writes the output and calls NextFrame when it needs input; NextFrame asks the callback for
 * more once the held packets are used up. Held input is read in place, so its memory must stay
 * until it is consumed or Reset is called. Position, frames and held input outlast a fill, which
 * lets the audio continue across calls.
 */
#include "platform/audio/AudioConverter.h"

#include <cstring>

namespace Vask
{

bool AudioConverter::Init(const AudioFormat& input, const AudioFormat& output)
{
    mValid = input.IsSupportedPCM() && output.IsSupportedPCM() && output.IsFloat() &&
             output.mChannelsPerFrame >= 1 && output.mChannelsPerFrame <= kMaxOut;
    mInput = input;
    mOutput = output;
    mStep = mValid ? input.mSampleRate / output.mSampleRate : 1.0;
    Reset();
    return mValid;
}

void AudioConverter::Reset()
{
    mData = nullptr;
    mPacketsLeft = 0;
    mHaveA = mHaveB = false;
    mDrop = 0;
    mPos = 0.0;
}

bool AudioConverter::NextFrame(float* frame)
{
    if (mPacketsLeft == 0)
    {
        if (mProc == nullptr || mStatus != 0)
            return false;
        // As much input as the rest of the fill needs, and the frame interpolation looks ahead to.
        const double needed = double(mWanted - mWritten) * mStep + 2.0;
        // 480 output frames from 44100 to 48000 Hz need 480 * 0.91875 + 2 = 443 packets. The
        // callback may give another count; what this fill leaves unused stays held.
        uint32_t packets = needed < 4096.0 ? uint32_t(needed) : 4096;
        const void* data = nullptr;
        mStatus = mProc(mContext, &packets, &data);
        if (mStatus != 0 || packets == 0 || data == nullptr)
            return false;
        mData = static_cast<const uint8_t*>(data);
        mPacketsLeft = packets;
    }
    const uint32_t inChannels = mInput.mChannelsPerFrame;
    float in[kMaxOut] = {};
    const uint32_t used = inChannels < kMaxOut ? inChannels : kMaxOut;
    for (uint32_t c = 0; c < used; ++c)
    {
        if (mInput.IsFloat())
        {
            float v;
            std::memcpy(&v, mData + c * 4, 4);
            in[c] = v;
        }
        else
        {
            int16_t v;
            std::memcpy(&v, mData + c * 2, 2);
            // Full scale maps to -1.0 up to just under 1.0: 16384 becomes 0.5.
            in[c] = float(v) / 32768.0f;
        }
    }
    mData += mInput.mBytesPerPacket;
    --mPacketsLeft;
    if (mOutput.mChannelsPerFrame == 1)
        frame[0] = used == 1 ? in[0] : 0.5f * (in[0] + in[1]);
    else
    {
        frame[0] = in[0];
        frame[1] = used == 1 ? in[0] : in[1];
    }
    return true;
}

int32_t AudioConverter::Fill(InputProc proc, void* context, uint32_t* ioFrames, float* out)
{
    const uint32_t wanted = *ioFrames;
    *ioFrames = 0;
    if (!mValid)
        return -1;
    mProc = proc;
    mContext = context;
    mStatus = 0;
    const uint32_t channels = mOutput.mChannelsPerFrame;
    // Bound to the member so that NextFrame can see how much is still wanted.
    uint32_t& written = mWritten;
    written = 0;
    mWanted = wanted;
    while (written < wanted)
    {
        while (!mHaveA)
        {
            if (!NextFrame(mA))
                goto done;
            if (mDrop > 0)
                --mDrop;
            else
                mHaveA = true;
        }
        // B is fetched only for a position between frames, so equal rates need no look-ahead.
        if (mPos > 0.0 && !mHaveB)
        {
            if (!NextFrame(mB))
                break;
            mHaveB = true;
        }
        float* frame = out + written * channels;
        for (uint32_t c = 0; c < channels; ++c)
            frame[c] = mPos > 0.0 ? mA[c] + (mB[c] - mA[c]) * float(mPos) : mA[c];
        ++written;
        mPos += mStep;
        // At step 2.0 the first pass gives up A and the second counts one frame in mDrop, so the
        // next A lies two frames on. At step 0.5, B becomes A after two outputs.
        while (mPos >= 1.0)
        {
            mPos -= 1.0;
            if (mHaveB)
            {
                std::memcpy(mA, mB, sizeof(mA));
                mHaveB = false;
            }
            else if (mHaveA)
                mHaveA = false;
            else
                ++mDrop;
        }
    }
done:
    mProc = nullptr;
    mContext = nullptr;
    *ioFrames = written;
    return mStatus;
}

} // namespace Vask
