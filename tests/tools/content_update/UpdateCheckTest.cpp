// The whole road of a content update against the loopback server: check, download, apply into
// the staging folder, install at the next start.

#include "content/ContentTrees.h"
#include "content/ContentUpdateDriver.h"
#include "content/ContentUpdateStart.h"
#include "content/FaultInjection.h"
#include "platform/Sha256.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/TestCa.h"
#include "tools/mkpatch/ArchiveWriter.h"
#include "tools/mkpatch/PatchMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Vask::DynamicContent::ContentUpdateDriver;
using VaskTest::FilesOf;
using VaskTest::LoopbackServer;
using VaskTest::ReadFile;
using VaskTest::ReadTree;
using VaskTest::Tree;
using VaskTest::WriteFile;
using VaskTest::WriteTree;

namespace
{

// Compared with this tree, kNext changes two files, adds two and drops 480x320/more_games.xml, so
// the patch between them has to handle a change, an addition and a removal.
const Tree kShipped = {{"latestVersion.cfg", "version: \"1.0\""},
                       {"960x640/more_games.xml", "<moreGames/>"},
                       {"480x320/more_games.xml", "<moreGames small=\"1\"/>"}};
const Tree kNext = {{"latestVersion.cfg", "version: \"1.1\""},
                    {"960x640/more_games.xml", "<moreGames v=\"2\"/>"},
                    {"960x640/banner.png", "PNG bytes"},
                    {"1024x768/more_games.xml", "<moreGames big=\"1\"/>"}};

// The addresses go into the XML unescaped and untrimmed, so they must not contain markup
// characters. Whitespace around an address survives, which one test uses on purpose.
std::string Manifest(const std::vector<std::string>& uris)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<manifest>\n";
    for (const std::string& uri : uris)
        xml += "  <file><URI>" + uri + "</URI></file>\n";
    return xml + "</manifest>\n";
}

// A patch whose start file matches `from` but whose result never matches its final hash.
std::string BadPatch(const std::string& fromContents)
{
    Vask::DiffArchive::ArchiveWriter w;
    auto hash = [](const std::string& s)
    {
        auto digest = Vask::Sha256::Of(s.data(), s.size());
        // The digest is copied as raw bytes, not as hex text, and by iterator range, so zero bytes
        // inside it are kept.
        return std::string(digest.begin(), digest.end());
    };
    // Each count of 1 announces the single record after it: first the start file, then the final
    // file, then one CHNG instruction.
    w.PutU32(1);
    w.PutEntry(0, hash(fromContents), L"latestVersion.cfg");
    w.PutU32(1);
    // This hash belongs to a text that the patch does not yield, so the failure comes when the
    // result is verified and not when the start file is matched. The log then shows return value
    // 2.
    w.PutEntry(0, hash("never produced"), L"latestVersion.cfg");
    w.PutU32(1);
    w.PutTag("CHNG");
    w.PutU32(0);
    w.PutU32(0);
    w.PutU32(0);
    return w.Finish();
}

