// A plain start, as a player runs the game the first time: fresh settings and documents folders,
// no flags but headless. It contacts no server at all.
#include "platform/host/HostTestSupport.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#ifdef VASK_BUNDLE_DIR

namespace
{

namespace fs = std::filesystem;

// Runs the real game executable through the shell, each time with its own settings, data, cache
// and home folders, and judges it by exit status and by what it wrote to files in a scratch
// folder. The first test builds its command itself because it preloads the connection recorder;
// the later ones go through RunFresh, which returns the raw status and both output streams. Lines
// then splits a stream so that counts and line prefixes can be checked. Exit status is asserted
// before a quiet run is judged, since a game that never ran would be quiet too.
TEST(QuietStart, APlainStartContactsNoServer)
{
#ifndef VASK_CONNECT_RECORDER
    GTEST_SKIP() << "no connection recorder in this build";
#else
    const fs::path dir = VaskTest::ScratchDir("skelvander-quiet-start");
    // Every connection the game attempts is listed by the recorder it runs with.
    std::string command = std::string("LD_PRELOAD=") + VASK_CONNECT_RECORDER + " VASK_CONNECT_LOG=\"" +
                          (dir / "connections.txt").string() + "\"";
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"})
        command += std::string(" ") + name + "=\"" + (dir / name).string() + "\"";
    command += std::string(" \"") + SKELVANDER_EXE + "\" --headless --frames 60 > \"" +
               (dir / "out.txt").string() + "\" 2> \"" + (dir / "err.txt").string() + "\"";
    const int status = std::system(command.c_str());
    const std::string output =
        VaskTest::ReadFile((dir / "out.txt").string()) + VaskTest::ReadFile((dir / "err.txt").string());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_EQ(VaskTest::ReadFile((dir / "connections.txt").string()), "") << "connections attempted\n"
                                                                          << output;
#endif
}

struct RunOutput
{
    // The raw value from std::system, not an exit code: test it with WIFEXITED before taking
    // WEXITSTATUS. It is -1 when no child could be started.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the game with fresh settings and documents folders, the environment's assignments first.
RunOutput RunFresh(const std::string& name, const std::string& environment, const std::string& arguments)
{
    const fs::path dir = VaskTest::ScratchDir(name);
    std::string command = environment;
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"})
        command += std::string(" ") + folder + "=\"" + (dir / folder).string() + "\"";
    // The arguments are left unquoted for the shell to split: "--headless --frames 60" arrives as
    // three.
    command += std::string(" \"") + SKELVANDER_EXE + "\" " + arguments + " > \"" +
               (dir / "out.txt").string() + "\" 2> \"" + (dir / "err.txt").string() + "\"";
    RunOutput run;
    run.status = std::system(command.c_str());
    run.out = VaskTest::ReadFile((dir / "out.txt").string());
    run.err = VaskTest::ReadFile((dir / "err.txt").string());
    return run;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty line: "a\n" gives one line and "" gives none, but a blank line
    // in the middle counts.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool SaysError(const std::string& line)
{
    std::string lower = line;
    // The lambda takes unsigned char because std::tolower is undefined for negative char values,
    // which bytes outside ASCII can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Plain substrings, so "fail" also catches "Failed" and "failure", and even "0 errors" counts
    // as an error.
    return lower.find("error") != std::string::npos || lower.find("fail") != std::string::npos ||
           lower.find("cannot") != std::string::npos;
}

// A plain start says little on stderr and nothing of an error; with no sound device that is one
// line, and the driver's own lines stay away. The game's log waits for --verbose.
TEST(QuietStart, APlainStartPrintsAFewLinesAndNoError)
{
    const struct
    {
        const char* what;
        const char* environment;
    } cases[] = {
        {"silent_driver", "SDL_AUDIODRIVER=dummy"},
        {"no_sound_device", "SDL_AUDIODRIVER=alsa AUDIODEV=vask-no-such-device"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const RunOutput run =
            RunFresh(std::string("skelvander-plain-") + c.what, c.environment, "--headless --frames 60");
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.out << run.err;
        const std::vector<std::string> lines = Lines(run.err);
        EXPECT_LE(lines.size(), 5u) << run.err;
        for (const std::string& line : lines)
        {
            EXPECT_FALSE(SaysError(line)) << line;
            // With position 0, rfind can match only at the start of the line: it gives 0 for the
            // prefix and npos otherwise.
            EXPECT_EQ(line.rfind("ALSA lib", 0), std::string::npos) << line;
        }
        EXPECT_EQ(run.out.find("Loading music"), std::string::npos) << "the game's log is for --verbose";
        EXPECT_EQ(run.err.find("TESSEL"), std::string::npos) << "the services' start is for --verbose";
    }
}

// Without its bundle the game says why in its own lines and stops; the services, which read the
// bundle's information as they start, add nothing to them.
TEST(QuietStart, WithoutItsBundleOnlyTheGameSaysWhy)
{
    const std::string missing = (fs::path(VASK_BINARY_DIR) / "test-scratch/no-such-bundle").string();
    const RunOutput run =
        RunFresh("skelvander-no-bundle", "SDL_AUDIODRIVER=dummy VASK_BUNDLE_DIR=\"" + missing + "\"",
                 "--headless --frames 30");
    ASSERT_TRUE(WIFEXITED(run.status)) << run.err;
    EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.err;
    const std::vector<std::string> lines = Lines(run.err);
    // Must stay an ASSERT: lines[0] is read next and does not exist when stderr is empty.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("skelvander: no game bundle in " + missing + " (", 0), 0u) << run.err;
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("skelvander: ", 0), 0u) << "not the game's line: " << line;
    EXPECT_EQ(run.out, "");
}

TEST(QuietStart, VerboseShowsTheLogOnStderrAndHelpShowsNoLog)
{
    const RunOutput verbose =
        RunFresh("skelvander-verbose", "SDL_AUDIODRIVER=dummy", "--headless --frames 30 --verbose");
    ASSERT_TRUE(WIFEXITED(verbose.status) && WEXITSTATUS(verbose.status) == 0) << verbose.err;
    EXPECT_NE(verbose.err.find("Loading music"), std::string::npos) << verbose.err;
    EXPECT_NE(verbose.err.find("TESSEL> VERSION"), std::string::npos) << "held back from the start";
    const std::vector<std::string> results = Lines(verbose.out);
    // Stops the test unless there is exactly one line, which also makes results[0] valid.
    ASSERT_EQ(results.size(), 1u) << "results only:\n" << verbose.out;
    EXPECT_EQ(results[0].rfind("skelvander: 30 frames run", 0), 0u) << results[0];

    // Both flags share a scratch name; the shell's > truncates out.txt and err.txt, so the second
    // run is not judged by the first one's text.
    for (const char* flag : {"--help", "--version"})
    {
        const RunOutput help = RunFresh("skelvander-help", "", flag);
        EXPECT_TRUE(WIFEXITED(help.status) && WEXITSTATUS(help.status) == 0) << flag;
        EXPECT_EQ(help.out.rfind("Skelvander ", 0), 0u) << flag;
        EXPECT_EQ(help.err, "") << flag;
    }
}

} // namespace

#endif
