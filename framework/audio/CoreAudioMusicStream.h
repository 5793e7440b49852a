#pragma once

#include "platform/audio/AudioFileReader.h"
#include "platform/audio/AudioFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vask
{

class AudioBufferQueue;
struct AudioQueueBuffer;

// One music track streamed from its file through a buffer queue: three buffers that play, and
// three primed buffers holding the track's first packets (about half a second each), read once,
// so the track starts without reading the file. Loops join without a gap: the pass's last buffer
// drops the file's remainder frames and the next pass's first buffer its priming frames.
class CoreAudioMusicStream
{
  public:
    static constexpr int kBufferCount = 3;
    static constexpr uint32_t kMaxBufferSize = 0x50000;
    static constexpr uint32_t kMinBufferSize = 0x4000;

    explicit CoreAudioMusicStream(int id) : mId(id) {}
    ~CoreAudioMusicStream() = default;
    CoreAudioMusicStream(const CoreAudioMusicStream&) = delete;
    CoreAudioMusicStream& operator=(const CoreAudioMusicStream&) = delete;

    int id() const { return mId; }
    const AudioFormat& Format() const { return mFormat; }

    // Opens the file and reads its format, sizes and packet table; false with GetError().
    bool Open(const std::string& path);
    // Bytes per buffer for `seconds` of packets of at most maxPacketSize bytes, and the packets
    // one read takes.
    void DeriveBufferSize(uint32_t maxPacketSize, double seconds);
    void AllocateBuffers(AudioBufferQueue* queue);
    // Reads the primed buffers once (allocating the buffers first when needed).
    void Prime(AudioBufferQueue* queue);
    // Queues copies of the primed buffers and reads on from after them.
    void Start(AudioBufferQueue* queue, bool looping);
    // A buffer has played: refills and queues it, or at the end of a track that does not loop
    // asks the queue to stop after the queued audio.
    void FeedAudioQueue(AudioBufferQueue* queue, AudioQueueBuffer* buffer);
    // Forgets the buffers (the queue that made them frees them).
    void DisposeBuffers(AudioBufferQueue* queue);
    void Close(AudioBufferQueue* queue);

    // The buffer is one of this stream's playing buffers.
    bool Owns(const AudioQueueBuffer* buffer) const;
    bool IsDone() const { return mDone; }
    int64_t GetPacketCount() const { return mPacketCount; }
    uint32_t GetNumPrimedPackets() const { return mNumPrimedPackets; }
    uint32_t GetBufferSize() const { return mBufferSize; }
    uint32_t GetPrimingFrames() const { return mPrimingFrames; }
    uint32_t GetRemainderFrames() const { return mRemainderFrames; }
    const std::string& GetError() const { return mError; }

  private:
    // Reads up to *ioPackets packets at `start` into the buffer and sets its byte size.
    bool ReadInto(AudioQueueBuffer* buffer, int64_t start, uint32_t* ioPackets);

    int mId;
    AudioFormat mFormat;
    std::vector<uint8_t> mCookie;
    AudioQueueBuffer* mBuffers[kBufferCount] = {};
    AudioQueueBuffer* mPrimed[kBufferCount] = {};
    AudioFileReader mAudioFile;
    uint32_t mBufferSize = 0;
    uint32_t mNumPrimedPackets = 0;
    int64_t mCurrentPacket = 0;
    uint32_t mPacketsPerRead = 0;
    int64_t mPacketCount = 0;
    uint32_t mPrimingFrames = 0;
    uint32_t mRemainderFrames = 0;
    bool mDone = true;
    bool mLooping = false;
    std::string mError;
};

} // namespace Vask