// Googletest builds a new fixture for each test, so the folders and the log start afresh, while
// the server is shared between tests and has to be cleared in SetUp.
class UpdateCheck : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(mServer.Ok());
        ASSERT_TRUE(mServer.Clear());
        // The same tree is written here and into the bundle's net_content. The patch is made from
        // this copy, so its start hashes match what a first start installs from the bundle.
        WriteTree(mWork / "shipped", kShipped);
        WriteTree(mWork / "next", kNext);
        WriteBundle(mServer);
        Serve(mServer);
    }

    // A bundle whose content properties point at the server.
    void WriteBundle(const LoopbackServer& server)
    {
        // A second call must replace the earlier bundle completely. The HTTPS test relies on this
        // to point the properties at its own server after SetUp has named the shared one.
        std::filesystem::remove_all(mBundle);
        WriteTree(mBundle + "/net_content", kShipped);
        WriteTree(mBundle + "/properties",
                  {{"content.xml", "<Properties>\n  <String id=\"ContentUpdateSitePrefix\">" +
                                       server.Url("/content") +
                                       "</String>\n  <String id=\"ContentCurrentVersion\">1.0.0.0</String>\n"
                                       "</Properties>\n"}});
    }

    // The server's files: a newer version, the patch from 1.0.0.0 and the full package.
    void Serve(const LoopbackServer& server)
    {
        std::string patch, global, error;
        // A failing ASSERT returns only from this helper, not from the test that called it. The
        // first archive turns shipped into next; the second is made without a start folder, so it
        // can be applied whatever is installed.
        ASSERT_TRUE(Vask::DiffArchive::MakePatch(mWork / "shipped", mWork / "next", false, &patch, &error))
            << error;
        ASSERT_TRUE(Vask::DiffArchive::MakePatch("", mWork / "next", true, &global, &error)) << error;
        // The line holds the newest version and the hours until the next check. The 24 comes back
        // in current.txt and in the "Next update check in 24 hour(s)" message.
        server.WriteFile("content/Borrin/latest.txt", "1.0.1.0, 24\n");
        server.WriteFile("content/Borrin/1.0.0.0/en-us/update.vzu", patch);
        server.WriteFile("content/Borrin/1.0.0.0/en-us/manifest.xml",
                         Manifest({server.Url("/content/Borrin/1.0.0.0/en-us/update.vzu")}));
        server.WriteFile("content/Borrin/global/en-us/update.vzu", global);
        server.WriteFile("content/Borrin/global/en-us/manifest.xml",
                         Manifest({server.Url("/content/Borrin/global/en-us/update.vzu")}));
    }

    // One start of the game's updater: install, then check and wait for the check.
    void Start(const std::string& caFile = "")
    {
        // A new driver for each call stands in for a restart of the game: only what lies in mDocs
        // carries over. Because ApplyUpdates runs before the check, an update staged by one call
        // goes live in the next one.
        ContentUpdateDriver driver(mDocs, mBundle + "/net_content");
        driver.SetLogSink([this](const std::string& line) { mLog += line; });
        driver.SetCaFile(caFile);
        driver.ApplyUpdates();
        Vask::DynamicContent::StartContentUpdateCheck(&driver, mBundle + "/properties/content.xml", "Borrin");
        driver.WaitForUpdateCheck();
    }

    // Installs 1.0.1.0, makes a check due at once and serves 1.0.2.0 (the given files) as a
    // patch from 1.0.1.0.
    void InstallThenServe(const Tree& next2)
    {
        Start();
        Start();
        WriteFile(mCurrent, "1.0.1.0, 0\n");
        // Due at once: older than its interval of no hours even within the same second.
        std::filesystem::last_write_time(mCurrent, std::filesystem::file_time_type::clock::now() -
                                                       std::chrono::hours(1));
        mServer.WriteFile("content/Borrin/latest.txt", "1.0.2.0, 24\n");
        WriteTree(mWork / "next2", next2);
        std::string patch, error;
        ASSERT_TRUE(Vask::DiffArchive::MakePatch(mWork / "next", mWork / "next2", false, &patch, &error))
            << error;
        mServer.WriteFile("content/Borrin/1.0.1.0/en-us/update.vzu", patch);
        mServer.WriteFile("content/Borrin/1.0.1.0/en-us/manifest.xml",
                          Manifest({mServer.Url("/content/Borrin/1.0.1.0/en-us/update.vzu")}));
    }

    // Looks for the finished folder only. A leftover net_content.partial does not count, so tests
    // that care about it check for it separately.
    bool Staged() const { return std::filesystem::exists(mDocs + "/tmpcontent/net_content"); }

    // The check that InstallThenServe made due asked for the patch from 1.0.1.0.
    void ExpectTheCheckRan()
    {
        // Taking the list also empties it. Tests that expect unchanged content need this proof,
        // since they would pass just as well if no check had run.
        const std::vector<std::string> paths = mServer.TakeRequestedPaths();
        EXPECT_NE(std::find(paths.begin(), paths.end(), "/content/Borrin/1.0.1.0/en-us/manifest.xml"),
                  paths.end())
            << mLog;
    }

    LoopbackServer& mServer = LoopbackServer::Shared();
    // Members are initialised in the order of declaration, so mWork must stay above mBundle and
    // mDocs, and mDocs above mLive and mCurrent, which are built from it.
    VaskTest::TempDir mWork;
    std::string mBundle = mWork / "bundle";
    std::string mDocs = mWork / "docs";
    std::string mLive = mDocs + "/net_content";
    std::string mCurrent = mDocs + "/liveversion/current.txt";
    std::string mLog;
};

