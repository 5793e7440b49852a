// The one-copy lock on the documents folder, through the skelvander executable run headless. Two
// copies on one documents folder: the second says so in one line on stderr and exits 1 without
// writing or removing anything (the services' temporary files of the first included); the first
// runs on and ends with its files whole; once it has ended, a copy starts again. A lock file that
// cannot be locked (a link, a folder, a pipe) or made (an unwritable folder) stops the game the
// same way; a file system without locks is told in one line and the game runs.
#include "framework/app/AppController.h"
#include "game/records/ProfileMgr.h"
#include "platform/PlatformEnvironment.h"
#include "platform/host/HostTestSupport.h"
#include "support/ChildProcess.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#ifdef VASK_BUNDLE_DIR

namespace
{

namespace fs = std::filesystem;
using VaskTest::Child;
using VaskTest::WaitFor;

// Every file and folder below root, by its path relative to root: its contents and modification
// time ("folder" for a folder, "other" for what is neither, never read).
std::map<std::string, std::string> Tree(const fs::path& root)
{
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        const std::string name = fs::relative(entry.path(), root).string();
        if (entry.is_directory())
            tree[name] = "folder";
        else if (!entry.is_regular_file())
            tree[name] = "other";
        else
            tree[name] = VaskTest::ReadFile(entry.path().string()) + "@" +
                         std::to_string(entry.last_write_time().time_since_epoch().count());
    }
    return tree;
}

// The paths whose entries differ between two trees.
std::string Changed(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after)
{
    std::string changed;
    for (const auto& [name, entry] : after)
        if (!before.count(name) || before.at(name) != entry)
            changed += (before.count(name) ? " changed: " : " added: ") + name;
    for (const auto& [name, entry] : before)
        if (!after.count(name))
            changed += " removed: " + name;
    return changed;
}

std::string Log(const fs::path& path)
{
    return VaskTest::ReadFile(path.string());
}

// A player's folders (settings, documents, caches, home) in a scratch folder, with the script of a
// first run's name entry (Ann), which leads to the main menu and writes the roster and settings.
class HostSingleCopy : public ::testing::Test
{
  protected:
    void Prepare(const std::string& name)
    {
        mDir = VaskTest::ScratchDir(name);
        mPlayer = mDir / "player";
        std::ofstream(mDir / "name.txt")
            << "1 wait-loaded\n10 down 240 160\n11 up 240 160\n40 text Ann\n45 key return\n";
    }

    std::vector<std::string> Environment() const
    {
        return {"XDG_CONFIG_HOME=" + (mPlayer / "config").string(),
                "XDG_DATA_HOME=" + (mPlayer / "data").string(),
                "XDG_CACHE_HOME=" + (mPlayer / "cache").string(), "HOME=" + (mPlayer / "home").string()};
    }

