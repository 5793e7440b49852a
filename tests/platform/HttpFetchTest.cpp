/*
 * Fetches files with HttpFetch from servers on the loopback interface and checks both the result
 * and what is left on disk. A test puts files on the server, shapes the answers through Control,
 * calls Get and then looks at the target and its folder. The main rule under test is that the
 * target is replaced only after a successful fetch: otherwise it keeps its old contents, and no
 * partial file stays beside it. The plain http tests share one server that is cleared before each
 * test, while the https tests have two servers of their own, which live as long as the suite.
 */
#include "platform/HttpFetch.h"
#include "support/FileContents.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/TestCa.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Vask::HttpFetch;
using VaskTest::LoopbackServer;
using VaskTest::ReadFile;
using VaskTest::WriteFile;

namespace
{

// Since 131 is odd, i * 131 alone would repeat every 256 bytes, and a lost or doubled block of
// that length could go unseen. The i / 253 term shifts the sequence: byte 0 is 0, while byte 256
// is 33536 + 1, which is 1 in the low eight bits.
std::string Pattern(size_t size)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = char((i * 131 + i / 253) & 0xFF);
    return text;
}

// Nothing but the target itself may be left in the folder.
std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class HttpFetchTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running against a dead server.
        ASSERT_TRUE(mServer.Ok());
        // The server outlives the test, and the exact request counts below need its log to start
        // empty.
        ASSERT_TRUE(mServer.Clear());
    }

    LoopbackServer& mServer = LoopbackServer::Shared();
    VaskTest::TempDir mDir;
    // Declared after mDir, because members are initialised in order and this one uses it.
    std::string mTarget = mDir / "target.bin";
};

TEST_F(HttpFetchTest, OkGivesTheBodyByteForByte)
{
    const std::string body = Pattern(70000);
    mServer.WriteFile("files/a.bin", body);
    HttpFetch fetch;
    ASSERT_TRUE(fetch.Get(mServer.Url("/files/a.bin"), mTarget)) << fetch.Error();
    EXPECT_EQ(fetch.Status(), 200);
    EXPECT_EQ(ReadFile(mTarget), body);
    EXPECT_EQ(FolderEntries(mDir.Path()), std::vector<std::string>{"target.bin"});
    auto requests = mServer.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/files/a.bin");
}

// Every failing answer leaves the old target (or no file at all) and nothing beside it.
struct FailingCase
{
    const char* name;
    const char* fault; // the control object's fields after "path"
    size_t bodySize;
    HttpFetch::Result result;
};

class HttpFetchFailures : public HttpFetchTest, public ::testing::WithParamInterface<FailingCase>
{
};

TEST_P(HttpFetchFailures, KeepTheOldTargetAndLeaveNoFile)
{
    const FailingCase& c = GetParam();
    mServer.WriteFile("f.bin", Pattern(c.bodySize));
    ASSERT_TRUE(mServer.Control(std::string(R"({"path": "/f.bin", )") + c.fault + "}"));
    // The pass without an old target must come first, since the second pass leaves its file in the
    // folder.
    for (bool withOld : {false, true})
    {
        if (withOld)
            WriteFile(mTarget, "old contents");
        HttpFetch fetch;
        // The bound is 1048576 bytes; the two TooLarge cases serve 2097152.
        fetch.SetMaxBytes(1 << 20);
        EXPECT_FALSE(fetch.Get(mServer.Url("/f.bin"), mTarget));
        EXPECT_EQ(fetch.LastResult(), c.result) << fetch.Error();
        EXPECT_FALSE(fetch.Error().empty());
        if (withOld)
        {
            EXPECT_EQ(ReadFile(mTarget), "old contents");
            EXPECT_EQ(FolderEntries(mDir.Path()), std::vector<std::string>{"target.bin"});
        }
        else
        {
            EXPECT_TRUE(FolderEntries(mDir.Path()).empty());
        }
    }
}

