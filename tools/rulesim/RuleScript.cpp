/*
 * Turns the text of a rules script into settings and a list of actions for the simulation to
 * replay. Parse reads line by line: it strips the comment, splits the rest into words, and then
 * either stores a setting or checks and appends an Action. The first bad line ends the parse with
 * a message that carries its line number. Numeric arguments are checked here but stay strings, so
 * the code that runs an action converts them again. Describe turns an action back into text for
 * the trace.
 */
#include "tools/rulesim/RuleScript.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace Vask
{

namespace
{

// Argument count of each verb.
const std::map<std::string, int>& Verbs()
{
    // The counts leave out the step number and the verb itself. Adding a verb here only makes it
    // parse; RuleSimBase::Apply needs a branch for it as well.
    static const std::map<std::string, int> verbs = {
        {"aim", 2}, {"drag", 2}, {"wheel", 1},  {"press", 0},   {"release", 0},
        {"key", 1}, {"ball", 4}, {"remove", 1}, {"contact", 2}, {"peg", 2},
        {"end", 0}, {"turn", 0}, {"power", 2},  {"master", 1},  {"green", 1},
    };
    return verbs;
}

// The whole word must be a number, so "12x" fails because end stops at the x. Empty text needs its
// own test: strtod would stop at the terminator at once and look successful.
bool ParseNumber(const std::string& text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end != nullptr && *end == '\0';
}

bool ParseInt(const std::string& text, long& out)
{
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && end != nullptr && *end == '\0';
}

} // namespace

// Fields are written as lines are read and mActions is not cleared first, so parse into a fresh
// RuleScript and discard it after a failure.
bool RuleScript::Parse(const std::string& text, std::string* error)
{
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    const auto fail = [&](const std::string& what)
    {
        if (error)
            *error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(lines, line))
    {
        ++lineNo;
        // Without a '#', find gives npos and substr keeps the whole line. The cut comes before the
        // split into words, so '#' can never be an argument, not even of key.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;)
            tokens.push_back(word);
        if (tokens.empty())
            continue;

        if (tokens[0] == "set")
        {
            if (tokens.size() != 3)
                return fail("set takes a name and a value");
            if (!mActions.empty())
                return fail("settings come before the actions");
            const std::string& name = tokens[1];
            const std::string& value = tokens[2];
            long number = 0;
            // A known name with a bad value fails its own test and falls through to the last else,
            // so "seed -1" is reported as a bad setting.
            if (name == "seed" && ParseInt(value, number) && number >= 0)
                mSeed = static_cast<unsigned long>(number);
            else if (name == "height" && ParseInt(value, number) &&
                     (number == 320 || number == 640 || number == 768))
                mDisplayHeight = static_cast<int>(number);
            else if (name == "physics" && (value == "on" || value == "off"))
                mPhysics = value == "on";
            else if (name == "accelerated" && (value == "on" || value == "off"))
                mAccelerated = value == "on";
            else if (name == "level" && value == "none")
                mEmptyField = true;
            else if (name == "level" && value.find('/') != std::string::npos)
            {
                // The split is at the first slash. "3/2" gives stage 3 and level 2, while "3/2/1"
                // fails because "2/1" is not a whole number.
                long stage = 0, level = 0;
                const size_t slash = value.find('/');
                if (!ParseInt(value.substr(0, slash), stage) || !ParseInt(value.substr(slash + 1), level) ||
                    stage < 0 || stage > 21 || level < 0 || level > 4)
                    return fail("level is STAGE/LEVEL with a stage 0..21 and a level 0..4");
                mStage = static_cast<int>(stage);
                mLevel = static_cast<int>(level);
                mEmptyField = false;
            }
            else
                return fail("bad setting: " + name + " " + value);
            continue;
        }

        long step = 0;
        if (!ParseInt(tokens[0], step) || step < 0 || step > 1000000)
            return fail("a line starts with a step number 0..1000000");
        if (tokens.size() < 2)
            return fail("no verb");
        const auto verb = Verbs().find(tokens[1]);
        if (verb == Verbs().end())
            return fail("unknown verb: " + tokens[1]);
        // For "12 ball 100 80 0 2" there are six words, less the step and the verb, which leaves
        // the four that ball asks for.
        if (static_cast<int>(tokens.size()) - 2 != verb->second)
            return fail(tokens[1] + " takes " + std::to_string(verb->second) + " arguments");
        // Equal steps are allowed and keep their script order. RuleSimBase::Run relies on this
        // order, as it goes through the list once and never looks back.
        if (!mActions.empty() && step < mActions.back().mStep)
            return fail("steps must not go back");
        Action action;
        action.mStep = static_cast<int>(step);
        action.mVerb = tokens[1];
        action.mArgs.assign(tokens.begin() + 2, tokens.end());
        action.mLine = lineNo;
        for (const std::string& arg : action.mArgs)
        {
            double number = 0;
            if (action.mVerb != "key" && !ParseNumber(arg, number))
                return fail("not a number: " + arg);
        }
        // The size is in bytes, so a character that takes several bytes in UTF-8 is refused.
        if (action.mVerb == "key" && action.mArgs[0].size() != 1)
            return fail("key takes one character");
        // The end line is kept as a step number and not as an action, so it never reaches Apply.
        if (action.mVerb == "end")
        {
            mEndStep = action.mStep;
            continue;
        }
        mActions.push_back(action);
    }
    return true;
}

// The step is left out because the trace line that shows this text already begins with it.
std::string RuleScript::Describe(const Action& action)
{
    std::string out = action.mVerb;
    for (const std::string& arg : action.mArgs)
        out += " " + arg;
    return out;
}

} // namespace Vask
