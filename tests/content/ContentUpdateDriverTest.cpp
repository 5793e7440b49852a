/*
 * Runs a ContentUpdateDriver against real folders in a temporary directory and compares the trees,
 * version record and log text it leaves. The fixture writes a shipped folder. Tests mostly call
 * ApplyUpdates once to make the live folder, then put content under tmpcontent and run a fresh
 * driver, as a new start would. What one driver hands to the next is only what lies in the
 * folders. Two tests also run the update check against a loopback HTTP server, and the last one
 * kills a forked child after a growing number of file operations.
 */
#include "content/ContentUpdateDriver.h"
#include "content/ContentTrees.h"
#include "content/FaultInjection.h"
#include "content/VersionAnswers.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Vask::DynamicContent::ContentUpdateDriver;
using VaskTest::FilesOf;
using VaskTest::ReadTree;
using VaskTest::Tree;
using VaskTest::WriteTree;

namespace
{

// Lists files only, so it can be compared directly with FilesOf(ReadTree(...)). The two
// more_games.xml differ, so a copy that mixed up the size folders would show.
const Tree kShipped = {{"latestVersion.cfg", "version = 1.0.0.0"},
                       {"960x640/more_games.xml", "<games/>"},
                       {"480x320/more_games.xml", "<games small/>"}};

// The drivers made here keep a log sink that captures this, so none may outlive the fixture; the
// tests hold them as locals or temporaries.
class ContentDriver : public ::testing::Test
{
  protected:
    // Only the shipped folder is written. The live folder is missing until a driver makes it, so
    // the first ApplyUpdates of a test counts as a first start.
    void SetUp() override { WriteTree(mShipped, kShipped); }

    // Lines of every driver in a test run together in mLog. The sink adds no line feed because the
    // expected texts carry their own, so a test must clear mLog when text from an earlier driver
    // could match.
    std::unique_ptr<ContentUpdateDriver> MakeDriver()
    {
        auto driver = std::make_unique<ContentUpdateDriver>(mDocs, mShipped);
        driver->SetLogSink([this](const std::string& line) { mLog += line; });
        return driver;
    }

    // Stages an update as a finished check leaves it.
    void Stage(const Tree& content, const std::string& latest)
    {
        // WriteTree creates the parent folders, so this works whether or not tmpcontent exists. It
        // adds to what is already staged and clears nothing.
        WriteTree(mDocs + "/tmpcontent/net_content", content);
        WriteTree(mDocs + "/tmpcontent",
                  {{"latest.txt", latest}, {"manifest.xml", "<m/>"}, {"update.vzu", "archive"}});
    }

