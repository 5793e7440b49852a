#pragma once

#include "tools/rulesim/RuleScript.h"

#include <memory>
#include <string>
#include <vector>

namespace Vask
{

class Board;
class SkelvanderApp;

// Runs a rules script on a real board: the shared generator seeded from the script, the layout
// of the script's display height, a generated level (base file and stage level) or an empty
// field, and the board's own update with its physics; or, with physics off, the managers only,
// with contacts injected by the script. Each step gives one trace line: the actions run, the
// rules state and frame, scores, balls left, the shot score, the values drawn from the shared
// generator so far, the balls in play, the contacts the rules consumed, the floating texts by
// id and lines, the effect types by layer and the sounds started (each sound global holds its
// resource number while a simulation lives).
//
// Level set-up stands in for the rules' own until it lands: every peg of the level goes into
// the rules' peg list in board order and every fourth one, from the second, is orange.
//
// One simulation at a time: it owns the process's application object, layout constants and
// shared generator while it lives.
class RuleSim
{
  public:
    explicit RuleSim(const RuleScript& script);
    ~RuleSim();
    RuleSim(const RuleSim&) = delete;
    RuleSim& operator=(const RuleSim&) = delete;

    // Runs every step of the script into trace; false with the reason in error when an action
    // names a ball or object that is not there (the trace then ends at that step).
    bool Run(std::vector<std::string>& trace, std::string* error);

    Board& GetBoard() { return *mBoard; }

  private:
    class App;
    class Sounds;
    class Rules;

    void SetUpField();
    bool Apply(const RuleScript::Action& action, std::string* error);
    void Step();
    std::string TraceLine(int step, const std::string& actions);

    RuleScript mScript;
    Sounds* mSounds = nullptr; // owned by the application
    Rules* mRules = nullptr;   // owned by the board
    std::unique_ptr<SkelvanderApp> mApp;
    std::unique_ptr<Board> mBoard;
};

// Reads a script file and runs it; false with the reason in error.
bool RunRuleScriptFile(const std::string& path, std::vector<std::string>& trace, std::string* error);

} // namespace Vask
