/*
 * Decodes little-endian values from one source at a time, either a file or a memory block. The
 * typed reads go through ReadBytes, which advances the position and throws when too little is
 * left. Single bits come from a buffered byte, and mBitByte and mBitIndex carry its state between
 * calls. Both open methods close the previous source first, so a reader can be reused.
 */
#include "TarnLib/DataReader.h"

#include "TarnLib/DataReaderException.h"
#include "platform/AtomicFile.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace Vask
{

namespace
{

constexpr uint64_t kUnknownSize = std::numeric_limits<uint64_t>::max();

// Built by shifts, so the result does not depend on the host's byte order: bytes 1, 2, 0, 0 give
// 513.
uint32_t LoadLE32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

DataReader::~DataReader()
{
    Close();
}

bool DataReader::OpenFile(const std::string& path)
{
    Close();
    const int fd = OpenRegularFileForReading(path);
    mFile = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    if (!mFile)
    {
        // Without a stream, nothing else would close the descriptor.
        if (fd >= 0)
            close(fd);
        return false;
    }
    mFileSize = kUnknownSize;
    // The size serves only GetBitsLeft. If it cannot be found the file still opens, and the
    // remaining amount counts as unlimited.
    if (std::fseek(mFile, 0, SEEK_END) == 0)
    {
        long size = std::ftell(mFile);
        if (size >= 0)
            mFileSize = static_cast<uint64_t>(size);
    }
    if (std::fseek(mFile, 0, SEEK_SET) != 0)
        mFileSize = kUnknownSize;
    return true;
}

void DataReader::OpenMemory(const void* data, unsigned long length, bool takeOwnership)
{
    Close();
    mData = static_cast<const unsigned char*>(data);
    // A null block leaves the reader without a source, so its length is forced to 0.
    mDataLen = mData ? length : 0;
    mOwnsBlock = takeOwnership;
}

void DataReader::Close()
{
    if (mFile)
        std::fclose(mFile);
    mFile = nullptr;
    if (mOwnsBlock)
        delete[] const_cast<unsigned char*>(mData);
    mData = nullptr;
    mDataLen = 0;
    mReadPos = 0;
    mOwnsBlock = false;
    mBitByte = 0;
    mBitIndex = 0;
    mFileSize = 0;
    mFilePos = 0;
}

void DataReader::Underflow()
{
    throw DataReaderException(std::wstring());
}

void DataReader::ReadBytes(void* dest, unsigned long n)
{
    // A byte read drops the unread bits of the current bit byte, so the next ReadBit starts on a
    // fresh one.
    mBitIndex = 0;
    if (mData)
    {
        // Compared by subtraction because adding n to the position could overflow. With 10 bytes,
        // position 8 and n 4, only 2 remain: the position becomes 12 and the read throws.
        if (mReadPos > mDataLen || n > mDataLen - mReadPos)
        {
            // Stay past the end (saturating, so the position can never wrap back into range).
            mReadPos = n > kUnknownSize - mReadPos ? kUnknownSize : mReadPos + n;
            if (mReadPos <= mDataLen)
                mReadPos = mDataLen + 1;
            Underflow();
        }
        if (n > 0)
            std::memcpy(dest, mData + mReadPos, n);
        mReadPos += n;
    }
    else if (mFile)
    {
        size_t got = n > 0 ? std::fread(dest, 1, n, mFile) : 0;
        // A short read still counts the bytes it consumed, so GetBitsLeft stays right.
        mFilePos += got;
        if (got < n)
            Underflow();
    }
    else
    {
        Underflow();
    }
}

unsigned char DataReader::ReadByte()
{
    unsigned char b;
    ReadBytes(&b, 1);
    return b;
}

unsigned short DataReader::ReadShort()
{
    unsigned char b[2];
    ReadBytes(b, 2);
    return static_cast<unsigned short>(b[0] | (b[1] << 8));
}

unsigned long DataReader::ReadLong()
{
    unsigned char b[4];
    ReadBytes(b, 4);
    return LoadLE32(b);
}

bool DataReader::ReadBool()
{
    return ReadByte() != 0;
}

float DataReader::ReadFloat()
{
    uint32_t bits = static_cast<uint32_t>(ReadLong());
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// The 16-bit length allows up to 65535 bytes. The swap comes last, so a failed read leaves value
// as it was.
void DataReader::ReadString(std::string& value)
{
    unsigned short n = ReadShort();
    std::string bytes(n, '\0');
    ReadBytes(bytes.data(), n);
    value.swap(bytes);
}

// The stored length counts bytes, four to a character. A length of 10 gives 2 characters, and the
// 2 spare bytes are read but dropped.
void DataReader::ReadString(std::wstring& value)
{
    unsigned short n = ReadShort();
    std::string bytes(n, '\0');
    ReadBytes(bytes.data(), n);
    std::wstring chars(n / 4, L'\0');
    for (size_t i = 0; i < chars.size(); ++i)
        chars[i] = static_cast<wchar_t>(LoadLE32(reinterpret_cast<const unsigned char*>(&bytes[i * 4])));
    value.swap(chars);
}

void DataReader::ReadStringToWString(std::wstring& value)
{
    std::string bytes;
    ReadString(bytes);
    std::wstring chars(bytes.size(), L'\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        chars[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
    value.swap(chars);
}

// Bits come lowest first: byte 5 yields 1, 0, 1, then zeros. After the eighth bit the index wraps
// to 0, which makes the next call fetch a byte.
bool DataReader::ReadBit()
{
    if (mBitIndex == 0)
        ReadBytes(&mBitByte, 1);
    bool bit = (mBitByte >> mBitIndex) & 1;
    mBitIndex = (mBitIndex + 1) & 7;
    return bit;
}

bool DataReader::CanReadBytes(int n) const
{
    uint64_t want = n > 0 ? static_cast<uint64_t>(n) : 0;
    if (!mData)
        return want == 0;
    return mReadPos <= mDataLen && want <= mDataLen - mReadPos;
}

// The pointer leads into the block itself, so it is valid only as long as the block is. A file
// source throws.
const void* DataReader::ReadBytesFromMem(unsigned long n)
{
    if (!mData)
        Underflow();
    if (mReadPos > mDataLen || n > mDataLen - mReadPos)
    {
        mReadPos = mDataLen + 1;
        Underflow();
    }
    const void* p = mData + mReadPos;
    mReadPos += n;
    return p;
}

uint64_t DataReader::GetBitsLeft() const
{
    uint64_t bytes = 0;
    if (mData)
        bytes = mReadPos < mDataLen ? mDataLen - mReadPos : 0;
    else if (mFile)
    {
        if (mFileSize == kUnknownSize)
            return kUnknownSize;
        bytes = mFilePos < mFileSize ? mFileSize - mFilePos : 0;
    }
    // With 3 whole bytes left and mBitIndex at 3, 5 bits are pending and the result is 29.
    uint64_t pending = mBitIndex != 0 ? static_cast<uint64_t>(8 - mBitIndex) : 0;
    return bytes * 8 + pending;
}

} // namespace Vask
