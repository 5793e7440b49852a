#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace Vask
{

// Reads the little-endian binary stream written by DataWriter from a file or a memory block.
// Every read that runs past the end, or has no source, throws DataReaderException; once a
// memory read has run past the end, every further read throws as well.
class DataReader
{
  public:
    DataReader() = default;
    DataReader(const DataReader&) = delete;
    DataReader& operator=(const DataReader&) = delete;
    virtual ~DataReader();

    // Reads the regular file through OpenRegularFileForReading (within kMaxPlayerFolderFileSize,
    // never waiting for a pipe); false when it cannot be opened.
    bool OpenFile(const std::string& path);
    // With takeOwnership the block (an array allocation of unsigned char) is freed on Close.
    void OpenMemory(const void* data, unsigned long length, bool takeOwnership);
    void Close();

    void ReadBytes(void* dest, unsigned long n);
    unsigned char ReadByte();
    unsigned short ReadShort();
    unsigned long ReadLong();
    bool ReadBool();
    float ReadFloat();

    void ReadString(std::string& value);
    void ReadString(std::wstring& value);
    // Reads a narrow string and widens each byte to the character of the same value.
    void ReadStringToWString(std::wstring& value);

    bool ReadBit();
    void EndBit() { mBitIndex = 0; }

    // Whether n more bytes remain in a memory source; false for a file source when n > 0.
    bool CanReadBytes(int n) const;

    // Points at the next n bytes of the memory source without copying and skips them.
    const void* ReadBytesFromMem(unsigned long n);

    // Upper bound of the bits that can still be read from either kind of source (all the
    // remaining bytes plus the unread bits of a pending bit byte). Used to refuse element
    // counts that the rest of the stream cannot possibly hold.
    uint64_t GetBitsLeft() const;

  private:
    void Underflow();

    FILE* mFile = nullptr;
    const unsigned char* mData = nullptr;
    uint64_t mDataLen = 0;
    uint64_t mReadPos = 0; // may stand past mDataLen after an underflow, never wraps
    bool mOwnsBlock = false;
    unsigned char mBitByte = 0;
    int mBitIndex = 0;

    uint64_t mFileSize = 0; // bytes in the file at open (UINT64_MAX when unknown)
    uint64_t mFilePos = 0;
};

} // namespace Vask
