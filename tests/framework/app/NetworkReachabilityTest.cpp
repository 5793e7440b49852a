// The network test answers from the machine's routing state and sends nothing, unless a server
// is configured: then it requests that server's page, and only that. Each answer comes from a
// process of its own with the connection recorder preloaded.
#include "support/FakeRoutes.h"
#include "support/FileContents.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace
{

using VaskTest::FakeRoutes;

struct Answer
{
    int status = -1;
    std::string out;
    std::string connections;
};

#ifdef VASK_CONNECT_RECORDER
Answer Ask(const VaskTest::TempDir& dir, const std::string& root, const std::string& page)
{
    const std::string log = dir / "connections.txt";
    std::remove(log.c_str());
    std::string command = std::string("LD_PRELOAD=") + VASK_CONNECT_RECORDER + " VASK_CONNECT_LOG=\"" + log +
                          "\" \"" + VASK_NETWORK_ANSWER + "\" \"" + root + "\"";
    if (!page.empty())
        command += " \"" + page + "\"";
    command += " > \"" + (dir / "out.txt") + "\" 2>&1";
    Answer answer;
    answer.status = std::system(command.c_str());
    answer.out = VaskTest::ReadFile(dir / "out.txt");
    answer.connections = VaskTest::ReadFile(log);
    return answer;
}
#endif

TEST(NetworkTest, AnswersFromTheRoutesAndRequestsOnlyAConfiguredPage)
{
#ifndef VASK_CONNECT_RECORDER
    GTEST_SKIP() << "no connection recorder in this build";
#else
    VaskTest::TempDir dir;
    const std::string up = dir / "up", down = dir / "down", none = dir / "none";
    FakeRoutes::Write(up, FakeRoutes::DefaultOverEth0(), {{"eth0", "0x1003", "up"}});
    FakeRoutes::Write(down, FakeRoutes::DefaultOverEth0(), {{"eth0", "0x1002", "down"}});
    // Port 9 on the loopback refuses at once; the attempt is what counts.
    const std::string page = "http://127.0.0.1:9/";
    const struct
    {
        const char* what;
        std::string root;
        std::string page;
        std::string answer;
        std::string connections;
    } cases[] = {
        {"routed, no server", up, "", "1\n", ""},
        {"not routed, no server", down, "", "0\n", ""},
        {"no routing table", none, "", "Error. Could not recover network reachability flags\n0\n", ""},
        {"routed, a server: its page is requested", up, page, "1\n", "127.0.0.1 9\n"},
        {"not routed, a server: requested all the same", down, page, "0\n", "127.0.0.1 9\n"},
        {"a page that cannot be requested", up, "ftp://127.0.0.1/", "0\n", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Answer answer = Ask(dir, c.root, c.page);
        ASSERT_TRUE(WIFEXITED(answer.status) && WEXITSTATUS(answer.status) == 0) << answer.out;
        EXPECT_EQ(answer.out, c.answer);
        EXPECT_EQ(answer.connections, c.connections);
    }
#endif
}

} // namespace
