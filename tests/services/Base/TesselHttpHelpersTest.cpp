/*
 * Pins down the helpers beneath the HTTP layer by exact results: request defaults and method
 * mapping, query encoding and URL splitting, connection numbering, JSON indenting, date parsing
 * and the masking of secrets in log text. No case here sends a request. The request test also
 * counts captured log lines, because a rejected method shows up only as a log line and a kept or
 * replaced value. The other tests call static functions, and the connection counter among these
 * keeps state between calls, so its test resets it first.
 */
#include "services/Base/TesselHttpRequest.h"
#include "services/Base/TesselNetwork.h"
#include "services/Base/TesselNetworkConnection.h"

#include "TesselTestEnvironment.h"

using namespace Vask;

namespace
{

using TesselHttpHelpersTest = VaskTest::TesselTestEnvironment;

TEST_F(TesselHttpHelpersTest, NewRequestsAndTheirProperties)
{
    // The returned core is not used; the call is made for its effect, ahead of the setters below
    // whose log lines are counted.
    TesselBaseCore::getInstance();
    TesselHttpRequest request;
    EXPECT_EQ(request.method(), TESSEL_HTTP_GET);
    EXPECT_EQ(request.timeout(), 30.0);
    EXPECT_TRUE(request.headers().empty());
    EXPECT_TRUE(request.data().empty());
    EXPECT_EQ(request.overwritePolicy(), 0);
    EXPECT_FALSE(request.targetFilePath());
    EXPECT_FALSE(request.runInBackground());
    EXPECT_TRUE(request.ignoresCache());
    request.setTimeout(12.5);
    EXPECT_EQ(request.timeout(), 12.5);
    EXPECT_EQ(request.systemTimeoutInterval(), 12.5);

    request.setMethod(TESSEL_HTTP_DELETE);
    EXPECT_EQ(request.methodText(), "DELETE");
    // 7 is not a known method number, so the setter logs it and leaves DELETE in place.
    request.setMethod(7);
    EXPECT_EQ(request.method(), TESSEL_HTTP_DELETE);
    EXPECT_EQ(CountLines("Unknown HTTPMethod enum 7"), 1);
    // Unknown text behaves differently from an unknown number: the method falls back to GET, so
    // the DELETE kept above is lost, and the line is logged at the fatal level.
    request.setMethodText("PATCH");
    EXPECT_EQ(request.method(), TESSEL_HTTP_GET);
    EXPECT_EQ(CountLines("TSL_FATAL>Network> Unknown HTTP method PATCH"), 1);
}

TEST_F(TesselHttpHelpersTest, ParameterStringsAndUrls)
{
    // An array repeats its key once for each element, in the array's order; numbers are written as
    // plain text.
    EXPECT_EQ(TesselNetwork::generateParameterString({{"k", TesselValue::Array{"a", 2}}}), "k=a&k=2");
    // A space becomes %20 and not a plus sign, and the & and = inside a value are escaped so that
    // they cannot be read as separators.
    EXPECT_EQ(TesselNetwork::generateParameterString({{"q", "a b&c=d"}}), "q=a%20b%26c%3Dd");
    // Keys come out sorted, n before u, whatever order they are given in. Escaping works on bytes:
    // é is the two UTF-8 bytes C3 A9 and becomes %C3%A9.
    EXPECT_EQ(TesselNetwork::generateParameterString({{"u", "\xc3\xa9/~"}, {"n", 5}}), "n=5&u=%C3%A9%2F~");
    EXPECT_EQ(TesselNetwork::generateParameterString({}), "");

    EXPECT_EQ(TesselNetwork::generateURL("http://h/p", std::nullopt), "http://h/p");
    // An empty dictionary still adds the question mark; only a missing one leaves the URL as it
    // was.
    EXPECT_EQ(TesselNetwork::generateURL("http://h/p", TesselValue::Dictionary{}), "http://h/p?");
    EXPECT_EQ(TesselNetwork::generateURL("http://h/p", TesselValue::Dictionary{{"a", "1"}}),
              "http://h/p?a=1");
    // The parameters every request carries, with values that need escaping.
    EXPECT_EQ(TesselNetwork::generateURL("https://api.example.test/v1/config",
                                         TesselValue::Dictionary{{"appVer", "2.0 (beta+1)"},
                                                                 {"appLang", "pt-BR"},
                                                                 {"hwId", "ab:cd/ef=="},
                                                                 {"name", "Zo\xC3\xAB & co"}}),
              "https://api.example.test/v1/config?appLang=pt-BR&appVer=2.0%20%28beta%2B1%29"
              "&hwId=ab%3Acd%2Fef%3D%3D&name=Zo%C3%AB%20%26%20co");
    // Callers have to test the result: it is empty for text that is no URL and also for a
    // well-formed URL with the file scheme.
    EXPECT_FALSE(TesselNetwork::generateURL("not a url", std::nullopt));
    EXPECT_FALSE(TesselNetwork::generateURL("file:///etc/passwd", std::nullopt));

    // The base ends at the question mark, and y, which has no equals sign, is kept with an empty
    // value.
    std::optional<TesselValue> parsed = TesselNetwork::parseURL(std::string("http://h/p?x=1&y#f"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed->find("base_url"), TesselValue("http://h/p"));
    EXPECT_EQ(*parsed->find("anchor"), TesselValue("f"));
    EXPECT_EQ(*parsed->find("params"), TesselValue(TesselValue::Dictionary{{"x", "1"}, {"y", ""}}));
    // Without a query the fragment is not split off: base_url keeps "#f", and there is neither an
    // anchor nor a params entry.
    std::optional<TesselValue> fragmentOnly = TesselNetwork::parseURL(std::string("http://h/p#f"));
    EXPECT_EQ(*fragmentOnly,
              TesselValue(TesselValue::Dictionary{{"url", "http://h/p#f"}, {"base_url", "http://h/p#f"}}));
    EXPECT_FALSE(TesselNetwork::parseURL(std::nullopt));

    // A repeated key keeps its last value, so parsing does not undo the repeated keys that an
    // array generates.
    EXPECT_EQ(TesselNetwork::parseParameterString("a=1&a=2&b=%41%20&c="),
              (TesselValue::Dictionary{{"a", "2"}, {"b", "A "}, {"c", ""}}));
    EXPECT_EQ(TesselNetwork::stringFromTesselNetworkStatus(3), "TESSEL_NETWORK_OK");
    EXPECT_EQ(TesselNetwork::stringFromTesselNetworkStatus(7), "<unknown enum value>");
}

TEST_F(TesselHttpHelpersTest, ConnectionNumbersRunFrom100To1000)
{
    // The counter is static, so connections made earlier in the process may have moved it.
    TesselNetworkConnection::resetConnectionNumbers();
    EXPECT_EQ(TesselNetworkConnection::nextConnectionNumber(), 100);
    int last = 100;
    // These 900 calls should return 101 to 1000. The upper bound itself is handed out, and only
    // the call after it wraps to 100.
    for (int i = 101; i <= 1000; ++i)
        last = TesselNetworkConnection::nextConnectionNumber();
    EXPECT_EQ(last, 1000);
    EXPECT_EQ(TesselNetworkConnection::nextConnectionNumber(), 100);
}

TEST_F(TesselHttpHelpersTest, BeautifierAndDates)
{
    // Only line breaks and tabs are added. The escaped é and the raw one both come through as they
    // were written, so nothing is decoded on the way.
    EXPECT_EQ(TesselNetworkConnection::beautifyJSONString(R"({"a":[1,2],"b":"\u00e9 é"})"),
              "{\n\t\"a\":[\n\t\t1,\n\t\t2\n\t],\n\t\"b\":\"\\u00e9 é\"\n}");
    // A closing bracket that does not match makes the function return its input unchanged, while
    // one that is merely left open, as in "[1" below, is still indented.
    EXPECT_EQ(TesselNetworkConnection::beautifyJSONString(R"({"a":1])"), R"({"a":1])");
    EXPECT_EQ(TesselNetworkConnection::beautifyJSONString("}{"), "}{");
    EXPECT_EQ(TesselNetworkConnection::beautifyJSONString("[1"), "[\n\t1");
    EXPECT_EQ(TesselNetworkConnection::multiplyString("ab", 3), "ababab");

    // The result is seconds since 1970 in GMT: 16,433 days make 1,419,811,200, and ten hours add
    // 36,000.
    EXPECT_EQ(TesselNetworkConnection::parseLastModified("Mon, 29 Dec 2014 10:00:00 GMT"), 1419847200.0);
    EXPECT_FALSE(TesselNetworkConnection::parseLastModified("GMT"));
    EXPECT_FALSE(TesselNetworkConnection::parseLastModified("yesterday at noon"));
}

TEST_F(TesselHttpHelpersTest, VerboseLogsHideSecrets)
{
    struct Case
    {
        const char* text;
        const char* shown;
    };
    // Each row ends the masked value in another way: at the closing quote but not at an escaped
    // one, at the & of a query, or at a space. The last row has keys that merely begin with "aut";
    // they must stay readable.
    const Case cases[] = {
        {R"({"clientSecret": "s3cr\"et", "tlqAppKey":"k1", "name":"x"})",
         R"({"clientSecret": "<hidden>", "tlqAppKey":"<hidden>", "name":"x"})"},
        {"http://h/p?aut=tok123&appVer=1#a", "http://h/p?aut=<hidden>&appVer=1#a"},
        {"REQ BODY: anonymousUserToken=abc def", "REQ BODY: anonymousUserToken=<hidden> def"},
        {R"({"author":"me","autumn":1})", R"({"author":"me","autumn":1})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TesselNetworkConnection::hideSecrets(c.text), c.shown);
}

} // namespace
