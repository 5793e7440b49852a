#include "platform/services/UrlLoader.h"

#include "platform/services/RunLoop.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>

using Vask::UrlLoader;

namespace
{

TEST(UrlLoaderRedirects, StayOnTheHostAndNeverLeaveHttps)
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
        {"http://a.example/x", "http://A.EXAMPLE:8080/y", true},
        {"http://a.example/x", "https://a.example/y", true}, // an upgrade
        {"https://a.example/x", "https://a.example/y", true},
        {"https://a.example/x", "/y", true},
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

struct Collector : Vask::UrlTransferDelegate
{
    bool OnResponseHead(const Vask::UrlResponseHead& head) override
    {
        status = head.statusCode;
        return true;
    }
    bool OnResponseData(const uint8_t* data, size_t size) override
    {
        body.append(reinterpret_cast<const char*>(data), size);
        return true;
    }
    void OnComplete(int curlCode, const std::string& text) override
    {
        code = curlCode;
        error = text;
        done = true;
    }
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
    ASSERT_TRUE(
        server.Control(R"({"path": "/away.txt", "redirect": "http://localhost:)" + port + R"(/there.txt"})"));

    UrlLoader loader;
    loader.AttachToCurrentRunLoop();
    auto run = [&](const std::string& path)
    {
        Collector collector;
        Vask::UrlTransferRequest request;
        request.url = server.Url(path);
        EXPECT_NE(loader.Start(request, &collector), 0u);
        for (int i = 0; i < 200 && !collector.done; ++i)
            Vask::RunLoop::Current().RunFor(0.05);
        return collector;
    };
    const Collector same = run("/here.txt");
    EXPECT_EQ(same.code, 0) << same.error;
    EXPECT_EQ(same.body, "arrived");

    const Collector away = run("/away.txt");
    ASSERT_TRUE(away.done);
    EXPECT_NE(away.code, 0);
    EXPECT_NE(away.error.find("Redirect refused"), std::string::npos) << away.error;
    EXPECT_EQ(away.body, "");
    EXPECT_EQ(server.TakeRequestedPaths(),
              (std::vector<std::string>{"/here.txt", "/there.txt", "/away.txt"}));
    loader.Detach();
}

} // namespace
