#include "platform/audio/AudioBufferQueue.h"
#include "platform/audio/ManualAudioDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using Vask::AudioBufferQueue;
using Vask::AudioFormat;
using Vask::AudioQueueBuffer;
using Vask::ManualAudioDevice;

namespace
{

// A queue of mono 16-bit buffers at the device's rate; records what comes back, in order.
struct QueueFixture : ::testing::Test
{
    ManualAudioDevice mDevice{44100.0, 4096};
    std::vector<std::string> mLog;
    AudioBufferQueue mQueue{mDevice, AudioFormat::Int16(44100, 1), &QueueFixture::BufferDone, this};

    QueueFixture()
    {
        mQueue.SetRunningListener(
            [](void* context, AudioBufferQueue* queue) {
                static_cast<QueueFixture*>(context)->mLog.push_back(queue->IsRunning() ? "running"
                                                                                       : "stopped");
            },
            this);
    }

    static void BufferDone(void* context, AudioBufferQueue*, AudioQueueBuffer* buffer)
    {
        static_cast<QueueFixture*>(context)->mLog.push_back("buffer " +
                                                            std::to_string(uintptr_t(buffer->mUserData)));
    }

    // A buffer of `frames` samples counting up from `first`.
    AudioQueueBuffer* Buffer(int frames, int first, int tag)
    {
        AudioQueueBuffer* buffer = mQueue.AllocateBuffer(uint32_t(frames) * 2);
        short* samples = static_cast<short*>(buffer->mAudioData);
        for (int i = 0; i < frames; ++i)
            samples[i] = short(first + i);
        buffer->mAudioDataByteSize = uint32_t(frames) * 2;
        buffer->mUserData = reinterpret_cast<void*>(uintptr_t(tag));
        return buffer;
    }

    // The left channel of `cycles` cycles of 256 frames, pumping notifications after each.
    std::vector<float> Play(int cycles)
    {
        std::vector<float> left;
        for (int c = 0; c < cycles; ++c)
        {
            const std::vector<float>& out = mDevice.RenderCycle(256);
            for (size_t i = 0; i < out.size(); i += 2)
                left.push_back(out[i]);
            mDevice.PumpQueue();
        }
        return left;
    }
};

int NonZero(const std::vector<float>& samples)
{
    int count = 0;
    for (float s : samples)
        count += s != 0.0f;
    return count;
}

} // namespace

TEST_F(QueueFixture, TrimmedBufferPlaysItsFramesLessTheTrims)
{
    const int n = 1000;
    // Samples from 1 so that every played frame is non-zero.
    mQueue.Enqueue(Buffer(n, 1, 1), 100, 50);
    mQueue.Start();
    const std::vector<float> left = Play(8);
    EXPECT_EQ(NonZero(left), n - 150);
    EXPECT_FLOAT_EQ(left[0], 101.0f / 32768.0f);
    EXPECT_FLOAT_EQ(left[n - 151], float(n - 50) / 32768.0f);
}

TEST_F(QueueFixture, StopAfterQueuedReportsNotRunningOnceAfterTheLastBuffer)
{
    for (int tag = 1; tag <= 3; ++tag)
        mQueue.Enqueue(Buffer(300, 1, tag), 0, 0);
    mQueue.Start();
    mQueue.Stop(false);
    EXPECT_TRUE(mQueue.IsRunning());
    const std::vector<float> left = Play(10);
    EXPECT_EQ(NonZero(left), 900);
    EXPECT_FALSE(mQueue.IsRunning());
    EXPECT_EQ(mLog, (std::vector<std::string>{"running", "buffer 1", "buffer 2", "buffer 3", "stopped"}));
}

TEST_F(QueueFixture, ImmediateStopDropsTheQueuedBuffers)
{
    for (int tag = 1; tag <= 3; ++tag)
        mQueue.Enqueue(Buffer(300, 1, tag), 0, 0);
    mQueue.Start();
    mDevice.RenderCycle(256); // part of buffer 1
    mQueue.Stop(true);
    EXPECT_FALSE(mQueue.IsRunning());
    EXPECT_EQ(NonZero(Play(5)), 0);
    // The listener reads the state when it runs: both the start and the stop find it stopped.
    EXPECT_EQ(mLog, (std::vector<std::string>{"stopped", "stopped"}));
}

TEST_F(QueueFixture, AStaleBufferIsRefusedAfterAnImmediateStop)
{
    // The output callback of a stopped play re-queues its buffer, as a streaming reader does.
    struct Refill
    {
        AudioBufferQueue* mQueue;
        std::vector<int32_t> mResults;
    };
    ManualAudioDevice device;
    Refill refill{nullptr, {}};
    AudioBufferQueue queue(
        device, AudioFormat::Int16(44100, 1),
        [](void* context, AudioBufferQueue* q, AudioQueueBuffer* buffer)
        { static_cast<Refill*>(context)->mResults.push_back(q->Enqueue(buffer)); },
        &refill);
    AudioQueueBuffer* a = queue.AllocateBuffer(200);
    AudioQueueBuffer* b = queue.AllocateBuffer(200);
    a->mAudioDataByteSize = b->mAudioDataByteSize = 200;
    queue.Enqueue(a);
    queue.Enqueue(b);
    queue.Start();
    device.RenderCycle(150); // a has played: its hand-back waits for the pump
    queue.Stop(true);
    device.PumpQueue();
    EXPECT_TRUE(refill.mResults.empty());
    // A running play gets its buffers back and re-queues them.
    queue.Enqueue(a);
    queue.Start();
    device.RenderCycle(150);
    device.PumpQueue();
    EXPECT_EQ(refill.mResults, std::vector<int32_t>{0});
}

TEST_F(QueueFixture, VolumeAndPause)
{
    mQueue.Enqueue(Buffer(2000, 1000, 1));
    mQueue.Start();
    mQueue.SetVolume(0.5f);
    std::vector<float> left = Play(1);
    EXPECT_FLOAT_EQ(left[0], 0.5f * 1000.0f / 32768.0f);
    mQueue.Pause();
    EXPECT_EQ(NonZero(Play(2)), 0);
    mQueue.Start();
    left = Play(1);
    // Pausing holds the place in the buffer.
    EXPECT_FLOAT_EQ(left[0], 0.5f * (1000.0f + 256.0f) / 32768.0f);
}

TEST(AudioBufferQueue, RefusesAFormatItCannotPlay)
{
    ManualAudioDevice device;
    AudioFormat variable = AudioFormat::Int16(44100, 2);
    variable.mBytesPerPacket = 0;
    AudioBufferQueue queue(
        device, variable, [](void*, AudioBufferQueue*, AudioQueueBuffer*) {}, nullptr);
    EXPECT_FALSE(queue.IsValid());
    EXPECT_EQ(queue.Start(), AudioBufferQueue::kErrorBadFormat);
}