    // The game's command line: headless on the fixed clock, then extra.
    static std::vector<std::string> With(const std::vector<std::string>& extra)
    {
        std::vector<std::string> args = {SKELVANDER_EXE,  "--headless",   "--display",       "480x320",
                                         "--fixed-clock", "--local-time", "2025-03-04T10:00"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    fs::path Documents() const { return mPlayer / "data/skelvander"; }
    // The services' temporary folder, emptied when a copy that holds the lock starts.
    fs::path ServicesTemp() const { return mPlayer / "cache/skelvander/Tessel/live/temp"; }

    fs::path mDir;
    fs::path mPlayer;
};

TEST_F(HostSingleCopy, ASecondCopyOnTheSameDocumentsQuitsWithoutWriting)
{
    Prepare("skelvander-two-copies");
    Child first(With({"--script", (mDir / "name.txt").string(), "--frames", "100000", "--screenshot",
                      "150:" + (mDir / "menu.png").string()}),
                Environment(), mDir / "first.log");
    ASSERT_GT(first.Pid(), 0);
    ASSERT_TRUE(
        WaitFor([&] { return fs::exists(mDir / "menu.png") || !first.Running(); }, std::chrono::minutes(3)))
        << Log(mDir / "first.log");
    ASSERT_TRUE(first.Running()) << Log(mDir / "first.log");
    const fs::path roster = Documents() / "userdata/users.dat";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(roster); }, std::chrono::seconds(60))) << "no roster written";
    // Stopped while the second copy runs, so every change to the player's files would be the second's.
    ASSERT_EQ(kill(first.Pid(), SIGSTOP), 0);
    int stopped = 0; // every thread of it, a write under way finished
    ASSERT_EQ(waitpid(first.Pid(), &stopped, WUNTRACED), first.Pid());
    ASSERT_TRUE(WIFSTOPPED(stopped));
    // A download of the first copy's services in progress.
    ASSERT_TRUE(fs::is_directory(ServicesTemp())) << "the first copy made no services' temporary folder";
    VaskTest::WriteFile((ServicesTemp() / "download.part").string(), "half a download");
    const auto before = Tree(mPlayer);

    Child second(With({"--frames", "30"}), Environment(), mDir / "second.out", mDir / "second.err");
    ASSERT_TRUE(WaitFor([&] { return !second.Running(); }, std::chrono::minutes(2)))
        << "the second copy is still running";
    ASSERT_TRUE(WIFEXITED(second.Status())) << Log(mDir / "second.err");
    EXPECT_EQ(WEXITSTATUS(second.Status()), 1);
    EXPECT_EQ(Log(mDir / "second.err"),
              "skelvander: another copy of the game is running on the documents folder " +
                  Documents().string() + "; this copy quits without changing anything\n");
    EXPECT_EQ(Changed(before, Tree(mPlayer)), "") << "the second copy changed the player's files";
    ASSERT_EQ(kill(first.Pid(), SIGCONT), 0);

    // The first copy goes on and ends as usual, its roster whole.
    ASSERT_EQ(kill(first.Pid(), SIGTERM), 0);
    ASSERT_TRUE(WaitFor([&] { return !first.Running(); }, std::chrono::seconds(30))) << "still running";
    ASSERT_TRUE(WIFEXITED(first.Status())) << Log(mDir / "first.log");
    EXPECT_EQ(WEXITSTATUS(first.Status()), 0) << Log(mDir / "first.log");
    Vask::PlatformEnvironment::SetDocumentsDir(Documents().string());
    {
        Vask::ProfileMgr profiles;
        profiles.Load();
        EXPECT_NE(profiles.GetProfile("Ann"), nullptr) << "Ann left the roster";
    }
    Vask::PlatformEnvironment::SetDocumentsDir("");
    EXPECT_TRUE(fs::exists(Documents() / Vask::AppController::kDocumentsLockFile));

    // The lock went with the first copy: the next one runs, and its start empties the services'
    // temporary folder of the run before.
    Child third(With({"--frames", "5"}), Environment(), mDir / "third.log");
    ASSERT_TRUE(WaitFor([&] { return !third.Running(); }, std::chrono::minutes(2)));
    EXPECT_TRUE(WIFEXITED(third.Status()) && WEXITSTATUS(third.Status()) == 0) << Log(mDir / "third.log");
    EXPECT_FALSE(fs::exists(ServicesTemp() / "download.part"));
}

