#include "content/ContentTrees.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "tools/mkpatch/PatchMaker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

using VaskTest::ReadTree;
using VaskTest::Tree;

namespace
{

const std::string kBundle = std::string(VASK_BINARY_DIR) + "/bundle";

// Runs the tool with the arguments; its exit status, and its output in *log.
int RunWith(const std::string& arguments, std::string* log)
{
    std::string command = std::string(CONTENT_UPDATE_PATH) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[512];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe))
        log->append(buffer, got);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunTool(const std::string& docs, std::string* log)
{
    return RunWith("--no-check --bundle '" + kBundle + "' --docs '" + docs + "'", log);
}

TEST(ContentUpdateTool, FirstStartInstallsTheShippedContentThenStaysQuiet)
{
    const Tree shipped = ReadTree(kBundle + "/net_content");
    ASSERT_TRUE(shipped.count("latestVersion.cfg"));
    for (const char* res : {"480x320/", "960x640/", "1024x768/"})
        EXPECT_TRUE(shipped.count(res)) << res;

    VaskTest::TempDir dir;
    const std::string docs = dir / "docs";
    std::string log;
    ASSERT_EQ(RunTool(docs, &log), 0) << log;
    EXPECT_NE(log.find("LiveFilesExist() returned false. Calling ResetToStock()"), std::string::npos) << log;
    EXPECT_EQ(ReadTree(docs + "/net_content"), shipped);
    EXPECT_FALSE(std::filesystem::exists(docs + "/liveversion/current.txt"));

    const Tree before = ReadTree(docs, true);
    log.clear();
    ASSERT_EQ(RunTool(docs, &log), 0) << log;
    EXPECT_EQ(log, "");
    EXPECT_EQ(ReadTree(docs, true), before);
}

// The tool as a start of the game against the loopback server: the first run stages the update,
// the second installs it.
TEST(ContentUpdateTool, ChecksTheServerAndInstallsAtTheNextRun)
{
    VaskTest::LoopbackServer& server = VaskTest::LoopbackServer::Shared();
    ASSERT_TRUE(server.Ok());
    ASSERT_TRUE(server.Clear());
    VaskTest::TempDir dir;
    const Tree shipped = {{"latestVersion.cfg", "version: \"1.0\""}};
    const Tree next = {{"latestVersion.cfg", "version: \"1.1\""}, {"960x640/more_games.xml", "<moreGames/>"}};
    VaskTest::WriteTree(dir / "bundle/net_content", shipped);
    VaskTest::WriteTree(dir / "old", shipped);
    VaskTest::WriteTree(dir / "new", next);
    VaskTest::WriteTree(dir / "bundle/properties",
                        {{"content.xml", "<Properties><String id=\"ContentUpdateSitePrefix\">" +
                                             server.Url("/content") + "</String></Properties>\n"}});
    std::string patch, error;
    ASSERT_TRUE(Vask::DiffArchive::MakePatch(dir / "old", dir / "new", false, &patch, &error)) << error;
    server.WriteFile("content/Borrin/latest.txt", "1.0.1.0, 24\n");
    server.WriteFile("content/Borrin/1.0.0.0/en-us/update.vzu", patch);
    server.WriteFile("content/Borrin/1.0.0.0/en-us/manifest.xml",
                     "<m><URI>" + server.Url("/content/Borrin/1.0.0.0/en-us/update.vzu") + "</URI></m>");
    const std::string arguments = "--bundle '" + dir / "bundle" + "' --docs '" + dir / "docs" + "'";

    std::string log;
    ASSERT_EQ(RunWith(arguments, &log), 0) << log;
    EXPECT_EQ(server.Requests().size(), 3u) << log;
    EXPECT_NE(log.find("DiffArchive.RunInstructions return value: 0"), std::string::npos) << log;
    log.clear();
    ASSERT_EQ(RunWith(arguments, &log), 0) << log;
    EXPECT_EQ(ReadTree(dir / "docs/net_content"), ReadTree(dir / "new"));
    EXPECT_EQ(VaskTest::ReadFile(dir / "docs/liveversion/current.txt"), "1.0.1.0, 24\n");
    EXPECT_NE(log.find("Not time for an update. Next update check in 24 hour(s)."), std::string::npos) << log;
    EXPECT_EQ(server.Requests().size(), 3u);
}

TEST(ContentUpdateTool, BadFlagsAreRefused)
{
    std::string log;
    EXPECT_EQ(RunWith("--docs", &log), 2);
    EXPECT_NE(log.find("usage"), std::string::npos);
}

} // namespace
