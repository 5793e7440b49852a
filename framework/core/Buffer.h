#pragma once

#include <string>
#include <vector>

namespace Vask
{

// An owned block of bytes: whole files are read into one and loaders take its bytes.
class Buffer
{
  public:
    Buffer();
    virtual ~Buffer();

    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    // Replaces the content with a copy of length bytes; a null or negative-length source
    // leaves the buffer empty. The positions are kept.
    void SetData(unsigned char* data, int length);
    void Clear();

    // Null when the content is empty.
    unsigned char* GetDataPtr() const;
    int GetDataLen() const;

    // The content decoded as UTF-8, without a leading byte-order mark; each bad sequence becomes
    // U+FFFD.
    std::wstring UTF8ToWideString() const;

  private:
    std::vector<unsigned char> mData;
    long long mDataBitSize; // eight times the byte count
    int mReadBitPos;
    int mWriteBitPos;
};

} // namespace Vask
