#include "content/ContentTrees.h"
#include "content/VersionAnswers.h"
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
        MakeCheckDue();
    }

    // Ages the version file (when there is one) past its interval.
    void MakeCheckDue()
    {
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

    // The shipped content and two updates of it: 1.0.1.0 and 1.0.2.0.
    struct Versions
    {
        Tree shipped, next, next2;
    };
    static Versions ThreeVersions()
    {
        Versions v;
        v.shipped = FilesOf(ReadTree(kBundle + "/net_content"));
        v.next = v.shipped;
        v.next["latestVersion.cfg"] = "version: \"1.1\"";
        v.next["480x320/extra.png"] = "PNG extra";
        v.next2 = v.next;
        v.next2["latestVersion.cfg"] = "version: \"1.2\"";
        v.next2["480x320/extra.png"] = "PNG extra 2";
        return v;
    }

    // A start whose check ends at the version answer, telling `told`: only "latest.txt" is
    // fetched, and the version file, the live content and the staging stay as they were.
    void ExpectACheckThatChangesNothing(const std::string& told)
    {
        const Tree liveBefore = ReadTree(mDocs + "/net_content", true);
        const Tree versionBefore = ReadTree(mDocs + "/liveversion", true);
        mServer.Clear();
        std::string log;
        ASSERT_EQ(RunWith(mArguments, &log), 0) << log;
        EXPECT_NE(log.find(told), std::string::npos) << log;
        EXPECT_EQ(log.find("Current version is the latest."), std::string::npos) << log;
        EXPECT_EQ(mServer.TakeRequestedPaths(), std::vector<std::string>{"/content/Borrin/latest.txt"});
        EXPECT_EQ(ReadTree(mDocs + "/liveversion", true), versionBefore);
        EXPECT_TRUE(ReadTree(mDocs + "/net_content", true) == liveBefore);
        EXPECT_FALSE(std::filesystem::exists(mDocs + "/tmpcontent/net_content"));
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

// A version answer that is no version line (a captive portal's login page, garbage, a negative
// interval) is a failed check: the version file and the live content stay, and the next good
// answer updates from the installed version.
class ToolRoadBadVersion : public ToolRoad, public ::testing::WithParamInterface<VaskTest::VersionAnswer>
{
};

TEST_P(ToolRoadBadVersion, IsAFailedCheckAndTheNextUpdateStartsFromTheInstalledVersion)
{
    const auto [shipped, next, next2] = ThreeVersions();
    Serve("1.0.0.0", shipped, "1.0.1.0", next);
    CheckThenInstall();
    const std::string current = mDocs + "/liveversion/current.txt";
    ASSERT_EQ(VaskTest::ReadFile(current), "1.0.1.0, 24\n");

    // Due again, the patch from 1.0.1.0 on the server, but the version answer is bad.
    Serve("1.0.1.0", next, "1.0.2.0", next2);
    mServer.WriteFile("content/Borrin/latest.txt", GetParam().body);
    ExpectACheckThatChangesNothing("latest.txt is not a version line");

    // The server answers again: the check is still due and patches 1.0.1.0.
    mServer.WriteFile("content/Borrin/latest.txt", "1.0.2.0, 24\n");
    CheckThenInstall();
    const std::vector<std::string> paths = mServer.TakeRequestedPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/content/Borrin/1.0.1.0/en-us/update.vzu"), paths.end());
    EXPECT_EQ(std::find(paths.begin(), paths.end(), "/content/Borrin/1.0.0.0/en-us/manifest.xml"),
              paths.end());
    EXPECT_EQ(VaskTest::ReadFile(mDocs + "/net_content/latestVersion.cfg"), "version: \"1.2\"");
    EXPECT_TRUE(FilesOf(ReadTree(mDocs + "/net_content")) == next2);
    EXPECT_EQ(VaskTest::ReadFile(current), "1.0.2.0, 24\n");
}

INSTANTIATE_TEST_SUITE_P(Answers, ToolRoadBadVersion, ::testing::ValuesIn(VaskTest::BadServerAnswers()),
                         [](const auto& info) { return std::string(info.param.name); });

// A version answer older than the installed version (a cache or mirror still serving an earlier
// "latest.txt") is told and never written over the version record: the next good answer patches
// from the installed version, with no full package on the server to hide a wrong base.
struct StaleAnswer
{
    const char* name;
    bool installFirst; // 1.0.1.0 installed over the shipped 1.0.0.0 (which has no version file)
    std::string answer;
};

void PrintTo(const StaleAnswer& answer, std::ostream* out)
{
    *out << answer.name;
}

class ToolRoadStaleVersion : public ToolRoad, public ::testing::WithParamInterface<StaleAnswer>
{
};

TEST_P(ToolRoadStaleVersion, IsNeverRecordedAndTheNextUpdateStartsFromTheInstalledVersion)
{
    const auto [shipped, next, next2] = ThreeVersions();
    const std::string current = mDocs + "/liveversion/current.txt";
    std::string log;
    if (GetParam().installFirst)
    {
        Serve("1.0.0.0", shipped, "1.0.1.0", next);
        CheckThenInstall();
        ASSERT_EQ(VaskTest::ReadFile(current), "1.0.1.0, 24\n");
        Serve("1.0.1.0", next, "1.0.2.0", next2);
    }
    else
    {
        ASSERT_EQ(RunWith(mArguments + " --no-check", &log), 0) << log;
        Serve("1.0.0.0", shipped, "1.0.1.0", next);
    }
    const std::string installed = GetParam().installFirst ? "1.0.1.0" : "1.0.0.0";
    const std::string latest = GetParam().installFirst ? "1.0.2.0" : "1.0.1.0";
    const Tree& result = GetParam().installFirst ? next2 : next;

    mServer.WriteFile("content/Borrin/latest.txt", GetParam().answer);
    ExpectACheckThatChangesNothing("older than the installed version " + installed);

    // The server is current again, and a check due: it patches the installed version.
    mServer.WriteFile("content/Borrin/latest.txt", latest + ", 24\n");
    MakeCheckDue();
    CheckThenInstall();
    const std::vector<std::string> paths = mServer.TakeRequestedPaths();
    for (const std::string& path : paths)
        EXPECT_TRUE(path.find("/manifest.xml") == std::string::npos ||
                    path == "/content/Borrin/" + installed + "/en-us/manifest.xml")
            << path;
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/content/Borrin/" + installed + "/en-us/update.vzu"),
              paths.end());
    EXPECT_TRUE(FilesOf(ReadTree(mDocs + "/net_content")) == result);
    ASSERT_EQ(VaskTest::ReadFile(current), latest + ", 24\n");

    // The installed version as the answer renews the record: a new interval, no check.
    MakeCheckDue();
    mServer.WriteFile("content/Borrin/latest.txt", latest + ", 12\n");
    log.clear();
    ASSERT_EQ(RunWith(mArguments, &log), 0) << log;
    EXPECT_NE(log.find("Current version is the latest."), std::string::npos) << log;
    EXPECT_EQ(VaskTest::ReadFile(current), latest + ", 12\n");
    mServer.Clear();
    log.clear();
    ASSERT_EQ(RunWith(mArguments, &log), 0) << log;
    EXPECT_NE(log.find("Not time for an update. Next update check in 12 hour(s)."), std::string::npos) << log;
    EXPECT_TRUE(mServer.TakeRequestedPaths().empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, ToolRoadStaleVersion,
                         ::testing::Values(StaleAnswer{"OlderThanInstalled", true, "1.0.0.0, 24\n"},
                                           StaleAnswer{"OlderThanShipped", false, "0.0.0.1, 24\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A documents folder under a folder whose name holds a backslash, the tool started from another
// folder: everything is written inside the documents folder, and the update comes in whole.
TEST_F(ToolRoad, ABackslashInTheDocumentsPathIsAByteOfAName)
{
    const std::string odd = mDir / "x\\y";
    const std::string elsewhere = mDir / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    SetDocs(odd + "/docs");
    const Tree shipped = FilesOf(ReadTree(kBundle + "/net_content"));
    Tree next = shipped;
    next["latestVersion.cfg"] = "version: \"1.1\"";
    Serve("1.0.0.0", shipped, "1.0.1.0", next);
    CheckThenInstall(elsewhere);
    EXPECT_EQ(FilesOf(ReadTree(mDocs + "/net_content")), next);
    EXPECT_EQ(VaskTest::ReadFile(mDocs + "/liveversion/current.txt"), "1.0.1.0, 24\n");
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
    EXPECT_EQ(Names(mDir.Path()), (std::vector<std::string>{"bundle", "elsewhere", "new", "old", "x\\y"}));
    EXPECT_EQ(Names(odd), std::vector<std::string>{"docs"});
}

// A pipe where the version file should be is never waited on: it is told and left, and no
// check is made.
TEST_F(ToolRoad, AVersionFileThatIsAPipeIsToldNotWaitedOn)
{
    std::string log;
    ASSERT_EQ(RunWith(mArguments + " --no-check", &log), 0) << log;
    const std::string current = mDocs + "/liveversion/current.txt";
    ASSERT_EQ(mkfifo(current.c_str(), 0600), 0);
    const Tree shipped = FilesOf(ReadTree(kBundle + "/net_content"));
    Serve("1.0.0.0", shipped, "1.0.1.0", shipped);
    mServer.Clear();
    log.clear();
    EXPECT_EQ(RunWith(mArguments, &log), 0) << log;
    EXPECT_NE(log.find("Cannot read the version file " + current + " (not a regular file): no update check."),
              std::string::npos)
        << log;
    EXPECT_TRUE(mServer.TakeRequestedPaths().empty());
    EXPECT_TRUE(std::filesystem::is_fifo(current));
}

// A run killed while it downloads leaves its unfinished download behind; the next start removes
// it, and only it.
TEST_F(ToolRoad, ADownloadKilledHalfwayLeavesNothingAfterTheNextStart)
{
    const Tree shipped = FilesOf(ReadTree(kBundle + "/net_content"));
    Tree next = shipped;
    next["latestVersion.cfg"] = "version: \"1.1\"";
    Serve("1.0.0.0", shipped, "1.0.1.0", next);
    ASSERT_TRUE(mServer.Control(R"({"path": "/content/Borrin/1.0.0.0/en-us/update.vzu", "hold": "vzu"})"));
    const std::string program = CONTENT_UPDATE_PATH, bundle = mDir / "bundle";
    const pid_t tool = fork();
    ASSERT_GE(tool, 0);
    if (tool == 0)
    {
        freopen("/dev/null", "w", stdout);
        execl(program.c_str(), program.c_str(), "--bundle", bundle.c_str(), "--docs", mDocs.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // The download's file appears beside where the archive goes.
    auto downloading = [&]
    {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(mDocs + "/tmpcontent", ignored))
            if (entry.path().filename().string().rfind("update.vzu", 0) == 0)
                return true;
        return false;
    };
    for (int wait = 0; wait < 600 && !downloading(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(downloading());
    kill(tool, SIGKILL);
    waitpid(tool, nullptr, 0);
    mServer.Control(R"({"release": "vzu"})");
    // A file of the player's own, named like a download, stays.
    VaskTest::WriteFile(mDocs + "/tmpcontent/notes.txt.part", "mine");

    std::string log;
    ASSERT_EQ(RunWith(mArguments + " --no-check", &log), 0) << log;
    EXPECT_EQ(Names(mDocs + "/tmpcontent"),
              (std::vector<std::string>{"latest.txt", "manifest.xml", "notes.txt.part"}));
    EXPECT_EQ(FilesOf(ReadTree(mDocs + "/net_content")), shipped);
}

// A documents folder path of over a thousand bytes: the work files' names still fit, the patch
// applies and the version file is written, so the next start checks nothing. A path too long for
// them is told once and checks nothing.
TEST_F(ToolRoad, ALongDocumentsPathStillRecordsTheVersion)
{
    std::string docs = mDir.Path();
    while (docs.size() < 1100)
        docs += "/" + std::string(200, 'd');
    SetDocs(docs);
    const Tree shipped = FilesOf(ReadTree(kBundle + "/net_content"));
    Tree next = shipped;
    next["latestVersion.cfg"] = "version: \"1.1\"";
    next["480x320/more_games.xml"] += "<!-- changed -->";
    Serve("1.0.0.0", shipped, "1.0.1.0", next);
    CheckThenInstall();
    EXPECT_EQ(FilesOf(ReadTree(mDocs + "/net_content")), next);
    EXPECT_EQ(VaskTest::ReadFile(mDocs + "/liveversion/current.txt"), "1.0.1.0, 24\n");
    mServer.Clear();
    std::string log;
    ASSERT_EQ(RunWith(mArguments, &log), 0) << log;
    EXPECT_TRUE(mServer.TakeRequestedPaths().empty()) << log;
    EXPECT_NE(log.find("Not time for an update."), std::string::npos) << log;

    while (docs.size() < 3300)
        docs += "/" + std::string(200, 'e');
    SetDocs(docs);
    log.clear();
    ASSERT_EQ(RunWith(mArguments, &log), 0) << log;
    EXPECT_TRUE(mServer.TakeRequestedPaths().empty()) << log;
    const std::string told =
        "the documents folder's path is " + std::to_string(docs.size() + 1) + " bytes long";
    EXPECT_NE(log.find(told), std::string::npos) << log;
    EXPECT_EQ(log.find(told), log.rfind(told)) << "told once";
    EXPECT_EQ(FilesOf(ReadTree(mDocs + "/net_content")), shipped);
}

TEST(ContentUpdateTool, BadFlagsAreRefused)
{
    std::string log;
    EXPECT_EQ(RunWith("--docs", &log), 2);
    EXPECT_NE(log.find("usage"), std::string::npos);
}

} // namespace
