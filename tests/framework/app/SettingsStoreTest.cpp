/*
 * Checks how VaskAppBase saves and loads settings through its registry calls and the shared
 * Preferences store beneath them. The tests write through the app or the shared store, then
 * compare the app's own reads, or a second Preferences object opened on the same folder, with what
 * was written. That second object shows what has really reached the disk. Restart points the
 * shared store at the folder once more, so one test can play two runs of the program. The folder,
 * the clock and the platform setup come from AppTest.
 */
#include "framework/app/VaskPlatform.h"

#include "FileSizeLimit.h"
#include "TestApp.h"

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace Vask;
using namespace VaskTest;

namespace
{

// The folder named here must be the one IsolatePlatform gives to SetSharedDirectory; otherwise the
// disk checks would look at a different store from the one the app writes.
struct Settings : AppTest
{
    // What a new process would read from the folder.
    std::optional<Preferences::Value> OnDisk(const std::string& key)
    {
        // A new object for each call, so nothing held in memory by the shared store can answer in
        // place of the folder.
        return Preferences(home / "config").Get(key);
    }
    std::optional<int32_t> IntOnDisk(const std::string& key)
    {
        auto value = OnDisk(key);
        // A missing key and a value of another type both give an empty result, so a comparison
        // with a number fails cleanly instead of std::get throwing.
        if (!value || !std::holds_alternative<int32_t>(*value))
            return std::nullopt;
        return std::get<int32_t>(*value);
    }
    // A new process over the same folder.
    void Restart() { Preferences::SetSharedDirectory(home / "config"); }
};

} // namespace

TEST_F(Settings, InProgressIsSetDuringARunAndClearedByShutdown)
{
    {
        VaskAppBase app;
        app.Init();
        EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.85) << "first start keeps the defaults";
        EXPECT_EQ(app.mMuteCount, 0);
        // The mark is on disk as soon as Init returns, so it would still read 1 after a run that
        // ended without Shutdown.
        EXPECT_EQ(IntOnDisk("InProgress"), 1);
        app.SetMusicVolume(0.29);
        app.SetSfxVolume(0.7);
        // Muted twice, yet 1 is stored: the saved value tells whether the app is muted, not how
        // often, and the next run starts with a count of 1.
        app.Mute();
        app.Mute();
        app.Shutdown();
        EXPECT_EQ(IntOnDisk("InProgress"), 0);
        EXPECT_EQ(IntOnDisk("MusicVolume"), 29) << "rounded to the nearest percent";
        EXPECT_EQ(IntOnDisk("SfxVolume"), 70);
        EXPECT_EQ(IntOnDisk("Muted"), 1);
    }
    Restart();
    {
        VaskAppBase app;
        app.Init();
        EXPECT_EQ(IntOnDisk("InProgress"), 1);
        EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.29);
        EXPECT_DOUBLE_EQ(app.mSfxVolume, 0.7);
        EXPECT_EQ(app.mMuteCount, 1);
        app.Shutdown();
        EXPECT_EQ(IntOnDisk("InProgress"), 0);
    }
}

// Loading and saving are not symmetric: a stored 3 becomes a count of 3, but writing that count
// back stores 1.
TEST_F(Settings, AStoredMuteCountIsAppliedAsIs)
{
    VaskAppBase app;
    ASSERT_TRUE(app.RegistryWriteInteger("Muted", 3));
    app.ReadFromRegistry();
    EXPECT_EQ(app.mMuteCount, 3);
    app.WriteToRegistry();
    EXPECT_EQ(IntOnDisk("Muted"), 1);
}

TEST_F(Settings, VolumesRoundToTheNearestPercent)
{
    // In doubles 0.29 * 100 and 0.57 * 100 come out just below 29 and 57, so a plain cast would
    // store 28 and 56. The pair 0.994 and 0.996 lies on either side of a half percent and gives 99
    // and 100.
    const struct
    {
        double volume;
        int32_t stored;
    } cases[] = {{0.29, 29},  {0.85, 85},   {0.7, 70}, {0.57, 57},
                 {0.994, 99}, {0.996, 100}, {0.0, 0},  {1.0, 100}};
    VaskAppBase app;
    for (const auto& c : cases)
    {
        // The fields are set directly, which leaves the setters out and tests only the conversion
        // made on saving.
        app.mMusicVolume = c.volume;
        app.mSfxVolume = c.volume;
        app.WriteToRegistry();
        EXPECT_EQ(IntOnDisk("MusicVolume"), c.stored) << c.volume;
        EXPECT_EQ(IntOnDisk("SfxVolume"), c.stored) << c.volume;
    }
}

