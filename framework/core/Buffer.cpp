#include "framework/core/Buffer.h"

#include "framework/core/VaskString.h"

namespace Vask
{

Buffer::Buffer() : mDataBitSize(0), mReadBitPos(0), mWriteBitPos(0) {}

Buffer::~Buffer() = default;

void Buffer::SetData(unsigned char* data, int length)
{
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
    return mData.empty() ? nullptr : const_cast<unsigned char*>(mData.data());
}

int Buffer::GetDataLen() const
{
    // The byte count itself: the bit length would overflow for contents of 256 MiB and more.
    return int(mData.size());
}

std::wstring Buffer::UTF8ToWideString() const
{
    std::wstring result;
    result.reserve(mData.size());
    const char* pos = reinterpret_cast<const char*>(mData.data());
    int left = int(mData.size());
    bool first = true;
    while (left > 0)
    {
        wchar_t c = 0;
        int used = GetUTF8Char(&pos, left, &c);
        if (used == 0)
            break;
        left -= used;
        if (!(first && c == 0xFEFF))
            result.push_back(c);
        first = false;
    }
    return result;
}

} // namespace Vask
