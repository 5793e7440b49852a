/*
 * Keeps a byte vector and its length in bits, which SetData and Clear change together, while the
 * getters and the decoder read the vector alone.
 */
#include "framework/core/Buffer.h"

#include "platform/Unicode.h"

namespace Vask
{

Buffer::Buffer() : mDataBitSize(0), mReadBitPos(0), mWriteBitPos(0) {}

Buffer::~Buffer() = default;

void Buffer::SetData(unsigned char* data, int length)
{
    // The copy is finished before the old bytes are dropped, so data may point into this buffer's
    // own content.
    std::vector<unsigned char> bytes;
    if (data != nullptr && length > 0)
        bytes.assign(data, data + length);
    mData.swap(bytes);
    mDataBitSize = (long long)mData.size() * 8;
}

void Buffer::Clear()
{
    mDataBitSize = 0;
    mReadBitPos = 0;
    mWriteBitPos = 0;
    mData.clear();
}

unsigned char* Buffer::GetDataPtr() const
{
    // The pointer is good only until the next SetData or Clear.
    return mData.empty() ? nullptr : const_cast<unsigned char*>(mData.data());
}

int Buffer::GetDataLen() const
{
    // The byte count itself: the bit length would overflow for contents of 256 MiB and more.
    return int(mData.size());
}

std::wstring Buffer::UTF8ToWideString() const
{
    std::wstring result =
        Unicode::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(mData.data()), mData.size()));
    // After decoding, the mark is one character rather than the three bytes EF BB BF.
    if (!result.empty() && result[0] == 0xFEFF)
        result.erase(0, 1);
    return result;
}

} // namespace Vask
