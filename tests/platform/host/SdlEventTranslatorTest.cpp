/*
 * Feeds hand-built SDL events to a translator and checks the host events that come out. The
 * helpers zero an SDL_Event and fill in the fields the tests depend on; each call also passes a
 * window size of 960x640, and the output is read only where the translation succeeded. The
 * translator remembers whether the left button is held, so the order of calls on one instance
 * matters in the mouse test.
 */
#include "platform/host/SdlEventTranslator.h"

#include <SDL.h>
#include <cstdio>
#include <gtest/gtest.h>

using Vask::HostEvent;
using Vask::SdlEventTranslator;

namespace
{

// The fixed timestamp and click count are there to be found again in the output: 1500 milliseconds
// become 1.5 seconds, and clicks = 2 becomes a tapCount of 2.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event e{};
    e.type = type;
    e.button.timestamp = 1500;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = 2;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Window(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

} // namespace

TEST(SdlEventTranslator, MouseIsAPointerOnlyWhileTheLeftButtonIsHeld)
{
    SdlEventTranslator translator;
    HostEvent out;
    EXPECT_FALSE(translator.Translate(MouseMotion(5, 5), 960, 640, out)); // hovering
    // A release without an earlier press yields nothing, so a PointerUp has a PointerDown before
    // it.
    EXPECT_FALSE(translator.Translate(MouseButton(SDL_MOUSEBUTTONUP, 5, 5), 960, 640, out));

    ASSERT_TRUE(translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), 960, 640, out));
    EXPECT_EQ(out.type, HostEvent::Type::PointerDown);
    EXPECT_EQ(out.x, 100.0f);
    EXPECT_EQ(out.y, 50.0f);
    EXPECT_EQ(out.windowWidth, 960.0f);
    EXPECT_EQ(out.windowHeight, 640.0f);
    EXPECT_EQ(out.pointer, 0);
    EXPECT_EQ(out.tapCount, 2);
    EXPECT_DOUBLE_EQ(out.timestamp, 1.5);

    // The right button is ignored and must not disturb the left button's hold: the motion that
    // follows still counts as a PointerMove.
    EXPECT_FALSE(
        translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT), 960, 640, out));
    ASSERT_TRUE(translator.Translate(MouseMotion(120, 60), 960, 640, out));
    EXPECT_EQ(out.type, HostEvent::Type::PointerMove);
    EXPECT_EQ(out.x, 120.0f);
    ASSERT_TRUE(translator.Translate(MouseButton(SDL_MOUSEBUTTONUP, 130, 70), 960, 640, out));
    EXPECT_EQ(out.type, HostEvent::Type::PointerUp);
    // The release ended the hold, so the same kind of motion that was a PointerMove before is
    // hovering again.
    EXPECT_FALSE(translator.Translate(MouseMotion(140, 80), 960, 640, out));
}

TEST(SdlEventTranslator, FingersScaleToTheWindowAndTheirMouseCopiesAreDropped)
{
    SdlEventTranslator translator;
    HostEvent out;
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    // SDL gives finger positions as fractions of the window: 0.25 * 960 = 240 and 0.5 * 640 = 320.
    // Finger 3 comes out as pointer 4, one up from its id, because the mouse uses pointer 0.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    ASSERT_TRUE(translator.Translate(finger, 960, 640, out));
    EXPECT_EQ(out.type, HostEvent::Type::PointerDown);
    EXPECT_FLOAT_EQ(out.x, 240.0f);
    EXPECT_FLOAT_EQ(out.y, 320.0f);
    EXPECT_EQ(out.pointer, 4);
    finger.type = SDL_FINGERUP;
    ASSERT_TRUE(translator.Translate(finger, 960, 640, out));
    EXPECT_EQ(out.type, HostEvent::Type::PointerUp);

    // SDL marks mouse events it makes from touches with SDL_TOUCH_MOUSEID. Letting them through
    // would report one touch twice, as a finger and as the mouse.
    EXPECT_FALSE(
        translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 240, 320, SDL_TOUCH_MOUSEID), 960, 640, out));
    EXPECT_FALSE(translator.Translate(MouseMotion(240, 320, SDL_TOUCH_MOUSEID), 960, 640, out));
}

TEST(SdlEventTranslator, LifeCycleAndKeys)
{
    const struct
    {
        SDL_Event event;
        bool translated;
        HostEvent::Type type;
    } cases[] = {
        {Window(SDL_WINDOWEVENT_FOCUS_LOST), true, HostEvent::Type::FocusLost},
        {Window(SDL_WINDOWEVENT_FOCUS_GAINED), true, HostEvent::Type::FocusGained},
        {Window(SDL_WINDOWEVENT_MINIMIZED), true, HostEvent::Type::Minimised},
        {Window(SDL_WINDOWEVENT_RESTORED), true, HostEvent::Type::Restored},
        {Window(SDL_WINDOWEVENT_MOVED), false, HostEvent::Type::None},
        {[]
         {
             SDL_Event e{};
             e.type = SDL_QUIT;
             return e;
         }(),
         true, HostEvent::Type::Quit},
    };
    SdlEventTranslator translator;
    for (const auto& c : cases)
    {
        HostEvent out;
        EXPECT_EQ(translator.Translate(c.event, 960, 640, out), c.translated);
        // The type is compared only for translated events, so the None in the
        // SDL_WINDOWEVENT_MOVED row just fills the column.
        if (c.translated)
        {
            EXPECT_EQ(out.type, c.type);
        }
    }

    // Letters come out in lower case whichever case the keycode has. A key without a code of its
    // own, such as left shift, is still reported as a KeyDown, with HOST_KEY_UNKNOWN.
    const struct
    {
        SDL_Keycode sym;
        int32_t key;
    } keys[] = {{SDLK_r, 'r'},
                {'R', 'r'},
                {SDLK_ESCAPE, Vask::HOST_KEY_ESCAPE},
                {SDLK_LEFT, Vask::HOST_KEY_LEFT},
                {SDLK_F3, Vask::HOST_KEY_F3},
                {SDLK_SPACE, ' '},
                {SDLK_LSHIFT, Vask::HOST_KEY_UNKNOWN}};
    for (const auto& k : keys)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k.sym;
        e.key.repeat = 1;
        HostEvent out;
        ASSERT_TRUE(translator.Translate(e, 960, 640, out));
        EXPECT_EQ(out.type, HostEvent::Type::KeyDown);
        EXPECT_EQ(out.key, k.key) << k.sym;
        EXPECT_TRUE(out.repeat);
    }
}

namespace
{

TEST(SdlEventTranslator, TypedTextArrivesAsUtf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The text is one ASCII letter and one two-byte UTF-8 character, so three bytes must arrive
    // unchanged. The event holds a fixed array, and snprintf keeps the copy within it and
    // terminated.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "B\xC3\xB6");
    SdlEventTranslator translator;
    HostEvent out;
    ASSERT_TRUE(translator.Translate(e, 960, 640, out));
    EXPECT_EQ(out.type, HostEvent::Type::TextInput);
    EXPECT_EQ(out.text, "B\xC3\xB6");
}

} // namespace
