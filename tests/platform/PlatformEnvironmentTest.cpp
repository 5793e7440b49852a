/*
 * Checks where the program takes its languages and folders from, and how files are read, replaced
 * and moved. The Environment tests change real environment variables through ScopedEnv, which puts
 * them back, and reset PlatformEnvironment's process-wide settings around each test. The
 * AtomicFile tests each work in a temporary folder of their own and cover whole-file replacement,
 * the clean-up of leftover temporaries, bounded reading and moves that keep an existing target.
 * Calls that might wait on a pipe run inside EndsWithoutAWriter, so a blocking open shows as a
 * failed check.
 */
#include "platform/PlatformEnvironment.h"
#include "platform/AtomicFile.h"
#include "platform/Preferences.h"
#include "support/FixedLocalDay.h"
#include "support/PipeReads.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using Vask::PlatformEnvironment;

namespace
{

// Sets environment variables for one test and restores them afterwards.
class ScopedEnv
{
  public:
    // A null value unsets the variable, while an empty string sets it to nothing; the locale table
    // below uses both.
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        // The old value is copied into a string, since setenv below may invalidate the pointer
        // from getenv. Each call saves again, even for a name already set.
        mSaved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        // Backwards, because a name can be saved more than once.
        // FoldersFollowTheVariablesUnlessSet sets XDG_DATA_HOME to /data/home and then unsets it,
        // which saves the original first and /data/home second; restoring in that order would
        // leave /data/home behind.
        for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it)
        {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

// A missing file also gives an empty string, so a caller that must tell the two apart needs
// another check.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Environment : ::testing::Test
{
    void SetUp() override { PlatformEnvironment::Reset(); }
    void TearDown() override { PlatformEnvironment::Reset(); }
    // Destroyed after TearDown, so the final reset still sees the test's variables.
    ScopedEnv env;
};

} // namespace

TEST_F(Environment, LanguagesComeFromTheLocaleVariables)
{
    const struct
    {
        // The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides the locale.
        // LANGUAGE can then replace it with a list, as pt_BR:it:en does over en_GB, but not when
        // the locale is POSIX. With no usable locale the answer is English.
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
        std::vector<std::string> expected;
    } cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", nullptr, {"de"}},
        {"fr_CA.UTF-8", nullptr, "de_DE.UTF-8", nullptr, {"fr"}},
        {nullptr, "es_ES", "de_DE", nullptr, {"es"}},
        {nullptr, nullptr, "C.UTF-8", nullptr, {"en"}},
        {nullptr, nullptr, "POSIX", "de:fr", {"en"}},
        {nullptr, nullptr, nullptr, nullptr, {"en"}},
        {nullptr, nullptr, "en_GB.UTF-8", "pt_BR:it:en", {"pt", "it", "en"}},
        {"", nullptr, "nl_NL@euro", nullptr, {"nl"}},
    };
    for (const auto& c : cases)
    {
        // Each row sets or unsets all four variables, so the machine's own locale can't leak in,
        // and local puts them back before the next row.
        ScopedEnv local;
        local.Set("LC_ALL", c.lcAll);
        local.Set("LC_MESSAGES", c.lcMessages);
        local.Set("LANG", c.lang);
        local.Set("LANGUAGE", c.language);
        EXPECT_EQ(PlatformEnvironment::PreferredLanguages(), c.expected) << (c.lang ? c.lang : "(no LANG)");
    }
}

TEST_F(Environment, LanguageCodesAreNeverPaths)
{
    EXPECT_EQ(PlatformEnvironment::LanguageOfLocale("DE_at"), "de");
    EXPECT_EQ(PlatformEnvironment::LanguageOfLocale("zh-Hans"), "zh");
    // Neither path characters nor a whole word pass as a code; both give an empty string, as the C
    // locale does.
    EXPECT_EQ(PlatformEnvironment::LanguageOfLocale("../x"), "");
    EXPECT_EQ(PlatformEnvironment::LanguageOfLocale("english"), "");
    EXPECT_EQ(PlatformEnvironment::LanguageOfLocale("C"), "");
    // The setter filters in the same way: the path is dropped and it_IT is cut to it.
    PlatformEnvironment::SetPreferredLanguages({"../../etc", "it_IT"});
    EXPECT_EQ(PlatformEnvironment::PreferredLanguages(), std::vector<std::string>{"it"});
}

