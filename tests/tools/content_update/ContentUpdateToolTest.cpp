#include "content/ContentTrees.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "tools/mkpatch/PatchMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using VaskTest::FilesOf;
using VaskTest::ReadTree;
using VaskTest::Tree;

namespace
{

const std::string kBundle = std::string(VASK_BINARY_DIR) + "/bundle";

// Runs the tool with the arguments; its exit status, and its output in *log.
int RunWith(const std::string& arguments, std::string* log, const std::string& from = ".")
{
    // A run that waits for good is ended, and fails.
    std::string command =
        "timeout -s KILL 120 " + std::string(CONTENT_UPDATE_PATH) + " " + arguments + " 2>&1";
    command = "cd '" + from + "' && " + command;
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

// The shipped content of the built bundle served as the tool's bundle by the loopback server,
// with a patch road from one version to the next.
class ToolRoad : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(mServer.Ok());
        ASSERT_TRUE(mServer.Clear());
        std::filesystem::create_directories(mDir / "bundle");
        std::filesystem::copy(kBundle + "/net_content", mDir / "bundle/net_content",
                              std::filesystem::copy_options::recursive);
        VaskTest::WriteTree(mDir / "bundle/properties",
                            {{"content.xml", "<Properties><String id=\"ContentUpdateSitePrefix\">" +
                                                 mServer.Url("/content") + "</String></Properties>\n"}});
    }

    // Serves `version` as the latest, with a patch from `from` (the version the live content
    // holds) whose result is `to`; the version file is made due at once.
    void Serve(const std::string& from, const Tree& fromTree, const std::string& version, const Tree& toTree)
    {
        std::filesystem::remove_all(mDir / "old");
        std::filesystem::remove_all(mDir / "new");
        VaskTest::WriteTree(mDir / "old", fromTree);
        VaskTest::WriteTree(mDir / "new", toTree);
        std::string patch, error;
        ASSERT_TRUE(Vask::DiffArchive::MakePatch(mDir / "old", mDir / "new", false, &patch, &error)) << error;
        const std::string folder = "content/Borrin/" + from + "/en-us/";
        mServer.WriteFile("content/Borrin/latest.txt", version + ", 24\n");
        mServer.WriteFile(folder + "update.vzu", patch);
        mServer.WriteFile(folder + "manifest.xml",
                          "<m><URI>" + mServer.Url("/" + folder + "update.vzu") + "</URI></m>");
        const std::string current = mDocs + "/liveversion/current.txt";
        if (std::filesystem::exists(current))
            std::filesystem::last_write_time(current, std::filesystem::file_time_type::clock::now() -
                                                          std::chrono::hours(48));
    }

    // A start that checks (staging what it finds) and one that installs it, from the given
    // working folder.
    void CheckThenInstall(const std::string& from = ".")
    {
        std::string log;
        ASSERT_EQ(RunWith(mArguments, &log, from), 0) << log;
        ASSERT_TRUE(std::filesystem::exists(mDocs + "/tmpcontent/net_content")) << log;
        log.clear();
        ASSERT_EQ(RunWith(mArguments + " --no-check", &log, from), 0) << log;
    }

    void SetDocs(const std::string& docs)
    {
        mDocs = docs;
        mArguments = "--bundle '" + mDir / "bundle" + "' --docs '" + mDocs + "'";
    }

    // The names in a folder that a finished start leaves there.
    static std::vector<std::string> Names(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    VaskTest::LoopbackServer& mServer = VaskTest::LoopbackServer::Shared();
    VaskTest::TempDir mDir;
    std::string mDocs = mDir / "docs";
    std::string mArguments = "--bundle '" + mDir / "bundle" + "' --docs '" + mDocs + "'";
};

// After each install the live folder holds exactly what the patch chain made: a file a patch
// removes leaves it; a reset gives exactly the shipped files.
TEST_F(ToolRoad, TheLiveFolderHoldsExactlyWhatThePatchesMake)
{
    const Tree shipped = FilesOf(ReadTree(kBundle + "/net_content"));
    const std::string removed = "480x320/banner_orbit_gardens.png";
    ASSERT_TRUE(shipped.count(removed));
    Tree next = shipped;
    next["latestVersion.cfg"] = "version: \"1.1\"";
    next["480x320/extra.png"] = "PNG extra";
    Tree next2 = next;
    next2["latestVersion.cfg"] = "version: \"1.2\"";
    next2.erase(removed);

    Serve("1.0.0.0", shipped, "1.0.1.0", next);
    CheckThenInstall();
    EXPECT_EQ(FilesOf(ReadTree(mDocs + "/net_content")), next);
    Serve("1.0.1.0", next, "1.0.2.0", next2);
    CheckThenInstall();
    EXPECT_EQ(FilesOf(ReadTree(mDocs + "/net_content")), next2);
    EXPECT_FALSE(std::filesystem::exists(mDocs + "/net_content/" + removed));
    EXPECT_EQ(VaskTest::ReadFile(mDocs + "/liveversion/current.txt"), "1.0.2.0, 24\n");

    // Staged content that cannot be installed (it holds a link) sends the live folder back to
    // the shipped files, and only those.
    VaskTest::WriteTree(mDocs + "/tmpcontent/net_content", next2);
    ASSERT_EQ(symlink("/", (mDocs + "/tmpcontent/net_content/link").c_str()), 0);
    std::string log;
    ASSERT_EQ(RunWith(mArguments + " --no-check", &log), 0) << log;
    EXPECT_NE(log.find("Calling ResetToStock"), std::string::npos) << log;
    EXPECT_EQ(ReadTree(mDocs + "/net_content"), ReadTree(kBundle + "/net_content"));
    EXPECT_FALSE(std::filesystem::exists(mDocs + "/liveversion/current.txt"));
}

TEST(ContentUpdateTool, BadFlagsAreRefused)
{
    std::string log;
    EXPECT_EQ(RunWith("--docs", &log), 2);
    EXPECT_NE(log.find("usage"), std::string::npos);
}

} // namespace
