/*
 * Opens a sound file through libsndfile and serves its frames as 16-bit or float packets. Open
 * checks the stream, refuses files whose data is cut short, picks the output format and then reads
 * the cookie and packet table chunks. ReadPackets works from any start packet and tracks the file
 * position, so reads in sequence need no seek. Failures in Open go through Fail, which closes the
 * file and leaves only the path and the error text.
 */
#include "platform/audio/AudioFileReader.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace Vask
{

namespace
{

SNDFILE* Handle(void* file)
{
    return static_cast<SNDFILE*>(file);
}

// A chunk's bytes, empty when the file has no chunk of that id.
std::vector<uint8_t> ReadChunk(SNDFILE* file, const char* id)
{
    SF_CHUNK_INFO info;
    std::memset(&info, 0, sizeof(info));
    // The struct was zeroed and one byte is held back, so the id stays terminated.
    std::strncpy(info.id, id, sizeof(info.id) - 1);
    info.id_size = unsigned(std::strlen(id));
    SF_CHUNK_ITERATOR* it = sf_get_chunk_iterator(file, &info);
    if (it == nullptr)
        return {};
    SF_CHUNK_INFO data;
    std::memset(&data, 0, sizeof(data));
    // An empty chunk is treated like a missing one.
    if (sf_get_chunk_size(it, &data) != SF_ERR_NO_ERROR || data.datalen == 0)
        return {};
    // libsndfile writes into memory the caller provides, so the size is asked for first and the
    // buffer made to fit.
    std::vector<uint8_t> bytes(data.datalen);
    data.data = bytes.data();
    if (sf_get_chunk_data(it, &data) != SF_ERR_NO_ERROR)
        return {};
    bytes.resize(data.datalen);
    return bytes;
}

// libsndfile shortens the data of a cut-off file to what is there and notes the size the header
// gave ("data : 2000 (should be 1400)") in its log.
bool DataTruncated(SNDFILE* file)
{
    char log[4096] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof(log) - 1);
    for (const char* line = log; line != nullptr && *line != 0;)
    {
        const char* end = std::strchr(line, '\n');
        const std::string text(line, end != nullptr ? size_t(end - line) : std::strlen(line));
        // rfind with position 0 tests only the start of the line, so "data" further along does not
        // match.
        if (text.rfind("data", 0) == 0 && text.find("should be") != std::string::npos)
            return true;
        line = end != nullptr ? end + 1 : nullptr;
    }
    return false;
}

// Joins bytes with the highest first: 00 00 08 40 gives 0x840, which is 2112.
uint64_t BigEndian(const uint8_t* p, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | p[i];
    return value;
}

} // namespace

AudioFileReader::~AudioFileReader()
{
    Close();
}

bool AudioFileReader::Fail(const std::string& reason)
{
    // Close leaves mPath alone, so the message can still name the file.
    Close();
    mError = mPath + ": " + reason;
    return false;
}

bool AudioFileReader::Open(const std::string& path)
{
    Close();
    mPath = path;
    mError.clear();
    SF_INFO info;
    std::memset(&info, 0, sizeof(info));
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return Fail(sf_strerror(nullptr));
    // Stored before the checks below, so that Fail closes the handle.
    mFile = file;
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0)
        return Fail("no audio stream");
    if (DataTruncated(file))
        return Fail("the audio data is cut short");
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    // These subtypes fit 16 bits without loss; wider integers, floats and compressed encodings are
    // read as float.
    const bool narrow =
        subtype == SF_FORMAT_PCM_S8 || subtype == SF_FORMAT_PCM_U8 || subtype == SF_FORMAT_PCM_16;
    mFormat = narrow ? AudioFormat::Int16(info.samplerate, uint32_t(info.channels))
                     : AudioFormat::Float32(info.samplerate, uint32_t(info.channels));
    mPacketCount = info.frames;
    mPosition = 0;
    ReadChunks();
    return true;
}

void AudioFileReader::ReadChunks()
{
    mCookie = ReadChunk(Handle(mFile), "kuki");
    const std::vector<uint8_t> table = ReadChunk(Handle(mFile), "pakt");
    // mNumberPackets (8), mNumberValidFrames (8), mPrimingFrames (4), mRemainderFrames (4).
    mHasPacketTable = table.size() >= 24;
    if (mHasPacketTable)
    {
        // Starts at byte 8, past the packet count, which is not kept.
        mPacketTable.mValidFrames = int64_t(BigEndian(table.data() + 8, 8));
        mPacketTable.mPrimingFrames = int32_t(BigEndian(table.data() + 16, 4));
        mPacketTable.mRemainderFrames = int32_t(BigEndian(table.data() + 20, 4));
    }
}

void AudioFileReader::Close()
{
    if (mFile != nullptr)
        sf_close(Handle(mFile));
    mFile = nullptr;
    // The format and counts are reset too, so a closed reader reports zero packets. mPath and
    // mError survive for GetError.
    mFormat = AudioFormat();
    mPacketCount = 0;
    mPosition = 0;
    mCookie.clear();
    mHasPacketTable = false;
    mPacketTable = PacketTable();
}

bool AudioFileReader::GetPacketTable(PacketTable* table) const
{
    if (!mHasPacketTable)
        return false;
    *table = mPacketTable;
    return true;
}

bool AudioFileReader::ReadPackets(int64_t start, uint32_t* ioPackets, void* out, uint32_t* outBytes)
{
    const uint32_t wanted = *ioPackets;
    *ioPackets = 0;
    *outBytes = 0;
    if (mFile == nullptr || start < 0)
        return false;
    // Reaching the end is a success with zero packets, which lets callers tell it from a read
    // error.
    if (start >= mPacketCount || wanted == 0)
        return true;
    if (start != mPosition)
    {
        if (sf_seek(Handle(mFile), start, SEEK_SET) != start)
            return false;
        mPosition = start;
    }
    // Clipped to what is left: at packet 900 of 1000, a request for 256 reads 100.
    const sf_count_t frames = std::min<sf_count_t>(wanted, mPacketCount - start);
    const sf_count_t read = mFormat.IsFloat()
                                ? sf_readf_float(Handle(mFile), static_cast<float*>(out), frames)
                                : sf_readf_short(Handle(mFile), static_cast<short*>(out), frames);
    if (read < 0)
        return false;
    // Advances by what was really read, so after a short read the position still matches the
    // file's.
    mPosition += read;
    *ioPackets = uint32_t(read);
    *outBytes = uint32_t(read) * mFormat.mBytesPerPacket;
    return true;
}

} // namespace Vask
