#pragma once

#include "content/CircularBuffer.h"

#include <cstddef>
#include <memory>
#include <span>
#include <zlib.h>

namespace Vask::DiffArchive
{

// Inflates a zlib stream (RFC 1950) handed in as pieces, straight into a ring buffer that keeps
// the decompressed bytes until they are read. The first inflate error latches: every later call does
// nothing. The decompressed size is capped; going over it is an error too.
class ZipIn
{
  public:
    static constexpr size_t kInputSize = 65536;
    static constexpr size_t kOutputPiece = 72089;
    static constexpr size_t kDefaultMaxOutput = size_t(64) << 20;

    // dataTypeHint goes into the stream's data-type field; decompression does not use it.
    explicit ZipIn(int dataTypeHint);
    ~ZipIn();
    ZipIn(const ZipIn&) = delete;
    ZipIn& operator=(const ZipIn&) = delete;

    void SetMaxOutput(size_t bytes) { mMaxOutput = bytes; }

    // Takes whole items of compressed input and answers how many it took; fewer than itemCount
    // means that decompression failed.
    unsigned long AddData(const void* data, unsigned long itemSize, unsigned long itemCount);
    // Inflates the buffered input; true only when the end of the stream was reached in this call.
    bool Flush();
    // Copies out whole items of decompressed data and answers how many; a partial item stays.
    unsigned long ReadData(void* buffer, unsigned long itemSize, unsigned long itemCount);
    // Consumes `count` decompressed bytes in place and points `span` at them; false, consuming
    // nothing, when fewer are held. When the whole stream was inflated before the first read,
    // the bytes never move: they stay in the storage ReleaseOutput hands over.
    bool ReadSpan(size_t count, std::span<const unsigned char>* span)
    {
        return mOutput.ReadSpan(count, span);
    }
    // Hands over the ring's storage (every span read from it points into it) and holds nothing
    // after.
    ByteVector ReleaseOutput() { return mOutput.ReleaseStorage(); }
    unsigned long GetDataAvailable() const { return mOutput.Held(); }

    bool Failed() const { return mError; }
    // True once the stream's end (with a matching checksum) was reached.
    bool StreamEnded() const { return mEnded; }
    // True when the error was the size cap.
    bool TooLarge() const { return mTooLarge; }

  private:
    // Inflates the whole input buffer and empties it; true when the stream ended in this call.
    bool InflateInput();

    z_stream mStream{};
    std::unique_ptr<unsigned char[]> mInput;
    size_t mInputCount = 0;
    CircularBuffer mOutput;
    size_t mMaxOutput = kDefaultMaxOutput;
    size_t mTotalOutput = 0;
    bool mError = false;
    bool mInitFailed = false;
    bool mEnded = false;
    bool mTooLarge = false;
};

} // namespace Vask::DiffArchive
