// boardrulesim: runs a rules script on a real board (see BoardRuleSim) and prints, checks or
// rewrites its trace like rulesim.

#include "tests/game/boardsim/BoardRuleSim.h"

int main(int argc, char** argv)
{
    return Vask::RuleSimMain(argc, argv, "boardrulesim",
                             [](const Vask::RuleScript& script)
                             { return std::make_unique<Vask::BoardRuleSim>(script); });
}
