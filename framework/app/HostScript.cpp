#include "framework/app/HostScript.h"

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

const NamedKey kNamedKeys[] = {
    {"escape", HOST_KEY_ESCAPE}, {"return", HOST_KEY_RETURN},       {"space", HOST_KEY_SPACE},
    {"tab", HOST_KEY_TAB},       {"backspace", HOST_KEY_BACKSPACE}, {"delete", HOST_KEY_DELETE},
    {"left", HOST_KEY_LEFT},     {"right", HOST_KEY_RIGHT},         {"up", HOST_KEY_UP},
    {"down", HOST_KEY_DOWN},
};

bool ParseFrame(const std::string& text, int& frame)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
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
    if (end != text.c_str() + text.size() || !std::isfinite(parsed) || std::fabs(parsed) > 1e6)
        return false;
    value = float(parsed);
    return true;
}

} // namespace

int HostScript::KeyFromName(const std::string& name)
{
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
        if (ParseFrame(lower.substr(1), number) && number >= 1 && number <= 12)
            return HOST_KEY_F1 + number - 1;
    }
    return 0;
}

bool HostScript::Parse(const std::string& text, std::string* error)
{
    mCommands.clear();
    std::vector<HostScriptCommand> commands;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& message)
    {
        if (error != nullptr)
            *error = "line " + std::to_string(lineNumber) + ": " + message;
        return false;
    };
    while (std::getline(lines, line))
    {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Commands whose argument is the rest of the line, taken before comments are cut.
        {
            std::istringstream head(line);
            std::string frameWord;
            std::string verb;
            head >> frameWord >> verb;
            if (verb == "text" || verb == "photo" || verb == "window-shot")
            {
                HostScriptCommand command;
                command.line = lineNumber;
                if (!ParseFrame(frameWord, command.frame))
                    return fail("\"" + frameWord + "\" is not a frame number");
                const size_t verbAt = line.find(verb, line.find(frameWord) + frameWord.size());
                const size_t argumentAt = verbAt + verb.size() + 1;
                if (argumentAt > line.size() || line[argumentAt - 1] != ' ' || argumentAt == line.size())
                    return fail("\"" + verb + "\" needs its " + (verb == "text" ? "text" : "path"));
                command.type = verb == "text"    ? HostScriptCommand::Type::Text
                               : verb == "photo" ? HostScriptCommand::Type::Photo
                                                 : HostScriptCommand::Type::WindowShot;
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
        size_t arguments = 0;
        if (verb == "down" || verb == "move" || verb == "up" || verb == "mouse-down" || verb == "mouse-up")
        {
            command.type = verb == "down"         ? HostScriptCommand::Type::Down
                           : verb == "move"       ? HostScriptCommand::Type::Move
                           : verb == "up"         ? HostScriptCommand::Type::Up
                           : verb == "mouse-down" ? HostScriptCommand::Type::MouseDown
                                                  : HostScriptCommand::Type::MouseUp;
            arguments = 2;
            if (parts.size() == 4 &&
                (!ParseCoordinate(parts[2], command.x) || !ParseCoordinate(parts[3], command.y)))
                return fail("\"" + verb + "\" needs two numbers");
        }
        else if (verb == "window-size")
        {
            command.type = HostScriptCommand::Type::WindowSize;
            arguments = 2;
            int width = 0, height = 0;
            if (parts.size() == 4 &&
                (!ParseFrame(parts[2], width) || !ParseFrame(parts[3], height) || width < 1 || height < 1 ||
                 width > kMaxWindowSide || height > kMaxWindowSide))
                return fail("\"window-size\" needs a width and a height from 1 to " +
                            std::to_string(kMaxWindowSide));
            command.x = float(width);
            command.y = float(height);
        }
        else if (verb == "fullscreen")
        {
            command.type = HostScriptCommand::Type::Fullscreen;
            arguments = 1;
            if (parts.size() == 3 && parts[2] != "on" && parts[2] != "off")
                return fail("\"fullscreen\" takes on or off");
            command.key = parts.size() == 3 && parts[2] == "on" ? 1 : 0;
        }
        else if (verb == "key")
        {
            command.type = HostScriptCommand::Type::Key;
            arguments = 1;
            if (parts.size() == 3 && (command.key = KeyFromName(parts[2])) == 0)
                return fail("unknown key \"" + parts[2] + "\"");
        }
        else if (verb == "photo-cancel")
            command.type = HostScriptCommand::Type::PhotoCancel;
        else if (verb == "cancel")
            command.type = HostScriptCommand::Type::Cancel;
        else if (verb == "quit")
            command.type = HostScriptCommand::Type::Quit;
        else if (verb == "wait-loaded")
            command.type = HostScriptCommand::Type::WaitLoaded;
        else if (verb == "wait-network")
            command.type = HostScriptCommand::Type::WaitNetwork;
        else
            return fail("unknown command \"" + verb + "\"");
        if (parts.size() != arguments + 2)
            return fail("\"" + verb + "\" takes " + std::to_string(arguments) + " argument(s)");
        commands.push_back(command);
    }
    std::stable_sort(commands.begin(), commands.end(),
                     [](const HostScriptCommand& a, const HostScriptCommand& b)
                     { return a.frame < b.frame; });
    mCommands = std::move(commands);
    return true;
}

bool HostScript::Load(const std::string& path, std::string* error)
{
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
