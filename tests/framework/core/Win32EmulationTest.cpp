/*
 * Exercises the emulated Win32 file, time, temp-path and debug-output calls against the real POSIX
 * file system. A typical test builds files in a temporary folder with plain POSIX calls, runs the
 * emulated call, and checks the outcome again through stat, access or a plain read, so the
 * emulation is not judged by its own answers. Wide-character variants get paths converted from
 * UTF-8 and are compared with files named by the UTF-8 bytes. The tick-count test moves a global
 * time base and must put it back.
 */
#include "framework/core/Win32Emulation.h"
#include "framework/core/VaskCommon.h"

#include "platform/AtomicFile.h"
#include "support/FileContents.h"
#include "support/PipeReads.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace Vask::Win32Emulation;

namespace
{

// Rebuilds the 64-bit time from its two 32-bit halves. The high half is widened before the shift,
// because shifting a 32-bit value by 32 is undefined.
uint64_t Join(const FILETIME& time)
{
    return (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Collects a whole listing, keyed by file name, so callers can look entries up without depending
// on directory order. An empty map means the search gave no handle, whether through a refusal or
// for lack of a match.
std::map<std::string, _WIN32_FIND_DATAA> ListAll(const std::string& pattern)
{
    std::map<std::string, _WIN32_FIND_DATAA> entries;
    _WIN32_FIND_DATAA data;
    void* handle = FindFirstFileA(pattern.c_str(), &data);
    if (handle == INVALID_HANDLE_VALUE)
        return entries;
    // The first find call has already filled data, so the entry is stored before the next one is
    // asked for; a plain while loop would lose the first name.
    do
        entries[data.cFileName] = data;
    while (FindNextFileA(handle, &data));
    // Asking again after the end must still answer false, and the handle stays open until
    // FindClose, which has to succeed exactly here.
    EXPECT_FALSE(FindNextFileA(handle, &data));
    EXPECT_TRUE(FindClose(handle));
    return entries;
}

} // namespace

TEST(Win32Emulation, TickCountRestartsAtGenesis)
{
    // Restarts the count, so the first reading is near 0; 50 leaves room for a slow machine.
    SetGenesis();
    uint32_t start = GetTickCount();
    EXPECT_LT(start, 50u);
    usleep(30000);
    // The sleep is 30 ms. One millisecond less is accepted, since both readings are whole numbers
    // and rounding can hide part of one.
    EXPECT_GE(GetTickCount(), start + 29);
    gGenesis += 1e12; // a base in the future saturates at 0
    EXPECT_EQ(GetTickCount(), 0u);
    // The base was raised by 1e12 above, so taking off 2e12 leaves it 1e12 below its starting
    // value. The expected 4294967295 is the largest uint32_t: the count clamps there instead of
    // wrapping.
    gGenesis -= 2e12; // a base far in the past saturates at the top
    EXPECT_EQ(GetTickCount(), 4294967295u);
    // gGenesis is global, so a fresh base is set before other tests read the tick count.
    SetGenesis();
}

// File times count 100-nanosecond steps from 1601, so second 0 of the Unix epoch is already
// 116444736000000000, and one second more adds 10,000,000.
TEST(Win32Emulation, FileTimeScale)
{
    EXPECT_EQ(MAKE_FILETIME(0), 116444736000000000ull);
    EXPECT_EQ(MAKE_FILETIME(1), 116444736010000000ull);
}

// GoogleTest builds a new fixture object for each test, so files made in mDir by one test are not
// found in the next one's folder.
class Win32Files : public ::testing::Test
{
  protected:
    VaskTest::TempDir mDir;
};

TEST_F(Win32Files, ListingMatchesPatternsWithAttributesAndTimes)
{
    // The files go in a subfolder, so the full listing further down can be compared with an exact
    // set of names.
    std::string d = mDir / "d";
    mkdir(d.c_str(), 0700);
    VaskTest::WriteFile(d + "/a.txt", "hello");
    VaskTest::WriteFile(d + "/b.TXT", "x");
    VaskTest::WriteFile(d + "/c.txt.bak", "x");
    VaskTest::WriteFile(d + "/.profile", "x");
    // 70000 does not fit in 16 bits, so a size cut down to 65535 or less would show.
    VaskTest::WriteFile(d + "/locked.txt", std::string(70000, 'z'));
    chmod((d + "/locked.txt").c_str(), 0444);
    mkdir((d + "/sub.txt").c_str(), 0700);

    // Matching is case-sensitive and covers the whole name: b.TXT and c.txt.bak stay out, while
    // the folder sub.txt is listed like a file.
    auto txt = ListAll(d + "/*.txt");
    ASSERT_EQ(txt.size(), 3u);
    ASSERT_TRUE(txt.count("a.txt") && txt.count("locked.txt") && txt.count("sub.txt"));
    EXPECT_EQ(txt["a.txt"].dwFileAttributes, 0u);
    EXPECT_EQ(txt["a.txt"].nFileSizeLow, 5u);
    EXPECT_EQ(txt["a.txt"].nFileSizeHigh, 0u);
    EXPECT_EQ(txt["locked.txt"].dwFileAttributes, FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(txt["locked.txt"].nFileSizeLow, 70000u);
    // Only the directory bit is tested here, so other bits may be set as well; the file checks
    // above compare the full value.
    EXPECT_TRUE(txt["sub.txt"].dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);

    struct stat info;
    ASSERT_EQ(stat((d + "/a.txt").c_str(), &info), 0);
    // Times are compared at whole seconds. The creation time is taken from st_ctime, which on
    // POSIX is the last change of the inode, so a chmod or rename moves it too.
    EXPECT_EQ(Join(txt["a.txt"].ftLastWriteTime), MAKE_FILETIME(long(info.st_mtime)));
    EXPECT_EQ(Join(txt["a.txt"].ftLastAccessTime), MAKE_FILETIME(long(info.st_atime)));
    EXPECT_EQ(Join(txt["a.txt"].ftCreationTime), MAKE_FILETIME(long(info.st_ctime)));

    // Unlike a shell glob, this pattern also returns dot files and the entries "." and "..".
    auto all = ListAll(d + "/*.*");
    std::set<std::string> names;
    for (auto& [name, data] : all)
        names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{".", "..", ".profile", "a.txt", "b.TXT", "c.txt.bak",
                                            "locked.txt", "sub.txt"}));
    EXPECT_EQ(all[".profile"].dwFileAttributes, FILE_ATTRIBUTE_HIDDEN);
    // A path ending in a slash has an empty pattern and lists everything, here the same 8 names.
    EXPECT_EQ(ListAll(d + "/").size(), names.size());
}

TEST_F(Win32Files, ListingRefusals)
{
    _WIN32_FIND_DATAA data;
    // Three ways to get no handle: a pattern without a folder part, a folder that does not exist,
    // and a folder in which no name matches.
    EXPECT_EQ(FindFirstFileA("*.txt", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA((mDir / "missing/*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA((mDir.Path() + "/*.none").c_str(), &data), INVALID_HANDLE_VALUE);
    // Callers may pass on a failed search's handle, or null, and get false back instead of a
    // crash.
    EXPECT_FALSE(FindNextFileA(INVALID_HANDLE_VALUE, &data));
    EXPECT_FALSE(FindNextFileA(nullptr, &data));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(FindClose(nullptr));
}

TEST_F(Win32Files, ListingReportsLinksWithoutFollowingThem)
{
    std::string d = mDir / "d";
    mkdir(d.c_str(), 0700);
    mkdir((mDir / "outside").c_str(), 0700);
    // One link leads to a real folder and the other to nothing. Following them would mark the
    // first as a directory and fail on the second.
    ASSERT_EQ(symlink((mDir / "outside").c_str(), (d + "/link").c_str()), 0);
    ASSERT_EQ(symlink((mDir / "nowhere").c_str(), (d + "/dangling").c_str()), 0);
    auto all = ListAll(d + "/*");
    ASSERT_TRUE(all.count("link") && all.count("dangling"));
    // Full equality matters: a directory bit next to the link bit could lead a recursive caller
    // out of the listed folder.
    EXPECT_EQ(all["link"].dwFileAttributes, FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(all["dangling"].dwFileAttributes, FILE_ATTRIBUTE_REPARSE_POINT);
}

TEST_F(Win32Files, WideListingDecodesUtf8Names)
{
    // The bytes C3 A9 are the UTF-8 form of U+00E9, so the listing has to return one wide
    // character for the two bytes on disk.
    VaskTest::WriteFile(mDir / "caf\xC3\xA9.txt", "x");
    _WIN32_FIND_DATAW data;
    std::wstring pattern = Vask::VaskCommon::UTF8StringToWString(mDir.Path()) + L"/*.txt";
    void* handle = FindFirstFileW(pattern.c_str(), &data);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::wstring(data.cFileName), L"caf\u00E9.txt");
    EXPECT_FALSE(FindNextFileW(handle, &data));
    EXPECT_TRUE(FindClose(handle));
}

TEST_F(Win32Files, CopyFileInBlocksWithOwnerOnlyPermissions)
{
    std::string data;
    // i * 7 alone repeats every 256 bytes; adding i / 251 shifts the pattern as it goes, so a
    // block that is dropped, repeated or swapped changes the data. The first byte is 0, which also
    // catches copying that stops at a terminator.
    for (int i = 0; i < 20000; ++i)
        data += char(i * 7 + i / 251);
    std::string from = mDir / "from", to = mDir / "to";
    VaskTest::WriteFile(from, data);
    VaskTest::WriteFile(to, "old");
    // With the last argument true an existing target makes the copy fail and stay untouched; with
    // false it is replaced.
    EXPECT_FALSE(CopyFileA(from.c_str(), to.c_str(), true));
    EXPECT_EQ(VaskTest::ReadFile(to), "old");
    EXPECT_TRUE(CopyFileA(from.c_str(), to.c_str(), false));
    EXPECT_EQ(VaskTest::ReadFile(to), data);
    struct stat info;
    ASSERT_EQ(stat(to.c_str(), &info), 0);
    // The target existed before the copy, so the mode must be right after a replacement too, not
    // just for a newly created file.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    EXPECT_FALSE(CopyFileA((mDir / "missing").c_str(), to.c_str(), false));
    EXPECT_FALSE(CopyFileA(from.c_str(), (mDir / "no/such/folder").c_str(), false));
    // A folder as source cannot be read: the copy fails rather than claiming success.
    EXPECT_FALSE(CopyFileA(mDir.Path().c_str(), (mDir / "dircopy").c_str(), false));
    std::wstring wfrom = Vask::VaskCommon::UTF8StringToWString(from);
    std::wstring wto = Vask::VaskCommon::UTF8StringToWString(mDir / "w\xC3\xA9");
    // Refusing to overwrite does no harm when the target is new. Reading it back by its UTF-8 name
    // shows how the wide path was converted.
    EXPECT_TRUE(CopyFileW(wfrom.c_str(), wto.c_str(), true));
    EXPECT_EQ(VaskTest::ReadFile(mDir / "w\xC3\xA9"), data);
}

// Only regular files within the player folders' bound are copied, and a link at either end is never
// followed: nothing outside the named files is read or written, and a pipe never holds the copy up.
TEST_F(Win32Files, CopyFileRefusesLinksAndSpecialFiles)
{
    const std::string outside = mDir / "outside", from = mDir / "from";
    VaskTest::WriteFile(outside, "outside");
    VaskTest::WriteFile(from, "from");
    VaskTest::WriteFile(mDir / "huge", "huge");
    // Growing the file with truncate puts it one byte past the bound without writing that much
    // data.
    ASSERT_EQ(truncate((mDir / "huge").c_str(), off_t(Vask::kMaxPlayerFolderFileSize) + 1), 0);
    ASSERT_EQ(symlink(outside.c_str(), (mDir / "source-link").c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), (mDir / "target-link").c_str()), 0);
    ASSERT_EQ(mkfifo((mDir / "pipe").c_str(), 0600), 0);
    // The link's target gets a mode unlike the 0700 a copy sets, so a permission change made
    // through the link would be seen.
    ASSERT_EQ(chmod(outside.c_str(), 0444), 0);
    const struct
    {
        std::string from;
        std::string to;
    } cases[] = {
        {mDir / "source-link", mDir / "copy1"},
        {from, mDir / "target-link"},
        {mDir / "pipe", mDir / "copy2"},
        {mDir / "huge", mDir / "copy3"},
    };
    // The outside file is checked after each case, so a failure points at the pair that touched
    // it.
    for (const auto& c : cases)
    {
        EXPECT_FALSE(CopyFileA(c.from.c_str(), c.to.c_str(), false)) << c.from << " -> " << c.to;
        EXPECT_EQ(VaskTest::ReadFile(outside), "outside");
        struct stat info;
        ASSERT_EQ(stat(outside.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0444u) << "the link's target keeps its permissions";
    }
    // A refused source must not leave an empty or partial target behind.
    EXPECT_NE(access((mDir / "copy1").c_str(), F_OK), 0);
    EXPECT_NE(access((mDir / "copy2").c_str(), F_OK), 0);
    EXPECT_NE(access((mDir / "copy3").c_str(), F_OK), 0);
}

// Opened for reading, a file is one the player folders' readers take: a pipe no one writes, a
// folder and a file past the bound are refused at once; writing opens as fopen does.
TEST_F(Win32Files, ReadingOpensOnlyRegularFilesWithinTheBound)
{
    VaskTest::WriteFile(mDir / "file", "bytes");
    VaskTest::WriteFile(mDir / "huge", "bytes");
    ASSERT_EQ(truncate((mDir / "huge").c_str(), off_t(Vask::kMaxPlayerFolderFileSize) + 1), 0);
    ASSERT_EQ(mkfifo((mDir / "pipe").c_str(), 0600), 0);
    const struct
    {
        const char* name;
        const wchar_t* mode;
        // Whether _wfopen is expected to return a stream for this row.
        bool opened;
    } cases[] = {
        {"file", L"rb", true},  {"file", L"rbe", true},   {"pipe", L"rb", false},
        {"huge", L"rb", false}, {"missing", L"r", false}, {"", L"rb", false}, // the folder itself
    };
    for (const auto& c : cases)
    {
        const std::wstring path = Vask::VaskCommon::UTF8StringToWString(mDir / c.name);
        // Starts as null and is set through the lambda's reference capture, so the result of the
        // open can be checked after the helper returns.
        FILE* file = nullptr;
        EXPECT_TRUE(
            VaskTest::EndsWithoutAWriter(mDir / c.name, [&] { file = _wfopen(path.c_str(), c.mode); }))
            << c.name << " waited on";
        EXPECT_EQ(file != nullptr, c.opened) << c.name;
        if (file != nullptr)
        {
            // The buffer is zeroed and longer than the 5 bytes read, which gives EXPECT_STREQ its
            // terminator.
            char bytes[8] = {};
            EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file), 5u);
            EXPECT_STREQ(bytes, "bytes");
            std::fclose(file);
        }
    }
    // The refused open must leave the pipe in place, not replace it with a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(mDir / "pipe"));
}

TEST_F(Win32Files, MoveAndDelete)
{
    std::string a = mDir / "a", b = mDir / "b";
    VaskTest::WriteFile(a, "A");
    VaskTest::WriteFile(b, "B");
    std::wstring wa = Vask::VaskCommon::UTF8StringToWString(a), wb = Vask::VaskCommon::UTF8StringToWString(b);
    // Without flags an existing target blocks the move, and both files keep their contents.
    EXPECT_FALSE(MoveFileExW(wa.c_str(), wb.c_str(), 0));
    EXPECT_EQ(VaskTest::ReadFile(a), "A");
    EXPECT_EQ(VaskTest::ReadFile(b), "B");
    EXPECT_TRUE(MoveFileExW(wa.c_str(), wb.c_str(), 0xB));
    EXPECT_EQ(VaskTest::ReadFile(b), "A");
    EXPECT_NE(access(a.c_str(), F_OK), 0);
    // The source went away with the successful move, so these two calls fail for want of a source
    // and must not remove the target first.
    EXPECT_FALSE(MoveFileExW(wa.c_str(), wb.c_str(), 0xB));
    EXPECT_FALSE(MoveFileExW(wa.c_str(), wb.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(VaskTest::ReadFile(b), "A") << "a failed move leaves the target";

    EXPECT_TRUE(DeleteFileW(wb.c_str()));
    EXPECT_NE(access(b.c_str(), F_OK), 0);
    EXPECT_TRUE(DeleteFileA(b.c_str())); // already gone counts as deleted
    EXPECT_FALSE(DeleteFileA(mDir.Path().c_str()));
    // The path was deleted above, so setting attributes on it has nothing to act on and reports
    // failure.
    EXPECT_FALSE(SetFileAttributesA(b.c_str(), FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_FALSE(SetFileAttributesW(wb.c_str(), FILE_ATTRIBUTE_NORMAL));

    FILE* file = _wfopen(wb.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(access(b.c_str(), F_OK), 0);
}

TEST_F(Win32Files, TemporaryFilesAreCreatedUnique)
{
    std::string first, second;
    ASSERT_TRUE(GetTempFileName(mDir.Path(), "", &first));
    ASSERT_TRUE(GetTempFileName(mDir.Path() + "/", "", &second));
    EXPECT_NE(first, second);
    // The length is the folder, a slash, a three-letter prefix and six unique characters. An empty
    // prefix is replaced by "tmp".
    EXPECT_EQ(first.size(), mDir.Path().size() + 1 + 3 + 6);
    EXPECT_EQ(first.substr(0, mDir.Path().size() + 4), mDir.Path() + "/tmp");
    struct stat info;
    // The call creates the file and does not merely propose a name: it exists, is empty, and is
    // open to its owner only.
    ASSERT_EQ(stat(first.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_FALSE(GetTempFileName(mDir / "missing", "p", &first));
    EXPECT_FALSE(GetTempFileName(mDir.Path() + "/" + std::string(1100, 'x'), "p", &first));

    wchar_t name[MAX_FIND_NAME];
    std::wstring wdir = Vask::VaskCommon::UTF8StringToWString(mDir.Path());
    // The wide variant answers 1 for success and 0 for failure, and keeps the given prefix "up".
    EXPECT_EQ(GetTempFileNameW(wdir.c_str(), L"up", 0, name), 1u);
    EXPECT_EQ(std::wstring(name).substr(0, wdir.size() + 3), wdir + L"/up");
    EXPECT_EQ(GetTempFileNameW((wdir + L"/missing").c_str(), L"up", 0, name), 0u);
}

TEST(Win32Emulation, TempPathIsCopiedWithItsTerminator)
{
    wchar_t buffer[4096];
    unsigned long count = GetTempPathW(4096, buffer);
    ASSERT_GT(count, 1u);
    std::wstring path(buffer);
    // The count includes the terminator: "/tmp/" would give 6. The check above that it exceeds 1
    // makes path.back() valid.
    EXPECT_EQ(count, path.size() + 1);
    EXPECT_EQ(path.back(), L'/');
    wchar_t small[2] = {L'?', L'?'};
    // A buffer that is too small still gets the needed count as the answer, and its contents are
    // left alone.
    EXPECT_EQ(GetTempPathW(2, small), count);
    EXPECT_EQ(small[0], L'?');
}

TEST(Win32Emulation, OutputDebugString)
{
    testing::internal::CaptureStdout();
    OutputDebugStringA("abc");
    // Null prints nothing, not even the newline that follows "abc".
    OutputDebugStringA(nullptr);
    // Output still held in the stdio buffer would be missing from the captured text.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "abc\n");
}
