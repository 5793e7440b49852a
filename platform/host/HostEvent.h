#pragma once

#include <cstdint>
#include <string>

namespace Vask
{

// Keys the host reports. Printable keys are their lower-case ASCII code; the others have names.
enum HostKey : int32_t
{
    HOST_KEY_UNKNOWN = 0,
    HOST_KEY_BACKSPACE = 8,
    HOST_KEY_TAB = 9,
    HOST_KEY_RETURN = 13,
    HOST_KEY_ESCAPE = 27,
    HOST_KEY_SPACE = 32,
    HOST_KEY_DELETE = 127,
    HOST_KEY_LEFT = 0x10000,
    HOST_KEY_RIGHT,
    HOST_KEY_UP,
    HOST_KEY_DOWN,
    HOST_KEY_F1,
    HOST_KEY_F2,
    HOST_KEY_F3,
    HOST_KEY_F4,
    HOST_KEY_F5,
    HOST_KEY_F6,
    HOST_KEY_F7,
    HOST_KEY_F8,
    HOST_KEY_F9,
    HOST_KEY_F10,
    HOST_KEY_F11,
    HOST_KEY_F12,
};

// One input or life-cycle event of the host display, free of any windowing library's types.
struct HostEvent
{
    enum class Type
    {
        None,
        PointerDown, // a mouse button or finger went down
        PointerMove, // a pressed mouse or a finger moved
        PointerUp,   // a mouse button or finger went up
        KeyDown,
        KeyUp,
        TextInput, // typed text, while text input is on
        FocusLost,
        FocusGained,
        Minimised,
        Restored,
        Quit, // window closed or quit requested
    };

    Type type = Type::None;
    // Seconds on the display's event clock (HostDisplay::EventTime).
    double timestamp = 0.0;

    // Pointer events: position in window coordinates (origin top-left, y down), the window's size
    // in the same units when the event came, the pointer (0 the mouse, 1 + the finger's id for a
    // touch device) and the click count of a mouse press (1 for fingers).
    float x = 0.0f;
    float y = 0.0f;
    float windowWidth = 0.0f;
    float windowHeight = 0.0f;
    int64_t pointer = 0;
    int tapCount = 0;

    // Key events: a HostKey value; repeat is set for auto-repeated presses.
    int32_t key = HOST_KEY_UNKNOWN;
    bool repeat = false;

    // TextInput: the typed text, UTF-8.
    std::string text;
};

} // namespace Vask
