#include "tools/rulesim/RuleSim.h"
#include "TarnLib/DataSync.h"
#include "game/Board.h"
#include "game/Field/PlayField.h"
#include "game/model/RulesContext.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/QuietRulesListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The records are read and written with no screen to hear the rules.
Vask::QuietRulesListener sQuiet;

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
        ASSERT_EQ(first.size(), 251u) << height;
        EXPECT_EQ(Trace(script), first) << height;
        // The ball moves under the real physics; the injected contact reaches the rules.
        EXPECT_NE(first[10].substr(first[10].find("| play")), first[20].substr(first[20].find("| play")))
            << height;
        EXPECT_NE(first[31].find("contacts 1"), std::string::npos) << first[31];
        EXPECT_NE(first[31].find("> peg 1 2"), std::string::npos) << first[31];
    }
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

// The logs of a shot go to the newest replay snapshot, after what it already holds.
TEST(RuleSimTest, ShotLogsAppendToTheNewestReplaySnapshot)
{
    Vask::RuleScript script;
    ASSERT_TRUE(script.Parse("set level none\n", nullptr));
    Vask::RuleSim sim(script);
    Vask::Board& board = sim.GetBoard();
    Vask::LogicMgr& rules = *board.mLogicMgr;
    rules.WriteClickTimes(); // no snapshot: nothing to do

    board.mReplayPoints.push_back(std::make_unique<Vask::DataWriter>());
    board.mReplayPoints.push_back(std::make_unique<Vask::DataWriter>());
    Vask::DataWriter& newest = *board.mReplayPoints.back();
    newest.OpenMemory(64);
    newest.WriteLong(0xABCD);
    rules.mClickInfos.push_back({4, false, false});
    rules.AddBallPos(0, 1, 2);
    rules.mSlotMachineResult1 = 3;
    rules.WriteClickTimes();

    Vask::DataSync reading;
    reading.StartReadMemory(newest.GetDataPtr(), newest.GetDataLen(), false);
    reading.SetVersion(87);
    int head = 0;
    reading.SyncLong(head);
    EXPECT_EQ(head, 0xABCD);
    Vask::FloatingTextMgr texts;
    Vask::PlayField field;
    const Vask::RulesContext context;
    Vask::LogicMgr replay(field, context, sQuiet, texts);
    replay.SyncClickTimes(reading);
    ASSERT_EQ(replay.mClickInfos.size(), 1u);
    EXPECT_EQ(replay.mClickInfos.front().mFrame, 4);
    EXPECT_EQ(replay.mSlotMachineResult1, 3);
    ASSERT_EQ(replay.mBallPosInfos.size(), 1u);
    EXPECT_FLOAT_EQ(replay.mBallPosInfos[0].mY, 2.0f);
    EXPECT_EQ(board.mReplayPoints.front()->GetDataLen(), 0u);
}

} // namespace
