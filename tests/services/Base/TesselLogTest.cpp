/*
 * Drives the log component through its own calls and compares the exact lines that reach the
 * console or the log file. The log is a singleton, so the fixture resets it and puts its own
 * console sink in place around each test. Lines written before a core is connected are held;
 * connecting reads the configuration from the bundle folder, logs a line about it and then
 * releases what was held. Tests that care only about later output therefore clear the captured
 * lines after connecting.
 */
#include "platform/PlatformEnvironment.h"
#include "services/Base/TesselLogCore.h"
#include "services/Base/TesselLogImpl.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace Vask;

namespace
{

// A core whose configuration number a test sets before connecting; the log derives its default
// threshold from it.
struct FakeCore : TesselLogCore
{
    int mConfiguration = 3;
    int configuration() const override { return mConfiguration; }
};

// Its title appears between the level and the message, as in "TSL_INFO>Network> up now".
struct NetworkSource : TesselLogSource
{
    std::string getLogSourceTitle() const override { return "Network"; }
};

// Does not derive from TesselLogSource and so has no title to give; the log can show no more than
// the name of its type.
struct UntitledSource
{
    int unused = 0;
};

// The log singleton reset around each test, its console captured, the bundle and documents in
// temporary folders.
class TesselLogTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        PlatformEnvironment::SetBundleDir(mBundle.Path());
        PlatformEnvironment::SetDocumentsDir(mDocuments.Path());
        Log().resetForTesting();
        TesselLogImpl::setConsoleSink([this](const std::string& line) { mLines.push_back(line); });
    }
    void TearDown() override
    {
        Log().resetForTesting();
        // The sink captured this fixture, so it has to go before the fixture is destroyed, or a
        // later line would be pushed into a dead vector.
        TesselLogImpl::setConsoleSink(nullptr);
        PlatformEnvironment::Reset();
    }

    // The cast is unchecked: it relies on the log component being a TesselLogImpl.
    static TesselLogImpl& Log() { return static_cast<TesselLogImpl&>(TesselLog::getComponent()); }

    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the log reads it in connectToCore or configure.
    void WriteConfiguration(const std::string& json) { std::ofstream(mBundle / "TesselLog.json") << json; }

    VaskTest::TempDir mBundle;
    VaskTest::TempDir mDocuments;
    FakeCore mCore;
    std::vector<std::string> mLines;
};

TEST_F(TesselLogTest, DefaultThresholdFollowsTheConfiguration)
{
    NetworkSource network;
    for (int configuration : {3, 2})
    {
        // Clears the state left by the round before. The console sink survives the reset, since
        // lines still arrive in mLines afterwards.
        Log().resetForTesting();
        mLines.clear();
        mCore.mConfiguration = configuration;
        Log().connectToCore(&mCore);
        // Connecting writes a line about the configuration; it is dropped here so that only the
        // two test lines are compared.
        mLines.clear();
        Log().write(TESSEL_LOG_DEBUG, "debug %d", 1);
        Log().writeSource(TESSEL_LOG_INFO, &network, "up %@", "now");
        if (configuration == 3)
            EXPECT_EQ(mLines, (std::vector<std::string>{"TSL_INFO>Network> up now"}));
        else
            EXPECT_EQ(mLines, (std::vector<std::string>{"TSL_DEBUG> debug 1", "TSL_INFO>Network> up now"}));
    }
}

TEST_F(TesselLogTest, HeldBackLinesFollowTheConfigurationLinesAllOfThem)
{
    Log().write(TESSEL_LOG_VERBOSE, "early %d", 1);
    Log().writeTitle(TESSEL_LOG_INFO, "TESSEL", "early %d", 2);
    EXPECT_TRUE(mLines.empty());
    // Held lines are released in the order they were written and are not filtered: the verbose
    // line appears although the default threshold of 300 is above its level.
    Log().connectToCore(&mCore);
    EXPECT_EQ(mLines,
              (std::vector<std::string>{"TSL LOG> Default log level(300) without log configuration file",
                                        "TSL_VERBOSE> early 1", "TSL_INFO>TESSEL> early 2"}));
}

TEST_F(TesselLogTest, HeldBackLinesAreBoundedOldestDroppedAndCounted)
{
    const size_t limit = TesselLogImpl::kMaxHeldLines;
    for (size_t i = 0; i < limit + 5; ++i)
        Log().write(TESSEL_LOG_INFO, "early %lu", (unsigned long)i);
    EXPECT_EQ(Log().heldLineCount(), limit);
    EXPECT_EQ(Log().droppedLineCount(), 5u);
    Log().connectToCore(&mCore);
    // The held lines plus two in front of them: the configuration line at index 0 and the warning
    // about the dropped ones at index 1.
    ASSERT_EQ(mLines.size(), limit + 2);
    EXPECT_EQ(mLines[1], "TSL_WARN>TSL LOG> 5 earlier lines dropped while no core was connected");
    EXPECT_EQ(mLines[2], "TSL_INFO> early 5");
    EXPECT_EQ(mLines.back(), "TSL_INFO> early " + std::to_string(limit + 4));
    EXPECT_EQ(Log().droppedLineCount(), 0u);

    // Long lines count by their bytes.
    Log().resetForTesting();
    // Two lines of half the byte limit each, with their prefixes, are already too much together.
    // Each new line pushes out the one before it, so three writes leave one held and two dropped.
    const std::string big(TesselLogImpl::kMaxHeldBytes / 2, 'x');
    for (int i = 0; i < 3; ++i)
        Log().write(TESSEL_LOG_INFO, "%@", big.c_str());
    EXPECT_EQ(Log().heldLineCount(), 1u);
    EXPECT_EQ(Log().droppedLineCount(), 2u);
}