TEST_F(UpdateCheck, ChecksDownloadsStagesAndInstallsAtTheNextStart)
{
    Start();
    // Comparing the whole list fixes the order of the requests and also shows that the full
    // package was not fetched while the patch worked.
    EXPECT_EQ(
        mServer.TakeRequestedPaths(),
        (std::vector<std::string>{"/content/Borrin/latest.txt", "/content/Borrin/1.0.0.0/en-us/manifest.xml",
                                  "/content/Borrin/1.0.0.0/en-us/update.vzu"}));
    EXPECT_EQ(FilesOf(ReadTree(mDocs + "/tmpcontent/net_content")), FilesOf(ReadTree(mWork / "next")));
    // Staging must not touch the live folder, which still holds what this start installed from the
    // bundle.
    EXPECT_EQ(FilesOf(ReadTree(mLive)), kShipped);
    EXPECT_NE(mLog.find("DiffArchive.RunInstructions return value: 0\n"), std::string::npos) << mLog;

    Start();
    EXPECT_EQ(FilesOf(ReadTree(mLive)), kNext);
    EXPECT_EQ(ReadFile(mCurrent), "1.0.1.0, 24\n");
    EXPECT_FALSE(Staged());
    // The version file the install wrote is fresh: no check.
    EXPECT_TRUE(mServer.TakeRequestedPaths().empty());

    // Without this the search below could match a line from an earlier start.
    mLog.clear();
    Start();
    EXPECT_TRUE(mServer.TakeRequestedPaths().empty());
    EXPECT_NE(mLog.find("Not time for an update. Next update check in 24 hour(s).\n"), std::string::npos)
        << mLog;
}

TEST_F(UpdateCheck, TheInstalledVersionAsLatestRenewsTheVersionFile)
{
    Start(); // first start: stages the update
    std::filesystem::remove_all(mDocs);
    mServer.WriteFile("content/Borrin/latest.txt", "1.0.0.0, 12\n");
    // Forgets the requests of the first start but keeps the served files, including the latest.txt
    // just written.
    mServer.Clear();
    Start();
    EXPECT_EQ(mServer.TakeRequestedPaths(), std::vector<std::string>{"/content/Borrin/latest.txt"});
    EXPECT_EQ(ReadFile(mCurrent), "1.0.0.0, 12\n");
    EXPECT_FALSE(Staged());
}

// Two listed addresses end in update.vzu and the later one wins. The staged tree alone would not
// prove it, because a broken archive would fall back to the full package and give the same files;
// the request counts do.
TEST_F(UpdateCheck, ListedFilesAreFetchedOncePerNameAndOnlyTheArchiveIsUsed)
{
    const std::string archive = mServer.Url("/content/Borrin/1.0.0.0/en-us/update.vzu");
    mServer.WriteFile("content/Borrin/other/update.vzu", "not an archive");
    mServer.WriteFile("content/Borrin/1.0.0.0/en-us/notes.txt", "release notes");
    mServer.WriteFile("content/Borrin/1.0.0.0/en-us/manifest.xml",
                      Manifest({mServer.Url("/content/Borrin/other/update.vzu"), archive,
                                "\n    " + mServer.Url("/content/Borrin/1.0.0.0/en-us/notes.txt") + "\n  "}));
    Start();
    std::vector<std::string> paths = mServer.TakeRequestedPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/content/Borrin/1.0.0.0/en-us/update.vzu"), 1);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/content/Borrin/other/update.vzu"), 0);
    EXPECT_EQ(ReadFile(mDocs + "/tmpcontent/notes.txt"), "release notes");
    EXPECT_EQ(FilesOf(ReadTree(mDocs + "/tmpcontent/net_content")), FilesOf(ReadTree(mWork / "next")));
}

