#pragma once

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/PixelFormat.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Vask
{

// Image files decoded on worker threads ahead of their loads. A loader that knows which files
// come next asks for them; ImageService::LoadImage then takes a file's pixels from here (waiting
// for a decode under way) instead of decoding it on the loading thread. A file never asked for,
// or asked for with another compose colour, is not here and is decoded by its load as before.
class DecodeAhead
{
  public:
    // The process's decoder, with up to `workers` threads started as files are asked for.
    static DecodeAhead& Shared();

    explicit DecodeAhead(int workers);
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // Queues the decode of the file at path as ImageLib::GetImage with its alpha image would
    // make it, an alpha-only file coloured with compose (as ImageLib::gAlphaComposeColor holds
    // it), then premultiplied and converted to format (ImageService::ConvertPixels; 0 is RGBA
    // 8888). A path already asked for and not taken is left as it is; so is an unknown format.
    void Ask(const std::string& path, uint32_t compose, PixelFormat format);

    // Whether path was asked for with compose and format and not taken yet: then *image is its
    // decode (its pixels premultiplied and converted; null when the file could not be decoded),
    // waited for while it runs, or made on the calling thread when no worker has started it. A
    // path never asked for, or asked for otherwise (that decode is dropped), answers false: the
    // caller decodes the file itself.
    bool Take(const std::string& path, uint32_t compose, PixelFormat format,
              std::unique_ptr<ImageLib::Image>* image);

    // Drops every decode not taken: queued ones never start, finished ones are freed.
    void Forget();

    // Files asked for and not taken or forgotten yet.
    size_t Pending();

  private:
    enum class State
    {
        Queued,
        Running,
        Done
    };
    struct Entry
    {
        uint32_t compose = 0;
        int format = 0;
        State state = State::Queued;
        std::unique_ptr<ImageLib::Image> image;
    };

    void Work();

    const int mMaxWorkers;
    std::mutex mLock;
    std::condition_variable mQueued;
    std::condition_variable mDone;
    std::map<std::string, std::shared_ptr<Entry>> mEntries;
    std::deque<std::string> mQueue;
    std::vector<std::thread> mWorkers;
    int mIdle = 0;
    bool mStopping = false;
};

} // namespace Vask
