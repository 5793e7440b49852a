#pragma once

#include "platform/audio/AudioFormat.h"

#include <cstdint>

namespace Vask
{

// Converts interleaved int16 or float32 PCM of any rate and channel count into interleaved
// float32 of one or two channels at another rate (linear interpolation). Input is pulled
// through a callback and read in place; the converter keeps its place in the input and its
// interpolation state across fills, and never allocates while filling.
class AudioConverter
{
  public:
    // Asks for up to *ioPackets input packets (what the rest of the fill needs): the callback points *data at
    // them and sets *ioPackets to how many it gives; 0 ends the input of this fill. A non-zero result stops
    // the fill and is returned by Fill.
    using InputProc = int32_t (*)(void* context, uint32_t* ioPackets, const void** data);

    // False (and nothing converts) unless the input is supported PCM and the output is float32
    // with one or two channels.
    bool Init(const AudioFormat& input, const AudioFormat& output);
    bool IsValid() const { return mValid; }
    const AudioFormat& GetInputFormat() const { return mInput; }
    const AudioFormat& GetOutputFormat() const { return mOutput; }

    // Writes up to *ioFrames output frames; *ioFrames gets the frames written, fewer when the
    // input ended. Input given but not yet used is kept for the next fill.
    int32_t Fill(InputProc proc, void* context, uint32_t* ioFrames, float* out);
    // Forgets the held input and the interpolation state.
    void Reset();

  private:
    static constexpr int kMaxOut = 2;

    // The next input frame, as output channels; false when the input has ended for this fill.
    bool NextFrame(float* frame);

    AudioFormat mInput;
    AudioFormat mOutput;
    bool mValid = false;
    double mStep = 1.0; // input frames per output frame

    InputProc mProc = nullptr; // valid during a fill
    void* mContext = nullptr;
    int32_t mStatus = 0;
    uint32_t mWanted = 0; // output frames of this fill
    uint32_t mWritten = 0;
    const uint8_t* mData = nullptr; // held input
    uint32_t mPacketsLeft = 0;

    float mA[kMaxOut] = {}; // the frame at the read position
    float mB[kMaxOut] = {}; // the frame after it
    bool mHaveA = false;
    bool mHaveB = false;
    uint32_t mDrop = 0; // input frames to skip before the next A
    double mPos = 0.0;  // position between A and B
};

} // namespace Vask
