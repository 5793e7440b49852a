#pragma once

#include "framework/app/HostScript.h"

#include <span>

namespace Vask
{

// One command of the host's script format: the script reader knows the commands of this table
// and no other, and the host's usage text lists them from it.
struct HostScriptVerb
{
    // What follows the command's name on its line.
    enum class Arguments
    {
        None,
        Point,      // two numbers: x and y
        Size,       // two whole numbers: width and height
        OnOff,      // on or off
        Key,        // a key name
        RestOfLine, // the rest of the line after one space, "#" included
    };

    const char* name;
    HostScriptCommand::Type type;
    Arguments arguments;
    const char* usage; // the arguments as the usage text writes them; "" for none
    const char* help;

    // Every command, in the order of the usage text.
    static std::span<const HostScriptVerb> All();
    // The command of that name, or null.
    static const HostScriptVerb* Find(const std::string& name);
};

} // namespace Vask