// A lock file the game cannot lock, or cannot make: the game says why in one line and quits
// without writing, for it cannot keep a second copy out. It never waits on a pipe in its place.
// The player's own files keep to their modes, which root's runs are made to keep to.
TEST_F(HostSingleCopy, ALockFileThatCannotBeLockedStopsTheGameWithoutWriting)
{
    struct Case
    {
        const char* name;
        void (*make)(const fs::path& lockFile, const fs::path& dir);
        const char* before; // the reason told: before, the lock file's path, after
        const char* after;
        bool keepToModes;
    };
    const Case cases[] = {
        {"link",
         [](const fs::path& lockFile, const fs::path& dir)
         {
             VaskTest::WriteFile((dir / "elsewhere.lock").string(), "");
             fs::create_symlink(dir / "elsewhere.lock", lockFile);
         },
         "", " is a link, not a file", false},
        {"folder", [](const fs::path& lockFile, const fs::path&) { fs::create_directory(lockFile); }, "",
         " is a folder, not a file", false},
        {"documents folder the player cannot write",
         [](const fs::path& lockFile, const fs::path&)
         { fs::permissions(lockFile.parent_path(), fs::perms::owner_read | fs::perms::owner_exec); },
         "cannot open ", ": Permission denied", true},
        {"pipe the player cannot write",
         [](const fs::path& lockFile, const fs::path&) { ASSERT_EQ(mkfifo(lockFile.c_str(), 0444), 0); }, "",
         " is a pipe, not a file", true},
    };
    std::string leftOut;
    for (const Case& lockCase : cases)
    {
        SCOPED_TRACE(lockCase.name);
        Prepare(std::string("skelvander-lock-") + lockCase.name);
        const fs::path lockFile = Documents() / Vask::AppController::kDocumentsLockFile;
        fs::create_directories(Documents());
        lockCase.make(lockFile, mDir);
        if (lockCase.keepToModes && !VaskTest::ModesHoldFor(fs::exists(lockFile) ? lockFile : Documents()))
        {
            leftOut += std::string(" ") + lockCase.name + ";";
            continue;
        }
        const auto before = Tree(mPlayer);

        // A first run's name entry, which would write the roster and settings.
        Child game(With({"--script", (mDir / "name.txt").string(), "--frames", "200"}), Environment(),
                   mDir / "game.out", mDir / "game.err", lockCase.keepToModes);
        const bool ended = WaitFor([&] { return !game.Running(); }, std::chrono::minutes(2));
        fs::permissions(Documents(), fs::perms::owner_all);
        ASSERT_TRUE(ended) << "still running";
        ASSERT_TRUE(WIFEXITED(game.Status())) << Log(mDir / "game.err");
        EXPECT_EQ(WEXITSTATUS(game.Status()), 1);
        EXPECT_EQ(Log(mDir / "game.err"), "skelvander: cannot lock the documents folder " +
                                              Documents().string() + ": " + lockCase.before +
                                              lockFile.string() + lockCase.after +
                                              "; this copy quits without changing anything\n");
        EXPECT_EQ(Changed(before, Tree(mPlayer)), "") << "the game wrote without its lock";
    }
    if (!leftOut.empty())
        GTEST_SKIP() << "modes are overridden here: left out" << leftOut;
}

// A file system that keeps no locks: no copy could hold one, so the game says so once and runs.
TEST_F(HostSingleCopy, WithoutFileLocksTheGameSaysSoOnceAndRuns)
{
#ifndef VASK_NO_FILE_LOCKS
    GTEST_SKIP() << "no lock-free file system stand-in in this build";
#else
    Prepare("skelvander-no-locks");
    std::vector<std::string> environment = Environment();
    environment.push_back(std::string("LD_PRELOAD=") + VASK_NO_FILE_LOCKS);
    Child game(With({"--script", (mDir / "name.txt").string(), "--frames", "200"}), environment,
               mDir / "game.out", mDir / "game.err");
    ASSERT_TRUE(WaitFor([&] { return !game.Running(); }, std::chrono::minutes(2))) << "still running";
    ASSERT_TRUE(WIFEXITED(game.Status())) << Log(mDir / "game.err");
    EXPECT_EQ(WEXITSTATUS(game.Status()), 0) << Log(mDir / "game.err");
    EXPECT_EQ(Log(mDir / "game.err"), "skelvander: no lock guards the documents folder: the file system of " +
                                          Documents().string() +
                                          " keeps no locks (No locks available); run one copy of the game "
                                          "at a time on it\n");
    EXPECT_TRUE(fs::exists(Documents() / "userdata/users.dat")) << "the game did not run on";
#endif
}

} // namespace

#endif
