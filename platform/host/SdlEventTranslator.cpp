/*
 * Converts one SDL event at a time into a HostEvent, using milliseconds to seconds for time and
 * window coordinates for positions. Translate fills a local event and copies it to the output only
 * when the event is wanted, so a false return leaves the output alone. The one piece of state,
 * mMouseDown, ties mouse presses, moves and releases together, so events must be passed in the
 * order they arrive.
 */
#include "platform/host/SdlEventTranslator.h"

#include <SDL.h>

namespace Vask
{

namespace
{

// Letters are folded to lower case, other printable ASCII passes unchanged, and the remaining
// known keys are mapped by name. Anything else becomes HOST_KEY_UNKNOWN, and the event is still
// delivered.
int32_t TranslateKey(SDL_Keycode code)
{
    if (code >= 'A' && code <= 'Z')
        return code - 'A' + 'a';
    // The upper bound leaves out 127, which is SDLK_DELETE and is handled in the switch.
    if (code >= 32 && code < 127)
        return code;
    switch (code)
    {
    case SDLK_BACKSPACE:
        return HOST_KEY_BACKSPACE;
    case SDLK_TAB:
        return HOST_KEY_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return HOST_KEY_RETURN;
    case SDLK_ESCAPE:
        return HOST_KEY_ESCAPE;
    case SDLK_DELETE:
        return HOST_KEY_DELETE;
    case SDLK_LEFT:
        return HOST_KEY_LEFT;
    case SDLK_RIGHT:
        return HOST_KEY_RIGHT;
    case SDLK_UP:
        return HOST_KEY_UP;
    case SDLK_DOWN:
        return HOST_KEY_DOWN;
    default:
        break;
    }
    // SDL numbers F1 to F12 consecutively, so F3 gives HOST_KEY_F1 + 2; the host's codes have to
    // run on in the same way.
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return HOST_KEY_F1 + (code - SDLK_F1);
    return HOST_KEY_UNKNOWN;
}

} // namespace

bool SdlEventTranslator::Translate(const SDL_Event& event, float windowWidth, float windowHeight,
                                   HostEvent& out)
{
    HostEvent e;
    e.timestamp = static_cast<double>(event.common.timestamp) / 1000.0;
    e.windowWidth = windowWidth;
    e.windowHeight = windowHeight;
    switch (event.type)
    {
    case SDL_QUIT:
        e.type = HostEvent::Type::Quit;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            e.type = HostEvent::Type::FocusLost;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            e.type = HostEvent::Type::FocusGained;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            e.type = HostEvent::Type::Minimised;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            e.type = HostEvent::Type::Restored;
            break;
        default:
            return false;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        e.type = event.type == SDL_KEYDOWN ? HostEvent::Type::KeyDown : HostEvent::Type::KeyUp;
        e.key = TranslateKey(event.key.keysym.sym);
        e.repeat = event.key.repeat != 0;
        break;
    case SDL_TEXTINPUT:
        e.type = HostEvent::Type::TextInput;
        e.text = event.text.text;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; SDL's mouse copies of them are skipped.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return false;
        // A release with no recorded press is dropped, so a mouse PointerUp goes out only after
        // its PointerDown.
        if (event.type == SDL_MOUSEBUTTONUP && !mMouseDown)
            return false; // pressed outside the window
        mMouseDown = event.type == SDL_MOUSEBUTTONDOWN;
        e.type = mMouseDown ? HostEvent::Type::PointerDown : HostEvent::Type::PointerUp;
        e.x = static_cast<float>(event.button.x);
        e.y = static_cast<float>(event.button.y);
        e.pointer = 0;
        e.tapCount = event.button.clicks;
        break;
    case SDL_MOUSEMOTION:
        // Hovering gives no event: moves count only between an accepted press and its release.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mMouseDown)
            return false;
        e.type = HostEvent::Type::PointerMove;
        e.x = static_cast<float>(event.motion.x);
        e.y = static_cast<float>(event.motion.y);
        e.pointer = 0;
        e.tapCount = 1;
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        e.type = event.type == SDL_FINGERDOWN ? HostEvent::Type::PointerDown
                 : event.type == SDL_FINGERUP ? HostEvent::Type::PointerUp
                                              : HostEvent::Type::PointerMove;
        // SDL gives finger positions as fractions of the window: 0.25 in a window 800 wide becomes
        // 200.
        e.x = event.tfinger.x * e.windowWidth;
        e.y = event.tfinger.y * e.windowHeight;
        // Pointer 0 belongs to the mouse, so finger ids are moved up by one and finger 0 becomes
        // pointer 1.
        e.pointer = 1 + static_cast<int64_t>(event.tfinger.fingerId);
        e.tapCount = 1;
        break;
    default:
        return false;
    }
    out = e;
    return true;
}

} // namespace Vask
