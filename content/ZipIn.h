#pragma once

#include "content/CircularBuffer.h"

#include <cstddef>
#include <memory>
#include <zlib.h>

namespace Vask::DiffArchive
{

// Inflates a zlib stream (RFC 1950) handed in as pieces, keeping the decompressed bytes in a
// ring buffer until they are read. The first inflate error latches: every later call does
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
    std::unique_ptr<unsigned char[]> mPiece;
    CircularBuffer mOutput;
    size_t mMaxOutput = kDefaultMaxOutput;
    size_t mTotalOutput = 0;
    bool mError = false;
    bool mInitFailed = false;
    bool mEnded = false;
    bool mTooLarge = false;
};

} // namespace Vask::DiffArchive
