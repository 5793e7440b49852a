// rulesim: runs a rules script on a bare play field and prints one trace line per step.
//
//   rulesim SCRIPT                  prints the trace
//   rulesim SCRIPT --check GOLDEN   compares the trace with a golden trace; 1 when they differ
//   rulesim SCRIPT --rewrite GOLDEN writes the trace as the new golden trace

#include "tools/rulesim/RuleSim.h"

int main(int argc, char** argv)
{
    return Vask::RuleSimMain(argc, argv, "rulesim",
                             [](const Vask::RuleScript& script)
                             { return std::make_unique<Vask::RuleSim>(script); });
}
