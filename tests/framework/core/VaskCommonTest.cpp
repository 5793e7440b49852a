/*
 * Covers path joining, text conversion, formatting, and the copying, clearing and creation of
 * folders. The folder tests build a small tree in a temporary folder, run the operation and
 * compare sorted snapshots of relative paths and contents, so an extra, missing or altered entry
 * shows up. Copying is tried with narrow and wide paths alike.
 */
#include "framework/core/VaskCommon.h"

#include "support/FileContents.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace Vask::VaskCommon;
namespace fs = std::filesystem;

// Only "/" separates: a backslash is a byte of a name, so a folder holding one stays one folder.
TEST(VaskCommon, GetPathFromSlashesAndPrefixes)
{
    // An absolute first argument, starting with a slash or with a drive as in d:/abs, ignores the
    // folder. Each leading ../ removes one folder, so ../../y in a/b/c gives a/y. A leading ./ is
    // dropped, but a ../ further in stays: ./x/../y in a/b gives a/b/x/../y.
    const struct
    {
        const char* rel;
        const char* dir;
        const char* expected;
    } cases[] = {
        {"b\\c.txt", "a", "a/b\\c.txt"},
        {"b/c.txt", "a", "a/b/c.txt"},
        {"x", "a\\b/", "a\\b/x"},
        {"x", "/tmp/x\\y/docs", "/tmp/x\\y/docs/x"},
        {"*.*", "/tmp/x\\y", "/tmp/x\\y/*.*"},
        {"..\\y", "c:\\a\\b", "c:\\a\\b/..\\y"},
        {"//srv/share/f", "anything", "//srv/share/f"},
        {"x", "//srv/share/dir", "//srv/share/dir/x"},
        {"../y", "//srv/share/dir", "//srv/share/y"},
        {"../y", "c:/a/b", "c:/a/y"},
        {"*.*", "live", "live/*.*"},
        {"d:/abs", "live", "d:/abs"},
        {"./x/../y", "a/b", "a/b/x/../y"},
        {"../../y", "a/b/c", "a/y"},
        {"/x", "a/b", "/x"},
        {"x", "", "x"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(GetPathFrom(std::string(c.rel), std::string(c.dir)), c.expected) << c.rel << " | " << c.dir;
        EXPECT_EQ(GetPathFrom(StringToWString(c.rel), StringToWString(c.dir)), StringToWString(c.expected));
    }
    // The last slash alone ends the folder part: a/b\c splits into a and b\c, and a bare name has
    // an empty folder.
    EXPECT_EQ(GetFileDir(L"a\\b/c"), L"a\\b");
    EXPECT_EQ(GetFileDir(L"a/b\\c"), L"a");
    EXPECT_EQ(GetFileDir(L"c"), L"");
}

TEST(VaskCommon, TextConversions)
{
    EXPECT_EQ(WStringToUTF8String(L"\u20AC"), "\xE2\x82\xAC");
    // Values that UTF-8 cannot carry, above U+10FFFF or in the surrogate range, come out as EF BF
    // BD, the encoding of U+FFFD.
    EXPECT_EQ(WStringToUTF8String(L"a" + std::wstring(1, wchar_t(0x110000))), "a\xEF\xBF\xBD");
    EXPECT_EQ(WStringToUTF8String(std::wstring(1, wchar_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(WStringToUTF8String(L"a\u00E9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
    // Each bad sequence becomes U+FFFD; the text after it is kept.
    EXPECT_EQ(UTF8StringToWString("\x41\x80\x42"), L"A\uFFFDB");
    // A leading byte order mark is kept as a character, not stripped.
    EXPECT_EQ(UTF8StringToWString("\xEF\xBB\xBF\x41"), L"\uFEFFA");
    // Every byte of these bad sequences gets its own replacement: C0 80 gives two, F4 90 80 80
    // gives four.
    EXPECT_EQ(UTF8StringToWString("ok\xC0\x80!"), L"ok\uFFFD\uFFFD!");               // overlong
    EXPECT_EQ(UTF8StringToWString("ok\xED\xA0\x80"), L"ok\uFFFD\uFFFD\uFFFD");       // surrogate
    EXPECT_EQ(UTF8StringToWString("ok\xEF\xBF\xBE"), L"ok\uFFFE");                   // a noncharacter
    EXPECT_EQ(UTF8StringToWString("ok\xC3"), L"ok\uFFFD");                           // truncated
    EXPECT_EQ(UTF8StringToWString("\xF4\x90\x80\x80"), L"\uFFFD\uFFFD\uFFFD\uFFFD"); // above U+10FFFF
    EXPECT_EQ(UTF8StringToWString(WStringToUTF8String(L"\u0141\u00E9\U0001F600")), L"\u0141\u00E9\U0001F600");

    // This conversion is not UTF-8: a byte becomes the character of the same value, so E9 turns
    // into U+00E9.
    EXPECT_EQ(StringToWString("\xE9z"), L"\u00E9z");
    bool lossless = false;
    EXPECT_EQ(WStringToString(L"abc", &lossless), "abc");
    EXPECT_TRUE(lossless);
    // Narrowing keeps the low byte. U+0141 turns into 41, the letter A, and the flag reports the
    // loss, while U+00E9 fits in one byte and survives.
    EXPECT_EQ(WStringToString(L"\u0141x\u00E9", &lossless), "\x41x\xE9");
    EXPECT_FALSE(lossless);
    EXPECT_EQ(WStringToString(L"ab", nullptr), "ab");
    EXPECT_EQ(StringToUpper(L"abc-Z9"), L"ABC-Z9");
}

TEST(VaskCommon, FormatsOfAnyLength)
{
    EXPECT_EQ(StrFormat(L"tmp%08X", 0xBEEFu), L"tmp0000BEEF");
    // In a wide format %S takes a wide string and %s a narrow one; swapping them would misread the
    // argument.
    EXPECT_EQ(StrFormat(L"%S and %s", L"wide", "narrow"), L"wide and narrow");
    std::wstring w200(200, L'q');
    EXPECT_EQ(StrFormat(L"%S", w200.c_str()), w200);
    std::wstring big(100000, L'r');
    EXPECT_EQ(StrFormat(L"<%S>", big.c_str()), L"<" + big + L">");
    std::wstring huge(1400000, L's');
    // Past an upper size the result is empty, not cut: 100,000 characters still pass, 1,400,000 do
    // not.
    EXPECT_EQ(StrFormat(L"%S", huge.c_str()), L"");
}

class Folders : public ::testing::Test
{
  protected:
    // root/a.txt, root/.hidden, root/sub/b.bin, root/sub/deeper/c.txt, root/empty/
    std::string MakeTree(const std::string& root)
    {
        // MkDir creates missing parents as well, so root and sub come into being with sub/deeper.
        MkDir(root + "/sub/deeper");
        MkDir(root + "/empty");
        VaskTest::WriteFile(root + "/a.txt", "alpha");
        VaskTest::WriteFile(root + "/.hidden", "h");
        std::string binary;
        // The 9,000 bytes run through all 256 values, so a copy that stops at a zero byte or
        // alters line ends would be noticed.
        for (int i = 0; i < 9000; ++i)
            binary += char(i % 256);
        VaskTest::WriteFile(root + "/sub/b.bin", binary);
        VaskTest::WriteFile(root + "/sub/deeper/c.txt", "gamma");
        return root;
    }

    // Directory iteration has no guaranteed order, hence the sort. Folders are recorded with a
    // marker, so empty ones take part in the comparison too.
    static std::vector<std::pair<std::string, std::string>> Snapshot(const std::string& root)
    {
        std::vector<std::pair<std::string, std::string>> items;
        for (auto& entry : fs::recursive_directory_iterator(root))
        {
            std::string rel = fs::relative(entry.path(), root).string();
            items.emplace_back(rel, entry.is_directory() ? std::string("<dir>")
                                                         : VaskTest::ReadFile(entry.path()));
        }
        std::sort(items.begin(), items.end());
        return items;
    }

    VaskTest::TempDir mDir;
};

TEST_F(Folders, CopyDirectoryReproducesTheTreeAndClearDirEmptiesIt)
{
    std::string source = MakeTree(mDir / "src");
    std::string target = mDir / "dst/nested";
    // The target exists beforehand. Its longer a.txt has to be replaced without leaving a tail,
    // and keep.txt has to survive, because a copy merges into the folder.
    MkDir(target + "/sub");
    VaskTest::WriteFile(target + "/a.txt", "stale contents, longer than the new");
    VaskTest::WriteFile(target + "/keep.txt", "kept");

    ASSERT_TRUE(CopyDirectory(source, target));
    auto copied = Snapshot(target);
    auto expected = Snapshot(source);
    expected.emplace_back("keep.txt", "kept");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(copied, expected);

    // The accented name makes the wide overload show that it turns paths into UTF-8.
    std::wstring wideTarget = UTF8StringToWString(mDir / "wide\xC3\xA9");
    ASSERT_TRUE(CopyDirectory(UTF8StringToWString(source), wideTarget));
    EXPECT_EQ(Snapshot(mDir / "wide\xC3\xA9"), Snapshot(source));

    EXPECT_TRUE(ClearDir(target));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_TRUE(fs::is_empty(target));
    // Clearing a folder that is already empty succeeds, also when the path ends in a slash.
    EXPECT_TRUE(ClearDir(target + "/"));
}

// Folders whose names hold a backslash: the copy lands inside the target, and nothing is made
// in the working folder or beside the folders.
TEST_F(Folders, CopyDirectoryUnderAFolderNamedWithABackslash)
{
    const std::string odd = mDir / "x\\y";
    const std::string source = MakeTree(odd + "/src");
    const std::string target = odd + "/docs/.copy";
    const std::string work = mDir / "work";
    MkDir(work);
    const std::string before = fs::current_path().string();
    // An empty working folder during both copies would reveal anything created through a stray
    // relative path. It is set back before the first assertion, since a failed ASSERT leaves the
    // test at once.
    fs::current_path(work);
    const bool copied = CopyDirectory(source, target);
    const bool wide = CopyDirectory(UTF8StringToWString(source), UTF8StringToWString(odd + "/wide"));
    fs::current_path(before);
    ASSERT_TRUE(copied);
    ASSERT_TRUE(wide);
    EXPECT_EQ(Snapshot(target), Snapshot(source));
    EXPECT_EQ(Snapshot(odd + "/wide"), Snapshot(source));
    EXPECT_TRUE(fs::is_empty(work));
    std::vector<std::string> top;
    for (const auto& entry : fs::directory_iterator(mDir.Path()))
        top.push_back(entry.path().filename().string());
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"work", "x\\y"}));
    EXPECT_TRUE(ClearDir(odd + "/docs"));
    EXPECT_TRUE(fs::is_empty(odd + "/docs"));
    EXPECT_TRUE(fs::exists(source + "/a.txt"));
}

TEST_F(Folders, Refusals)
{
    // Extra slashes and a dot still name the root folder, where a recursive delete would be
    // ruinous, so such spellings are refused along with the empty path.
    EXPECT_FALSE(ClearDir("/"));
    EXPECT_FALSE(ClearDir(""));
    EXPECT_FALSE(ClearDir("//"));
    EXPECT_FALSE(ClearDir("/./"));
    EXPECT_FALSE(ClearDir(mDir / "missing"));
    EXPECT_FALSE(CopyDirectory(mDir / "missing", mDir / "target"));
    // A missing source has to be noticed before the target is made; otherwise a failed copy would
    // leave an empty folder behind.
    EXPECT_FALSE(fs::exists(mDir / "target"));
    EXPECT_FALSE(CopyDirectory(UTF8StringToWString(mDir / "missing"), UTF8StringToWString(mDir / "target")));
    EXPECT_FALSE(fs::exists(mDir / "target"));
}

TEST_F(Folders, ClearDirRemovesLinksNeverWhatTheyPointTo)
{
    std::string outside = MakeTree(mDir / "outside");
    std::string victim = mDir / "victim";
    MkDir(victim + "/inner");
    VaskTest::WriteFile(victim + "/inner/f", "f");
    // One link sits at the top and one a level down, so the recursion must remove links at both
    // depths without following them.
    ASSERT_EQ(symlink(outside.c_str(), (victim + "/linkdir").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/a.txt").c_str(), (victim + "/inner/linkfile").c_str()), 0);
    auto before = Snapshot(outside);

    EXPECT_TRUE(ClearDir(victim));
    EXPECT_TRUE(fs::is_empty(victim));
    EXPECT_EQ(Snapshot(outside), before);
}

TEST_F(Folders, CopyDirectoryRefusesLinks)
{
    std::string outside = MakeTree(mDir / "outside");
    std::string source = mDir / "src";
    MkDir(source);
    VaskTest::WriteFile(source + "/a.txt", "a");
    ASSERT_EQ(symlink(outside.c_str(), (source + "/zlink").c_str()), 0);
    EXPECT_FALSE(CopyDirectory(source, mDir / "dst"));
    // The refused copy may leave a partial target. What must not appear is the link or anything
    // reached through it.
    EXPECT_FALSE(fs::exists(mDir / "dst/zlink"));
    EXPECT_FALSE(fs::exists(mDir / "dst/zlink/a.txt"));
}

// A source or target folder that is a link, or a special file inside the source, refuses the
// copy; what the links point to stays as it was.
TEST_F(Folders, CopyDirectoryRefusesLinkedFoldersAndSpecialFiles)
{
    const std::string outside = MakeTree(mDir / "outside");
    const auto before = Snapshot(outside);
    const std::string source = MakeTree(mDir / "src");
    ASSERT_EQ(symlink(outside.c_str(), (mDir / "linked-source").c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), (mDir / "linked-target").c_str()), 0);
    const std::string withPipe = MakeTree(mDir / "with-pipe");
    // Opening a pipe for reading normally blocks until a writer appears, so a copy that took it
    // for a regular file could hang here.
    ASSERT_EQ(mkfifo((withPipe + "/pipe").c_str(), 0600), 0);
    const struct
    {
        std::string from;
        std::string to;
    } cases[] = {
        {mDir / "linked-source", mDir / "copy1"},
        {source, mDir / "linked-target"},
        {withPipe, mDir / "copy2"},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(CopyDirectory(c.from, c.to)) << c.from << " -> " << c.to;
        EXPECT_FALSE(CopyDirectory(UTF8StringToWString(c.from), UTF8StringToWString(c.to)));
        EXPECT_EQ(Snapshot(outside), before);
    }
    EXPECT_FALSE(fs::exists(mDir / "copy1"));
    // A linked source leaves no target at all, whereas the pipe is met inside the tree, so here
    // just the pipe itself has to be absent.
    EXPECT_FALSE(fs::exists(mDir / "copy2/pipe"));
}

TEST_F(Folders, FileExistsGoesThroughTheListing)
{
    MakeTree(mDir.Path());
    EXPECT_TRUE(FileExists(UTF8StringToWString(mDir / "a.txt")));
    EXPECT_TRUE(FileExists(UTF8StringToWString(mDir / "sub/")));
    // The last part of the path may be a pattern; a.txt is the one match in this folder.
    EXPECT_TRUE(FileExists(UTF8StringToWString(mDir / "*.txt")));
    EXPECT_FALSE(FileExists(UTF8StringToWString(mDir / "nothing.txt")));
    // A bare name must not be found through the temporary tree, which is not the working folder.
    EXPECT_FALSE(FileExists(L"a.txt"));
}

TEST_F(Folders, MkDirCreatesTheChainOwnerOnly)
{
    std::string chain = mDir / "a/b/c";
    EXPECT_TRUE(MkDir(chain));
    // Each level is checked because a chain could end in a private folder and still have parents
    // open to others. The mask leaves the nine permission bits.
    for (const std::string& path : {mDir / "a", mDir / "a/b", chain})
    {
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0) << path;
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    // A chain that is already there counts as success.
    EXPECT_TRUE(MkDir(UTF8StringToWString(chain)));
    // This test builds no tree, so a.txt is not a file here but one more missing folder to create.
    EXPECT_TRUE(MkDir(mDir / "a.txt/cannot"));
}

TEST(VaskCommon, SleepSuspendsTheThread)
{
    auto start = std::chrono::steady_clock::now();
    // The argument counts milliseconds, and the steady clock is unaffected by changes to the
    // system time.
    EXPECT_EQ(Sleep(20), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}
