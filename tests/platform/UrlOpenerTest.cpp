/*
 * Checks which addresses count as web addresses and how an accepted one reaches the desktop's
 * handler. The first test compares the address check and the recording opener on the same table.
 * The others run the real opener with PATH pointed at a temporary folder, so that folder decides
 * which xdg-open is found, if one is found.
 */
#include "platform/DesktopUrlOpener.h"
#include "platform/RecordingUrlOpener.h"
#include "support/FileContents.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace Vask;

namespace
{

TEST(UrlOpener, OnlyWebAddressesAreOpened)
{
    // The scheme matches in either case, but a host must follow the two slashes, and a space or
    // newline anywhere refuses the address.
    struct Case
    {
        const char* url;
        bool web;
    } const cases[] = {
        {"https://store.example/app?id=1&x=2", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"https:example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"", false},
        {" https://example.com", false},
    };
    RecordingUrlOpener recorder;
    for (const Case& c : cases)
    {
        EXPECT_EQ(DesktopUrlOpener::IsWebAddress(c.url), c.web) << c.url;
        EXPECT_EQ(recorder.Open(c.url), c.web) << c.url;
    }
    // Refused addresses leave no entry, and accepted ones keep their order and spelling.
    EXPECT_EQ(recorder.Opened(), (std::vector<std::string>{"https://store.example/app?id=1&x=2",
                                                           "http://example.com", "HTTPS://Example.com/a"}));
    recorder.Clear();
    EXPECT_TRUE(recorder.Opened().empty());
}

// A stand-in handler first on PATH writes its arguments to a file: the address arrives as one
// argument, unchanged, and a refused address starts nothing.
TEST(UrlOpener, TheDesktopHandlerGetsTheAddressAsOneArgument)
{
    VaskTest::TempDir dir;
    const std::string log = dir / "args";
    const std::string handler = dir / "xdg-open";
    // The script prints the argument count, then each argument, with a bar after each. It writes
    // to a temporary name and renames it, so once the log exists it is complete.
    VaskTest::WriteFile(handler, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" + log + ".tmp\"\nmv \"" + log +
                                     ".tmp\" \"" + log + "\"\n");
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
    // The system folders stay on PATH because the script needs mv.
    VaskTest::ScopedEnv path("PATH", (dir.Path() + ":/usr/bin:/bin").c_str());

    EXPECT_FALSE(DesktopUrlOpener::Open("file:///etc/passwd"));
    EXPECT_FALSE(DesktopUrlOpener::Open("javascript:alert(1)"));
    const std::string url = "https://example.com/a?b=$(touch%20x);c='d'&e=`f`";
    ASSERT_TRUE(DesktopUrlOpener::Open(url));
    // Open may return before the handler has finished, so this waits up to 500 times 10 ms, five
    // seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(log); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(VaskTest::ReadFile(log), "1|" + url + "|");
}

TEST(UrlOpener, AMissingHandlerIsAFailure)
{
    VaskTest::TempDir dir;
    VaskTest::ScopedEnv path("PATH", dir.Path().c_str());
    EXPECT_FALSE(DesktopUrlOpener::Open("https://example.com/"));
}

} // namespace