// 204 is a success in HTTP but brings no file, so it counts as a failure here. Without an
// announced length, the size limit can only be noticed while the body arrives. The redirect to
// port 1 stays on the loopback address and is still refused, as the port is part of the origin.
// The names become parts of test names, where gtest allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, HttpFetchFailures,
    ::testing::Values(
        FailingCase{"NotFound", R"("status": 404)", 100, HttpFetch::Result::HttpStatus},
        FailingCase{"NoContent", R"("status": 204, "body": "")", 0, HttpFetch::Result::HttpStatus},
        FailingCase{"ServerError", R"("status": 500)", 100, HttpFetch::Result::HttpStatus},
        FailingCase{"CutBody", R"("cut_after": 1000)", 5000, HttpFetch::Result::Transport},
        FailingCase{"LongerLengthAnnounced", R"("content_length": "wrong")", 5000,
                    HttpFetch::Result::Transport},
        FailingCase{"TooLargeAnnounced", R"("status": 200)", 2 << 20, HttpFetch::Result::TooLarge},
        FailingCase{"TooLargeUnannounced", R"("content_length": "missing")", 2 << 20,
                    HttpFetch::Result::TooLarge},
        FailingCase{"RedirectToOtherPort", R"("redirect": "http://127.0.0.1:1/f.bin")", 10,
                    HttpFetch::Result::Redirect},
        FailingCase{"RedirectToFile", R"("redirect": "file:///etc/passwd")", 10, HttpFetch::Result::Redirect},
        FailingCase{"RedirectLoop", R"("redirect": "/f.bin")", 10, HttpFetch::Result::Redirect}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpFetchTest, BodyWithoutLengthEndsAtTheClose)
{
    const std::string body = Pattern(3000);
    mServer.WriteFile("f.bin", body);
    // With no length to compare, the close is the only sign of the end, so this short body counts
    // as complete.
    ASSERT_TRUE(mServer.Control(R"({"path": "/f.bin", "content_length": "missing"})"));
    HttpFetch fetch;
    ASSERT_TRUE(fetch.Get(mServer.Url("/f.bin"), mTarget)) << fetch.Error();
    EXPECT_EQ(ReadFile(mTarget), body);
}

TEST_F(HttpFetchTest, SameOriginRedirectsAreFollowed)
{
    mServer.WriteFile("new/place.txt", "moved here");
    ASSERT_TRUE(mServer.Control(R"({"path": "/old.txt", "redirect": "/hop.txt"})"));
    ASSERT_TRUE(
        mServer.Control(R"({"path": "/hop.txt", "redirect": ")" + mServer.Url("/new/place.txt") + "\"}"));
    WriteFile(mTarget, "old");
    HttpFetch fetch;
    ASSERT_TRUE(fetch.Get(mServer.Url("/old.txt"), mTarget)) << fetch.Error();
    EXPECT_EQ(ReadFile(mTarget), "moved here");
    // One request each for /old.txt, /hop.txt and /new/place.txt; the first redirect is relative
    // and the second is absolute.
    EXPECT_EQ(mServer.Requests().size(), 3u);
}

TEST_F(HttpFetchTest, OnlyHttpAddressesAreFetched)
{
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "not a url", ""})
    {
        HttpFetch fetch;
        EXPECT_FALSE(fetch.Get(url, mTarget)) << url;
        EXPECT_EQ(fetch.LastResult(), HttpFetch::Result::BadUrl) << url;
    }
    EXPECT_TRUE(FolderEntries(mDir.Path()).empty());
}

TEST_F(HttpFetchTest, CancellingADelayedBodyEndsTheFetchEarly)
{
    mServer.WriteFile("slow.bin", Pattern(100));
    ASSERT_TRUE(mServer.Control(R"({"path": "/slow.bin", "body_delay": 10})"));
    std::atomic<bool> cancel{false};
    std::thread canceller(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            cancel = true;
        });
    HttpFetch fetch;
    fetch.SetCancelFlag(&cancel);
    auto start = std::chrono::steady_clock::now();
    bool ok = fetch.Get(mServer.Url("/slow.bin"), mTarget);
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Joined before anything is checked, since destroying a joinable thread ends the program and
    // the thread still refers to cancel.
    canceller.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(fetch.LastResult(), HttpFetch::Result::Cancelled);
    // The body would only have come after 10 s.
    EXPECT_LT(seconds, 8.0);
    EXPECT_TRUE(FolderEntries(mDir.Path()).empty());
}

TEST_F(HttpFetchTest, AFullFileSystemKeepsTheOldTarget)
{
    mServer.WriteFile("big.bin", Pattern(64 << 10));
    WriteFile(mTarget, "old contents");
    // The size limit covers the whole process, and a lowered hard limit can't be raised again
    // without privilege, so a child takes it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Past the limit the kernel sends SIGXFSZ, which kills by default; when it is ignored,
        // write fails with EFBIG instead and HttpFetch can report it.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        HttpFetch fetch;
        bool ok = fetch.Get(mServer.Url("/big.bin"), mTarget);
        // Checks made in the child would not reach the parent's test results, so the outcome
        // travels in the exit code.
        _exit(!ok && fetch.LastResult() == HttpFetch::Result::FileError ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(mTarget), "old contents");
    EXPECT_EQ(FolderEntries(mDir.Path()), std::vector<std::string>{"target.bin"});
}