// The full package is on the server here too, yet nothing is staged: a failed download ends the
// check, whereas a patch that downloads but fails to apply leads to the full package.
TEST_F(UpdateCheck, AListedFileMissingStagesNothing)
{
    mServer.Control(R"({"path": "/content/Borrin/1.0.0.0/en-us/update.vzu", "status": 404})");
    Start();
    EXPECT_NE(mLog.find("Failed to download content update package.\n"), std::string::npos) << mLog;
    EXPECT_FALSE(Staged());
    EXPECT_FALSE(std::filesystem::exists(mDocs + "/tmpcontent/net_content.partial"));
}

TEST_F(UpdateCheck, ABadPatchFallsBackToTheFullPackage)
{
    // The start hash matches the installed latestVersion.cfg, so the patch is really run before it
    // is rejected.
    mServer.WriteFile("content/Borrin/1.0.0.0/en-us/update.vzu", BadPatch(kShipped.at("latestVersion.cfg")));
    Start();
    EXPECT_NE(mLog.find("DiffArchive.RunInstructions return value: 2\n"), std::string::npos) << mLog;
    EXPECT_NE(mLog.find("Failed to unpack update package.\n"), std::string::npos) << mLog;
    EXPECT_EQ(FilesOf(ReadTree(mDocs + "/tmpcontent/net_content")), FilesOf(ReadTree(mWork / "next")));
    Start();
    // The full package was applied to an empty folder, which became the live one.
    EXPECT_EQ(FilesOf(ReadTree(mLive)), kNext);
    EXPECT_EQ(ReadFile(mCurrent), "1.0.1.0, 24\n");
}

// Failures of what was downloaded leave the installed content and its version alone.
struct FailedCheck
{
    // Becomes the suffix of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    std::function<void(LoopbackServer&)> arrange;
};

class UpdateCheckFailure : public UpdateCheck, public ::testing::WithParamInterface<FailedCheck>
{
};

TEST_P(UpdateCheckFailure, LeavesLiveAndVersionAsTheyWere)
{
    // No full package unless the case serves one.
    InstallThenServe({{"latestVersion.cfg", "version: \"1.2\""}});
    // Serve left a working package here. With it, a patch that fails to apply would still end in a
    // staged update and the expectations below would not hold.
    std::filesystem::remove_all(mServer.Root() + "/content/Borrin/global");
    mServer.Clear();
    GetParam().arrange(mServer);
    // Both snapshots must be taken before Start, which may touch the live folder in its install
    // step as well as in the check.
    const Tree liveBefore = ReadTree(mLive, true);
    const std::string currentBefore = ReadFile(mCurrent);
    Start();
    ExpectTheCheckRan();
    EXPECT_EQ(ReadTree(mLive, true), liveBefore);
    EXPECT_EQ(ReadFile(mCurrent), currentBefore);
    EXPECT_FALSE(Staged());
    EXPECT_FALSE(std::filesystem::exists(mDocs + "/tmpcontent/net_content.partial"));
}

const FailedCheck kFailedChecks[] = {
    {"CutConnection", [](LoopbackServer& server)
     { server.Control(R"({"path": "/content/Borrin/1.0.1.0/en-us/update.vzu", "cut_after": 20})"); }},
    {"PatchFailsAndNoFullPackage",
     [](LoopbackServer& server) {
         server.WriteFile("content/Borrin/1.0.1.0/en-us/update.vzu", BadPatch(kNext.at("latestVersion.cfg")));
     }},
    {"NotAnArchive", [](LoopbackServer& server)
     { server.WriteFile("content/Borrin/1.0.1.0/en-us/update.vzu", "<html>maintenance</html>"); }},
    {"OtherPortInTheManifest",
     [](LoopbackServer& server)
     {
         server.WriteFile("content/Borrin/1.0.1.0/en-us/manifest.xml",
                          Manifest({"http://127.0.0.1:1/content/Borrin/1.0.1.0/en-us/update.vzu"}));
     }},
    {"DotDotInTheManifest",
     [](LoopbackServer& server)
     {
         // The first address is good, the second ends in "..". Downloads are stored under the last
         // part of their address, so this name would lead out of the download folder.
         server.WriteFile("content/Borrin/1.0.1.0/en-us/manifest.xml",
                          Manifest({server.Url("/content/Borrin/1.0.1.0/en-us/update.vzu"),
                                    server.Url("/content/Borrin/1.0.1.0/en-us/..")}));
     }},
};

