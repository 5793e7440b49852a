/*
 * Checks AudioFileReader against the bundled audio and against small files written into temporary
 * folders. The reader is used by opening a path, asking for its format and packet count, then
 * reading packets from an explicit position, so the caller keeps the read position. ReadAll builds
 * on that to count what can really be read, and SndfileFrames supplies an independent count from
 * libsndfile. Further tests cover partial reads, CAF metadata and the errors left by damaged
 * files.
 */
#include "platform/audio/AudioFileReader.h"

#include "platform/audio/AudioTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <vector>

using Vask::AudioFileReader;

namespace
{

// Reads the whole file in pieces; answers the packets read.
int64_t ReadAll(AudioFileReader& reader, std::vector<uint8_t>* bytes = nullptr)
{
    const uint32_t piece = 4096;
    // Sized for the largest packet, so a full piece fits whatever the format.
    std::vector<uint8_t> buffer(size_t(piece) * reader.GetMaximumPacketSize());
    int64_t total = 0;
    for (;;)
    {
        uint32_t packets = piece;
        uint32_t size = 0;
        // A failed read ends the loop just as the end of the file does; callers notice it because
        // the total then falls short of GetPacketCount.
        if (!reader.ReadPackets(total, &packets, buffer.data(), &size) || packets == 0)
            return total;
        if (bytes != nullptr)
            bytes->insert(bytes->end(), buffer.begin(), buffer.begin() + size);
        total += packets;
    }
}

int64_t SndfileFrames(const std::string& path)
{
    // libsndfile expects the format field to be zero when opening for reading, so the struct is
    // cleared first.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return -1;
    sf_close(file);
    return info.frames;
}

} // namespace

TEST(AudioFileReader, ReadsEverySoundAndTrackOfTheBundle)
{
    namespace fs = std::filesystem;
    const fs::path bundle = fs::path(VASK_BINARY_DIR) / "bundle";
    int files = 0;
    for (const char* folder : {"sounds", "music"})
    {
        ASSERT_TRUE(fs::is_directory(bundle / folder)) << bundle / folder;
        for (const fs::directory_entry& entry : fs::directory_iterator(bundle / folder))
        {
            const std::string path = entry.path().string();
            AudioFileReader reader;
            ASSERT_TRUE(reader.Open(path)) << reader.GetError();
            EXPECT_EQ(reader.GetPacketCount(), SndfileFrames(path)) << path;
            EXPECT_GT(reader.GetPacketCount(), 0) << path;
            EXPECT_EQ(ReadAll(reader), reader.GetPacketCount()) << path;
            EXPECT_EQ(reader.GetAudioByteCount(),
                      reader.GetPacketCount() * reader.GetFormat().mBytesPerPacket);
            ++files;
        }
    }
    // Without a minimum count, empty folders would pass the loop unnoticed.
    EXPECT_GT(files, 14);
}

TEST(AudioFileReader, HandsOutSixteenBitPacketsAsTheyAreStored)
{
    VaskTest::TempDir dir;
    const std::vector<short> samples = {1, -2, 3, -4, 5, -6, 32767, -32768};
    VaskTest::WritePcm16(dir / "s.wav", SF_FORMAT_WAV, 22050, 2, samples);
    AudioFileReader reader;
    ASSERT_TRUE(reader.Open(dir / "s.wav")) << reader.GetError();
    EXPECT_EQ(reader.GetFormat(), Vask::AudioFormat::Int16(22050, 2));
    EXPECT_EQ(reader.GetPacketCount(), 4);
    // A packet is one frame here: two channels of two bytes give 4 bytes, and the 8 samples make 4
    // packets.
    EXPECT_EQ(reader.GetMaximumPacketSize(), 4u);
    EXPECT_TRUE(reader.GetMagicCookie().empty());
    AudioFileReader::PacketTable table;
    EXPECT_FALSE(reader.GetPacketTable(&table));

    // Reads start anywhere, and stop at the end.
    short out[8] = {};
    uint32_t packets = 10;
    uint32_t bytes = 0;
    // Asking for 10 packets from packet 2 of 4 gives the last 2, which is 8 bytes: 5, -6, 32767,
    // -32768.
    ASSERT_TRUE(reader.ReadPackets(2, &packets, out, &bytes));
    EXPECT_EQ(packets, 2u);
    EXPECT_EQ(bytes, 8u);
    EXPECT_EQ(std::vector<short>(out, out + 4), std::vector<short>(samples.begin() + 4, samples.end()));
    packets = 10;
    // Starting exactly at the end is a successful read of nothing, unlike the negative start
    // below, which fails.
    ASSERT_TRUE(reader.ReadPackets(4, &packets, out, &bytes));
    EXPECT_EQ(packets, 0u);
    packets = 1;
    EXPECT_FALSE(reader.ReadPackets(-1, &packets, out, &bytes));
}

