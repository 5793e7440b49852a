#pragma once

#include <string>
#include <vector>

namespace Vask
{

// A script for the rules harness: one action a line, "STEP VERB ARGS...", run before the board
// update of that step; '#' starts a comment. Verbs and their arguments:
//   aim X Y           a tap on the field (screen pixels)      drag X Y     a drag on the field
//   wheel D           the aiming wheel moved by D             press        the fire button down
//   release           the fire button up                      key C        a typed character
//   ball X Y VX VY    a ball in play (field units)            remove ID    takes ball ID out
//   contact ID INDEX  ball ID touches the INDEX-th field object (0-based, board order)
//   peg ID INDEX      ball ID touches the INDEX-th peg of the rules' peg list
//   turn              the rules begin a turn (as at a level's start)
//   power TYPE N      the player on turn holds N turns of power TYPE (1-14)
//   master TYPE       the power of the player on turn's master
//   green INDEX       the INDEX-th peg of the rules' peg list turns green
//   end               the last step run (default: the last action's step)
// Options lines "set NAME VALUE" may precede the actions: seed, height (320, 640 or 768),
// physics (on/off), accelerated (on/off: the renderer counts as hardware accelerated), level (a stage level
// "STAGE/LEVEL", e.g. "0/2"; "none" for an empty field).
struct RuleScript
{
    struct Action
    {
        int mStep = 0;
        std::string mVerb;
        std::vector<std::string> mArgs;
        int mLine = 0; // 1-based line of the script
    };

    // Reads text; false with the first error ("line N: ...") in error.
    bool Parse(const std::string& text, std::string* error);
    // The action as its script line would give it.
    static std::string Describe(const Action& action);

    unsigned long mSeed = 4357;
    int mDisplayHeight = 320;
    bool mPhysics = true;
    bool mAccelerated = true;
    int mStage = 0, mLevel = 0;
    bool mEmptyField = false;
    int mEndStep = -1;            // -1: the last action's step
    std::vector<Action> mActions; // by step, in script order within a step
};

} // namespace Vask
