/*
 * Collects compressed items in a fixed input buffer, inflates them straight into an output ring
 * and hands the result out as whole items. AddData inflates only when the buffer has no room for
 * the next item, so Flush must follow the last call to process the remainder. Once mError is set,
 * no more input is accepted, while output already held can still be read.
 */
#include "content/ZipIn.h"

#include <algorithm>
#include <cstring>

namespace Vask::DiffArchive
{

ZipIn::ZipIn(int dataTypeHint) : mInput(new unsigned char[kInputSize]), mOutput()
{
    mStream.data_type = dataTypeHint;
    if (inflateInit(&mStream) != Z_OK)
    {
        mError = true;
        mInitFailed = true;
    }
}

ZipIn::~ZipIn()
{
    if (!mInitFailed)
        inflateEnd(&mStream);
}

unsigned long ZipIn::AddData(const void* data, unsigned long itemSize, unsigned long itemCount)
{
    if (mError || itemSize == 0 || itemCount == 0 || !data || itemSize > kInputSize)
        return 0;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    unsigned long taken = 0;
    while (taken < itemCount && !mError)
    {
        size_t fit = std::min<size_t>((kInputSize - mInputCount) / itemSize, itemCount - taken);
        std::memcpy(mInput.get() + mInputCount, bytes + size_t(taken) * itemSize, fit * itemSize);
        mInputCount += fit * itemSize;
        taken += fit;
        // Items remain only when the free space is smaller than one item. Inflating empties the
        // buffer, and as an item is at most kInputSize, the next pass fits at least one.
        if (taken < itemCount && mInputCount >= kInputSize - itemSize)
            InflateInput();
    }
    return taken;
}

bool ZipIn::Flush()
{
    if (mError || mInputCount == 0)
        return false;
    return InflateInput();
}

bool ZipIn::InflateInput()
{
    bool endedHere = false;
    mStream.next_in = mInput.get();
    mStream.avail_in = uInt(mInputCount);
    for (;;)
    {
        // Inflate writes in place into the ring; what it produced is held only once it passed the
        // size cap.
        mStream.next_out = mOutput.WriteSpace(kOutputPiece);
        mStream.avail_out = uInt(kOutputPiece);
        int result = inflate(&mStream, Z_NO_FLUSH);
        // Z_BUF_ERROR only means that no progress was possible without more input, so the stream
        // can go on with the next data.
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
        {
            mError = true;
            break;
        }
        size_t produced = kOutputPiece - mStream.avail_out;
        // Compares with what the cap still allows, in a form that can't wrap below zero: with a
        // cap of 100 and 90 produced, 12 more bytes exceed the remaining 10 and are not committed.
        if (produced > mMaxOutput - std::min(mMaxOutput, mTotalOutput))
        {
            mError = true;
            mTooLarge = true;
            break;
        }
        mTotalOutput += produced;
        mOutput.CommitWrite(produced);
        if (result == Z_STREAM_END)
        {
            // True just for the call that first reaches the stream's end; later calls report
            // false.
            endedHere = !mEnded;
            mEnded = true;
            break;
        }
        // Unused output space shows that the input is used up, while a full piece may mean more is
        // waiting, so the loop runs again.
        if (result == Z_BUF_ERROR || mStream.avail_out > 0)
            break;
    }
    mInputCount = 0;
    return endedHere;
}

unsigned long ZipIn::ReadData(void* buffer, unsigned long itemSize, unsigned long itemCount)
{
    if (itemSize == 0 || itemCount == 0)
        return 0;
    // Whole items only, copied in one piece.
    unsigned long copied = std::min<unsigned long>(itemCount, mOutput.Held() / itemSize);
    // With 10 bytes held and items of 4, two items are copied and 2 bytes stay for a later call.
    mOutput.PeekData(static_cast<unsigned char*>(buffer), size_t(copied) * itemSize);
    mOutput.Discard(size_t(copied) * itemSize);
    return copied;
}

} // namespace Vask::DiffArchive
