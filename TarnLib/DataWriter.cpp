/*
 * Serializes integers, floats, strings and single bits as little-endian bytes to one target at a
 * time, either a file or a heap block. The typed writers turn their value into bytes and hand them
 * to WriteBytes, which tests mData first and then mFile; with neither open the bytes are dropped.
 * WriteBit shares mBitIndex with WriteBytes, so a byte write in the middle of a bit run makes the
 * next bit start a new byte. Close frees the memory block, so its contents must be taken before
 * that.
 */
#include "TarnLib/DataWriter.h"

#include <cstring>
#include <stdexcept>

namespace Vask
{

namespace
{

constexpr unsigned long kMinBlock = 32;
constexpr unsigned long kMaxBlock = 0xFFFFFFFFul;

// Storing by shifts keeps the byte order independent of the host and needs no alignment of p:
// 0x12345678 becomes 78 56 34 12.
void StoreLE32(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

} // namespace

DataWriter::~DataWriter()
{
    Close();
}

bool DataWriter::OpenFile(const std::string& path)
{
    Close();
    mFile = std::fopen(path.c_str(), "wb");
    return mFile != nullptr;
}

void DataWriter::OpenMemory(unsigned long initialSize)
{
    // The old target is closed before the size check, so a length_error leaves the writer idle.
    Close();
    if (initialSize < kMinBlock)
        initialSize = kMinBlock;
    if (initialSize > kMaxBlock)
        throw std::length_error("DataWriter: memory block too large");
    mData = new unsigned char[initialSize];
    mCapacity = static_cast<uint32_t>(initialSize);
    mDataLen = 0;
}

bool DataWriter::Close()
{
    bool ok = true;
    if (mFile)
    {
        // Bits still held in mBitByte must reach the file before fclose, which can itself fail
        // while writing out buffered data.
        FlushBitByte();
        if (std::fclose(mFile) != 0)
            mWriteError = true;
        ok = !mWriteError;
        mFile = nullptr;
    }
    delete[] mData;
    mData = nullptr;
    mDataLen = 0;
    mCapacity = 0;
    mBitByte = 0;
    mBitIndex = 0;
    mWriteError = false;
    return ok;
}

void DataWriter::FileWrite(const void* data, size_t n)
{
    if (n > 0 && std::fwrite(data, 1, n, mFile) != n)
        mWriteError = true;
}

void DataWriter::FlushBitByte()
{
    if (mFile && mBitIndex != 0)
    {
        FileWrite(&mBitByte, 1);
        mBitByte = 0;
        mBitIndex = 0;
    }
}

void DataWriter::Grow(unsigned long needed)
{
    unsigned long capacity = mCapacity < kMinBlock ? kMinBlock : mCapacity;
    // Doubling keeps repeated appends cheap: a capacity of 32 with 100 bytes needed goes to 64,
    // then 128.
    while (capacity < needed)
        capacity *= 2;
    if (capacity > kMaxBlock)
        capacity = kMaxBlock;
    auto* block = new unsigned char[capacity];
    if (mDataLen > 0)
        std::memcpy(block, mData, mDataLen);
    delete[] mData;
    mData = block;
    mCapacity = static_cast<uint32_t>(capacity);
}

void DataWriter::WriteBytes(const void* data, unsigned long n)
{
    if (mData)
    {
        if (n > kMaxBlock - mDataLen)
            throw std::length_error("DataWriter: memory stream exceeds 4 GiB");
        if (mDataLen + n > mCapacity)
            Grow(mDataLen + n);
        if (n > 0)
            std::memcpy(mData + mDataLen, data, n);
        mDataLen += static_cast<uint32_t>(n);
        // Even a zero-length write ends the bit run, as the flush does for a file.
        mBitIndex = 0;
    }
    else if (mFile)
    {
        FlushBitByte();
        FileWrite(data, n);
    }
}

void DataWriter::WriteByte(unsigned char value)
{
    WriteBytes(&value, 1);
}

void DataWriter::WriteShort(unsigned short value)
{
    unsigned char b[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
    WriteBytes(b, 2);
}

void DataWriter::WriteLong(unsigned long value)
{
    unsigned char b[4];
    StoreLE32(b, static_cast<uint32_t>(value));
    WriteBytes(b, 4);
}

void DataWriter::WriteBool(bool value)
{
    WriteByte(value ? 1 : 0);
}

void DataWriter::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    WriteLong(bits);
}

void DataWriter::WriteString(const std::string& value)
{
    if (value.size() > kMaxStringBytes)
        throw std::length_error("DataWriter: string longer than 65535 bytes");
    WriteShort(static_cast<unsigned short>(value.size()));
    WriteBytes(value.data(), value.size());
}

void DataWriter::WriteString(const std::wstring& value)
{
    // Each character takes four bytes whatever the size of wchar_t, and the prefix counts bytes:
    // two characters store a count of 8.
    if (value.size() > kMaxStringBytes / 4)
        throw std::length_error("DataWriter: wide string longer than 16383 characters");
    std::string bytes(value.size() * 4, '\0');
    for (size_t i = 0; i < value.size(); ++i)
        StoreLE32(reinterpret_cast<unsigned char*>(&bytes[i * 4]), static_cast<uint32_t>(value[i]));
    WriteShort(static_cast<unsigned short>(bytes.size()));
    WriteBytes(bytes.data(), bytes.size());
}

void DataWriter::WriteBit(bool bit)
{
    if (mData)
    {
        // The byte is appended as zero and then filled in place, so the bits 1, 0, 1 leave 0x05.
        if (mBitIndex == 0)
            WriteByte(0);
        if (bit)
            mData[mDataLen - 1] |= static_cast<unsigned char>(1u << mBitIndex);
        mBitIndex = (mBitIndex + 1) & 7;
    }
    else if (mFile)
    {
        if (bit)
            mBitByte |= static_cast<unsigned char>(1u << mBitIndex);
        if (++mBitIndex == 8)
            FlushBitByte();
    }
}

void DataWriter::EndBit()
{
    // A file still lacks its partial byte, while the memory block already holds it.
    if (mFile)
        FlushBitByte();
    else
        mBitIndex = 0;
}

void DataWriter::SetLong(unsigned long value, unsigned long pos)
{
    // Testing pos first keeps the subtraction from wrapping. The length stays as it is, so this
    // suits a field reserved earlier with WriteLong.
    if (!mData || pos > mCapacity || mCapacity - pos < 4)
        return;
    StoreLE32(mData + pos, static_cast<uint32_t>(value));
}

} // namespace Vask
