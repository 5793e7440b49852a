/*
 * Turns a script's text into a list of HostScriptCommand ordered by frame. Load reads the file and
 * hands its bytes to Parse, which goes line by line, looks the verb up in HostScriptVerb's table
 * and lets that entry decide how the arguments are read. Commands gather in a local list and reach
 * mCommands only when the whole text has passed, so a failed Load or Parse leaves the script
 * empty. CommandsAt then picks out one frame's commands.
 */
#include "framework/app/HostScript.h"

#include "framework/app/HostScriptVerb.h"

#include "platform/host/HostEvent.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Vask
{

namespace
{

struct NamedKey
{
    const char* name;
    int key;
};

// Names are in lower case because KeyFromName compares them with a lower-cased copy of the word.
const NamedKey kNamedKeys[] = {
    {"escape", HOST_KEY_ESCAPE}, {"return", HOST_KEY_RETURN},       {"space", HOST_KEY_SPACE},
    {"tab", HOST_KEY_TAB},       {"backspace", HOST_KEY_BACKSPACE}, {"delete", HOST_KEY_DELETE},
    {"left", HOST_KEY_LEFT},     {"right", HOST_KEY_RIGHT},         {"up", HOST_KEY_UP},
    {"down", HOST_KEY_DOWN},
};

bool ParseFrame(const std::string& text, int& frame)
{
    // Digits only: strtol alone would also take leading blanks and a sign, so "-1" and "+5" are
    // refused here. On failure the caller's frame is left as it was.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // strtol reports overflow through errno and does not reset it on success, so an old error has
    // to be cleared first.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // Where long has 64 bits, 2147483648 parses without an error but does not fit an int; the
    // second test catches that.
    if (errno != 0 || value > INT_MAX)
        return false;
    frame = int(value);
    return true;
}

// The largest window side a script may ask for.
constexpr int kMaxWindowSide = 16384;

bool ParseCoordinate(const std::string& text, float& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    double parsed = std::strtod(text.c_str(), &end);
    // The whole word must be used up ("12px" stops at the p). strtod also accepts "inf" and "nan",
    // hence the finite test. Signs and fractions are fine, up to a million either way.
    if (end != text.c_str() + text.size() || !std::isfinite(parsed) || std::fabs(parsed) > 1e6)
        return false;
    value = float(parsed);
    return true;
}

} // namespace

int HostScript::KeyFromName(const std::string& name)
{
    // Codes 33 to 126 stand for themselves, letters in lower case: "A" gives 97, the code of "a".
    // A blank is outside the range and goes by its name, "space".
    if (name.size() == 1 && name[0] > 32 && name[0] < 127)
        return std::tolower(static_cast<unsigned char>(name[0]));
    std::string lower;
    for (char c : name)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (const NamedKey& named : kNamedKeys)
    {
        if (lower == named.name)
            return named.key;
    }
    if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f')
    {
        int number = 0;
        // Relies on the function keys having consecutive codes: "f12" gives HOST_KEY_F1 + 11,
        // while "f13" falls through to 0, which Parse reports as an unknown key.
        if (ParseFrame(lower.substr(1), number) && number >= 1 && number <= 12)
            return HOST_KEY_F1 + number - 1;
    }
    return 0;
}

bool HostScript::Parse(const std::string& text, std::string* error)
{
    // Cleared before anything can fail, so every early return below leaves an empty script and not
    // the previous one.
    mCommands.clear();
    std::vector<HostScriptCommand> commands;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    // Takes lineNumber by reference, so the message names the line being read at that moment. It
    // returns false so that a caller can report and leave in one statement.
    auto fail = [&](const std::string& message)
    {
        if (error != nullptr)
            *error = "line " + std::to_string(lineNumber) + ": " + message;
        return false;
    };
    while (std::getline(lines, line))
    {
        ++lineNumber;
        // getline cuts at the newline only; without this a file with CRLF line ends would carry
        // the '\r' into a typed text or a path.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Commands whose argument is the rest of the line, taken before comments are cut.
        {
            // Only peeks at the first two words. With fewer than two the verb stays empty, Find
            // returns null and the ordinary path below handles the line.
            std::istringstream head(line);
            std::string frameWord;
            std::string verb;
            head >> frameWord >> verb;
            const HostScriptVerb* restOfLine = HostScriptVerb::Find(verb);
            if (restOfLine != nullptr && restOfLine->arguments == HostScriptVerb::Arguments::RestOfLine)
            {
                HostScriptCommand command;
                command.line = lineNumber;
                if (!ParseFrame(frameWord, command.frame))
                    return fail("\"" + frameWord + "\" is not a frame number");
                // The search starts behind the frame number, so the first hit is the verb itself
                // even when the argument repeats it. In "5 text hi" the verb is at 2 and the
                // argument at 2 + 4 + 1 = 7.
                const size_t verbAt = line.find(verb, line.find(frameWord) + frameWord.size());
                const size_t argumentAt = verbAt + verb.size() + 1;
                // The length test comes first because it guards the index after it. "5 text" and
                // "5 text " are both refused; of two blanks after the verb, the second belongs to
                // the argument.
                if (argumentAt > line.size() || line[argumentAt - 1] != ' ' || argumentAt == line.size())
                {
                    const std::string usage = restOfLine->usage;
                    // Drops the angle brackets of the usage string: "<path>" becomes "path".
                    return fail("\"" + verb + "\" needs its " + usage.substr(1, usage.size() - 2));
                }
                command.type = restOfLine->type;
                command.text = line.substr(argumentAt);
                commands.push_back(command);
                continue;
            }
        }
        if (size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;)
            parts.push_back(word);
        if (parts.empty())
            continue;
        HostScriptCommand command;
        command.line = lineNumber;
        if (!ParseFrame(parts[0], command.frame))
            return fail("\"" + parts[0] + "\" is not a frame number");
        if (parts.size() < 2)
            return fail("a command must follow the frame number");
        const std::string& verb = parts[1];
        const HostScriptVerb* known = HostScriptVerb::Find(verb);
        // A rest-of-line verb can still turn up here: "5 text#a" was read above as the word
        // "text#a", and cutting at the "#" leaves the bare verb without an argument.
        if (known == nullptr || known->arguments == HostScriptVerb::Arguments::RestOfLine)
            return fail("unknown command \"" + verb + "\"");
        command.type = known->type;
        size_t arguments = 0;
        // Each case checks values only when the word count is right. A wrong count passes through
        // to the shared test below the switch: "5 down 10" has three words, not 2 + 2, and fails
        // there.
        switch (known->arguments)
        {
        case HostScriptVerb::Arguments::Point:
            arguments = 2;
            if (parts.size() == 4 &&
                (!ParseCoordinate(parts[2], command.x) || !ParseCoordinate(parts[3], command.y)))
                return fail("\"" + verb + "\" needs two numbers");
            break;
        case HostScriptVerb::Arguments::Size:
        {
            arguments = 2;
            int width = 0, height = 0;
            // ParseFrame serves for any whole number without a sign, so fractions and negative
            // sizes are refused too.
            if (parts.size() == 4 &&
                (!ParseFrame(parts[2], width) || !ParseFrame(parts[3], height) || width < 1 || height < 1 ||
                 width > kMaxWindowSide || height > kMaxWindowSide))
                return fail("\"" + verb + "\" needs a width and a height from 1 to " +
                            std::to_string(kMaxWindowSide));
            command.x = float(width);
            command.y = float(height);
            break;
        }
        case HostScriptVerb::Arguments::OnOff:
            arguments = 1;
            if (parts.size() == 3 && parts[2] != "on" && parts[2] != "off")
                return fail("\"" + verb + "\" takes on or off");
            command.key = parts.size() == 3 && parts[2] == "on" ? 1 : 0;
            break;
        case HostScriptVerb::Arguments::Key:
            arguments = 1;
            // Assigns and tests in one step; 0 is KeyFromName's answer for no such key.
            if (parts.size() == 3 && (command.key = KeyFromName(parts[2])) == 0)
                return fail("unknown key \"" + parts[2] + "\"");
            break;
        case HostScriptVerb::Arguments::None:
        case HostScriptVerb::Arguments::RestOfLine:
            break;
        }
        if (parts.size() != arguments + 2)
            return fail("\"" + verb + "\" takes " + std::to_string(arguments) + " argument(s)");
        commands.push_back(command);
    }
    // Lines may be written in any frame order. The sort must be stable, or commands of the same
    // frame could lose their written order.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const HostScriptCommand& a, const HostScriptCommand& b)
                     { return a.frame < b.frame; });
    mCommands = std::move(commands);
    return true;
}

bool HostScript::Load(const std::string& path, std::string* error)
{
    // Parse clears the list as well, but is not reached when the file cannot be opened.
    mCommands.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        if (error != nullptr)
            *error = "cannot read the script \"" + path + "\"";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string message;
    if (!Parse(text.str(), &message))
    {
        if (error != nullptr)
            *error = path + ": " + message;
        return false;
    }
    return true;
}

// Scans the whole list and returns copies, in list order; a frame without commands gives an empty
// vector.
std::vector<HostScriptCommand> HostScript::CommandsAt(int frame) const
{
    std::vector<HostScriptCommand> result;
    for (const HostScriptCommand& command : mCommands)
    {
        if (command.frame == frame)
            result.push_back(command);
    }
    return result;
}

} // namespace Vask