INSTANTIATE_TEST_SUITE_P(Checks, UpdateCheckFailure, ::testing::ValuesIn(kFailedChecks),
                         [](const auto& info) { return std::string(info.param.name); });

// One refused address rejects the whole manifest: the first entry is valid and still not fetched,
// and the full package is not tried either.
TEST_F(UpdateCheck, RefusedManifestAddressesFetchNothing)
{
    mServer.WriteFile("content/Borrin/1.0.0.0/en-us/manifest.xml",
                      Manifest({mServer.Url("/content/Borrin/1.0.0.0/en-us/update.vzu"),
                                "http://127.0.0.1:1/content/Borrin/1.0.0.0/en-us/other.vzu"}));
    Start();
    EXPECT_EQ(mServer.TakeRequestedPaths(),
              (std::vector<std::string>{"/content/Borrin/latest.txt",
                                        "/content/Borrin/1.0.0.0/en-us/manifest.xml"}));
    EXPECT_FALSE(Staged());
}

TEST_F(UpdateCheck, AFullDiskStagesNothingAndKeepsTheLiveContent)
{
    // The new file has 64 << 10 = 65536 bytes, four times the 16384 that the child below may write
    // to one file, so producing it must fail partway.
    InstallThenServe({{"latestVersion.cfg", std::string(64 << 10, 'v')}});
    // Without a full package, whose small files would fit.
    std::filesystem::remove_all(mServer.Root() + "/content/Borrin/global");
    const Tree liveBefore = ReadTree(mLive, true);
    const std::string currentBefore = ReadFile(mCurrent);
    // The limit is set in a child because it holds for the whole process and a lowered hard limit
    // cannot normally be raised again. The child's log lines stay in its own copy of mLog; the
    // parent judges by the files and the server's requests.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // By default this signal kills a process that writes past its file size limit. Ignored, it
        // lets the write fail with an error that the updater has to handle, as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16 << 10, 16 << 10};
        setrlimit(RLIMIT_FSIZE, &limit);
        Start();
        // Leaves without running destructors or the rest of the test program, which would
        // otherwise act on the fixture a second time in the child.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    ExpectTheCheckRan();
    EXPECT_EQ(ReadTree(mLive, true), liveBefore);
    EXPECT_EQ(ReadFile(mCurrent), currentBefore);
    EXPECT_FALSE(Staged());
    EXPECT_FALSE(std::filesystem::exists(mDocs + "/tmpcontent/net_content.partial"));
}

TEST_F(UpdateCheck, AFreshVersionFileStartsNoCheck)
{
    Start();
    Start();
    mServer.Clear();
    mLog.clear();
    Start();
    EXPECT_TRUE(mServer.TakeRequestedPaths().empty());
    EXPECT_NE(mLog.find("Not time for an update. Next update check in 24 hour(s).\n"), std::string::npos);
    // The absence of any download line shows that the version file is judged before the network is
    // used.
    EXPECT_EQ(mLog.find("DownloadFile"), std::string::npos);
}

// The loading screen runs the after-loading hook a second time while the check may still run.
TEST_F(UpdateCheck, ASecondHookInOneRunLeavesTheRunningCheckAlone)
{
    // Holds the first check inside its first request, so that the second hook call below arrives
    // while it is running. The third call comes after the check has finished and must not start
    // another round either.
    mServer.Control(R"({"path": "/content/Borrin/latest.txt", "body_delay": 1})");
    {
        ContentUpdateDriver driver(mDocs, mBundle + "/net_content");
        driver.SetLogSink([this](const std::string& line) { mLog += line; });
        driver.ApplyUpdates();
        const std::string properties = mBundle + "/properties/content.xml";
        Vask::DynamicContent::StartContentUpdateCheck(&driver, properties, "Borrin");
        Vask::DynamicContent::StartContentUpdateCheck(&driver, properties, "Borrin");
        driver.WaitForUpdateCheck();
        Vask::DynamicContent::StartContentUpdateCheck(&driver, properties, "Borrin");
    }
    EXPECT_EQ(
        mServer.TakeRequestedPaths(),
        (std::vector<std::string>{"/content/Borrin/latest.txt", "/content/Borrin/1.0.0.0/en-us/manifest.xml",
                                  "/content/Borrin/1.0.0.0/en-us/update.vzu"}));
    EXPECT_EQ(FilesOf(ReadTree(mDocs + "/tmpcontent/net_content")), FilesOf(ReadTree(mWork / "next")));
}

