/*
 * Checks three parts of UrlLoader: the rule for which redirects may be followed, that rule at work
 * in real transfers against a loopback server, and the percent coding of query text.
 * RedirectAllowed, Escape and Unescape are plain static calls checked from tables. A transfer
 * instead needs the loader attached to the current run loop, which the test then pumps until the
 * delegate hears of completion.
 */
#include "platform/services/UrlLoader.h"

#include "platform/services/RunLoop.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>

using Vask::UrlLoader;

namespace
{

TEST(UrlLoaderRedirects, StayOnTheSameSchemeHostAndPort)
{
    struct Case
    {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"http://a.example/x", "/y", true},
        {"http://a.example/x", "y?z=1", true},
        {"http://a.example/x", "http://A.EXAMPLE/y", true},
        {"http://a.example/x", "http://a.example:80/y", true}, // the default port written out
        {"https://a.example:443/x", "https://a.example/y", true},
        {"http://a.example:8080/x", "/y", true},
        {"http://a.example:8080/x", "http://a.example:8080/y", true},
        {"https://a.example/x", "https://a.example/y", true},
        {"https://a.example/x", "/y", true},
        {"http://a.example/x", "http://A.EXAMPLE:8080/y", false}, // another port
        {"http://a.example:8080/x", "http://a.example/y", false},
        {"http://127.0.0.1:5/x", "http://127.0.0.1:6/y", false},
        {"https://a.example/x", "https://a.example:8443/y", false},
        {"http://a.example/x", "https://a.example/y", false}, // another scheme
        {"https://a.example/x", "http://a.example/y", false}, // a downgrade
        {"http://a.example/x", "http://b.example/y", false},
        {"http://a.example/x", "//b.example/y", false},
        {"http://a.example/x", "http://a.example.b.example/y", false},
        {"http://a.example/x", "ftp://a.example/y", false},
        {"http://a.example/x", "file:///etc/passwd", false},
        {"http://127.0.0.1:5/x", "http://localhost:5/y", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlLoader::RedirectAllowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

// Records what one transfer reports so the test can look at it afterwards. Returning true from the
// head and data callbacks lets the transfer go on.
struct Collector : Vask::UrlTransferDelegate
{
    bool OnResponseHead(const Vask::UrlResponseHead& head) override
    {
        status = head.statusCode;
        return true;
    }
    bool OnResponseData(const uint8_t* data, size_t size) override
    {
        // Appended because a body may arrive in several pieces.
        body.append(reinterpret_cast<const char*>(data), size);
        return true;
    }
    void OnComplete(int curlCode, const std::string& text) override
    {
        code = curlCode;
        error = text;
        done = true;
    }
    // The code starts at -1, so a transfer that never completed cannot pass for a success, which
    // is 0.
    int status = 0, code = -1;
    std::string body, error;
    bool done = false;
};

TEST(UrlLoaderRedirects, ARedirectToAnotherHostEndsTheTransferWithAnError)
{
    VaskTest::LoopbackServer& server = VaskTest::LoopbackServer::Shared();
    ASSERT_TRUE(server.Ok());
    server.Clear();
    server.WriteFile("there.txt", "arrived");
    const std::string port = std::to_string(server.Port());
    ASSERT_TRUE(server.Control(R"({"path": "/here.txt", "redirect": "/there.txt"})"));
    // The port is the server's own and only the host name differs, so a followed redirect could
    // reach the file and would show up among the requested paths.
    ASSERT_TRUE(
        server.Control(R"({"path": "/away.txt", "redirect": "http://localhost:)" + port + R"(/there.txt"})"));
    // The same host on another port: nothing listens there, and nothing is asked of it.
    const std::string otherPort = std::to_string(server.Port() == 65535 ? 1 : server.Port() + 1);
    ASSERT_TRUE(server.Control(R"({"path": "/port.txt", "redirect": "http://127.0.0.1:)" + otherPort +
                               R"(/there.txt"})"));

    UrlLoader loader;
    loader.AttachToCurrentRunLoop();
    auto run = [&](const std::string& path)
    {
        Collector collector;
        Vask::UrlTransferRequest request;
        request.url = server.Url(path);
        EXPECT_NE(loader.Start(request, &collector), 0u);
        // Waits at most 200 times 0.05 s, 10 s in all, and stops soon after OnComplete sets done.
        for (int i = 0; i < 200 && !collector.done; ++i)
            Vask::RunLoop::Current().RunFor(0.05);
        return collector;
    };
    // Shows first that an allowed redirect is followed to its file, so the refusals below are not
    // down to the setup.
    const Collector same = run("/here.txt");
    EXPECT_EQ(same.code, 0) << same.error;
    EXPECT_EQ(same.body, "arrived");

    for (const char* path : {"/away.txt", "/port.txt"})
    {
        const Collector away = run(path);
        // Checked before the code, because the starting -1 would also count as "not 0".
        ASSERT_TRUE(away.done) << path;
        EXPECT_NE(away.code, 0) << path;
        EXPECT_NE(away.error.find("Redirect refused"), std::string::npos) << away.error;
        EXPECT_EQ(away.body, "") << path;
    }
    // "/there.txt" appears once, after "/here.txt": the refused redirects never asked for their
    // target.
    EXPECT_EQ(server.TakeRequestedPaths(),
              (std::vector<std::string>{"/here.txt", "/there.txt", "/away.txt", "/port.txt"}));
    // The thread's run loop outlives this local loader, so the two are parted before it goes.
    loader.Detach();
}

} // namespace

TEST(UrlLoaderEscape, EncodesEverythingOutsideTheUnreservedSet)
{
    const struct
    {
        // Strings rather than char pointers, so that the row with a zero byte keeps all three of
        // its bytes.
        std::string plain, escaped;
    } cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"1.4.2 (310)", "1.4.2%20%28310%29"},
        {"a b&c=d", "a%20b%26c%3Dd"},
        {"1+1", "1%2B1"},
        {"100%", "100%25"},
        {"/?#[]@!$'*,;:", "%2F%3F%23%5B%5D%40%21%24%27%2A%2C%3B%3A"},
        {"{\"k\":[1]}", "%7B%22k%22%3A%5B1%5D%7D"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},
        {std::string("a\0b", 3), "a%00b"},
        {"\r\n\t", "%0D%0A%09"},
        {"\xFF\x80", "%FF%80"},
    };
    // Coding works byte by byte with upper-case hex digits: an accented letter of two UTF-8 bytes,
    // C3 A9, becomes the two escapes "%C3%A9".
    for (const auto& c : cases)
    {
        EXPECT_EQ(UrlLoader::Escape(c.plain), c.escaped) << c.plain;
        EXPECT_EQ(UrlLoader::Unescape(c.escaped), c.plain) << c.escaped;
    }
}

TEST(UrlLoaderEscape, UnescapeLeavesWhatIsNoEscape)
{
    const struct
    {
        std::string text, plain;
    } cases[] = {
        {"a+b", "a+b"},         // "+" is no space in a query value
        {"%", "%"},             // nothing after it
        {"%4", "%4"},           // one digit
        {"x%4", "x%4"},         // one digit at the end
        {"%zz1", "%zz1"},       // no hex digits
        {"%4g", "%4g"},         // one hex digit
        {"%41%4", "A%4"},       // a good escape then a cut one
        {"%c3%A9", "\xC3\xA9"}, // either case of hex digit
        {"%00", std::string(1, '\0')},
        {"%2541", "%41"}, // decoded once only
    };
    // A percent sign without two hex digits after it is copied as it stands. In "%2541" the "%25"
    // becomes "%", and the "41" behind it is plain text by then.
    for (const auto& c : cases)
        EXPECT_EQ(UrlLoader::Unescape(c.text), c.plain) << c.text;
}

TEST(UrlLoaderEscape, EveryByteRoundTrips)
{
    std::string all;
    // An int counter, since an 8-bit one would wrap to 0 after 255 and never end the loop.
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const std::string escaped = UrlLoader::Escape(all);
    EXPECT_EQ(
        escaped.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"),
        std::string::npos);
    EXPECT_EQ(UrlLoader::Unescape(escaped), all);
}
