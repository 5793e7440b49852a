/*
 * Checks the path helpers, first those that work on text alone, then those that touch the disk.
 * The text cases need no files, while the disk cases work inside a temporary folder that the
 * fixture makes and removes around each test.
 */
#include "framework/core/PathUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace Vask;
namespace fs = std::filesystem;

TEST(PathUtil, FileNameAndFolder)
{
    struct NameCase
    {
        const char* path;
        bool noExtension;
        const char* expected;
    };
    // Only the last segment is searched for an extension, and just its last dot counts: "a/b.c.d"
    // gives "b.c", and the dot in "a.b/c" is left alone.
    const NameCase names[] = {
        {"levels/stage1.dat", false, "stage1.dat"},
        {"levels/stage1.dat", true, "stage1"},
        {"a.b/c", true, "c"},
        {"noext", true, "noext"},
        {"dir/", false, ""},
        {"x.png", true, "x"},
        {"a/b.c.d", true, "b.c"},
        {"/root", false, "root"},
    };
    for (const NameCase& c : names)
        EXPECT_EQ(GetFileName(c.path, c.noExtension), c.expected) << c.path << " " << c.noExtension;

    EXPECT_EQ(GetFileDir("a/b/c.txt", false), "a/b");
    EXPECT_EQ(GetFileDir("a/b/c.txt", true), "a/b/");
    EXPECT_EQ(GetFileDir("c.txt", false), "");
    EXPECT_EQ(GetFileDir("c.txt", true), "");
    // For a file in the root the folder is nothing but the slash, so dropping the slash leaves an
    // empty string.
    EXPECT_EQ(GetFileDir("/c", false), "");
    EXPECT_EQ(GetFileDir("/c", true), "/");

    // One slash is removed per call, not the whole run.
    EXPECT_EQ(RemoveTrailingSlash("a//"), "a/");
    EXPECT_EQ(RemoveTrailingSlash("a"), "a");
    EXPECT_EQ(RemoveTrailingSlash(""), "");
    // An empty path stays empty; a slash added to it would turn it into the root.
    EXPECT_EQ(AddTrailingSlash(""), "");
    EXPECT_EQ(AddTrailingSlash("a"), "a/");
    EXPECT_EQ(AddTrailingSlash("a/"), "a/");
}

TEST(PathUtil, GetPathFromResolvesLeadingSegments)
{
    struct Case
    {
        const char* rel;
        const char* dir;
        const char* expected;
    };
    // Leading "./" and "../" are resolved against the folder, each "../" taking off its last
    // segment: "../../x" from "a/b/c" drops c and b. What cannot be taken off stays in front, so
    // "../../x" from "a" gives "../x". From the first ordinary segment on, the text is left as it
    // is, and an absolute or drive path ignores the folder.
    const Case cases[] = {
        {"../img/x.png", "fonts/big", "fonts/img/x.png"},
        {"../img/x.png", "fonts/big/", "fonts/img/x.png"},
        {"./x", "a", "a/x"},
        {"x", "", "x"},
        {"../x", "", "../x"},
        {"C:/x", "anything", "C:/x"},
        {"y", "D:dir", "D:dir/y"},
        {"a/../b", "base", "base/a/../b"},
        {"/abs/x", "base", "/abs/x"},
        {"a//b", "base", "base/a//b"},
        {"../../x", "a", "../x"},
        {"../x", "../up", "../x"},
        {"../x", "..", "../../x"},
        {"../../x", "a/b/c", "a/x"},
        {"./../x", "a/b", "a/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPathFrom(c.rel, c.dir), c.expected) << c.rel << " against " << c.dir;
}

class PathUtilFiles : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        mRoot = fs::temp_directory_path() / ("vask_pathutil_" + std::to_string(getpid()));
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
    }
    void TearDown() override { fs::remove_all(mRoot); }

    fs::path mRoot;
};

TEST_F(PathUtilFiles, MkDirCreatesTheChain)
{
    std::string path = (mRoot / "a/b/c").string();
    MkDir(path);
    EXPECT_TRUE(fs::is_directory(mRoot / "a"));
    EXPECT_TRUE(fs::is_directory(mRoot / "a/b"));
    EXPECT_TRUE(fs::is_directory(mRoot / "a/b/c"));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_ISVTX);
    // This holds if any of the owner's three permission bits is set, not necessarily all of them.
    EXPECT_TRUE(info.st_mode & S_IRWXU);

    // The temporary stream closes at the end of the statement, so the file is on disk before MkDir
    // runs over the existing chain.
    std::ofstream(mRoot / "a/b/c/keep") << "x";
    MkDir(path);
    EXPECT_TRUE(fs::exists(mRoot / "a/b/c/keep"));
}

TEST_F(PathUtilFiles, DeleteFile)
{
    fs::path file = mRoot / "f.txt";
    std::ofstream(file) << "data";
    EXPECT_TRUE(DeleteFile(file.c_str()));
    EXPECT_FALSE(fs::exists(file));
    // The file is already gone: deleting a missing file counts as success.
    EXPECT_TRUE(DeleteFile(file.c_str()));
    // A folder is no file: it is not removed.
    fs::create_directories(mRoot / "d");
    EXPECT_FALSE(DeleteFile((mRoot / "d").c_str()));
    EXPECT_TRUE(fs::exists(mRoot / "d"));
}

TEST(PathUtil, SleepShort)
{
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Sleep(0), 0);
    // The argument is in milliseconds, and the pause may run longer but not shorter, so just the
    // lower bound is checked.
    EXPECT_EQ(Sleep(20), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}
