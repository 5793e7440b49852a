// curvedump on the speech bubble's six curve strings.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace
{

// The command goes through a shell, so callers put single quotes around curve text. Error output
// is merged into the returned text. The status is the raw wait status from pclose. If popen fails,
// the status keeps the caller's starting value, so callers start from one that fails their check.
std::string RunCurveDump(const std::string& arguments, int* status)
{
    std::string output;
    FILE* pipe = popen((std::string(CURVEDUMP_PATH) + " " + arguments + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    size_t read = 0;
    // Reads to end of file before pclose, so the tool can finish writing whatever the output's
    // length.
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, read);
    *status = pclose(pipe);
    return output;
}

// The "input output" sample lines of the dump.
std::vector<std::pair<double, double>> Samples(const std::string& dump)
{
    std::vector<std::pair<double, double>> samples;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line))
    {
        double in = 0.0, out = 0.0;
        char extra = 0;
        // The cast is needed because isdigit is undefined for negative char values. The trailing
        // %c catches text after the two numbers: "0.1 0.5 x" converts three items and is skipped,
        // while "0.1 0.5" converts two and counts.
        if (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '-') &&
            std::sscanf(line.c_str(), "%lf %lf %c", &in, &out, &extra) == 2)
            samples.emplace_back(in, out);
    }
    return samples;
}

} // namespace

TEST(CurveDump, SpeechBubbleCurvesRunFromStartToEnd)
{
    const struct
    {
        // The other columns mirror the header: "b+-50,50,0.01,0.15" gives low -50, high 50 and
        // inHigh 0.15.
        const char* curve;
        double first, last, low, high, inHigh;
    } cases[] = {
        {"b+0,1,0.01,0.15,####         ~~###", 0.0, 1.0, 0, 1, 0.15},
        {"b+0,1,0.01,0.15,;1^<         ~~###", 24.0 / 90.0, 1.0, 0, 1, 0.15},
        {"b+-50,50,0.01,0.15,####        )Y#jG xPP##", -50.0, 0.0, -50, 50, 0.15},
        {"b+0,1,0.01,0.1,~###         ~####", 1.0, 0.0, 0, 1, 0.1},
        {"b+0,1,0.01,0.1,~###         ~(@[*", 1.0, 5.0 / 90.0, 0, 1, 0.1},
        {"b+0,20,0.01,0.1,#%Yr         ~~ccC", 0.0, 20.0, 0, 20, 0.1},
    };
    for (const auto& c : cases)
    {
        int status = -1;
        const std::string dump = RunCurveDump("--samples 20 '" + std::string(c.curve) + "'", &status);
        EXPECT_EQ(status, 0) << dump;
        EXPECT_NE(dump.find("hermite"), std::string::npos) << dump;
        const auto samples = Samples(dump);
        // 20 steps print 21 lines, as both ends are included. The fatal assert also keeps front()
        // and back() off an empty vector.
        ASSERT_EQ(samples.size(), 21u) << dump;
        EXPECT_NEAR(samples.front().first, 0.0, 1e-6);
        EXPECT_NEAR(samples.back().first, c.inHigh, 1e-4);
        EXPECT_NEAR(samples.front().second, c.first, 1e-3) << c.curve;
        EXPECT_NEAR(samples.back().second, c.last, 1e-3) << c.curve;
        for (const auto& [in, out] : samples)
        {
            EXPECT_GE(out, c.low - 1e-6) << c.curve << " at " << in;
            EXPECT_LE(out, c.high + 1e-6) << c.curve << " at " << in;
        }
    }
}

TEST(CurveDump, BadArgumentsAreRefused)
{
    int status = 0;
    RunCurveDump("", &status);
    EXPECT_NE(status, 0);
    RunCurveDump("--samples 0 'a0,1,0,#'", &status);
    EXPECT_NE(status, 0);
    // A header without its commas is no curve string (the game's reader would take it as one
    // without points).
    const std::string dump = RunCurveDump("'a0.5'", &status);
    EXPECT_NE(status, 0);
    EXPECT_NE(dump.find("header number 1 of 3"), std::string::npos) << dump;
}

// Text that is no curve string fails naming what is wrong, instead of dumping a default curve.
TEST(CurveDump, GarbageIsRefused)
{
    const struct
    {
        // The text is passed inside single quotes, so a case must not hold one itself. The escaped
        // backslash reaches the tool as a single character.
        const char* text;
        const char* fault;
    } cases[] = {
        {"hello", "version letter"},
        {"", "version letter"},
        {"b", "flags digit"},
        {"b+0,1", "header number 2 of 4"},
        {"b+0,x,0.01,0.15,####", "header number 2 of 4"},
        {"a0,1,0.01,", "no points"},
        {"b+0,1,0.01,0.15,##\\#", "is not a curve digit"},
    };
    for (const auto& c : cases)
    {
        int status = -1;
        const std::string dump = RunCurveDump("'" + std::string(c.text) + "'", &status);
        // The raw status is taken apart so that a crash, or the shell's 127 for a missing program,
        // does not pass as a refusal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.text << ": " << dump;
        EXPECT_NE(dump.find("curvedump: not a curve string"), std::string::npos) << c.text << ": " << dump;
        EXPECT_NE(dump.find(c.fault), std::string::npos) << c.text << ": " << dump;
    }
    // One bad string among good ones: the good ones are dumped, the run fails.
    int status = -1;
    const std::string dump = RunCurveDump("'b+0,1,0.01,0.15,####         ~~###' nonsense", &status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << dump;
    // One curve at the default sampling gives 11 lines; the rejected string adds none.
    EXPECT_EQ(Samples(dump).size(), 11u) << dump;
}
