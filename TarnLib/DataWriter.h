#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace Vask
{

// Writes the little-endian binary stream into a file or into a growing memory block.
// Bits are packed least significant first into whole bytes; any byte field ends a bit run.
// File and memory targets produce identical bytes for the same calls.
class DataWriter
{
  public:
    DataWriter() = default;
    DataWriter(const DataWriter&) = delete;
    DataWriter& operator=(const DataWriter&) = delete;
    virtual ~DataWriter();

    bool OpenFile(const std::string& path);
    void OpenMemory(unsigned long initialSize);

    // Writes a pending bit byte to an open file, closes the target and returns to idle.
    // False when any write to the file or the close itself failed (a memory target is always
    // true), so a saver can keep the previous file instead of replacing it.
    bool Close();

    // True once a write to the current file has failed.
    bool HasWriteError() const { return mWriteError; }

    void WriteBytes(const void* data, unsigned long n);
    void WriteByte(unsigned char value);
    void WriteShort(unsigned short value);
    void WriteLong(unsigned long value);
    void WriteBool(bool value);
    void WriteFloat(float value);

    // A 16-bit byte count, then the bytes (narrow) or 32-bit code units (wide). A string whose
    // byte count does not fit 16 bits throws std::length_error and writes nothing.
    void WriteString(const std::string& value);
    void WriteString(const std::wstring& value);

    void WriteBit(bool bit);
    void EndBit();

    // Overwrites four bytes of the memory block (within its capacity); no effect on a file.
    void SetLong(unsigned long value, unsigned long pos);

    const void* GetDataPtr() const { return mData; }
    unsigned long GetDataLen() const { return mDataLen; }
    unsigned long GetPos() const { return mDataLen; }

    static constexpr unsigned long kMaxStringBytes = 0xFFFF;

  private:
    void Grow(unsigned long needed);
    void FlushBitByte();
    void FileWrite(const void* data, size_t n);

    FILE* mFile = nullptr;
    unsigned char* mData = nullptr;
    uint32_t mDataLen = 0;
    uint32_t mCapacity = 0;
    unsigned char mBitByte = 0;
    int mBitIndex = 0;
    bool mWriteError = false;
};

} // namespace Vask