    // Must stay the first member: members are initialised in declaration order and the paths below
    // are built from it.
    VaskTest::TempDir mDir;
    std::string mDocs = mDir / "docs";
    std::string mShipped = mDir / "bundle/net_content";
    std::string mLive = mDocs + "/net_content";
    std::string mCurrent = mDocs + "/liveversion/current.txt";
    std::string mLog;
};

TEST_F(ContentDriver, FirstStartCopiesTheShippedContent)
{
    MakeDriver()->ApplyUpdates();
    EXPECT_EQ(ReadTree(mLive), ReadTree(mShipped));
    EXPECT_FALSE(std::filesystem::exists(mCurrent));
    EXPECT_NE(mLog.find("LiveFilesExist() returned false. Calling ResetToStock()\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(mDocs + "/liveversion"));
    // Nothing but the driver's own folders in the documents folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mDocs))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"liveversion", "net_content"}));
}

TEST_F(ContentDriver, StagedContentIsInstalledWithItsSubfolders)
{
    // Makes a live folder first, so the install has something to replace, including a 480x320 file
    // that the staged tree lacks.
    MakeDriver()->ApplyUpdates();
    // Covers a changed file, a deeper subfolder, a new folder and a dropped one. The PNG text is
    // given its length of 6 because it contains a zero byte; built from the bare literal it would
    // end after 4 bytes and not show a copy that stops at zero.
    const Tree staged = {{"latestVersion.cfg", "version = 1.0.1.0"},
                         {"960x640/more_games.xml", "<games new/>"},
                         {"960x640/banners/b1.png", std::string("\x89PNG\0\1", 6)},
                         {"1024x768/more_games.xml", "<games ipad/>"}};
    Stage(staged, "1.0.1.0, 24\n");
    // The first start logged its own ResetToStock, which would otherwise trip the last check of
    // this test.
    mLog.clear();
    MakeDriver()->ApplyUpdates();

    // A missing folder reads as an empty tree, so this passes whether the staged folder is gone or
    // merely empty, and names each leftover otherwise.
    for (const auto& [name, contents] : ReadTree(mDocs + "/tmpcontent/net_content"))
        ADD_FAILURE() << "still staged: " << name;
    // The staged content is the whole next content: a live file it does not hold goes.
    EXPECT_EQ(FilesOf(ReadTree(mLive)), staged);
    EXPECT_EQ(VaskTest::ReadFile(mCurrent), "1.0.1.0, 24\n");
    // The version file, manifest and archive must be gone too, not just net_content.
    EXPECT_EQ(ReadTree(mDocs + "/tmpcontent"), Tree{});
    EXPECT_EQ(mLog.find("ResetToStock"), std::string::npos) << mLog;
}

// The version file is copied beside itself and moved over; the copy a killed start left there is
// removed at the next start, and a staged version file that is a link is never read.
TEST_F(ContentDriver, TheVersionFileComesInWholeAndLeavesNoCopies)
{
    MakeDriver()->ApplyUpdates();
    // The cut-off "1.0." plays the part of a copy that was interrupted. Comparing the whole
    // liveversion folder afterwards shows both the new record and that this copy is gone.
    WriteTree(mDocs + "/liveversion",
              {{"current.txt", "1.0.0.0, 24\n"}, {"current.txt.saving-Ab12Cd", "1.0."}});
    Stage({{"latestVersion.cfg", "version = 1.0.1.0"}}, "1.0.1.0, 24\n");
    MakeDriver()->ApplyUpdates();
    EXPECT_EQ(ReadTree(mDocs + "/liveversion"), (Tree{{"current.txt", "1.0.1.0, 24\n"}}));

    VaskTest::TempDir outside;
    WriteTree(outside.Path(), {{"secret", "9.9.9.9, 1\n"}});
    // The install above may have removed the staging folder, and symlink does not create parents.
    std::filesystem::create_directories(mDocs + "/tmpcontent");
    ASSERT_EQ(symlink((outside / "secret").c_str(), (mDocs + "/tmpcontent/latest.txt").c_str()), 0);
    mLog.clear();
    // Called directly so that only the record step runs, with no install or reset around it to
    // change the record.
    MakeDriver()->UpdateCurrentFile();
    EXPECT_NE(mLog.find("Failed to update current.txt\n"), std::string::npos) << mLog;
    EXPECT_EQ(ReadTree(mDocs + "/liveversion"), (Tree{{"current.txt", "1.0.1.0, 24\n"}}));
}

// The server's answer against the installed 1.0.1.0: only a version line counts as a version;
// anything else is no answer at all, never "nothing newer". An older version is not the same.
TEST_F(ContentDriver, OnlyAVersionLineFromTheServerCountsAsAVersion)
{
    using Answer = ContentUpdateDriver::LatestAnswer;
    struct Case
    {
        const char* name;
        std::string body;
        Answer answer;
    };
    std::vector<Case> cases = {
        {"Newer", "1.0.2.0, 24\n", Answer::Newer},
        {"NewerWithTextAfter", "1.0.2.0,24 <html>\r\n<body>", Answer::Newer},
        {"NewerNoLineFeed", "1.0.10, 24", Answer::Newer},
        {"Same", "1.0.1.0, 24\n", Answer::Same},
        {"SameNoHours", "1.0.1.0, 0", Answer::Same},
        {"Older", "1.0.0.0, 12\n", Answer::Older},
        {"OlderByAField", "1.0.1, 24\n", Answer::Older},
        {"OlderFirstField", "0.9.9.9, 24\n", Answer::Older},
    };
    for (const VaskTest::VersionAnswer& bad : VaskTest::NotVersionAnswers())
        cases.push_back({bad.name, bad.body, Answer::NotAVersion});
    auto driver = MakeDriver();
    // No current.txt exists in this test, so the installed version is set by hand.
    driver->SetContentVersion("1.0.1.0");
    std::filesystem::create_directories(mDocs + "/tmpcontent");
    EXPECT_EQ(driver->HaveLatestVersion(), Answer::NotAVersion) << "no latest.txt";
    // One driver serves all cases, so each answer has to follow the file as it is now and not a
    // result kept from the case before.
    for (const Case& c : cases)
    {
        VaskTest::WriteFile(mDocs + "/tmpcontent/latest.txt", c.body);
        EXPECT_EQ(driver->HaveLatestVersion(), c.answer) << c.name;
    }
    // Comparing must not take over the server's version: after several newer answers the driver
    // still reports the installed one.
    EXPECT_EQ(driver->GetVersionFile().getVersion(), "1.0.1.0");
}

// An answer naming the installed version renews the version record (a new interval); one older
// than it (a stale cache) is told and leaves the record as it was, so the next start checks again.
TEST_F(ContentDriver, AnAnswerOlderThanTheInstalledVersionLeavesTheVersionRecord)
{
    // An empty shippedVersion leaves the driver at its own starting version, which the cases
    // "SameAsShipped" and "OlderThanShipped" place at 1.0.0.0.
    struct Case
    {
        const char* name;
        std::string record; // the version file before the check; empty: none
        std::string shippedVersion;
        std::string answer;
        bool recorded; // the answer became the version file
    };
    // The last case tells two sources of the installed version apart: 1.5 is newer than the 1.0
    // set by hand but older than the recorded 2.0. The record must win, so the answer counts as
    // older.
    const std::vector<Case> cases = {
        {"Same", "1.0.1.0, 24\n", "", "1.0.1.0, 12\n", true},
        {"SameAsShipped", "", "", "1.0.0.0, 24\n", true},
        {"SameAsTheProperties", "", "1.2", "1.2, 24\n", true},
        {"Older", "1.0.1.0, 24\n", "", "1.0.0.0, 24\n", false},
        {"OlderByAField", "1.0.1.0, 24\n", "", "1.0.1, 24\n", false},
        {"OlderThanShipped", "", "", "0.0.0.1, 24\n", false},
        {"OlderThanTheProperties", "", "1.2", "1.1.9.9, 24\n", false},
        {"OlderThanTheRecordNotTheProperties", "2.0, 24\n", "1.0", "1.5, 24\n", false},
    };
    VaskTest::LoopbackServer& server = VaskTest::LoopbackServer::Shared();
    ASSERT_TRUE(server.Ok());
    // Makes the live folder once, so each case can check at its end that a mere check left the
    // content alone.
    MakeDriver()->ApplyUpdates();
    for (const Case& c : cases)
    {
        // Without this, an answer recorded by one case would be the installed version of the next.
        std::filesystem::remove_all(mDocs + "/liveversion");
        if (!c.record.empty())
        {
            WriteTree(mDocs + "/liveversion", {{"current.txt", c.record}});
            // The records name 24 hours, so an age of 48 makes the check due. A file written just
            // now would put it off and no request would be made.
            std::filesystem::last_write_time(mCurrent, std::filesystem::file_time_type::clock::now() -
                                                           std::chrono::hours(48));
        }
        // Read with times, so rewriting the same bytes would also count as a change, as it would
        // restart the interval.
        const Tree before = ReadTree(mDocs + "/liveversion", true);
        server.WriteFile("content/Borrin/latest.txt", c.answer);
        server.Clear();
        mLog.clear();
        auto driver = MakeDriver();
        if (!c.shippedVersion.empty())
            driver->SetContentVersion(c.shippedVersion);
        driver->CheckForUpdates(server.Url("/content"), "Borrin", "en-us");
        // The log, the record and the request list are looked at only after the check has
        // finished.
        driver->WaitForUpdateCheck();
        // Exactly one request: an answer that is the same or older ends the check before anything
        // else is fetched.
        EXPECT_EQ(server.TakeRequestedPaths(), std::vector<std::string>{"/content/Borrin/latest.txt"})
            << c.name;
        // Loads the record from disk as the next start would. If there is none, the load changes
        // nothing and the check stays due.
        Vask::DynamicContent::VersionFile after("", 0);
        after.load(mCurrent);
        if (c.recorded)
        {
            // The whole answer is recorded, interval included: in "Same" the record goes from 24
            // to 12 hours.
            EXPECT_EQ(VaskTest::ReadFile(mCurrent), c.answer) << c.name;
            EXPECT_FALSE(after.updateCheckNeeded()) << c.name << ": a new interval";
            EXPECT_NE(mLog.find("Current version is the latest.\n"), std::string::npos)
                << c.name << ": " << mLog;
        }
        else
        {
            EXPECT_EQ(ReadTree(mDocs + "/liveversion", true), before) << c.name;
            EXPECT_TRUE(after.updateCheckNeeded()) << c.name << ": still due";
            // The part before the comma is the version, so "1.0.1, 24" must be logged as 1.0.1.
            EXPECT_NE(mLog.find("latest.txt names version " + c.answer.substr(0, c.answer.find(',')) +
                                ", older than the installed version "),
                      std::string::npos)
                << c.name << ": " << mLog;
            EXPECT_EQ(mLog.find("Current version is the latest."), std::string::npos)
                << c.name << ": " << mLog;
        }
        EXPECT_EQ(ReadTree(mLive), ReadTree(mShipped)) << c.name;
    }
}

TEST_F(ContentDriver, WithoutStagedContentNothingChanges)
{
    MakeDriver()->ApplyUpdates();
    // This file is not in the shipped content, so an unneeded reset would remove it and show in
    // the comparison.
    WriteTree(mLive, {{"extra.txt", "kept"}});
    WriteTree(mDocs + "/liveversion", {{"current.txt", "1.0.0.0, 24\n"}});
    // Taken over the whole documents folder with times, so even a file rewritten with equal
    // contents would fail the test.
    const Tree before = ReadTree(mDocs, true);
    MakeDriver()->ApplyUpdates();
    EXPECT_EQ(ReadTree(mDocs, true), before);
}

TEST_F(ContentDriver, ResetLeavesExactlyTheShippedFilesAndForgetsTheVersion)
{
    MakeDriver()->ApplyUpdates();
    // Gives the reset one shipped file to restore and one foreign file to remove. Despite its
    // text, own.txt must go, since the live tree has to equal the shipped one.
    WriteTree(mLive, {{"latestVersion.cfg", "damaged"}, {"own.txt", "stays"}});
    WriteTree(mDocs + "/liveversion", {{"current.txt", "1.0.1.0, 24\n"}});
    // Staged content has to go as well, or the next start would install it over the content just
    // reset.
    Stage({{"nested/deep/file", "x"}}, "1.0.2.0, 24\n");
    MakeDriver()->ResetToStock();
    EXPECT_EQ(ReadTree(mLive), ReadTree(mShipped));
    EXPECT_FALSE(std::filesystem::exists(mCurrent));
    EXPECT_FALSE(std::filesystem::exists(mDocs + "/tmpcontent/net_content"));
}

TEST_F(ContentDriver, AFailedInstallFallsBackToTheShippedContent)
{
    MakeDriver()->ApplyUpdates();
    WriteTree(mDocs + "/liveversion", {{"current.txt", "1.0.0.0, 24\n"}});
    // A staged special file cannot be copied into the new live folder.
    Stage({{"960x640/more_games.xml", "<games new/>"}}, "1.0.1.0, 24\n");
    ASSERT_EQ(mkfifo((mDocs + "/tmpcontent/net_content/960x640/pipe").c_str(), 0600), 0);
    MakeDriver()->ApplyUpdates();
    // The line reports the two steps apart: the install failed (0) while deleting the staged
    // content worked (1).
    EXPECT_NE(mLog.find("InstallResult: 0, DeleteResult: 1. Calling ResetToStock\n"), std::string::npos)
        << mLog;
    EXPECT_EQ(ReadTree(mLive), ReadTree(mShipped));
    EXPECT_FALSE(std::filesystem::exists(mCurrent));
    EXPECT_FALSE(std::filesystem::exists(mDocs + "/tmpcontent/net_content"));
}

TEST_F(ContentDriver, AStagedLinkIsNeverFollowed)
{
    MakeDriver()->ApplyUpdates();
    VaskTest::TempDir outside;
    WriteTree(outside.Path(), {{"secret", "private"}});
    Stage({{"ok.txt", "ok"}}, "1.0.1.0, 24\n");
    // An ordinary file is staged next to the link. Its absence from the live folder afterwards
    // shows that one link makes the whole install fail, not just that entry.
    ASSERT_EQ(symlink(outside.Path().c_str(), (mDocs + "/tmpcontent/net_content/link").c_str()), 0);
    MakeDriver()->ApplyUpdates();
    EXPECT_EQ(ReadTree(mLive), ReadTree(mShipped));
    // Clearing the staged content may remove the link but must not delete through it.
    EXPECT_EQ(ReadTree(outside.Path()), (Tree{{"secret", "private"}}));
}

TEST_F(ContentDriver, AStagingFolderThatIsALinkIsNeverEntered)
{
    MakeDriver()->ApplyUpdates();
    // What a staging folder would hold, outside, and the staging folder a link to it.
    VaskTest::TempDir outside;
    // Complete content with a higher version, so a driver that did enter the link would have every
    // reason to install it.
    WriteTree(outside.Path() + "/net_content", {{"latestVersion.cfg", "version = 9.0.0.0"}});
    WriteTree(outside.Path(), {{"latest.txt", "9.0.0.0, 1\n"}, {"update.vzu", "archive"}});
    const Tree before = ReadTree(outside.Path());
    ASSERT_EQ(symlink(outside.Path().c_str(), (mDocs + "/tmpcontent").c_str()), 0);

    MakeDriver()->ApplyUpdates();
    EXPECT_EQ(ReadTree(mLive), ReadTree(mShipped));
    EXPECT_FALSE(std::filesystem::exists(mCurrent));

    // The check writes nothing through the link either.
    VaskTest::LoopbackServer& server = VaskTest::LoopbackServer::Shared();
    ASSERT_TRUE(server.Ok());
    server.Clear();
    // Offers a newer version, so the check would have something to store if it got that far.
    server.WriteFile("content/Borrin/latest.txt", "1.0.1.0, 24\n");
    auto driver = MakeDriver();
    driver->CheckForUpdates(server.Url("/content"), "Borrin", "en-us");
    driver->WaitForUpdateCheck();
    EXPECT_NE(mLog.find("not a folder of its own"), std::string::npos) << mLog;
    EXPECT_EQ(ReadTree(outside.Path()), before);
    // The check stops before its first request, not only before its first write.
    EXPECT_TRUE(server.TakeRequestedPaths().empty());
}

// A start killed after any file operation of an install or a reset leaves, after the next start,
// the live folder wholly old or wholly new under its own version (a reset's shipped content
// under none), and none of the work files the killed start made.
TEST_F(ContentDriver, AKillAtAnyStepLeavesWholeContent)
{
    // Twelve files spread over r0 to r2 exist in both trees with different texts, and each tree
    // has one file of its own. A live folder that mixes old and new therefore equals neither.
    Tree oldLive, staged;
    for (int i = 0; i < 12; ++i)
    {
        oldLive["r" + std::to_string(i % 3) + "/f" + std::to_string(i)] = "old " + std::to_string(i);
        staged["r" + std::to_string(i % 3) + "/f" + std::to_string(i)] = "new " + std::to_string(i);
    }
    staged["added/x"] = "x";
    oldLive["removed/y"] = "y";

    for (bool reset : {false, true})
    {
        bool finished = false;
        // Tries one more operation each round until the child gets through by itself, which means
        // every kill point has been covered. The bound of 500 only stops a run that never
        // finishes.
        for (int kill = 1; kill < 500 && !finished; ++kill)
        {
            // Every round needs the same starting state, as the round before changed the live
            // folder and the record.
            std::filesystem::remove_all(mDocs);
            WriteTree(mLive, oldLive);
            WriteTree(mDocs + "/liveversion", {{"current.txt", "1.0.0.0, 24\n"}});
            if (!reset)
                Stage(staged, "1.0.1.0, 24\n");
            // The kill ends a whole process, so the work runs in a child and the parent stays to
            // examine the folders.
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
            {
                auto driver = MakeDriver();
                // Set after the driver is made, so the count starts with the install or reset
                // itself.
                Vask::DiffArchive::SetKillAfterFileOperations(kill);
                if (reset)
                    driver->ResetToStock();
                else
                    driver->ApplyUpdates();
                // Leaves at once, without running destructors or returning into the test runner.
                // Otherwise the child would clean up the fixture it shares with the parent and go
                // on running tests.
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            // True for a normal exit and false for death by a signal, so the loop ends with the
            // first child that was not killed.
            finished = WIFEXITED(status);
            // Stands for the next start. It runs in the parent, where no kill count is set,
            // because the child's setting stayed in its own memory.
            MakeDriver()->ApplyUpdates();
            Tree now = FilesOf(ReadTree(mLive));
            std::error_code ignored; // a folder not made yet holds nothing
            const std::string step =
                (reset ? "reset killed after " : "install killed after ") + std::to_string(kill);
            if (reset)
            {
                // Both ends are accepted, since an early kill can come before the reset has
                // touched the live folder.
                EXPECT_TRUE(now == oldLive || now == kShipped) << step;
                if (now == kShipped)
                {
                    EXPECT_FALSE(std::filesystem::exists(mCurrent))
                        << step << ": shipped content, no version";
                }
            }
            else
            {
                // Stricter than for a reset: wherever the install was cut off, the next start has
                // to complete it, with the new content and the new record together.
                EXPECT_EQ(now, staged) << step;
                EXPECT_EQ(VaskTest::ReadFile(mCurrent), "1.0.1.0, 24\n") << step;
            }
            // Anything outside this list of names is a work file left by the killed start. Only
            // the top level of each folder is looked at.
            for (const std::string& folder : {mDocs + "/liveversion", mDocs + "/tmpcontent", mDocs})
                for (const auto& entry : std::filesystem::directory_iterator(
                         folder, std::filesystem::directory_options::none, ignored))
                {
                    const std::string name = entry.path().filename().string();
                    EXPECT_TRUE(name == "current.txt" || name == "net_content" || name == "liveversion" ||
                                name == "tmpcontent" || name == "latest.txt" || name == "manifest.xml" ||
                                name == "update.vzu")
                        << step << ": left " << entry.path();
                }
        }
        // Fails if the bound was reached first, in which case the later kill points were never
        // tried.
        EXPECT_TRUE(finished);
    }
}

} // namespace
