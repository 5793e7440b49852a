/*
 * Checks how reachability is read from the system's route table. The tests lay out a small tree in
 * a temporary folder, with proc/net/route and the interface files under sys/class/net, and pass
 * its root to DefaultRoute::IsUp. The answer has three values: true, false, and no value when the
 * table can't be read, and the tests keep the last two apart. The final test asks through
 * PlatformEnvironment, whose state is shared by the process, so it resets that state at its start
 * and end.
 */
#include "platform/DefaultRoute.h"
#include "platform/PlatformEnvironment.h"
#include "support/FakeRoutes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

using Vask::DefaultRoute;
using Vask::PlatformEnvironment;
using VaskTest::FakeRoutes;

namespace
{

TEST(DefaultRoute, ReachableOnlyOverADefaultRouteWhoseInterfaceIsUp)
{
    using Route = FakeRoutes::Route;
    // Bit 0 of the flags is the interface's up flag: 0x1003 has it, 0x1002 in the table below does
    // not. The flag is not enough by itself: the same 0x1003 with the state lowerlayerdown must
    // give false.
    const FakeRoutes::Interface eth0Up{"eth0", "0x1003", "up"};
    const struct
    {
        const char* what;
        // The fields are interface, destination, flags and mask, in hex as the kernel prints them.
        // Flags 0003 mean up and through a gateway, 0002 lacks the up bit, and 0201 carries the
        // reject bit.
        std::vector<Route> routes;
        std::vector<FakeRoutes::Interface> interfaces;
        bool up;
    } cases[] = {
        {"default route, interface up", FakeRoutes::DefaultOverEth0(), {eth0Up}, true},
        {"interface up with an unknown state (a tunnel)",
         FakeRoutes::DefaultOverEth0(),
         {{"eth0", "0x1091", "unknown"}},
         true},
        {"interface taken down", FakeRoutes::DefaultOverEth0(), {{"eth0", "0x1002", "down"}}, false},
        {"up flag but no carrier",
         FakeRoutes::DefaultOverEth0(),
         {{"eth0", "0x1003", "lowerlayerdown"}},
         false},
        {"interface missing from the system", FakeRoutes::DefaultOverEth0(), {}, false},
        {"only the local subnet", {{"eth0", "000200C0", "0001", "00FFFFFF"}}, {eth0Up}, false},
        {"default route not marked up", {{"eth0", "00000000", "0002", "00000000"}}, {eth0Up}, false},
        {"a reject route", {{"eth0", "00000000", "0201", "00000000"}}, {eth0Up}, false},
        {"a name that leaves the folder", {{"..", "00000000", "0003", "00000000"}}, {eth0Up}, false},
        {"no routes at all", {}, {eth0Up}, false},
        {"a second table line is the default",
         {{"eth0", "000200C0", "0001", "00FFFFFF"}, {"wlan0", "00000000", "0003", "00000000"}},
         {eth0Up, {"wlan0", "0x1003", "up"}},
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh root for each case, so no interface file of an earlier one can answer for it.
        VaskTest::TempDir root;
        FakeRoutes::Write(root.Path(), c.routes, c.interfaces);
        EXPECT_EQ(DefaultRoute::IsUp(root.Path()), std::optional<bool>(c.up));
    }
}

TEST(DefaultRoute, AnUnreadableTableGivesNoAnswer)
{
    VaskTest::TempDir root;
    // The root is empty, so there is no table to open.
    EXPECT_EQ(DefaultRoute::IsUp(root.Path()), std::nullopt);
    // Damaged lines are passed over; the rest of the table still counts.
    FakeRoutes::Write(root.Path(), {}, {{"eth0", "0x1003", "up"}});
    VaskTest::WriteFile(root / "proc/net/route", "Iface\tDestination\n"
                                                 "eth0\tzz\n"
                                                 "eth0\t-0000000\t010200C0\t0003\t0\t0\t0\t00000000\n"
                                                 "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\n");
    // The sound default route comes last, so true needs the damaged lines before it not to void
    // the table.
    EXPECT_EQ(DefaultRoute::IsUp(root.Path()), std::optional<bool>(true));
}

// A network namespace without routes shows an empty table, without its heading: no route, which
// is an answer, not a failure to read.
TEST(DefaultRoute, AnEmptyTableIsNoRoute)
{
    VaskTest::TempDir root;
    FakeRoutes::Write(root.Path(), {}, {{"eth0", "0x1003", "up"}});
    VaskTest::WriteFile(root / "proc/net/route", "");
    EXPECT_EQ(DefaultRoute::IsUp(root.Path()), std::optional<bool>(false));

    // The same in a namespace of its own, where the system allows one.
    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    // unshare moves the calling process into the new namespace, so a child does it and the test
    // process keeps its network.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        char result = 's'; // skipped: no namespace
        if (unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0)
        {
            const std::optional<bool> up = DefaultRoute::IsUp("/");
            result = !up ? 'n' : *up ? 'u' : 'f';
        }
        (void)!write(answer[1], &result, 1);
        _exit(0);
    }
    // With this copy of the write end closed, read returns 0 if the child dies without an answer,
    // instead of blocking.
    close(answer[1]);
    char result = 0;
    ASSERT_EQ(read(answer[0], &result, 1), 1);
    close(answer[0]);
    waitpid(child, nullptr, 0);
    if (result == 's')
        GTEST_SKIP() << "no network namespace of our own here";
    EXPECT_EQ(result, 'f') << "n: no answer, u: up";
}

// The environment's answer is fixed until it is told to read the routes, and every change of
// its source is announced.
TEST(DefaultRoute, TheEnvironmentAnswersFromTheRoutesWhenAsked)
{
    PlatformEnvironment::Reset();
    VaskTest::TempDir root;
    FakeRoutes::Write(root.Path(), FakeRoutes::DefaultOverEth0(), {{"eth0", "0x1003", "up"}});
    int changes = 0;
    PlatformEnvironment::AddReachabilityObserver([&] { ++changes; });
    using Flags = PlatformEnvironment::ReachabilityFlags;
    EXPECT_EQ(PlatformEnvironment::Reachability(), std::optional<Flags>(Flags{})) << "fixed: not reachable";

    PlatformEnvironment::ReadReachabilityFromRoutes(root.Path());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(PlatformEnvironment::Reachability(), std::optional<Flags>(Flags{true, false, false}));
    // Read on every call.
    VaskTest::WriteFile(root / "sys/class/net/eth0/operstate", "down\n");
    EXPECT_EQ(PlatformEnvironment::Reachability(), std::optional<Flags>(Flags{}));
    std::filesystem::remove(root / "proc/net/route");
    EXPECT_EQ(PlatformEnvironment::Reachability(), std::nullopt);

    // A fixed answer equal to the default still ends reading the routes.
    PlatformEnvironment::SetReachability(Flags{});
    // One more than before: the two file changes in between altered the answer but announced
    // nothing.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(PlatformEnvironment::Reachability(), std::optional<Flags>(Flags{}));
    PlatformEnvironment::Reset();
}

} // namespace