TEST_F(Settings, TypedReadsOfTheWrongKindLeaveTheOutputAlone)
{
    VaskAppBase app;
    // Four bytes of UTF-8: the integer reader must have room for its terminator too.
    ASSERT_TRUE(app.RegistryWriteString("Name", "Zoë"));
    ASSERT_TRUE(app.RegistryWriteInteger("Count", -42));
    unsigned char blob[300];
    std::memset(blob, 'x', sizeof blob);
    ASSERT_TRUE(app.RegistryWrite("Blob", VaskAppBase::REG_DATA, blob, sizeof blob));
    // These go straight to the shared store to put a bool and two doubles under keys the app then
    // reads as integers. A double is accepted only when whole: 2.5 is refused, 12.0 reads as 12.
    Preferences::Shared().Set("Flag", true);
    Preferences::Shared().Set("Fraction", 2.5);
    Preferences::Shared().Set("Whole", 12.0);

    // Marker values, compared after the whole run of failing reads, so a single read that touches
    // its output on failure breaks the test.
    std::string text = "untouched";
    int32_t number = 1234;
    EXPECT_FALSE(app.RegistryReadInteger("Name", &number));
    EXPECT_FALSE(app.RegistryReadString("Count", &text));
    EXPECT_FALSE(app.RegistryReadString("Blob", &text)) << "data never reads as a string";
    EXPECT_FALSE(app.RegistryReadInteger("Blob", &number));
    EXPECT_FALSE(app.RegistryReadInteger("Flag", &number));
    EXPECT_FALSE(app.RegistryReadInteger("Fraction", &number)) << "not a whole number";
    EXPECT_FALSE(app.RegistryReadString("Missing", &text));
    EXPECT_FALSE(app.RegistryReadInteger("Missing", &number));
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(number, 1234);

    EXPECT_TRUE(app.RegistryReadString("Name", &text));
    EXPECT_EQ(text, "Zoë");
    EXPECT_TRUE(app.RegistryReadInteger("Count", &number));
    EXPECT_EQ(number, -42);
    EXPECT_TRUE(app.RegistryReadInteger("Whole", &number));
    EXPECT_EQ(number, 12);
}

TEST_F(Settings, RawReadReportsTheKindAndNeverOverrunsTheBuffer)
{
    VaskAppBase app;
    // Each byte holds its own index, so finding 15 in buffer[15] shows that the copy filled the
    // buffer up to its capacity.
    unsigned char blob[40];
    for (int i = 0; i < 40; ++i)
        blob[i] = static_cast<unsigned char>(i);
    ASSERT_TRUE(app.RegistryWrite("Blob", VaskAppBase::REG_DATA, blob, sizeof blob));

    // Four guard bytes follow the 16 offered to the read. The filler 0xEE does not occur in the
    // blob, whose bytes run from 0 to 39, so an overrun would show.
    unsigned char buffer[16 + 4];
    std::memset(buffer, 0xEE, sizeof buffer);
    uint32_t kind = 99;
    uint32_t capacity = 16;
    EXPECT_FALSE(app.RegistryRead("Blob", &kind, buffer, &capacity));
    EXPECT_EQ(kind, uint32_t(VaskAppBase::REG_DATA));
    // The capacity comes back as 16 and not as the stored 40, so a caller cannot learn the full
    // size from a read that was cut short.
    EXPECT_EQ(capacity, 16u);
    EXPECT_EQ(buffer[15], 15);
    EXPECT_EQ(buffer[16], 0xEE) << "nothing past the capacity";

    Preferences::Shared().Set("Flag", true);
    // Set back to the marker, because the read before has changed it to REG_DATA.
    kind = 99;
    EXPECT_FALSE(app.RegistryRead("Flag", &kind, buffer, &capacity));
    EXPECT_EQ(kind, 99u) << "a value of no known kind leaves the kind alone";
}

