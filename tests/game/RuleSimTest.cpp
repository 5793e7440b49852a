#include "TarnLib/DataSync.h"
#include "game/Field/PlayField.h"
#include "game/model/RulesContext.h"
#include "game/play/Board.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/QuietRulesListener.h"
#include "tests/game/boardsim/BoardRuleSim.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <string>
#include <vector>

namespace
{

// The records are read and written with no screen to hear the rules.
Vask::QuietRulesListener sQuiet;

// A trace line's rules columns: everything before what the screen made of the step.
std::string RulesColumns(const std::string& line)
{
    return line.substr(0, std::min(line.find(" | fx"), line.find(" | heard")));
}

// Where the board's screen draws no number from the shared generator (its effects do) and no tap
// is aimed (the board reads taps at its application's display height), the rules on a bare field
// and on the board give the same states, scores, balls, draws, contacts and texts at every step.
TEST(BoardRuleSimTest, TheBareFieldAndTheBoardAgreeOnTheRules)
{
    for (const char* name : {"contacts_768", "drop_320", "stage7_640"})
    {
        const std::string path = std::string(VASK_SOURCE_DIR) + "/tests/game/data/rulesim/" + name + ".sim";
        std::vector<std::string> bare, board;
        std::string error;
        ASSERT_TRUE(Vask::RunRuleScriptFile(
            path, [](const Vask::RuleScript& s) { return std::make_unique<Vask::RuleSim>(s); }, bare, &error))
            << error;
        ASSERT_TRUE(Vask::RunRuleScriptFile(
            path, [](const Vask::RuleScript& s) { return std::make_unique<Vask::BoardRuleSim>(s); }, board,
            &error))
            << error;
        ASSERT_EQ(bare.size(), board.size()) << name;
        for (size_t i = 0; i < bare.size(); ++i)
            ASSERT_EQ(RulesColumns(bare[i]), RulesColumns(board[i])) << name << " step " << i;
    }
}

// The logs of a shot go to the newest replay snapshot, after what it already holds.
TEST(BoardRuleSimTest, ShotLogsAppendToTheNewestReplaySnapshot)
{
    Vask::RuleScript script;
    ASSERT_TRUE(script.Parse("set level none\n", nullptr));
    Vask::BoardRuleSim sim(script);
    Vask::Board& board = sim.GetBoard();
    Vask::LogicMgr& rules = *Vask::BoardTestAccess::Of(board).mLogicMgr;
    rules.WriteClickTimes(); // no snapshot: nothing to do

    Vask::BoardTestAccess::Of(board).mReplay.mPoints.push_back(std::make_unique<Vask::DataWriter>());
    Vask::BoardTestAccess::Of(board).mReplay.mPoints.push_back(std::make_unique<Vask::DataWriter>());
    Vask::DataWriter& newest = *Vask::BoardTestAccess::Of(board).mReplay.mPoints.back();
    newest.OpenMemory(64);
    newest.WriteLong(0xABCD);
    Vask::LogicMgrTestAccess::Of(rules).mClickInfos.push_back({4, false, false});
    rules.AddBallPos(0, 1, 2);
    Vask::LogicMgrTestAccess::Of(rules).mSlotMachineResult1 = 3;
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
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(replay).mClickInfos.size(), 1u);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(replay).mClickInfos.front().mFrame, 4);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(replay).mSlotMachineResult1, 3);
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(replay).mBallPosInfos.size(), 1u);
    EXPECT_FLOAT_EQ(Vask::LogicMgrTestAccess::Of(replay).mBallPosInfos[0].mY, 2.0f);
    EXPECT_EQ(Vask::BoardTestAccess::Of(board).mReplay.mPoints.front()->GetDataLen(), 0u);
}

} // namespace
