/*
 * Tests the version record, a line such as "1.2, 48" holding a version and a number of hours,
 * through parsing, comparing and loading from disk, and the class that joins URL and folder parts.
 * Each record starts with known values, so rejected input shows as those values unchanged. Loading
 * also decides whether a check is due from the file's age, which the tests set through its
 * modification time instead of waiting.
 */
#include "content/VersionFile.h"
#include "content/PathBuilder.h"
#include "content/VersionAnswers.h"
#include "support/FileContents.h"
#include "support/PipeReads.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>

using Vask::DynamicContent::PathBuilder;
using Vask::DynamicContent::VersionFile;

namespace
{

// Call it after writing the file, since a write sets a new time. A failed ASSERT here ends only
// this helper, not the test that called it.
void SetAge(const std::string& path, long seconds)
{
    timeval times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - seconds;
    times[0].tv_usec = times[1].tv_usec = 0;
    ASSERT_EQ(utimes(path.c_str(), times), 0);
}

TEST(VersionFile, ParsesWellFormedLinesOnly)
{
    struct Case
    {
        const char* line;
        bool parses;
        const char* version = "";
        int hours = 0;
    };
    // A comma must follow the version, after which more commas and blanks may come before the
    // hours. Text after the hours needs a blank between, so "24 rest" parses and "24x" does not.
    // The bytes C2 A0 are a non-breaking space in UTF-8, which does not pass as part of the
    // version.
    const Case cases[] = {
        {"1.2, 48", true, "1.2", 48},
        {"1.0,,\t24 rest", true, "1.0", 24},
        {"1.0.2.0,24\r\n", true, "1.0.2.0", 24},
        {"7, 0", true, "7", 0},
        {"1.0.2.0", false},
        {" 1.0.2.0, 24", false},
        {"1..2, 24", false},
        {"1.2., 24", false},
        {"1.0 24", false},
        {"1.0, 24x", false},
        {"1.0,", false},
        {"", false},
        {"v1.0, 24", false},
        {"1.0\xc2\xa0, 24", false},
    };
    for (const Case& c : cases)
    {
        // No case contains 9.9 or 5, so these values can only mean that the line changed nothing.
        VersionFile file("9.9", 5);
        EXPECT_EQ(file.parseVersionInfo(c.line), c.parses) << c.line;
        EXPECT_EQ(file.getVersion(), c.parses ? c.version : "9.9") << c.line;
        EXPECT_EQ(file.getUpdateInterval(), c.parses ? c.hours : 5) << c.line;
    }
}

// Files whose first line is no version line load without a version: the record stays as it was.
TEST(VersionFile, AnswersThatAreNoVersionLineChangeNothing)
{
    VaskTest::TempDir dir;
    const std::string path = dir / "latest.txt";
    for (const VaskTest::VersionAnswer& answer : VaskTest::NotVersionAnswers())
    {
        VaskTest::WriteFile(path, answer.body);
        VersionFile file("9.9", 5);
        EXPECT_FALSE(file.parseVersionInfo(answer.body)) << answer.name;
        // Done says only that the file could be read. Whether it held a version shows in the
        // record, not in this result.
        EXPECT_EQ(file.load(path), Vask::FileRead::Done) << answer.name;
        EXPECT_EQ(file.getVersion(), "9.9") << answer.name;
        EXPECT_EQ(file.getUpdateInterval(), 5) << answer.name;
    }
}

TEST(VersionFile, SetContentVersionKeepsTheInterval)
{
    VersionFile file("1.0.0.0", 24);
    file.setVersion("2.0");
    EXPECT_EQ(file.getVersion(), "2.0");
    EXPECT_EQ(file.getUpdateInterval(), 24);
    // Text that is no version is ignored and the last good one stays; the empty string below is
    // treated the same way.
    file.setVersion("beta");
    EXPECT_EQ(file.getVersion(), "2.0");
    file.setVersion("");
    EXPECT_EQ(file.getVersion(), "2.0");
}

TEST(VersionFile, OrdersVersionsFieldByField)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool greater;
    };
    // 1.10 beats 1.9 because 10 is more than 9, an extra field beats none even when it is 0, and
    // an empty version is lower than 1.0. 4294967296 is 2 to the 32nd, which would turn into 0 in
    // a 32-bit field and lose to 1.
    const Case cases[] = {
        {"1.10", "1.9", true},         {"1.0.0", "1.0", true},  {"2", "1.9.9", true},
        {"1.0.0.1", "1.0.0.0", true},  {"1.0", "1.0.0", false}, {"1.0.0.0", "1.0.0.0", false},
        {"1.9", "1.10", false},        {"", "1.0", false},      {"1.0", "", true},
        {"4294967296.0", "1.0", true}, {"01.2", "1.2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionFile(c.a, 24) > VersionFile(c.b, 24), c.greater) << c.a << " > " << c.b;
}

TEST(VersionFile, LoadSchedulesTheNextCheckByTheFileAge)
{
    VaskTest::TempDir dir;
    const std::string path = dir / "current.txt";
    VaskTest::WriteFile(path, "1.2, 48\nsecond line ignored\n");
    {
        VersionFile file("1.0.0.0", 24);
        // One minute short of 48 hours. With the constructor's 24 hours the check would be due, so
        // this also shows that the interval from the file is used. The minute leaves room for the
        // time the test itself takes.
        SetAge(path, 47 * 3600 + 59 * 60);
        file.load(path);
        EXPECT_EQ(file.getVersion(), "1.2");
        EXPECT_EQ(file.getUpdateInterval(), 48);
        EXPECT_FALSE(file.updateCheckNeeded());
    }
    {
        VersionFile file("1.0.0.0", 24);
        SetAge(path, 48 * 3600 + 60);
        file.load(path);
        EXPECT_TRUE(file.updateCheckNeeded());
    }
    // A line that does not parse keeps the version; only the age counts, against 24 hours.
    VaskTest::WriteFile(path, "garbage\n");
    // The rewrite above reset the file's time, so the age has to be set again. One hour lies well
    // within 24.
    SetAge(path, 3600);
    VersionFile file("1.0.0.0", 24);
    file.load(path);
    EXPECT_EQ(file.getVersion(), "1.0.0.0");
    EXPECT_FALSE(file.updateCheckNeeded());
    // A missing file changes nothing: a check is due.
    VersionFile missing("1.0.0.0", 24);
    EXPECT_EQ(missing.load(dir / "absent.txt"), Vask::FileRead::Missing);
    EXPECT_TRUE(missing.updateCheckNeeded());
    // Nor does a pipe in its place, which is never waited on, and it is told apart.
    const std::string pipe = dir / "pipe.txt";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    VersionFile piped("1.0.0.0", 24);
    std::string error;
    // Starts as Done, so the Failed expected below has to come from the load itself.
    Vask::FileRead read = Vask::FileRead::Done;
    // Opening a pipe for reading normally blocks until someone writes, so the load runs under a
    // helper that tells whether it ended without a writer.
    EXPECT_TRUE(VaskTest::EndsWithoutAWriter(pipe, [&] { read = piped.load(pipe, &error); }));
    EXPECT_EQ(read, Vask::FileRead::Failed);
    EXPECT_EQ(error, "not a regular file");
    EXPECT_EQ(piped.getVersion(), "1.0.0.0");
    EXPECT_TRUE(piped.updateCheckNeeded());
    // Nor does a file past the player folders' bound, its line at the front and the rest sparse:
    // refused by its size, and kept.
    const std::string huge = dir / "huge.txt";
    VaskTest::WriteFile(huge, "2.0.0.0, 24\n");
    std::filesystem::resize_file(huge, uintmax_t(2) << 30);
    VersionFile large("1.0.0.0", 24);
    EXPECT_EQ(large.load(huge, &error), Vask::FileRead::Failed);
    // The error string still holds the pipe's message, so this also shows that a new failure
    // replaces it.
    EXPECT_EQ(error, "larger than " + std::to_string(Vask::kMaxPlayerFolderFileSize) + " bytes");
    EXPECT_EQ(large.getVersion(), "1.0.0.0");
    // The refused file must be neither deleted nor shortened.
    EXPECT_EQ(std::filesystem::file_size(huge), uintmax_t(2) << 30);
}

TEST(PathBuilder, JoinsWithOneSlash)
{
    PathBuilder base;
    base += "http://127.0.0.1:8765/";
    // The first part already ends in a slash, which must not be doubled.
    base += "Borrin";
    EXPECT_EQ(base.ToString(), "http://127.0.0.1:8765/Borrin");
    // Returns the joined text and leaves the builder as it was, so one base can serve several file
    // names.
    EXPECT_EQ(base + "latest.txt", "http://127.0.0.1:8765/Borrin/latest.txt");
    EXPECT_EQ(base.ToString(), "http://127.0.0.1:8765/Borrin");
    EXPECT_EQ(base.ToStringWithTrailingSlash(), "http://127.0.0.1:8765/Borrin/");
    PathBuilder slash("/docs/");
    slash += "tmpcontent";
    EXPECT_EQ(slash.ToString(), "/docs/tmpcontent");
    // An empty builder stays empty; a lone slash would name the root folder.
    EXPECT_EQ(PathBuilder().ToStringWithTrailingSlash(), "");
}

} // namespace
