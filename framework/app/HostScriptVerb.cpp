/*
 * Holds the fixed table of script commands and looks entries up by name. HostScript::Parse takes
 * both the command type and the way to read its arguments from the entry it finds, so a row that
 * uses an existing argument kind needs no change there.
 */
#include "framework/app/HostScriptVerb.h"

namespace Vask
{

namespace
{

using Type = HostScriptCommand::Type;
using Arguments = HostScriptVerb::Arguments;

// The usage text of a RestOfLine row must keep its angle brackets, since Parse strips the first
// and last character for its error message.
const HostScriptVerb kVerbs[] = {
    {"down", Type::Down, Arguments::Point, "<x> <y>", "a finger goes down (landscape game pixels)"},
    {"move", Type::Move, Arguments::Point, "<x> <y>", "it moves there"},
    {"up", Type::Up, Arguments::Point, "<x> <y>", "it lifts there"},
    {"cancel", Type::Cancel, Arguments::None, "", "the system cancels the touches"},
    {"key", Type::Key, Arguments::Key, "<name>", "a key press (a character, escape, f1 ...)"},
    {"text", Type::Text, Arguments::RestOfLine, "<text>", "typed text: the rest of the line"},
    {"photo", Type::Photo, Arguments::RestOfLine, "<path>", "the photo picker, when shown, picks it"},
    {"photo-cancel", Type::PhotoCancel, Arguments::None, "", "the photo picker, when shown, cancels"},
    {"quit", Type::Quit, Arguments::None, "", "the window is closed"},
    {"wait-loaded", Type::WaitLoaded, Arguments::None, "", "hold until loading has ended"},
    {"wait-network", Type::WaitNetwork, Arguments::None, "", "hold until network work has ended"},
    {"window-size", Type::WindowSize, Arguments::Size, "<w> <h>", "resize the window (window units)"},
    {"fullscreen", Type::Fullscreen, Arguments::OnOff, "on|off", "the window goes full screen, or back"},
    {"mouse-down", Type::MouseDown, Arguments::Point, "<x> <y>", "a mouse button goes down (window point)"},
    {"mouse-up", Type::MouseUp, Arguments::Point, "<x> <y>", "it is released there"},
    {"window-shot", Type::WindowShot, Arguments::RestOfLine, "<path>", "write the window's picture as a PNG"},
};

} // namespace

// A view of the static table, not a copy; it stays valid as long as the program runs.
std::span<const HostScriptVerb> HostScriptVerb::All()
{
    return kVerbs;
}

// The match is exact and case-sensitive: "Down" gives null. The pointer refers into the static
// table, so the caller must not free it.
const HostScriptVerb* HostScriptVerb::Find(const std::string& name)
{
    for (const HostScriptVerb& verb : kVerbs)
    {
        if (name == verb.name)
            return &verb;
    }
    return nullptr;
}

} // namespace Vask
