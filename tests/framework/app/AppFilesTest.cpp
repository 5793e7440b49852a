/*
 * Writes, reads, erases and loads files under the test's home folder through the application
 * object, then checks the disk and the caller's buffer. The cases go from a plain round trip to
 * failing writes, missing files, a pipe and a huge file; a failure must leave the old file or the
 * buffer's old bytes in place. The last test puts a properties file under home/bundle and judges
 * the loads by their results, the value read and the captured output.
 */
#include "framework/core/Buffer.h"

#include "FileSizeLimit.h"
#include "TestApp.h"
#include "support/FileContents.h"
#include "support/PipeReads.h"

#include <filesystem>
#include <sys/stat.h>

using namespace Vask;
using namespace VaskTest;

namespace
{

namespace fs = std::filesystem;

struct AppFiles : AppTest
{
    VaskAppBase app;

    // The size is passed along with the pointer, so zero bytes within the string are written too.
    bool Write(const std::string& path, const std::string& bytes)
    {
        return app.WriteBytesToFile(path, bytes.data(), bytes.size());
    }
    std::vector<std::string> Listing(const std::string& dir)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        // directory_iterator promises no order, so the names are sorted before a test compares
        // them.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Records what the properties reader was given and answers as told.
} // namespace

TEST_F(AppFiles, WriteCreatesTheFoldersAndReadsBack)
{
    std::string path = home / "documents/userdata/replays/Replay1.qrl";
    // The length of 5 keeps the leading zero byte, at which a plain C string would end.
    std::string bytes("\x00\x01zz\xFF", 5);
    ASSERT_TRUE(Write(path, bytes));
    EXPECT_TRUE(app.FileExists(path));

    Buffer buffer;
    ASSERT_TRUE(app.ReadBufferFromFile(path, &buffer));
    ASSERT_EQ(buffer.GetDataLen(), 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.GetDataPtr()), 5), bytes);

    // The buffer still holds the 5 bytes, so a length of 0 shows that an empty read replaces them.
    ASSERT_TRUE(Write(path, ""));
    ASSERT_TRUE(app.ReadBufferFromFile(path, &buffer));
    EXPECT_EQ(buffer.GetDataLen(), 0) << "an empty file replaces the old content";
    EXPECT_EQ(Listing(home / "documents/userdata/replays"), std::vector<std::string>{"Replay1.qrl"})
        << "no temporary file is left";

    EXPECT_TRUE(app.EraseFile(path));
    EXPECT_FALSE(app.FileExists(path));
    EXPECT_FALSE(app.EraseFile(path));
    EXPECT_FALSE(app.ReadBufferFromFile(path, &buffer));
}

TEST_F(AppFiles, AFailedWriteKeepsTheOldFile)
{
    std::string dir = home / "documents";
    std::string path = dir + "/profile.dat";
    ASSERT_TRUE(Write(path, "old profile"));
    {
        // 1000 bytes cannot fit under the limit of 100; the block ends the limit before the checks
        // and the later writes.
        FileSizeLimit limit(100);
        EXPECT_FALSE(Write(path, std::string(1000, 'n')));
    }
    EXPECT_EQ(ReadFile(path), "old profile");
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"profile.dat"});

    // A folder in the way of the file: nothing is written anywhere.
    fs::create_directories(dir + "/taken");
    EXPECT_FALSE(Write(dir + "/taken", "x"));
    EXPECT_TRUE(fs::is_directory(dir + "/taken"));
}

TEST_F(AppFiles, ReadingAFailedBufferKeepsItsContent)
{
    Buffer buffer;
    unsigned char bytes[] = {1, 2, 3};
    buffer.SetData(bytes, 3);
    EXPECT_FALSE(app.ReadBufferFromFile(home / "missing", &buffer));
    EXPECT_EQ(buffer.GetDataLen(), 3);
}

// A pipe no one writes in a file's place, and a file past the player folders' bound (its bytes at
// the front, the rest sparse): neither the check nor the read waits on it or reads it, the check
// answers that no file a reader takes is there, and the read fails, keeping the buffer.
TEST_F(AppFiles, APipeOrAHugeFileIsNotRead)
{
    const std::string pipe = home / "game_center.dat";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = home / "huge.dat";
    WriteFile(huge, "bytes");
    // uintmax_t keeps the shift from overflowing an int: 2 << 30 is 2147483648, one more than a
    // 32-bit int holds.
    fs::resize_file(huge, uintmax_t(2) << 30);
    for (const std::string& path : {pipe, huge})
    {
        Buffer buffer;
        unsigned char bytes[] = {1, 2, 3};
        buffer.SetData(bytes, 3);
        bool exists = true;
        bool read = true;
        EXPECT_TRUE(EndsWithoutAWriter(path, [&] { exists = app.FileExists(path); })) << path;
        EXPECT_TRUE(EndsWithoutAWriter(path, [&] { read = app.ReadBufferFromFile(path, &buffer); })) << path;
        EXPECT_FALSE(exists) << path;
        EXPECT_FALSE(read) << path;
        EXPECT_EQ(buffer.GetDataLen(), 3) << path;
    }
}

TEST_F(AppFiles, PropertiesLoadFromTheBundleThroughTheParser)
{
    fs::create_directories(home / "bundle/properties");
    WriteFile(home / "bundle/properties/default.xml",
              "<Properties><Integer id=\"read\">1</Integer></Properties>");

    EXPECT_TRUE(app.LoadProperties());
    EXPECT_EQ(app.GetInteger("read", 0), 1);

    testing::internal::CaptureStdout();
    EXPECT_TRUE(app.LoadProperties("properties/absent.xml", false, false))
        << "a missing optional file is fine";
    // The second argument decides whether a missing file fails: false lets it pass above, true
    // refuses it here.
    EXPECT_FALSE(app.LoadProperties("properties/absent.xml", true, false));
    // This file loaded above, so the refusal comes from the third argument, which asks for a
    // signature.
    EXPECT_FALSE(app.LoadProperties("properties/default.xml", true, true)) << "no file is signed";
    WriteFile(home / "bundle/properties/default.xml", "<Properties>\n<a>\n</b>\n");
    EXPECT_FALSE(app.LoadProperties("properties/default.xml", true, false));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Unable to open properties file: \n"), std::string::npos) << out;
    EXPECT_NE(out.find("Signature check failed on '" + (home / "bundle/properties/default.xml") + "'\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("on Line 2"), std::string::npos) << "the parser's error names the line: " << out;
}
