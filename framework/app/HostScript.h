#pragma once

#include <string>
#include <vector>

namespace Vask
{

// Timed input for the host: touches, keys and quit at given frames, read from a small text
// format, one command a line:
//
//     # a comment; blank lines are skipped
//     <frame> down <x> <y>      a finger goes down at landscape game pixel (x, y)
//     <frame> move <x> <y>      it moves there
//     <frame> up <x> <y>        it lifts there
//     <frame> cancel            the system cancels the touches
//     <frame> key <name>        a key press: one printable character, or escape, return, space,
//                               tab, backspace, delete, left, right, up, down, f1 ... f12
//     <frame> text <text>       typed text (UTF-8): the rest of the line after one space, taken
//                               as it is (a "#" in it is text, not a comment)
//     <frame> photo <path>      the photo picker, when shown, picks the image file at path (the
//                               rest of the line)
//     <frame> photo-cancel      the photo picker, when shown, is cancelled
//     <frame> quit              the window is closed
//     <frame> window-size <w> <h>   the window is resized to w x h window units
//     <frame> fullscreen on|off     the window goes full screen, or back
//     <frame> mouse-down <x> <y>    a mouse button goes down at window point (x, y), through the
//                                   window system's own event queue (bands included)
//     <frame> mouse-up <x> <y>      it is released there
//     <frame> window-shot <path>    the window's picture of this frame, bands included, is written
//                                   as a PNG file (the rest of the line)
//     <frame> wait-loaded       before this frame, frames and clock stand still until the
//                               game's loading thread has ended
//     <frame> wait-network      before this frame, frames and clock stand still until the
//                               program's network work has ended (a minute at most)
//
// The window commands need a window: a headless run reports them as errors.
//
// Frames count from 0, the first frame after the game has loaded. Commands of one frame run in
// the order written.
struct HostScriptCommand
{
    enum class Type
    {
        Down,
        Move,
        Up,
        Cancel,
        Key,
        Text,
        Photo,
        PhotoCancel,
        Quit,
        WaitLoaded,
        WaitNetwork,
        WindowSize,
        Fullscreen,
        MouseDown,
        MouseUp,
        WindowShot,
    };

    int frame = 0;
    Type type = Type::Quit;
    float x = 0.0f;   // also WindowSize's width
    float y = 0.0f;   // also WindowSize's height
    int key = 0;      // a HostKey; Fullscreen: 1 on, 0 off
    std::string text; // Text: the typed text; Photo, WindowShot: the path
    int line = 0;
};

class HostScript
{
  public:
    // False with "line N: ..." in error for a malformed line; the script is then left empty.
    bool Parse(const std::string& text, std::string* error = nullptr);
    // Reads the file and parses it; false with a message when it cannot be read or parsed.
    bool Load(const std::string& path, std::string* error = nullptr);

    // The commands, ordered by frame (the written order within a frame).
    const std::vector<HostScriptCommand>& Commands() const { return mCommands; }
    // The commands of one frame, in order.
    std::vector<HostScriptCommand> CommandsAt(int frame) const;
    bool Empty() const { return mCommands.empty(); }

    // The HostKey of a key name of the format, or 0 when the name is not one.
    static int KeyFromName(const std::string& name);

  private:
    std::vector<HostScriptCommand> mCommands;
};

} // namespace Vask