TEST_F(Environment, FoldersFollowTheVariablesUnlessSet)
{
    env.Set("VASK_BUNDLE_DIR", "/opt/skelvander/bundle/");
    env.Set("XDG_DATA_HOME", "/data/home");
    // The bundle variable names the folder itself, less a trailing slash, while the XDG variables
    // name a parent to which skelvander is added.
    EXPECT_EQ(PlatformEnvironment::BundleDir(), "/opt/skelvander/bundle");
    EXPECT_EQ(PlatformEnvironment::DocumentsDir(), "/data/home/skelvander");
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("HOME", "/home/ada");
    EXPECT_EQ(PlatformEnvironment::DocumentsDir(), "/home/ada/.local/share/skelvander");
    env.Set("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(PlatformEnvironment::CachesDir(), "/home/ada/.cache/skelvander");
    env.Set("XDG_CACHE_HOME", "/cache/home/");
    EXPECT_EQ(PlatformEnvironment::CachesDir(), "/cache/home/skelvander");
    PlatformEnvironment::SetCachesDir("/tmp/c/");
    // A set folder wins over XDG_CACHE_HOME and is taken without its trailing slash, with no
    // skelvander added.
    EXPECT_EQ(PlatformEnvironment::CachesDir(), "/tmp/c");
    PlatformEnvironment::SetCachesDir("");

    // A relative value is ignored, as if unset.
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        env.Set(variable, "relative/dir");
    EXPECT_EQ(PlatformEnvironment::DocumentsDir(), "/home/ada/.local/share/skelvander");
    EXPECT_EQ(PlatformEnvironment::CachesDir(), "/home/ada/.cache/skelvander");
    EXPECT_EQ(Vask::Preferences::DefaultDirectory(), "/home/ada/.config/skelvander");
    env.Set("XDG_CONFIG_HOME", "/config/home");
    EXPECT_EQ(Vask::Preferences::DefaultDirectory(), "/config/home/skelvander");

    PlatformEnvironment::SetBundleDir("/tmp/b/");
    PlatformEnvironment::SetDocumentsDir("/tmp/d");
    EXPECT_EQ(PlatformEnvironment::BundleDir(), "/tmp/b");
    EXPECT_EQ(PlatformEnvironment::DocumentsDir(), "/tmp/d");
    PlatformEnvironment::SetBundleDir("");
    // Clearing the set folder brings the variable back.
    EXPECT_EQ(PlatformEnvironment::BundleDir(), "/opt/skelvander/bundle");

    env.Set("VASK_BUNDLE_DIR", nullptr);
    EXPECT_FALSE(PlatformEnvironment::BundleDir().empty()) << "the build's bundle folder";
}

TEST(AtomicFile, ReplacesWholeOrNotAtAll)
{
    VaskTest::TempDir dir;
    std::string path = dir / "save.dat";
    std::string error;
    ASSERT_TRUE(Vask::WriteFileAtomically(path, "first", 5, &error)) << error;
    ASSERT_TRUE(Vask::WriteFileAtomically(path, "second", 6, &error)) << error;
    EXPECT_EQ(ReadAll(path), "second");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // mkstemp makes files with mode 0600, so the writer has to widen it to reach 0644.
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    EXPECT_FALSE(Vask::WriteFileAtomically(dir / "missing/x.dat", "x", 1, &error));
    EXPECT_NE(error.find("missing/x.dat"), std::string::npos) << error;
    std::filesystem::create_directory(dir / "folder");
    EXPECT_FALSE(Vask::WriteFileAtomically(dir / "folder", "x", 1, &error));
    EXPECT_EQ(ReadAll(path), "second");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    // The two are save.dat and folder; both failed writes above left nothing.
    EXPECT_EQ(entries, 2) << "no temporary file left behind";
}

TEST(AtomicFile, StaleTemporariesAreTheOnlyFilesRemoved)
{
    VaskTest::TempDir dir;
    struct Case
    {
        const char* name;
        // The names that stay include near misses: a dash among the six characters, five or seven
        // of them, no dash after saving, and nothing before .saving-.
        bool removed;
    };
    // Only the writer's own names go: "<name>.saving-" and six letters or digits. The player's
    // files that merely look alike stay.
    const Case cases[] = {
        {"users.dat.saving-Ab12Cd", true},
        {"Replay3.qrl.saving-zz99QQ", true},
        {"users.dat", false},
        {"user1.dat.backup", false},
        {"Replay1.qrl.backup", false},
        {"users.dat.Ab12Cd", false},
        {"notes.Ab12Cd", false},
        {"users.dat.saving-Ab-2Cd", false},
        {"users.dat.saving-Ab12C", false},
        {"users.dat.saving-Ab12Cde", false},
        {"users.dat.savingAb12Cd", false},
        {".saving-Ab12Cd", false},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Vask::WriteFileAtomically(dir / c.name, "x", 1));
        EXPECT_EQ(Vask::IsAtomicTemporaryName(c.name), c.removed) << c.name;
    }
    // A matching name isn't enough: the folder and the link made here must survive the clean-up.
    std::filesystem::create_directory(dir / "sub.dat.saving-Ab12Cd");
    std::filesystem::create_symlink(dir / "users.dat", dir / "link.dat.saving-Ab12Cd");
    std::filesystem::create_directory(dir / "replays");
    ASSERT_TRUE(Vask::WriteFileAtomically(dir / "replays/Replay1.qrl.saving-Ab12Cd", "x", 1));

    // Just the first two rows. The loop below shows which files went.
    EXPECT_EQ(Vask::RemoveStaleTemporaries(dir.Path()), 2);
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(dir / c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "sub.dat.saving-Ab12Cd"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.dat.saving-Ab12Cd"));
    EXPECT_TRUE(std::filesystem::exists(dir / "replays/Replay1.qrl.saving-Ab12Cd"))
        << "only the folder given";
    EXPECT_EQ(Vask::RemoveStaleTemporaries(dir / "missing"), 0);
}

TEST(AtomicFile, TheWritersTemporaryIsANameItsCleanUpKnows)
{
    VaskTest::TempDir dir;
    // A folder in the target's place makes the rename fail after the temporary was written.
    std::filesystem::create_directory(dir / "users.dat");
    std::filesystem::create_directory(dir / "users.dat/inside");
    std::string error;
    EXPECT_FALSE(Vask::WriteFileAtomically(dir / "users.dat", "x", 1, &error));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    EXPECT_EQ(entries, 1) << "the temporary is removed";
    // The name mkstemp made, as a killed run would leave it.
    std::string pattern = dir / "users.dat.saving-XXXXXX";
    // mkstemp writes the chosen characters over the six X's in place, so pattern holds the real
    // name afterwards.
    const int fd = mkstemp(pattern.data());
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_TRUE(Vask::IsAtomicTemporaryName(std::filesystem::path(pattern).filename().string()));
}

TEST(AtomicFile, OnlyAMissingFileIsMissing)
{
    VaskTest::TempDir dir;
    std::ofstream(dir / "file") << "bytes";
    std::filesystem::create_directory(dir / "folder");
    std::ofstream(dir / "plain") << "x";
    // Sparse: 64 GiB in the file's size only, more than a read could hold.
    std::ofstream(dir / "huge") << "bytes";
    std::filesystem::resize_file(dir / "huge", uintmax_t(64) << 30);
    struct Case
    {
        const char* path;
        Vask::FileRead read;
        const char* bytes;
    };
    // Missing covers a path whose parent is absent or is a plain file, since no file can be there.
    // A folder, a pipe or too large a file is something that exists but isn't read, and a caller
    // must not take it for missing.
    const Case cases[] = {
        {"file", Vask::FileRead::Done, "bytes"},
        {"missing", Vask::FileRead::Missing, ""},
        {"missing-folder/file", Vask::FileRead::Missing, ""},
        {"folder", Vask::FileRead::Failed, ""},
        {"plain/file", Vask::FileRead::Missing, ""}, // a file where a folder should be
        {"pipe", Vask::FileRead::Failed, ""},        // a pipe no one writes
        {"huge", Vask::FileRead::TooLarge, ""},      // refused by its size, unread
    };
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    for (const Case& c : cases)
    {
        std::string bytes, error;
        Vask::FileRead read = Vask::FileRead::Done;
        // Opening a pipe for reading waits for a writer unless the open is non-blocking.
        EXPECT_TRUE(VaskTest::EndsWithoutAWriter(
            dir / c.path, [&] { read = Vask::ReadExistingFile(dir / c.path, 1 << 20, bytes, &error); }))
            << c.path << " waited on";
        EXPECT_EQ(read, c.read) << c.path;
        EXPECT_EQ(bytes, c.bytes) << c.path;
        // A missing file is an expected answer and brings no message; Failed and TooLarge must
        // explain themselves.
        EXPECT_EQ(error.empty(), c.read == Vask::FileRead::Done || c.read == Vask::FileRead::Missing)
            << c.path << ": " << error;
    }
    // The bound is the largest file taken.
    std::string bytes;
    EXPECT_EQ(Vask::ReadExistingFile(dir / "file", 5, bytes), Vask::FileRead::Done);
    EXPECT_EQ(bytes, "bytes");
    // The file holds five bytes, so a bound of 5 takes it and 4 does not.
    EXPECT_EQ(Vask::ReadExistingFile(dir / "file", 4, bytes), Vask::FileRead::TooLarge);
    std::optional<std::vector<uint8_t>> piped;
    EXPECT_TRUE(VaskTest::EndsWithoutAWriter(dir / "pipe",
                                             [&] { piped = Vask::ReadRegularFile(dir / "pipe", 100); }));
    EXPECT_FALSE(piped);
}

// The one opener of the player folders' files: a regular file within the bound, never waiting; a
// file past the bound (sparse, far larger than a read could hold), a pipe, a folder and (when links
// are not followed) a link are refused at once, each with its own errno.
TEST(AtomicFile, TheOpenerTakesOnlyRegularFilesWithinTheBound)
{
    VaskTest::TempDir dir;
    std::ofstream(dir / "file") << "bytes";
    std::ofstream(dir / "huge") << "bytes";
    std::filesystem::resize_file(dir / "huge", uintmax_t(2) << 30);
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_symlink(dir / "file", dir / "link");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    const struct
    {
        const char* path;
        size_t bound;
        bool followLinks;
        int error; // 0: opened
    } cases[] = {
        {"file", 5, true, 0},
        {"file", 4, true, EFBIG},
        {"huge", Vask::kMaxPlayerFolderFileSize, true, EFBIG},
        {"pipe", Vask::kMaxPlayerFolderFileSize, true, EINVAL},
        {"folder", Vask::kMaxPlayerFolderFileSize, true, EISDIR},
        {"link", Vask::kMaxPlayerFolderFileSize, true, 0},
        {"link", Vask::kMaxPlayerFolderFileSize, false, ELOOP},
        {"missing", Vask::kMaxPlayerFolderFileSize, true, ENOENT},
    };
    for (const auto& c : cases)
    {
        int fd = -1;
        int error = 0;
        EXPECT_TRUE(VaskTest::EndsWithoutAWriter(dir / c.path,
                                                 [&]
                                                 {
                                                     fd = Vask::OpenRegularFileForReading(
                                                         dir / c.path, c.bound, c.followLinks);
                                                     // errno is taken right after the call, before
                                                     // another library call can overwrite it. It means
                                                     // something only when the open failed.
                                                     error = fd < 0 ? errno : 0;
                                                 }))
            << c.path << " waited on";
        EXPECT_EQ(error, c.error) << c.path << " within " << c.bound;
        if (fd >= 0)
            close(fd);
    }
    // The readers built on it refuse the same.
    std::string bytes;
    EXPECT_EQ(Vask::ReadExistingFile(dir / "huge", Vask::kMaxPlayerFolderFileSize, bytes),
              Vask::FileRead::TooLarge);
    EXPECT_FALSE(Vask::ReadRegularFile(dir / "huge", Vask::kMaxPlayerFolderFileSize));
    // The link leads to a five-byte file well within the bound, so only the refusal to follow
    // links can make this fail.
    EXPECT_FALSE(Vask::ReadRegularFile(dir / "link", Vask::kMaxPlayerFolderFileSize, false));
}

// Opening for writing takes a regular file, made when missing; a pipe no one reads is refused at
// once, and a link is never followed.
TEST(AtomicFile, WritingOpensOnlyRegularFilesWithoutWaiting)
{
    VaskTest::TempDir dir;
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::ofstream(dir / "file") << "kept";
    std::filesystem::create_symlink(dir / "file", dir / "link");
    const struct
    {
        const char* path;
        bool opened;
    } cases[] = {{"new", true}, {"file", true}, {"pipe", false}, {"link", false}};
    for (const auto& c : cases)
    {
        int fd = -1;
        // Opening a pipe for writing waits for a reader in the same way; with O_NONBLOCK it fails
        // with ENXIO instead.
        EXPECT_TRUE(VaskTest::EndsWithoutAWriter(
            dir / c.path,
            [&] { fd = Vask::OpenRegularFileForWriting(dir / c.path, O_WRONLY | O_CREAT | O_APPEND, 0600); }))
            << c.path << " waited on";
        EXPECT_EQ(fd >= 0, c.opened) << c.path;
        if (fd >= 0)
        {
            // One byte goes into each opened file, and O_APPEND puts it at the end.
            EXPECT_TRUE(Vask::WriteAllBytes(fd, "+", 1));
            close(fd);
        }
    }
    EXPECT_EQ(ReadAll(dir / "new"), "+");
    // One plus sign only: had the link been followed, the text would be kept++.
    EXPECT_EQ(ReadAll(dir / "file"), "kept+");
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
}

TEST(AtomicFile, DamagedFilesGoAsideUnderDatedNamesNeverReplaced)
{
    VaskTest::TempDir dir;
    // Fixes the date that goes into the new name, so the expected names don't depend on the day of
    // the run.
    const VaskTest::FixedLocalDay day(2025, 3, 5);
    const std::string path = dir / "users.dat";
    for (const char* text : {"one", "two"})
    {
        std::ofstream(path) << text;
        // The second round finds the dated name of the first one taken and gets the suffix -2, so
        // the earlier copy stays untouched.
        EXPECT_NE(Vask::MoveDamagedFileAside(path), "");
    }
    EXPECT_EQ(Vask::MoveDamagedFileAside(path), "") << "nothing left to move";
    EXPECT_EQ(ReadAll(dir / "users.dat.damaged-2025-03-05"), "one");
    EXPECT_EQ(ReadAll(dir / "users.dat.damaged-2025-03-05-2"), "two");
}

TEST(AtomicFile, RenameWithoutReplacingKeepsAnExistingTarget)
{
    VaskTest::TempDir dir;
    ASSERT_TRUE(Vask::WriteFileAtomically(dir / "a", "a", 1));
    ASSERT_TRUE(Vask::WriteFileAtomically(dir / "b", "b", 1));
    // Cleared so that EEXIST can only come from the call below.
    errno = 0;
    EXPECT_FALSE(Vask::RenameWithoutReplacing(dir / "a", dir / "b"));
    EXPECT_EQ(errno, EEXIST);
    // A refused move leaves both files as they were.
    EXPECT_EQ(ReadAll(dir / "a"), "a");
    EXPECT_EQ(ReadAll(dir / "b"), "b");
    EXPECT_TRUE(Vask::RenameWithoutReplacing(dir / "a", dir / "c"));
    EXPECT_EQ(ReadAll(dir / "c"), "a");
    EXPECT_FALSE(std::filesystem::exists(dir / "a"));
}
