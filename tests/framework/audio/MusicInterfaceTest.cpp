/*
 * Checks how the short forms of PlayMusic and StopMusic fill in what the caller left out. A
 * recorder overrides the full virtual forms and writes each call down as text, which is compared
 * with the text of a direct full call. The last test uses the base class itself, which accepts the
 * same calls and plays nothing.
 */
#include "framework/audio/MusicInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Vask::MusicInterface;

namespace
{

// Records what reaches the full PlayMusic form.
struct FullFormRecorder : MusicInterface
{
    using MusicInterface::PlayMusic;
    using MusicInterface::StopMusic;
    // Overriding one PlayMusic hides the inherited overloads of that name, so the using lines
    // above are needed to call the short forms on a recorder. The floats are written with six
    // decimals, for example "5 0 0.700000 0.300000 loop".
    void PlayMusic(int track, int offset, float fadeOut, float fadeIn, bool loop) override
    {
        calls.push_back(std::to_string(track) + " " + std::to_string(offset) + " " + std::to_string(fadeOut) +
                        " " + std::to_string(fadeIn) + (loop ? " loop" : " once"));
    }
    void StopMusic(float fadeOut) override { calls.push_back("stop " + std::to_string(fadeOut)); }
    std::vector<std::string> calls;
};

// Builds the expected text through the same recorder, so a difference can come from the arguments
// but not from the formatting.
std::string Call(int track, int offset, float fadeOut, float fadeIn, bool loop)
{
    FullFormRecorder r;
    r.PlayMusic(track, offset, fadeOut, fadeIn, loop);
    return r.calls.at(0);
}

} // namespace

TEST(MusicInterface, EveryPlayMusicFormReachesTheFullForm)
{
    struct Case
    {
        const char* form;
        // The call goes through the base type: the overload is chosen there by the types of the
        // arguments, and the virtual call then lands in the recorder. After the track, an int is
        // the offset, a bool the loop flag, a single float the fade-in, and two floats are
        // fade-out and then fade-in.
        std::function<void(MusicInterface&)> call;
        std::string expected;
    };
    // Defaults set below: fade-out 0.7, fade-in 0.3.
    const std::vector<Case> cases = {
        {"t", [](MusicInterface& m) { m.PlayMusic(5); }, Call(5, 0, 0.7f, 0.3f, true)},
        {"t, loop", [](MusicInterface& m) { m.PlayMusic(5, false); }, Call(5, 0, 0.7f, 0.3f, false)},
        {"t, in", [](MusicInterface& m) { m.PlayMusic(5, 2.0f); }, Call(5, 0, 0.7f, 2.0f, true)},
        {"t, in, loop", [](MusicInterface& m) { m.PlayMusic(5, 2.0f, false); },
         Call(5, 0, 0.7f, 2.0f, false)},
        {"t, out, in", [](MusicInterface& m) { m.PlayMusic(5, 1.0f, 2.0f); }, Call(5, 0, 1.0f, 2.0f, true)},
        {"t, out, in, loop", [](MusicInterface& m) { m.PlayMusic(5, 1.0f, 2.0f, false); },
         Call(5, 0, 1.0f, 2.0f, false)},
        {"t, offset", [](MusicInterface& m) { m.PlayMusic(5, 9); }, Call(5, 9, 0.7f, 0.3f, true)},
        {"t, offset, loop", [](MusicInterface& m) { m.PlayMusic(5, 9, false); },
         Call(5, 9, 0.7f, 0.3f, false)},
        {"t, offset, in", [](MusicInterface& m) { m.PlayMusic(5, 9, 2.0f); }, Call(5, 9, 0.7f, 2.0f, true)},
        {"t, offset, in, loop", [](MusicInterface& m) { m.PlayMusic(5, 9, 2.0f, false); },
         Call(5, 9, 0.7f, 2.0f, false)},
        {"t, offset, out, in", [](MusicInterface& m) { m.PlayMusic(5, 9, 1.0f, 2.0f); },
         Call(5, 9, 1.0f, 2.0f, true)},
    };
    for (const Case& c : cases)
    {
        // A fresh recorder for each case lets the size check prove that a short form reaches the
        // full one exactly once.
        FullFormRecorder recorder;
        recorder.SetDefaultFadeOut(0.7f);
        recorder.SetDefaultFadeIn(0.3f);
        c.call(recorder);
        ASSERT_EQ(recorder.calls.size(), 1u) << c.form;
        EXPECT_EQ(recorder.calls[0], c.expected) << c.form;
    }
}

TEST(MusicInterface, StopMusicUsesTheDefaultFadeOut)
{
    FullFormRecorder recorder;
    // Called before any default is set, this records the built-in fade-out of 0.5; the second call
    // must pick up 1.25.
    recorder.StopMusic();
    recorder.SetDefaultFadeOut(1.25f);
    recorder.StopMusic();
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"stop " + std::to_string(0.5f), "stop " + std::to_string(1.25f)}));
}

TEST(MusicInterface, TheBasePlayerIsSilent)
{
    MusicInterface music;
    music.Enable(true);
    EXPECT_FALSE(music.LoadMusic(1, "music/01.caf"));
    music.PlayMusic(1);
    music.PlayMusic(1, 0, 0.5f, 0.1f, true);
    music.Update();
    EXPECT_FALSE(music.IsPlaying(1));
    EXPECT_FALSE(music.IsPlaying(-1));
}