TEST_F(TesselLogTest, LongLinesAreCutUnlessVerbose)
{
    WriteConfiguration(R"({"Level": "info"})");
    Log().connectToCore(&mCore);
    mLines.clear();
    // "TSL_INFO>" and "T> " make 12 characters of the 1,500.
    Log().writeTitle(TESSEL_LOG_INFO, "T", "%@", std::string(1488, 'x'));
    ASSERT_EQ(mLines.size(), 1u);
    // A line of exactly 1,500 characters is already cut. Its first 1,000 stay, 12 of prefix and
    // 988 of body, and the remaining 500 are only counted.
    EXPECT_EQ(mLines[0], "TSL_INFO>T> " + std::string(988, 'x') + "... and 500 chars more");

    // The limit counts characters, a bad byte as one (it shows as one replacement), and never
    // cuts inside a sequence.
    const struct
    {
        const char* name;
        std::string unit; // one character's bytes
    } characters[] = {
        {"two bytes", "\xC3\xA9"},
        {"four bytes", "\xF0\x9F\x98\x80"},
        {"stray continuation byte", "\x80"},
        {"overlong lead without its byte", "\xC0"},
    };
    // The body is 1,488 units whatever their size, up to 5,952 bytes for the four-byte one. A cut
    // counted in bytes would keep too few units or split one.
    for (const auto& c : characters)
    {
        std::string body, kept;
        for (int i = 0; i < 1488; ++i)
            body += c.unit;
        for (int i = 0; i < 988; ++i)
            kept += c.unit;
        mLines.clear();
        Log().writeTitle(TESSEL_LOG_INFO, "T", "%@", body);
        ASSERT_EQ(mLines.size(), 1u) << c.name;
        EXPECT_EQ(mLines[0], "TSL_INFO>T> " + kept + "... and 500 chars more") << c.name;
    }

    // Level names are matched without regard to case, and configure reads the file again without a
    // new connection.
    WriteConfiguration(R"({"Level": "VeRbOsE"})");
    Log().configure();
    EXPECT_EQ(Log().thresholdLevel(), 100);
    mLines.clear();
    Log().writeTitle(TESSEL_LOG_INFO, "T", "%@", std::string(1488, 'x'));
    // At the verbose threshold the same 1,500 characters come out whole, although the line itself
    // has the info level.
    EXPECT_EQ(mLines.at(0).size(), 1500u);
}

TEST_F(TesselLogTest, UntitledSourcesShowTheirClassOnlyWhenVerbose)
{
    UntitledSource source;
    Log().connectToCore(&mCore);
    mLines.clear();
    Log().writeSource(TESSEL_LOG_WARN, &source, "w");
    Log().setThresholdLevel(TESSEL_LOG_VERBOSE);
    Log().writeSource(TESSEL_LOG_WARN, &source, "w");
    // An empty message from no source writes nothing, even at the fatal level; the expected list
    // below has no line for it.
    Log().write(TESSEL_LOG_FATAL, "");
    EXPECT_EQ(mLines, (std::vector<std::string>{"TSL_WARN> w", "TSL_WARN>UntitledSource> w"}));
}

TEST_F(TesselLogTest, LogFileIsPrivateStampedAndEmptiedPastItsLimit)
{
    std::string path = mDocuments / "sdk.log";
    // An older log of 3,000 bytes, already over the configured limit of 2, which the size check
    // further down takes as 2,048 bytes.
    std::ofstream(path) << std::string(3000, 'o');
    // The quoted parts of the date format are literal, so the stamp is a four-digit year between
    // angle brackets: six characters, which is why the message is compared from offset 6.
    WriteConfiguration(R"({"File": "sdk.log", "MaxFileSize": 2, "DateFormat": "'<'yyyy'>'"})");
    Log().connectToCore(&mCore);
    EXPECT_EQ(Log().getLogFilePath(), path);
    EXPECT_EQ(Log().fileCheckInterval(), 3600.0);
    // The first check runs at once and empties the oversized file.
    Log().write(TESSEL_LOG_ERROR, "kept");
    // The log still has the file open at this point, so this read also shows that a line is on
    // disk once write returns.
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content.substr(0, 1), "<");
    EXPECT_EQ(content.substr(6), " TSL_ERROR> kept\n");
    // The file was created above by a plain stream, so the log itself has to narrow the mode of an
    // existing file. The mask leaves out the file type bits.
    struct stat info = {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Each line takes 59 bytes, so the file grows to about 5,900. Writing alone does not empty it;
    // that happens when the timer runs the next check.
    for (int i = 0; i < 100; ++i)
        Log().write(TESSEL_LOG_ERROR, "%@", std::string(40, 'y'));
    EXPECT_GT(std::filesystem::file_size(path), 2048u);
    Log().onTimer();
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(TesselLogTest, UnopenableLogFileKeepsTheConsole)
{
    WriteConfiguration(R"({"File": "missing/dir/sdk.log"})");
    Log().connectToCore(&mCore);
    // With no file open there is nothing to check, so the interval is 0 and not the 3,600 seconds
    // seen with a working file.
    EXPECT_EQ(Log().fileCheckInterval(), 0.0);
    EXPECT_NE(std::find(mLines.begin(), mLines.end(),
                        "TSL LOG> Cannot create a log file at path " + (mDocuments / "missing/dir/sdk.log")),
              mLines.end());
    mLines.clear();
    Log().write(TESSEL_LOG_ERROR, "still here");
    EXPECT_EQ(mLines, (std::vector<std::string>{"TSL_ERROR> still here"}));
}

} // namespace
