/*
 * Plays caller-filled PCM buffers from a ring that rendering drains. RenderInto runs the
 * converter, which pulls buffers through InputProc and NextInput, and adds the result to the mix.
 * Used-up buffers and changes of the running state become events in a fixed list, which
 * DeliverNotifications empties, calling the callback or the listener with the mutex released. A
 * generation number, raised by each immediate stop, tells events of an earlier play from those of
 * the current one.
 */
#include "platform/audio/AudioBufferQueue.h"

#include "platform/audio/AudioDevice.h"

#include <algorithm>

namespace Vask
{

namespace
{

constexpr int kMaxEvents = AudioBufferQueue::kMaxQueued * 2 + 8;

} // namespace

AudioBufferQueue::AudioBufferQueue(AudioDevice& device, const AudioFormat& format, OutputCallback callback,
                                   void* context)
    : mDevice(device), mFormat(format), mCallback(callback), mContext(context)
{
    mEvents.resize(kMaxEvents);
    // Two channels for the largest render; RenderInto cuts longer requests to this size instead of
    // allocating.
    mScratch.assign(size_t(device.GetMaxFrames()) * 2, 0.0f);
    mConverter.Init(format, AudioFormat::Float32(device.GetSampleRate(), 2));
    mDevice.AddNotificationClient(this);
    mDevice.Attach(this);
}

AudioBufferQueue::~AudioBufferQueue()
{
    mDevice.Detach(this);
    mDevice.RemoveNotificationClient(this);
}

AudioQueueBuffer* AudioBufferQueue::AllocateBuffer(uint32_t bytes, uint32_t packetDescriptions)
{
    auto buffer = std::make_unique<AudioQueueBuffer>();
    buffer->mStorage.assign(bytes, 0);
    buffer->mDescriptionStorage.resize(packetDescriptions);
    buffer->mAudioData = buffer->mStorage.data();
    buffer->mAudioDataBytesCapacity = bytes;
    buffer->mPacketDescriptions = packetDescriptions > 0 ? buffer->mDescriptionStorage.data() : nullptr;
    buffer->mPacketDescriptionCapacity = packetDescriptions;
    mBuffers.push_back(std::move(buffer));
    return mBuffers.back().get();
}

void AudioBufferQueue::FreeBuffer(AudioQueueBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Rebuilds the ring from slot 0 in play order without this buffer, which may have been
        // queued more than once.
        std::array<Entry, kMaxQueued> kept;
        int count = 0;
        for (int i = 0; i < mCount; ++i)
        {
            const Entry& entry = mQueue[(mHead + i) % kMaxQueued];
            if (entry.mBuffer != buffer)
                kept[count++] = entry;
        }
        mQueue = kept;
        mHead = 0;
        mCount = count;
        if (mFeeding == buffer)
        {
            mFeeding = nullptr;
            // The converter reads the buffer's storage in place, so its pointer must go before the
            // storage does.
            mConverter.Reset();
        }
        // Marks pending events with a generation that mGeneration, counting up from 0, does not
        // reach, so DeliverNotifications skips them.
        for (int i = 0; i < mEventCount; ++i)
            if (mEvents[i].mBuffer == buffer)
                mEvents[i].mGeneration = ~uint64_t(0);
    }
    mBuffers.erase(std::remove_if(mBuffers.begin(), mBuffers.end(),
                                  [buffer](const std::unique_ptr<AudioQueueBuffer>& b)
                                  { return b.get() == buffer; }),
                   mBuffers.end());
}

int32_t AudioBufferQueue::Enqueue(AudioQueueBuffer* buffer, uint32_t trimFramesAtStart,
                                  uint32_t trimFramesAtEnd)
{
    if (buffer == nullptr || buffer->mAudioDataByteSize > buffer->mAudioDataBytesCapacity)
        return kErrorInvalidBuffer;
    std::lock_guard<std::mutex> lock(mMutex);
    // Applies only to the thread now inside a callback or listener whose event is older than the
    // last immediate stop; other threads may queue for the next play at once.
    if (mDeliveringThread == std::this_thread::get_id() && mDeliveringGeneration != mGeneration)
        return kErrorStaleBuffer;
    if (mCount == kMaxQueued)
        return kErrorQueueFull;
    mQueue[(mHead + mCount) % kMaxQueued] = Entry{buffer, trimFramesAtStart, trimFramesAtEnd};
    ++mCount;
    return 0;
}

void AudioBufferQueue::PushEvent(AudioQueueBuffer* buffer)
{
    // An event that finds the list full is dropped, as growing the list would allocate during
    // rendering.
    if (mEventCount < kMaxEvents)
        mEvents[mEventCount++] = Event{buffer, mGeneration};
}

// Needs mMutex held. The buffers stay allocated and produce no events, so their owner may queue
// them again.
void AudioBufferQueue::DropQueued()
{
    mHead = 0;
    mCount = 0;
    mFeeding = nullptr;
    mStopWhenDrained = false;
    mConverter.Reset();
}

