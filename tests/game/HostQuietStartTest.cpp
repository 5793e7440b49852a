// A plain start, as a player runs the game the first time: fresh settings and documents folders,
// no flags but headless. It contacts no server at all.
#include "platform/host/HostTestSupport.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#ifdef VASK_BUNDLE_DIR

namespace
{

namespace fs = std::filesystem;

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

} // namespace

#endif
