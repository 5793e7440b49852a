#pragma once

#include "framework/app/HostScript.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace Vask
{

struct HostScreenshotRequest
{
    int frame = 0;
    std::string path;
};

// How the host runs, from its command line.
struct HostOptions
{
    bool headless = false;
    // Frames to run after the game has loaded; -1 runs until quit.
    int frames = -1;
    // Quit after the first frame drawn with the first screen waiting for the player (the
    // loading screen's start button up); the results name that frame.
    bool quitWhenReady = false;
    // Every frame advances the clocks by exactly 1/30 s, however long it took.
    bool fixedClock = false;
    std::string scriptPath;
    HostScript script;
    std::vector<HostScreenshotRequest> screenshots;
    // The file that lists each text drawn past its clip or hidden by art drawn over it in the
    // frames with a screenshot (--text-report); empty: texts are not measured.
    std::string textReportPath;
    // Frames measured besides the screenshot frames: every frame from the first to the last
    // (--text-frames FROM-TO); first > last: none.
    int textFramesFirst = 1;
    int textFramesLast = 0;
    // Captions that need a value beside or under them (--text-captions FILE, one a line, "#"
    // standing for a number); empty: captions are not checked.
    std::string textCaptionsPath;
    // The image file the photo picker picks as soon as it is shown; empty: it waits for a script's
    // photo line.
    std::string photoPath;
    // The display in landscape pixels.
    int displayWidth = 960;
    int displayHeight = 640;
    int orientation = 3;
    // Window size in window units; 0 takes the display's size.
    int windowWidth = 0;
    int windowHeight = 0;
    bool hiddenWindow = false;
    // The window covers the whole screen (F11 turns it on and off).
    bool fullscreen = false;
    // The local calendar time the game sees, pinned (--local-time); empty: the system's.
    std::optional<std::tm> localTime;
    // The base URL the services SDK's back end and network probes are aimed at
    // (--services-server); empty: the SDK's own configuration.
    std::string servicesServer;
    // The base URL of the content server the update check asks (--content-server); empty: the
    // bundle's configuration, which names none unless it was built to.
    std::string contentServer;
    // The platform's reachability answer is fixed: reachable (--online) or not (--offline).
    // Without either it comes from the machine's default route; no traffic is made to find out
    // unless a content or services server is given, whose address the network test requests.
    bool online = false;
    bool offline = false;
    // The game's log and the services SDK's lines on stderr (--verbose); without it stderr has
    // only warnings and errors.
    bool verbose = false;

    enum class Parse
    {
        Run,
        Help,
        Version,
        Error,
    };

    // "YYYY-MM-DDTHH:MM" as a local calendar time (weekday and day of the year filled in);
    // empty when the text is not such a time.
    static std::optional<std::tm> ParseLocalTime(const std::string& text);
    // Reads the flags (the script file too). Error leaves a message in error.
    static Parse FromCommandLine(int argc, const char* const* argv, HostOptions& options, std::string& error);
    // The text of --help.
    static std::string Usage(const std::string& program);
};

} // namespace Vask