TEST(AudioFileReader, ReadsTheCookieAndPacketTableOfACafFile)
{
    VaskTest::TempDir dir;
    // The table's numbers add up: 600 priming + 4000 valid + 400 remainder = 5000 frames, one per
    // packet.
    VaskTest::WritePcm16(
        dir / "t.caf", SF_FORMAT_CAF, 44100, 1, std::vector<short>(5000, 7),
        {{"kuki", {1, 2, 3, 4, 5, 6, 7, 8}}, VaskTest::PacketTableChunk(5000, 4000, 600, 400)});
    AudioFileReader reader;
    ASSERT_TRUE(reader.Open(dir / "t.caf")) << reader.GetError();
    EXPECT_EQ(reader.GetMagicCookie(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    AudioFileReader::PacketTable table;
    ASSERT_TRUE(reader.GetPacketTable(&table));
    EXPECT_EQ(table.mValidFrames, 4000);
    EXPECT_EQ(table.mPrimingFrames, 600);
    EXPECT_EQ(table.mRemainderFrames, 400);
    // The table only informs: reading still returns all 5000 packets, priming and remainder
    // included.
    EXPECT_EQ(ReadAll(reader), 5000);
}

TEST(AudioFileReader, BadFilesFailToOpenNamingThePathAndReason)
{
    VaskTest::TempDir dir;
    VaskTest::WritePcm16(dir / "good.wav", SF_FORMAT_WAV, 44100, 1, std::vector<short>(1000, 100));
    std::filesystem::copy_file(dir / "good.wav", dir / "header.wav");
    // 20 bytes is too short for a complete WAV header, so the format cannot be read.
    std::filesystem::resize_file(dir / "header.wav", 20);
    std::ofstream(dir / "text.wav") << "this is not a sound, only some words of text\n";
    std::ofstream(dir / "empty.caf");
    // Cut inside the audio data.
    for (const char* name : {"body.wav", "body.caf"})
    {
        // Index 5 is the first letter of the extension in "body.wav" and "body.caf".
        VaskTest::WritePcm16(dir / name, name[5] == 'w' ? SF_FORMAT_WAV : SF_FORMAT_CAF, 44100, 1,
                             std::vector<short>(1000, 100));
        // The audio is 1000 samples of 2 bytes, so losing 600 of its 2000 bytes leaves the header
        // whole but promising more data than there is.
        std::filesystem::resize_file(dir / name, std::filesystem::file_size(dir / name) - 600);
    }

    for (const char* name : {"missing.wav", "header.wav", "text.wav", "empty.caf", "body.wav", "body.caf"})
    {
        AudioFileReader reader;
        EXPECT_FALSE(reader.Open(dir / name)) << name;
        EXPECT_FALSE(reader.IsOpen());
        // rfind with position 0 can match only at the start, so this tests that the error begins
        // with the path and a colon.
        EXPECT_EQ(reader.GetError().rfind(dir / name + ": ", 0), 0u) << reader.GetError();
        // Longer than the path plus the two characters of ": " means that a reason follows.
        EXPECT_GT(reader.GetError().size(), (dir / name).size() + 2) << name;
        EXPECT_EQ(reader.GetPacketCount(), 0);
    }
}
