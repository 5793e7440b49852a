// SIGINT and SIGTERM sent to the running game, headless and in a window (under Xvfb), mid-level:
// it ends through its own termination path (settings, profile and the saved game written) and
// exits 0.
#include "platform/host/HostTestSupport.h"
#include "support/ChildProcess.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifdef VASK_BUNDLE_DIR

namespace
{

namespace fs = std::filesystem;

// A first run to the first adventure board: the name entry (Ann), ADVENTURE, the first pack,
// its story, the tutorial and story pages, one shot (480x320 pixels). Frame 620 is well inside
// the level.
const char kToTheBoard[] = "1 wait-loaded\n"
                           "10 down 240 160\n11 up 240 160\n"
                           "40 text Ann\n45 key return\n"
                           "130 down 410 40\n132 up 410 40\n"
                           "190 down 100 150\n192 up 100 150\n"
                           "300 down 240 265\n302 up 240 265\n"
                           "460 down 213 274\n462 up 213 274\n"
                           "475 down 213 274\n477 up 213 274\n"
                           "500 down 184 150\n504 move 184 150\n506 up 184 150\n";
const int kMidLevelFrame = 620;

using VaskTest::Child;
using VaskTest::WaitFor;

// An X server of its own on a free display number; DISPLAY() is empty when none started. Two
// servers started at once may both take the same number, and the loser ends: it is started again.
class XServer
{
  public:
    XServer()
    {
        for (int attempt = 0; attempt < 5 && mDisplay.empty(); ++attempt)
            Start();
    }
    ~XServer()
    {
        if (mPid > 0)
        {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }
    const std::string& Display() const { return mDisplay; }

  private:
    void Start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        mPid = fork();
        if (mPid == 0)
        {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buffer[32] = {};
        const ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        // Still serving a moment later: the number is its own.
        for (int i = 0; i < 10; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (waitpid(mPid, nullptr, WNOHANG) == mPid)
            {
                mPid = -1;
                return;
            }
        }
        if (got > 0)
            mDisplay = ":" + std::string(buffer, size_t(got)).substr(0, std::string(buffer).find('\n'));
    }

    pid_t mPid = -1;
    std::string mDisplay;
};

struct SignalCase
{
    const char* name;
    int signal;
    bool window;
};

class HostSignals : public ::testing::TestWithParam<SignalCase>
{
};

TEST_P(HostSignals, EndTheRunThroughTheGamesOwnTermination)
{
    const SignalCase& c = GetParam();
    const fs::path dir = VaskTest::ScratchDir(std::string("skelvander-signal-") + c.name);
    std::ofstream(dir / "script.txt") << kToTheBoard;
    std::unique_ptr<XServer> x;
    std::vector<std::string> environment = {
        "XDG_CONFIG_HOME=" + (dir / "config").string(), "XDG_DATA_HOME=" + (dir / "data").string(),
        "XDG_CACHE_HOME=" + (dir / "cache").string(), "HOME=" + (dir / "home").string()};
    std::vector<std::string> args = {
        SKELVANDER_EXE, "--display",
        "480x320",      "--fixed-clock",
        "--local-time", "2025-03-04T10:00",
        "--script",     (dir / "script.txt").string(),
        "--screenshot", std::to_string(kMidLevelFrame) + ":" + (dir / "mid.png").string()};
    if (c.window)
    {
        x = std::make_unique<XServer>();
        if (x->Display().empty())
            GTEST_SKIP() << "no X server (Xvfb) to open a window on";
        environment.push_back("DISPLAY=" + x->Display());
        args.push_back("--hidden");
    }
    else
    {
        args.push_back("--headless");
    }
    Child game(args, environment, dir / "log.txt");
    ASSERT_GT(game.Pid(), 0);
    ASSERT_TRUE(
        WaitFor([&] { return fs::exists(dir / "mid.png") || !game.Running(); }, std::chrono::minutes(3)))
        << VaskTest::ReadFile((dir / "log.txt").string());
    ASSERT_TRUE(game.Running()) << VaskTest::ReadFile((dir / "log.txt").string());

    const fs::path settings = dir / "config/skelvander/preferences.json";
    const fs::path profile = dir / "data/skelvander/userdata/user1.dat";
    const fs::path savedGame = dir / "data/skelvander/userdata/stage1.sav";
    ASSERT_FALSE(fs::exists(savedGame)) << "saved before the signal";
    auto modified = [](const fs::path& path)
    { return fs::exists(path) ? fs::last_write_time(path) : fs::file_time_type::min(); };
    const fs::file_time_type settingsBefore = modified(settings), profileBefore = modified(profile);
    ASSERT_EQ(kill(game.Pid(), c.signal), 0);
    // A generous limit: the fault is a run that never ends on the signal.
    ASSERT_TRUE(WaitFor([&] { return !game.Running(); }, std::chrono::seconds(20))) << "still running";
    const std::string log = VaskTest::ReadFile((dir / "log.txt").string());
    ASSERT_TRUE(WIFEXITED(game.Status())) << log;
    EXPECT_EQ(WEXITSTATUS(game.Status()), 0) << log;
    EXPECT_TRUE(fs::exists(savedGame)) << log;
    EXPECT_GT(modified(settings), settingsBefore) << "settings not written at the end";
    EXPECT_GT(modified(profile), profileBefore) << "profile not written at the end";
}

INSTANTIATE_TEST_SUITE_P(Runs, HostSignals,
                         ::testing::Values(SignalCase{"TermHeadless", SIGTERM, false},
                                           SignalCase{"IntHeadless", SIGINT, false},
                                           SignalCase{"TermWindow", SIGTERM, true},
                                           SignalCase{"IntWindow", SIGINT, true}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

// A crash of the running game (a SIGSEGV sent to it; SIGABRT where a sanitizer keeps SIGSEGV for
// its own report) writes the signal and a backtrace to stderr and ends the process by the signal.
TEST(HostCrash, WritesABacktraceAndEndsByItsSignal)
{
    struct sigaction current = {};
    sigaction(SIGSEGV, nullptr, &current);
    const bool sanitizerOwnsSegv = current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
    const int signal = sanitizerOwnsSegv ? SIGABRT : SIGSEGV;
    const std::string name = sanitizerOwnsSegv ? "SIGABRT" : "SIGSEGV";
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore); // inherited by the game: no core file here

    const fs::path dir = VaskTest::ScratchDir("skelvander-crash");
    const std::vector<std::string> environment = {
        "XDG_CONFIG_HOME=" + (dir / "config").string(), "XDG_DATA_HOME=" + (dir / "data").string(),
        "XDG_CACHE_HOME=" + (dir / "cache").string(), "HOME=" + (dir / "home").string()};
    Child game({SKELVANDER_EXE, "--headless", "--display", "480x320", "--fixed-clock", "--frames", "100000",
                "--screenshot", "20:" + (dir / "running.png").string()},
               environment, dir / "log.txt");
    ASSERT_GT(game.Pid(), 0);
    ASSERT_TRUE(
        WaitFor([&] { return fs::exists(dir / "running.png") || !game.Running(); }, std::chrono::minutes(3)));
    ASSERT_TRUE(game.Running()) << VaskTest::ReadFile((dir / "log.txt").string());
    ASSERT_EQ(kill(game.Pid(), signal), 0);
    ASSERT_TRUE(WaitFor([&] { return !game.Running(); }, std::chrono::seconds(20))) << "still running";
    const std::string log = VaskTest::ReadFile((dir / "log.txt").string());
    ASSERT_TRUE(WIFSIGNALED(game.Status())) << log;
    EXPECT_EQ(WTERMSIG(game.Status()), signal);
    // The signal, who sent it (this test) and where the game was.
    const std::string head =
        "skelvander: crashed with " + name + " sent by process " + std::to_string(getpid()) + ", pc 0x";
    const size_t at = log.find(head);
    ASSERT_NE(at, std::string::npos) << log;
    const size_t frames = log.find("; backtrace:\n", at);
    ASSERT_NE(frames, std::string::npos) << log;
    EXPECT_NE(log.find("skelvander(", frames), std::string::npos) << "no frame of the game\n" << log;
}

} // namespace

#endif