// The limit shows on reading, not on writing: strings of 256 bytes are accepted by the write, then
// refused by the read, which leaves the output as it was.
TEST_F(Settings, StringsUpTo255BytesReadBackWhole)
{
    VaskAppBase app;
    const std::string fits(255, 'a');
    const std::string tooLong(256, 'b');
    // Multi-byte characters count by their UTF-8 bytes: 128 two-byte characters are 256 bytes.
    std::string wide;
    for (int i = 0; i < 128; ++i)
        wide += "\xC3\xA9";
    ASSERT_TRUE(app.RegistryWriteString("Fits", fits));
    ASSERT_TRUE(app.RegistryWriteString("TooLong", tooLong));
    ASSERT_TRUE(app.RegistryWriteString("Wide", wide));

    std::string out = "before";
    EXPECT_TRUE(app.RegistryReadString("Fits", &out));
    EXPECT_EQ(out, fits);
    out = "before";
    EXPECT_FALSE(app.RegistryReadString("TooLong", &out));
    EXPECT_FALSE(app.RegistryReadString("Wide", &out));
    EXPECT_EQ(out, "before");
}

TEST_F(Settings, BadWritesStoreNothing)
{
    VaskAppBase app;
    const unsigned char value[4] = {1, 0, 0, 0};
    // Three refusals: a kind of 3, a value ending in a lone 0xE9 and a key holding 0xFF, the last
    // two not being valid UTF-8.
    EXPECT_FALSE(app.RegistryWrite("Kind3", 3, value, 4));
    EXPECT_FALSE(app.RegistryWriteString("Latin1", "caf\xE9"));
    EXPECT_FALSE(app.RegistryWriteInteger("bad\xFFkey", 1));
    EXPECT_FALSE(Preferences::Shared().Contains("Kind3"));
    EXPECT_FALSE(Preferences::Shared().Contains("Latin1"));
    EXPECT_FALSE(OnDisk("Kind3").has_value());
}

TEST_F(Settings, AWriteThatReturnsTrueIsAlreadyOnDisk)
{
    VaskAppBase app;
    ASSERT_TRUE(app.RegistryWriteString("CurUser", "Ada"));
    ASSERT_TRUE(app.RegistryWriteInteger("MaxStage", 7));
    // No shutdown: a process that dies now has still stored both.
    Restart();
    std::string user;
    int32_t stage = 0;
    EXPECT_TRUE(app.RegistryReadString("CurUser", &user));
    EXPECT_EQ(user, "Ada");
    EXPECT_TRUE(app.RegistryReadInteger("MaxStage", &stage));
    EXPECT_EQ(stage, 7);
}

// Failed writes answer false and keep the stored file; a run of them is one line of the log, not
// one for each setting.
TEST_F(Settings, FailedWritesReportFalseKeepTheStoredFileAndLogOnce)
{
    VaskAppBase app;
    ASSERT_TRUE(app.RegistryWriteInteger("MaxStage", 7));
    testing::internal::CaptureStderr();
    {
        // Room for the log lines, not for the store with the big value.
        FileSizeLimit limit(8192);
        // The value alone is larger than the limit. The small write after it fails too, since the
        // store being saved still holds the big value.
        EXPECT_FALSE(app.RegistryWriteString("Big", std::string(16000, 'z')));
        EXPECT_FALSE(app.RegistryWriteInteger("Muted", 1));
        app.WriteToRegistry();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (size_t at = log.find("Settings not saved"); at != std::string::npos;
         at = log.find("Settings not saved", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_EQ(IntOnDisk("MaxStage"), 7);
    EXPECT_FALSE(OnDisk("Big").has_value());
    EXPECT_FALSE(OnDisk("Muted").has_value());
}

TEST_F(Settings, TemporariesOfAKilledWriteAreRemovedAtStart)
{
    VaskAppBase app;
    ASSERT_TRUE(app.RegistryWriteInteger("MaxStage", 7));
    // Only the name with .saving- after the store's file name may be removed. The others share
    // just a part of it, the ending or the beginning, and have to survive.
    const std::string stale = home / "config/preferences.json.saving-q1W2e3";
    const std::string others[] = {home / "config/notes.q1W2e3", home / "config/preferences.json.backup",
                                  home / "config/preferences.json.q1W2e3"};
    std::ofstream(stale) << "{";
    for (const std::string& path : others)
        std::ofstream(path) << "{";
    // The files are looked for straight afterwards, so the cleaning has to happen in
    // SetSharedDirectory itself and not at a later read or write.
    Restart();
    EXPECT_FALSE(std::filesystem::exists(stale));
    for (const std::string& path : others)
        EXPECT_TRUE(std::filesystem::exists(path)) << path << ": not a name the writer makes";
    EXPECT_EQ(IntOnDisk("MaxStage"), 7);
}

TEST(SettingsEncoding, IsUTF8)
{
    EXPECT_EQ(GetApplicationTextEncoding(), 0x08000100u);
}
