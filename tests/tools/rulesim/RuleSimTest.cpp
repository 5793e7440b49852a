/*
 * Runs small text scripts through the rule simulator and checks the trace it returns, one string
 * per step. A script is first parsed into a RuleScript and then run by a RuleSim built on it, and
 * either stage can fail with a message naming the script line. The tests cover repeatable runs, a
 * fired shot, actions that fail while running and scripts refused while parsing.
 */
#include "tools/rulesim/RuleSim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value. A
// failed script therefore still returns a trace, perhaps a short one, so callers check its size
// before indexing.
std::vector<std::string> Trace(const std::string& text)
{
    Vask::RuleScript script;
    std::string error;
    EXPECT_TRUE(script.Parse(text, &error)) << error;
    Vask::RuleSim sim(script);
    std::vector<std::string> trace;
    EXPECT_TRUE(sim.Run(trace, &error)) << error;
    return trace;
}

// The raw string opens with a newline, which ends the "set height" line that the test puts in
// front of it.
const char* const kDropScript = R"(
set level 2/1
0 ball 325 60 0.7 0
30 ball 120 60 0 0
31 peg 1 2
250 end
)";

TEST(RuleSimTest, ScriptAndSeedRunTwiceGiveTheSameTrace)
{
    for (const char* height : {"320", "640", "768"})
    {
        const std::string script = std::string("set height ") + height + kDropScript;
        const std::vector<std::string> first = Trace(script);
        // Steps 0 to 250 inclusive make 251 entries, so an index into the trace is also the step
        // number.
        ASSERT_EQ(first.size(), 251u) << height;
        EXPECT_EQ(Trace(script), first) << height;
        // The ball moves under the real physics; the injected contact reaches the rules, which
        // report the peg's sound.
        EXPECT_NE(first[10].substr(first[10].find("| play")), first[20].substr(first[20].find("| play")))
            << height;
        EXPECT_NE(first[31].find("contacts 1"), std::string::npos) << first[31];
        EXPECT_NE(first[31].find("> peg 1 2"), std::string::npos) << first[31];
        EXPECT_NE(first[31].find("| heard sound "), std::string::npos) << first[31];
    }
}

// A shot on a bare field: the turn loads the ball, the press fires it, the rules hear its launch
// and the ball falls under the real physics.
TEST(RuleSimTest, ATurnLoadsTheBallAndThePressFiresIt)
{
    const std::vector<std::string> trace =
        Trace("set level 1/2\n0 turn\n60 aim 330 420\n90 press\n91 release\n120 end\n");
    ASSERT_EQ(trace.size(), 121u);
    EXPECT_NE(trace[0].find("ball-loading"), std::string::npos) << trace[0];
    // Just before the press nothing is listed between the bars after "play"; five steps after the
    // launch, ball 0 is.
    EXPECT_NE(trace[89].find("| play |"), std::string::npos) << trace[89];
    // Zero can stand for "not found" because the search starts at step 90, the press.
    size_t fired = 0;
    for (size_t i = 90; i < trace.size() && fired == 0; ++i)
        if (trace[i].find("launched") != std::string::npos)
            fired = i;
    ASSERT_NE(fired, 0u);
    EXPECT_NE(trace[fired].find("balls 9,0"), std::string::npos) << trace[fired];
    EXPECT_NE(trace[fired + 5].find("| play 0@"), std::string::npos) << trace[fired + 5];
}

TEST(RuleSimTest, ActionsOnMissingBallsOrObjectsFail)
{
    struct Case
    {
        const char* script;
        const char* error;
    } const cases[] = {
        {"0 remove 0\n", "line 1: no ball 0"},
        {"set level none\n0 ball 10 10 0 0\n1 peg 0 0\n", "line 3: no peg 0"},
        {"set level none\n0 ball 10 10 0 0\n1 contact 0 99\n", "line 3: no object 99"},
    };
    for (const Case& c : cases)
    {
        Vask::RuleScript script;
        std::string error;
        ASSERT_TRUE(script.Parse(c.script, &error)) << error;
        Vask::RuleSim sim(script);
        std::vector<std::string> trace;
        EXPECT_FALSE(sim.Run(trace, &error));
        EXPECT_EQ(error, c.error);
    }
}

// Each script has one fault that parsing alone must catch, so no simulator is built. In the third,
// step 2 follows step 5 and the later line is blamed.
TEST(RuleSimTest, BadScriptsAreRefusedWithTheirLine)
{
    struct Case
    {
        const char* script;
        const char* error;
    } const cases[] = {
        {"0 jump\n", "line 1: unknown verb: jump"},
        {"0 ball 1 2 3\n", "line 1: ball takes 4 arguments"},
        {"5 press\n2 release\n", "line 2: steps must not go back"},
        {"set height 480\n", "line 1: bad setting: height 480"},
        {"0 press\nset seed 3\n", "line 2: settings come before the actions"},
        {"0 aim x 3\n", "line 1: not a number: x"},
        {"set level 30/0\n", "line 1: level is STAGE/LEVEL with a stage 0..21 and a level 0..4"},
    };
    for (const Case& c : cases)
    {
        Vask::RuleScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.script, &error)) << c.script;
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
