// Two copies of the skelvander executable, both headless, on one documents folder: the second
// says so in one line on stderr and exits 1 without writing anything; the first runs on and ends
// with its files whole; once it has ended, a copy starts again.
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
#include <sys/wait.h>
#include <vector>

#ifdef VASK_BUNDLE_DIR

namespace
{

namespace fs = std::filesystem;
using VaskTest::Child;
using VaskTest::WaitFor;

// Every file and folder below root, by its path relative to root: its contents and modification
// time ("folder" for a folder).
std::map<std::string, std::string> Tree(const fs::path& root)
{
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        const std::string name = fs::relative(entry.path(), root).string();
        if (entry.is_directory())
            tree[name] = "folder";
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

TEST(HostSingleCopy, ASecondCopyOnTheSameDocumentsQuitsWithoutWriting)
{
    const fs::path dir = VaskTest::ScratchDir("skelvander-two-copies");
    const fs::path player = dir / "player";
    // A first run's name entry (Ann) leads to the main menu: the roster and settings get written.
    std::ofstream(dir / "name.txt")
        << "1 wait-loaded\n10 down 240 160\n11 up 240 160\n40 text Ann\n45 key return\n";
    const std::vector<std::string> environment = {
        "XDG_CONFIG_HOME=" + (player / "config").string(), "XDG_DATA_HOME=" + (player / "data").string(),
        "XDG_CACHE_HOME=" + (player / "cache").string(), "HOME=" + (player / "home").string()};
    const std::vector<std::string> common = {SKELVANDER_EXE,  "--headless",   "--display",       "480x320",
                                             "--fixed-clock", "--local-time", "2025-03-04T10:00"};
    auto with = [&](std::vector<std::string> extra)
    {
        std::vector<std::string> args = common;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };

    Child first(with({"--script", (dir / "name.txt").string(), "--frames", "100000", "--screenshot",
                      "150:" + (dir / "menu.png").string()}),
                environment, dir / "first.log");
    ASSERT_GT(first.Pid(), 0);
    ASSERT_TRUE(
        WaitFor([&] { return fs::exists(dir / "menu.png") || !first.Running(); }, std::chrono::minutes(3)))
        << Log(dir / "first.log");
    ASSERT_TRUE(first.Running()) << Log(dir / "first.log");
    const fs::path roster = player / "data/skelvander/userdata/users.dat";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(roster); }, std::chrono::seconds(60))) << "no roster written";
    // Stopped while the second copy runs, so every change to the player's files would be the second's.
    ASSERT_EQ(kill(first.Pid(), SIGSTOP), 0);
    int stopped = 0; // every thread of it, a write under way finished
    ASSERT_EQ(waitpid(first.Pid(), &stopped, WUNTRACED), first.Pid());
    ASSERT_TRUE(WIFSTOPPED(stopped));
    const auto before = Tree(player);

    Child second(with({"--frames", "30"}), environment, dir / "second.out", dir / "second.err");
    ASSERT_TRUE(WaitFor([&] { return !second.Running(); }, std::chrono::minutes(2)))
        << "the second copy is still running";
    ASSERT_TRUE(WIFEXITED(second.Status())) << Log(dir / "second.err");
    EXPECT_EQ(WEXITSTATUS(second.Status()), 1);
    EXPECT_EQ(Log(dir / "second.err"),
              "skelvander: another copy of the game is running on the documents folder " +
                  (player / "data/skelvander").string() + "; this copy quits without changing anything\n");
    EXPECT_EQ(Changed(before, Tree(player)), "") << "the second copy changed the player's files";
    ASSERT_EQ(kill(first.Pid(), SIGCONT), 0);

    // The first copy goes on and ends as usual, its roster whole.
    ASSERT_EQ(kill(first.Pid(), SIGTERM), 0);
    ASSERT_TRUE(WaitFor([&] { return !first.Running(); }, std::chrono::seconds(30))) << "still running";
    ASSERT_TRUE(WIFEXITED(first.Status())) << Log(dir / "first.log");
    EXPECT_EQ(WEXITSTATUS(first.Status()), 0) << Log(dir / "first.log");
    Vask::PlatformEnvironment::SetDocumentsDir((player / "data/skelvander").string());
    {
        Vask::ProfileMgr profiles;
        profiles.Load();
        EXPECT_NE(profiles.GetProfile("Ann"), nullptr) << "Ann left the roster";
    }
    Vask::PlatformEnvironment::SetDocumentsDir("");
    EXPECT_TRUE(fs::exists(player / "data/skelvander" / Vask::AppController::kDocumentsLockFile));

    // The lock went with the first copy: the next one runs.
    Child third(with({"--frames", "5"}), environment, dir / "third.log");
    ASSERT_TRUE(WaitFor([&] { return !third.Running(); }, std::chrono::minutes(2)));
    EXPECT_TRUE(WIFEXITED(third.Status()) && WEXITSTATUS(third.Status()) == 0) << Log(dir / "third.log");
}

} // namespace

#endif
