#pragma once

#include "game/Field/CollisionInfo.h"
#include "game/Field/LayoutConstants.h"
#include "game/rules/LogicMgr.h"
#include "tools/rulesim/RuleScript.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Vask
{

class FloatingTextMgr;
class PlayField;

// The real rules; the script's contacts join the queue the collision pass filled before the
// rules consume it, and the trace counts what they consumed.
class ScriptedRules : public LogicMgr
{
  public:
    using LogicMgr::LogicMgr;
    void CheckCollisions() override;

    std::vector<CollisionInfo> mInjected;
    int mConsumed = 0; // contacts taken in this step
};

// Every sound global named after its resource number (on), or back to 0 (off).
void NumberRulesSounds(bool on);
// Puts a script's level on field, the base level and the stage level (nothing for an empty
// field), gives rules its pegs with the harnesses' fixed colouring (see RuleSimBase) and the
// first player ten balls.
void SetUpRulesField(const RuleScript& script, PlayField& field, LogicMgr& rules);

// Runs a rules script: the shared generator seeded from the script, the layout of the script's
// display height, a generated level (base file and stage level) or an empty field, and the
// field's step with its physics; or, with physics off, the rules' update alone, with contacts
// injected by the script. Each step gives one trace line: the actions run, the rules state and
// frame, scores, balls left, the shot score, the values drawn from the shared generator so far,
// the balls in play, the contacts the rules consumed and the floating texts by id and lines,
// followed by what the screen around the rules made of the step.
//
// The level's pegs get a fixed colouring instead of the rules' drawn one, so a trace follows the
// turn and scoring rules alone: every peg goes into the rules' peg list in field order and every
// fourth one, from the second, is orange.
//
// One simulation at a time: it owns the process's layout constants, shared generator and sound
// globals (each sound global holds its resource number while a simulation lives).
class RuleSimBase
{
  public:
    virtual ~RuleSimBase();
    RuleSimBase(const RuleSimBase&) = delete;
    RuleSimBase& operator=(const RuleSimBase&) = delete;

    // Runs every step of the script into trace; false with the reason in error when an action
    // names a ball or object that is not there (the trace then ends at that step).
    bool Run(std::vector<std::string>& trace, std::string* error);

  protected:
    explicit RuleSimBase(const RuleScript& script);

    // Every sound global named after its resource number (on), or back to 0 (off).
    static void NumberSounds(bool on) { NumberRulesSounds(on); }
    // Puts the script's level on the field and colours its pegs for rules.
    void SetUpField(PlayField& field, ScriptedRules& rules) { SetUpRulesField(mScript, field, rules); }

    virtual PlayField& Field() = 0;
    virtual const FloatingTextMgr& Texts() const = 0;
    // A step's records start empty.
    virtual void StepBegins() = 0;
    // One update of the field and its rules.
    virtual void Step() = 0;
    // A typed character.
    virtual void TypeKey(char c) = 0;
    // The trace's last columns: what the screen made of the step.
    virtual void TraceScreen(std::ostream& line) = 0;

    const RuleScript mScript;
    // Where the layout stands on the script's display, chosen when the harness is made.
    DisplayLayout mDisplay;
    ScriptedRules* mRules = nullptr; // set by the harness once its rules exist

  private:
    bool Apply(const RuleScript::Action& action, std::string* error);
    std::string TraceLine(int step, const std::string& actions);
};

// The harness on a bare play field: the rules, the computer opponent and the field with no
// screen, no application and no graphics. The trace's last column lists what the rules and the
// field objects reported in the step, in order ("heard ...").
class RuleSim : public RuleSimBase
{
  public:
    explicit RuleSim(const RuleScript& script);
    ~RuleSim() override;

    ScriptedRules& Rules() { return *mRules; }

  private:
    class Screen;

    PlayField& Field() override;
    const FloatingTextMgr& Texts() const override;
    void StepBegins() override;
    void Step() override;
    void TypeKey(char c) override;
    void TraceScreen(std::ostream& line) override;

    std::unique_ptr<Screen> mScreen;
};

// Makes the harness a script runs on.
using RuleSimMaker = std::function<std::unique_ptr<RuleSimBase>(const RuleScript&)>;

// Reads a script file and runs it on a harness make returns; false with the reason in error.
bool RunRuleScriptFile(const std::string& path, const RuleSimMaker& make, std::vector<std::string>& trace,
                       std::string* error);

// The command line of a rules harness program: "PROGRAM SCRIPT [--check GOLDEN | --rewrite
// GOLDEN]" prints the script's trace, compares it with a golden trace (1 when they differ) or
// writes it as the new golden trace.
int RuleSimMain(int argc, char** argv, const char* program, const RuleSimMaker& make);

} // namespace Vask