int32_t AudioBufferQueue::Start()
{
    if (!IsValid())
        return kErrorBadFormat;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Resumes a paused queue; as mRunning stayed true through the pause, no event follows.
        mPaused.store(false);
        if (mRunning.load())
            return 0;
        mRunning.store(true);
        PushEvent(nullptr);
    }
    mDevice.RequestNotifications();
    return 0;
}

int32_t AudioBufferQueue::Pause()
{
    mPaused.store(true);
    return 0;
}

int32_t AudioBufferQueue::Stop(bool immediate)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Asked before the start, the queue still stops once what was queued has played.
        if (!immediate)
        {
            // RenderInto acts on this at the first fill that falls short with the ring empty.
            mStopWhenDrained = true;
            return 0;
        }
        // Outdates the buffer events not yet delivered. Events with a null buffer still go out,
        // whatever their generation, so the listener hears of the stop.
        ++mGeneration;
        DropQueued();
        if (!mRunning.load())
            return 0;
        mRunning.store(false);
        mPaused.store(false);
        PushEvent(nullptr);
    }
    mDevice.RequestNotifications();
    return 0;
}

void AudioBufferQueue::SetRunningListener(RunningListener listener, void* context)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mListener = listener;
    mListenerContext = context;
}

void AudioBufferQueue::DeliverNotifications()
{
    for (;;)
    {
        Event event;
        RunningListener listener;
        void* listenerContext;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mEventCount == 0)
                return;
            event = mEvents[0];
            std::move(mEvents.begin() + 1, mEvents.begin() + mEventCount, mEvents.begin());
            --mEventCount;
            // A buffer of a play stopped at once since has been dropped, and is not handed back.
            if (event.mBuffer != nullptr && event.mGeneration != mGeneration)
                continue;
            mDeliveringThread = std::this_thread::get_id();
            mDeliveringGeneration = event.mGeneration;
            listener = mListener;
            listenerContext = mListenerContext;
        }
        // Called without mMutex, so the callback can use Enqueue, Start or Stop, which lock it.
        if (event.mBuffer != nullptr)
            mCallback(mContext, this, event.mBuffer);
        else if (listener != nullptr)
            listener(listenerContext, this);
        std::lock_guard<std::mutex> lock(mMutex);
        // Cleared so that a later Enqueue from this thread, outside a callback, is not measured
        // against an old generation.
        mDeliveringThread = std::thread::id();
    }
}

int32_t AudioBufferQueue::InputProc(void* context, uint32_t* ioPackets, const void** data)
{
    return static_cast<AudioBufferQueue*>(context)->NextInput(ioPackets, data);
}

// Runs inside RenderInto's Fill, with mMutex already held. Giving 0 packets ends the fill, and the
// next render asks again, so a starved queue keeps running and picks up buffers queued later.
int32_t AudioBufferQueue::NextInput(uint32_t* ioPackets, const void** data)
{
    // The converter asks again only once it has read all of the buffer it was given.
    if (mFeeding != nullptr)
    {
        PushEvent(mFeeding);
        mFeeding = nullptr;
    }
    const uint32_t frameBytes = mFormat.mBytesPerFrame;
    while (mCount > 0)
    {
        const Entry entry = mQueue[mHead];
        mHead = (mHead + 1) % kMaxQueued;
        --mCount;
        const uint32_t frames = frameBytes > 0 ? entry.mBuffer->mAudioDataByteSize / frameBytes : 0;
        // Trims are capped at the buffer's length. 4096 bytes of 4-byte frames make 1024 frames;
        // trims of 100 and 24 leave 900, starting at byte 400.
        const uint32_t trimmed = std::min(frames, entry.mTrimStart + entry.mTrimEnd);
        if (frames - trimmed == 0)
        {
            PushEvent(entry.mBuffer);
            continue;
        }
        mFeeding = entry.mBuffer;
        *data =
            static_cast<const uint8_t*>(entry.mBuffer->mAudioData) + size_t(entry.mTrimStart) * frameBytes;
        *ioPackets = frames - trimmed;
        return 0;
    }
    *ioPackets = 0;
    return 0;
}

void AudioBufferQueue::RenderInto(float* mix, uint32_t frames)
{
    bool notify = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mRunning.load() || mPaused.load())
            return;
        const int eventsBefore = mEventCount;
        frames = std::min<uint32_t>(frames, uint32_t(mScratch.size() / 2));
        uint32_t produced = frames;
        mConverter.Fill(&AudioBufferQueue::InputProc, this, &produced, mScratch.data());
        const float volume = mVolume.load();
        // Adds to the mix, so what is already there is kept; frames not produced add nothing.
        for (uint32_t i = 0; i < produced * 2; ++i)
            mix[i] += mScratch[i] * volume;
        // Running dry alone does not stop the queue; a stop must have been asked for.
        if (produced < frames && mStopWhenDrained && mCount == 0)
        {
            mStopWhenDrained = false;
            mFeeding = nullptr;
            mConverter.Reset();
            mRunning.store(false);
            PushEvent(nullptr);
        }
        notify = mEventCount != eventsBefore;
    }
    if (notify)
        mDevice.RequestNotifications();
}

} // namespace Vask
