#pragma once

#include "platform/audio/AudioFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vask
{

// Reads the packets of one sound file through libsndfile. The file's samples are handed out as
// interleaved linear PCM: signed 16-bit for 8- and 16-bit integer files, 32-bit float for every
// other encoding, one frame a packet. Not thread-safe: one thread reads at a time.
class AudioFileReader
{
  public:
    // Encoder delay and padding of a file's packet table, in frames.
    struct PacketTable
    {
        int64_t mValidFrames = 0;
        int32_t mPrimingFrames = 0;
        int32_t mRemainderFrames = 0;
    };

    AudioFileReader() = default;
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    // Opens the file for reading; false with GetError() set to "<path>: <reason>". An open file
    // is closed first.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return mFile != nullptr; }

    const AudioFormat& GetFormat() const { return mFormat; }
    int64_t GetPacketCount() const { return mPacketCount; }
    int64_t GetAudioByteCount() const { return mPacketCount * int64_t(mFormat.mBytesPerPacket); }
    // The upper bound of one packet's size in bytes.
    uint32_t GetMaximumPacketSize() const { return mFormat.mBytesPerPacket; }
    // The file's magic cookie ("kuki" chunk), empty when it has none.
    const std::vector<uint8_t>& GetMagicCookie() const { return mCookie; }
    // The file's packet table ("pakt" chunk); false when it has none.
    bool GetPacketTable(PacketTable* table) const;

    // Reads up to *ioPackets packets from packet `start` into `out` (room for that many
    // packets). *ioPackets gets the packets read (0 at or past the end) and *outBytes their
    // size. False on a read error or a bad start, with nothing counted as read.
    bool ReadPackets(int64_t start, uint32_t* ioPackets, void* out, uint32_t* outBytes);

    const std::string& GetPath() const { return mPath; }
    const std::string& GetError() const { return mError; }

  private:
    bool Fail(const std::string& reason);
    void ReadChunks();

    void* mFile = nullptr; // SNDFILE*
    std::string mPath;
    std::string mError;
    AudioFormat mFormat;
    int64_t mPacketCount = 0;
    int64_t mPosition = 0; // the file's read position, in packets
    std::vector<uint8_t> mCookie;
    bool mHasPacketTable = false;
    PacketTable mPacketTable;
};

} // namespace Vask
