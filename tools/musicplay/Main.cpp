// musicplay: plays the first track, then switches to each next one with the player's fades, on
// the SDL audio output ($SDL_AUDIODRIVER picks the driver; "disk" writes the output to a file).
//   musicplay [--seconds S] TRACK...   (each track plays S seconds from its start, default 3)

#include "framework/audio/CoreAudioMusicInterface.h"
#include "platform/audio/SdlAudioDevice.h"
#include "tools/toolargs/ToolArgs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The longest a switch to the next track may take: the default fade-out and the stop report.
constexpr double kSwitchLimitSeconds = 10.0;

// Runs the player's update steps, 100 a second, for the given time.
void RunUpdates(Vask::CoreAudioMusicInterface& music, double seconds)
{
    const auto step = std::chrono::milliseconds(10);
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < int(seconds * 100.0); ++i)
    {
        music.Update();
        next += step;
        std::this_thread::sleep_until(next);
    }
}

const char kUsage[] = "usage: musicplay [--seconds S] TRACK...\n";

} // namespace

int main(int argc, char** argv)
{
    const VaskTool::Args args = VaskTool::Parse(argc, argv, "musicplay", kUsage, {{"seconds", true}});
    double seconds = 3.0;
    if (args.Has("seconds"))
    {
        char* end = nullptr;
        const std::string text = args.Value("seconds");
        seconds = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !(seconds > 0.0) || seconds > 3600.0)
            VaskTool::UsageError("musicplay", kUsage,
                                 "--seconds needs a number of seconds above 0, at most 3600");
    }
    const std::vector<std::string>& tracks = args.operands;
    if (tracks.empty())
        VaskTool::UsageError("musicplay", kUsage, "no track given");

    Vask::SdlAudioDevice device;
    if (!device.Open() || !device.Start())
    {
        std::fprintf(stderr, "musicplay: %s\n", device.GetError().c_str());
        return 1;
    }
    int result = 0;
    {
        Vask::CoreAudioMusicInterface music(&device);
        for (size_t t = 0; t < tracks.size(); ++t)
            if (!music.LoadMusic(int(t), tracks[t]))
            {
                std::fprintf(stderr, "musicplay: cannot play %s\n", tracks[t].c_str());
                return 1;
            }
        music.Enable(true);
        music.SetVolume(1.0f);
        for (size_t t = 0; t < tracks.size(); ++t)
        {
            std::printf("playing %s\n", tracks[t].c_str());
            music.PlayMusic(int(t));
            // A switch fades the playing track out and starts the next one once the output has
            // reported the stop, which a busy machine may deliver late: wait for it (bounded),
            // then play the track for its time.
            const int limit = int(kSwitchLimitSeconds * 100.0);
            for (int i = 0; i < limit && !music.IsPlaying(int(t)); ++i)
                RunUpdates(music, 0.01);
            if (!music.IsPlaying(int(t)))
            {
                std::fprintf(stderr, "musicplay: %s did not start\n", tracks[t].c_str());
                result = 1;
                break;
            }
            RunUpdates(music, seconds);
        }
        music.StopMusic();
        RunUpdates(music, 1.0);
        music.Enable(false);
    }
    device.Stop();
    return result;
}