TEST_F(HttpFetchTest, AMissingFolderFailsWithoutAFetch)
{
    HttpFetch fetch;
    EXPECT_FALSE(fetch.Get(mServer.Url("/x"), mDir / "no/such/folder/file"));
    EXPECT_EQ(fetch.LastResult(), HttpFetch::Result::FileError);
    // The folder is found missing before anything is sent.
    EXPECT_TRUE(mServer.Requests().empty());
}

// https against servers with certificates of the test CA.
class HttpsFetchTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        sCa = new VaskTest::TestCa();
        ASSERT_TRUE(sCa->Ok());
        LoopbackServer::Options good;
        good.certFile = sCa->ServerCert();
        good.keyFile = sCa->ServerKey();
        good.caFile = sCa->CaCert();
        sGood = new LoopbackServer(good);
        // The copy differs only in certificate and key, so the test CA is still the right one and
        // only the name is wrong.
        LoopbackServer::Options other = good;
        other.certFile = sCa->OtherNameCert();
        other.keyFile = sCa->OtherNameKey();
        sOtherName = new LoopbackServer(other);
        sGood->WriteFile("secure.txt", "over tls");
        sOtherName->WriteFile("secure.txt", "over tls");
    }
    static void TearDownTestSuite()
    {
        delete sOtherName;
        delete sGood;
        delete sCa;
    }

    static VaskTest::TestCa* sCa;
    static LoopbackServer* sGood;
    static LoopbackServer* sOtherName;
    VaskTest::TempDir mDir;
    std::string mTarget = mDir / "target.txt";
};

VaskTest::TestCa* HttpsFetchTest::sCa = nullptr;
LoopbackServer* HttpsFetchTest::sGood = nullptr;
LoopbackServer* HttpsFetchTest::sOtherName = nullptr;

TEST_F(HttpsFetchTest, TheTestCaIsTrusted)
{
    ASSERT_TRUE(sGood->Ok());
    HttpFetch fetch;
    fetch.SetCaFile(sCa->CaCert());
    ASSERT_TRUE(fetch.Get(sGood->Url("/secure.txt"), mTarget)) << fetch.Error();
    EXPECT_EQ(ReadFile(mTarget), "over tls");
}

TEST_F(HttpsFetchTest, UntrustedOrMisnamedCertificatesFailVerification)
{
    ASSERT_TRUE(sGood->Ok());
    ASSERT_TRUE(sOtherName->Ok());
    WriteFile(mTarget, "old");
    {
        // No CA file is set, so the test CA is unknown to this fetch.
        HttpFetch systemCas;
        EXPECT_FALSE(systemCas.Get(sGood->Url("/secure.txt"), mTarget));
        EXPECT_EQ(systemCas.CurlCode(), int(CURLE_PEER_FAILED_VERIFICATION)) << systemCas.Error();
    }
    {
        // The CA is known here, which leaves the name as the reason to fail.
        HttpFetch otherName;
        otherName.SetCaFile(sCa->CaCert());
        EXPECT_FALSE(otherName.Get(sOtherName->Url("/secure.txt"), mTarget));
        EXPECT_EQ(otherName.CurlCode(), int(CURLE_PEER_FAILED_VERIFICATION)) << otherName.Error();
    }
    EXPECT_EQ(ReadFile(mTarget), "old");
}

TEST_F(HttpsFetchTest, RedirectFromHttpsToHttpIsRefused)
{
    // The target names the server's own port, so a change of port can't be the reason for the
    // refusal.
    ASSERT_TRUE(sGood->Control(R"({"path": "/down.txt", "redirect": "http://127.0.0.1:)" +
                               std::to_string(sGood->Port()) + "/secure.txt\"}"));
    HttpFetch fetch;
    fetch.SetCaFile(sCa->CaCert());
    EXPECT_FALSE(fetch.Get(sGood->Url("/down.txt"), mTarget));
    EXPECT_EQ(fetch.LastResult(), HttpFetch::Result::Redirect);
}

} // namespace