TEST_F(UpdateCheck, DeletingTheDriverCancelsAndJoinsTheCheck)
{
    mServer.Control(R"({"path": "/content/Borrin/latest.txt", "body_delay": 20})");
    auto start = std::chrono::steady_clock::now();
    {
        ContentUpdateDriver driver(mDocs, mBundle + "/net_content");
        driver.SetLogSink([this](const std::string& line) { mLog += line; });
        driver.ApplyUpdates();
        Vask::DynamicContent::StartContentUpdateCheck(&driver, mBundle + "/properties/content.xml", "Borrin");
        // Gives the check time to reach its delayed request. The driver then goes out of scope
        // without a wait, so its destructor has to end the check.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 15.0); // the body would have come after 20 s
    // The cancelled download is reported as an ordinary failure, and the line is already in the
    // log once the destructor has returned.
    EXPECT_NE(mLog.find("Failed to download latest.txt.\n"), std::string::npos) << mLog;
    EXPECT_FALSE(Staged());
}

// A start killed after any file operation of a check or of the next install leaves, after the
// following start, the old content or the whole update.
TEST_F(UpdateCheck, AKillAtAnyStepLeavesOldOrWholeContent)
{
    const Tree updated = kNext;
    for (int phase = 0; phase < 2; ++phase)
    {
        bool finished = false;
        // The kill point moves on by one operation per round until a child ends by itself. If a
        // start made 40 file operations, round 41 would be the first to set finished.
        for (int kill = 1; kill < 300 && !finished; ++kill)
        {
            // Every round has to begin from the same state, otherwise the same count would hit a
            // different step.
            std::filesystem::remove_all(mDocs);
            if (phase == 1)
                Start(); // staged; the kill hits the install
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
            {
                // Set in the child only, so the starts that the parent makes before and after run
                // to their end.
                Vask::DiffArchive::SetKillAfterFileOperations(kill);
                Start();
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            finished = WIFEXITED(status);
            // Two starts are needed to settle: the first recovers and may stage the update again,
            // the second installs what was staged. A mixture of both trees fails the comparison.
            Start();
            Start();
            Tree live = FilesOf(ReadTree(mLive));
            EXPECT_TRUE(live == kShipped || live == updated)
                << "phase " << phase << ", killed after " << kill;
        }
        // Fails if 299 rounds were not enough, since the later steps would then have gone
        // untested.
        EXPECT_TRUE(finished);
    }
}

class HttpsUpdateCheck : public UpdateCheck
{
};

TEST_F(HttpsUpdateCheck, WorksWithTheTestCaOnly)
{
    VaskTest::TestCa ca;
    ASSERT_TRUE(ca.Ok());
    LoopbackServer::Options options;
    options.certFile = ca.ServerCert();
    options.keyFile = ca.ServerKey();
    options.caFile = ca.CaCert();
    LoopbackServer https(options);
    ASSERT_TRUE(https.Ok());
    // Replaces the properties that SetUp wrote, and Serve then builds manifests with this server's
    // addresses, so the whole road runs over HTTPS.
    WriteBundle(https);
    Serve(https);

    Start(); // the system's CAs do not know the test CA
    EXPECT_FALSE(Staged());
    EXPECT_NE(mLog.find("Failed to download latest.txt.\n"), std::string::npos) << mLog;
    // Removes what the failed start left, so the second start differs from the first only in the
    // CA file it is given.
    std::filesystem::remove_all(mDocs);
    Start(ca.CaCert());
    EXPECT_EQ(FilesOf(ReadTree(mDocs + "/tmpcontent/net_content")), FilesOf(ReadTree(mWork / "next")));
}

} // namespace
