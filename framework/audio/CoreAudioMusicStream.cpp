/*
 * Streams a track's packets from an audio file into the buffers of a queue that the caller
 * supplies. Open has to succeed first, because it fixes the format, the buffer size and the
 * packets per read that the later steps use. Start queues copies of the track's first packets;
 * each played buffer then comes back through FeedAudioQueue, which reads on at mCurrentPacket.
 * That position, mDone and mLooping have no lock here, so the caller must keep Start and
 * FeedAudioQueue from running at the same time.
 */
#include "framework/audio/CoreAudioMusicStream.h"

#include "framework/audio/StatusCheckedCall.h"
#include "platform/audio/AudioBufferQueue.h"

#include <algorithm>
#include <cstring>

namespace Vask
{

namespace
{

// Copies the bytes and packet descriptions when they fit the destination; else nothing.
void CopyAudioQueueBuffer(AudioQueueBuffer* dest, const AudioQueueBuffer* source)
{
    if (source->mAudioDataByteSize > dest->mAudioDataBytesCapacity ||
        source->mPacketDescriptionCount > dest->mPacketDescriptionCapacity)
        return;
    std::memcpy(dest->mAudioData, source->mAudioData, source->mAudioDataByteSize);
    dest->mAudioDataByteSize = source->mAudioDataByteSize;
    dest->mPacketDescriptionCount = source->mPacketDescriptionCount;
    for (uint32_t i = 0; i < source->mPacketDescriptionCount; ++i)
        dest->mPacketDescriptions[i] = source->mPacketDescriptions[i];
}

} // namespace

bool CoreAudioMusicStream::Open(const std::string& path)
{
    if (!mAudioFile.Open(path))
    {
        mError = mAudioFile.GetError();
        return false;
    }
    mFormat = mAudioFile.GetFormat();
    const uint32_t maxPacketSize = mAudioFile.GetMaximumPacketSize();
    if (maxPacketSize == 0)
    {
        mError = path + ": no packet size bound";
        mAudioFile.Close();
        return false;
    }
    DeriveBufferSize(maxPacketSize, 0.5);
    mPacketCount = mAudioFile.GetPacketCount();
    mCookie = mAudioFile.GetMagicCookie();
    AudioFileReader::PacketTable table;
    // Without a cookie or a packet table both trims stay 0. Negative counts are raised to 0 first,
    // since the cast to unsigned would turn them into huge ones.
    if (!mCookie.empty() && mAudioFile.GetPacketTable(&table))
    {
        mPrimingFrames = uint32_t(std::max(table.mPrimingFrames, 0));
        mRemainderFrames = uint32_t(std::max(table.mRemainderFrames, 0));
    }
    return true;
}

// At 44100 Hz with 1024 frames per packet, packets of at most 1536 bytes and 0.5 seconds, the size
// is 33075 bytes. That lies between the two limits and holds 21 whole packets. A format without a
// fixed frame count gives no packet rate to compute from, so it starts from the upper limit, or
// from one packet if that is larger.
void CoreAudioMusicStream::DeriveBufferSize(uint32_t maxPacketSize, double seconds)
{
    uint32_t size;
    if (mFormat.mFramesPerPacket != 0)
        size = uint32_t(mFormat.mSampleRate / mFormat.mFramesPerPacket * seconds * maxPacketSize);
    else
        size = std::max(maxPacketSize, kMaxBufferSize);
    if (size > kMaxBufferSize && size > maxPacketSize)
        size = kMaxBufferSize;
    else if (size < kMinBufferSize)
        size = kMinBufferSize;
    mBufferSize = size;
    mPacketsPerRead = maxPacketSize > 0 ? size / maxPacketSize : 0;
}

void CoreAudioMusicStream::AllocateBuffers(AudioBufferQueue* queue)
{
    // Only packets of varying size or length get room for packet descriptions; the others ask for
    // none.
    const bool variable = mFormat.mBytesPerPacket == 0 || mFormat.mFramesPerPacket == 0;
    for (AudioQueueBuffer*& buffer : mBuffers)
        buffer = queue->AllocateBuffer(mBufferSize, variable ? mPacketsPerRead : 0);
}

bool CoreAudioMusicStream::ReadInto(AudioQueueBuffer* buffer, int64_t start, uint32_t* ioPackets)
{
    uint32_t bytes = 0;
    *ioPackets =
        std::min(*ioPackets, buffer->mAudioDataBytesCapacity / std::max(mFormat.mBytesPerPacket, 1u));
    const bool ok = mAudioFile.ReadPackets(start, ioPackets, buffer->mAudioData, &bytes);
    buffer->mAudioDataByteSize = ok ? bytes : 0;
    buffer->mPacketDescriptionCount = 0;
    if (!ok)
        *ioPackets = 0;
    return ok;
}

void CoreAudioMusicStream::Prime(AudioBufferQueue* queue)
{
    if (mBuffers[0] == nullptr)
        AllocateBuffers(queue);
    // The primed buffers are filled once per allocation. DisposeBuffers nulls them, so the next
    // queue gets them allocated and read again.
    if (mPrimed[0] != nullptr)
        return;
    mNumPrimedPackets = 0;
    const bool variable = mFormat.mBytesPerPacket == 0 || mFormat.mFramesPerPacket == 0;
    for (AudioQueueBuffer*& primed : mPrimed)
    {
        primed = queue->AllocateBuffer(mBufferSize, variable ? mPacketsPerRead : 0);
        uint32_t packets = mPacketsPerRead;
        ReadInto(primed, mNumPrimedPackets, &packets);
        mNumPrimedPackets += packets;
    }
}

void CoreAudioMusicStream::Start(AudioBufferQueue* queue, bool looping)
{
    Prime(queue);
    mDone = false;
    mLooping = looping;
    for (int k = 0; k < kBufferCount; ++k)
    {
        // The queue gets copies because FeedAudioQueue overwrites the buffers that play; the
        // primed ones keep the opening packets for the next Start.
        CopyAudioQueueBuffer(mBuffers[k], mPrimed[k]);
        StatusCheckedCall(queue->Enqueue(mBuffers[k], 0, 0),
                          "AudioQueueEnqueueBuffer( queue, mBuffers[k], 0, NULL )");
    }
    mCurrentPacket = mNumPrimedPackets;
    // A track that fits in the primed buffers wraps at once when looping, else ends after them.
    if (mCurrentPacket >= mPacketCount)
    {
        if (mLooping && mPacketCount > 0)
            mCurrentPacket = 0;
        else
        {
            mDone = true;
            StatusCheckedCall(queue->Stop(false), "AudioQueueStop( queue, false )");
        }
    }
}

void CoreAudioMusicStream::FeedAudioQueue(AudioBufferQueue* queue, AudioQueueBuffer* buffer)
{
    if (mDone)
        return;
    uint32_t packets = mPacketsPerRead;
    const int64_t start = mCurrentPacket;
    ReadInto(buffer, start, &packets);
    if (packets == 0)
        return;
    const uint32_t trimStart = start == 0 ? mPrimingFrames : 0;
    uint32_t trimEnd = 0;
    mCurrentPacket += packets;
    // With 100 packets, 21 per read and 63 primed, reads start at 63 and 84. The second reaches
    // 100, so its buffer loses the remainder frames and a looping track goes back to 0. The next
    // read then starts at 0 and its buffer loses the priming frames.
    if (mCurrentPacket >= mPacketCount)
    {
        trimEnd = mRemainderFrames;
        if (mLooping)
            mCurrentPacket = 0;
        else
        {
            mDone = true;
            StatusCheckedCall(queue->Flush(), "AudioQueueFlush( queue )");
            StatusCheckedCall(queue->Stop(false), "AudioQueueStop( queue, false )");
        }
    }
    StatusCheckedCall(queue->Enqueue(buffer, trimStart, trimEnd),
                      "AudioQueueEnqueueBufferWithParameters( queue, buffer, 0, NULL, trimFramesAtStart, "
                      "trimFramesAtEnd, 0, NULL, NULL, NULL )");
}

void CoreAudioMusicStream::DisposeBuffers(AudioBufferQueue* queue)
{
    for (int k = 0; k < kBufferCount; ++k)
    {
        if (queue != nullptr)
        {
            queue->FreeBuffer(mBuffers[k]);
            queue->FreeBuffer(mPrimed[k]);
        }
        // The pointers are cleared even without a queue, as Prime takes a null first entry to mean
        // that nothing is allocated.
        mBuffers[k] = nullptr;
        mPrimed[k] = nullptr;
    }
}

void CoreAudioMusicStream::Close(AudioBufferQueue* queue)
{
    DisposeBuffers(queue);
    mAudioFile.Close();
    mCookie.clear();
}

bool CoreAudioMusicStream::Owns(const AudioQueueBuffer* buffer) const
{
    // Null is ruled out first, because unallocated entries are null and would match it. Primed
    // buffers are not searched, since they are never queued themselves.
    return buffer != nullptr &&
           std::find(std::begin(mBuffers), std::end(mBuffers), buffer) != std::end(mBuffers);
}

} // namespace Vask
