/*
 * Turns the command line into a HostOptions and supplies the help text. FromCommandLine walks the
 * arguments once from left to right, writing each setting into the options as it is read and
 * stopping at the first mistake, so after an error the options may be partly filled. Values are
 * checked by small strict parsers that accept the whole text or refuse it. The script file is
 * loaded last, when the flags have been accepted. The script part of the help comes from the verb
 * table, so it follows that table without edits here.
 */
#include "framework/app/HostOptions.h"

#include "framework/app/HostScriptVerb.h"

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <time.h>

namespace Vask
{

namespace
{

struct DisplayClass
{
    const char* name;
    int width;
    int height;
};

// The sizes --display accepts, matched by their exact name. The help text and the error message
// for --display spell out the same list by hand, so a new row has to be added there too.
const DisplayClass kDisplays[] = {
    {"480x320", 480, 320},
    {"960x640", 960, 640},
    {"1136x640", 1136, 640},
    {"1024x768", 1024, 768},
};

// Accepts plain decimal digits only; the test comes first because strtol by itself would also take
// leading spaces, a sign or trailing text. Zero passes, so callers that need a positive number
// check for it themselves. On failure value is left as it was.
bool ParseCount(const std::string& text, int& value)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise be taken for this one. The INT_MAX test covers platforms with a 64-bit long, where
    // 3000000000 parses without an error but does not fit an int.
    errno = 0;
    long parsed = std::strtol(text.c_str(), nullptr, 10);
    if (errno != 0 || parsed > INT_MAX)
        return false;
    value = int(parsed);
    return true;
}

// Splits at the first x, so "800x600" gives 800 and 600, while "800x600x2" fails because "600x2"
// is not all digits. The outputs can change even on failure: "800x0" writes both numbers before
// the zero is refused.
bool ParseSize(const std::string& text, int& width, int& height)
{
    size_t x = text.find('x');
    return x != std::string::npos && ParseCount(text.substr(0, x), width) &&
           ParseCount(text.substr(x + 1), height) && width > 0 && height > 0;
}

// The script's commands, a line each, from the table the script reader knows them by.
std::string ScriptCommandsUsage()
{
    std::string usage;
    for (const HostScriptVerb& verb : HostScriptVerb::All())
    {
        std::string command = verb.name;
        if (*verb.usage != '\0')
            command += std::string(" ") + verb.usage;
        // Pads the command to 20 columns so the help texts line up, and keeps at least one space
        // after longer ones: 12 characters are filled to 20, 25 characters to 26.
        command.resize(std::max<size_t>(command.size() + 1, 20), ' ');
        usage += "                            " + command + verb.help + "\n";
    }
    return usage;
}

} // namespace

// Checks in three stages: the shape character by character, then the simple ranges, then the day
// against the calendar by letting timegm normalise a copy and seeing whether the date moved.
std::optional<std::tm> HostOptions::ParseLocalTime(const std::string& text)
{
    // Exactly YYYY-MM-DDTHH:MM.
    static const char kShape[] = "dddd-dd-ddTdd:dd";
    // sizeof counts the closing zero, hence the minus one: the text must have exactly 16
    // characters.
    if (text.size() != sizeof kShape - 1)
        return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A d in the shape stands for a digit and the other characters stand for themselves, so
        // the number conversions below meet digits only.
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i])
            return std::nullopt;
    }
    auto number = [&](size_t at, size_t count) { return std::atoi(text.substr(at, count).c_str()); };
    std::tm time{};
    // std::tm counts years from 1900 and months from 0: "2024-03-05T07:09" is stored as year 124,
    // month 2, day 5, hour 7, minute 9.
    time.tm_year = number(0, 4) - 1900;
    time.tm_mon = number(5, 2) - 1;
    time.tm_mday = number(8, 2);
    time.tm_hour = number(11, 2);
    time.tm_min = number(14, 2);
    time.tm_isdst = -1;
    // Month 00 has become -1 here. The day has no upper limit yet, because that depends on the
    // month and is settled by the next step.
    if (time.tm_mon < 0 || time.tm_mon > 11 || time.tm_mday < 1 || time.tm_hour > 23 || time.tm_min > 59)
        return std::nullopt;
    std::tm normalised = time;
    // timegm carries surplus days into the next month: 2023-02-30 turns into 2 March, so day and
    // month no longer match and the text is refused. The seconds are zero, so a result of -1
    // cannot be a real time and means failure.
    if (timegm(&normalised) == -1 || normalised.tm_mday != time.tm_mday || normalised.tm_mon != time.tm_mon)
        return std::nullopt; // a day the month does not have
    // Weekday and day of the year from the calendar; no zone of its own.
    normalised.tm_isdst = 0;
    return normalised;
}

// Apart from the script commands this text is written by hand, so a flag added to FromCommandLine
// or a changed default needs its line here as well.
std::string HostOptions::Usage(const std::string& program)
{
    return "usage: " + program +
           " [flags]\n"
           "  --headless              no window: draw off screen (EGL without a display server)\n"
           "  --frames N              quit after N frames (counted from the end of loading)\n"
           "  --quit-when-ready       quit after the first frame drawn with the loading screen's\n"
           "                          start button up\n"
           "  --fixed-clock           every frame advances the clocks by exactly 1/30 s\n"
           "  --script FILE           timed input, one command a line after its frame number:\n" +
           ScriptCommandsUsage() +
           "  --photo PATH            the image file the photo picker picks when it is shown\n"
           "  --screenshot FRAME:PATH write the screen after that frame as a landscape PNG\n"
           "                          (repeatable)\n"
           "  --text-report PATH      list each text drawn past its box or hidden by art drawn over\n"
           "                          it in the screenshot frames\n"
           "  --text-frames FROM-TO   measure the texts of every frame from FROM to TO too\n"
           "  --text-captions FILE    captions (one a line, # a number) each drawn with a value\n"
           "                          beside or under it\n"
           "  --display WxH           480x320, 960x640 (default), 1136x640 or 1024x768\n"
           "  --orientation 3|4       the landscape orientation to start in (default 3)\n"
           "  --window WxH            window size (default: the display's)\n"
           "  --hidden                open the window hidden\n"
           "  --fullscreen            open the window full screen (F11 turns it on and off)\n"
           "  --local-time YYYY-MM-DDTHH:MM  the local calendar time the game sees, pinned\n"
           "  --services-server URL   aim the services back end and network probes at URL\n"
           "                          (default: the services make no contact)\n"
           "  --content-server URL    the content server the update check asks (default: the\n"
           "                          bundle's, which names none: no check is made)\n"
           "  --online, --offline     report the network as reachable or as not reachable\n"
           "                          (default: the machine's default route says; no traffic is\n"
           "                          made unless a content or services server is given)\n"
           "  --verbose               the game's log and the services' lines on stderr\n"
           "                          (default: warnings and errors only)\n"
           "  --version, --help\n"
           "keys: r turns to the other landscape orientation, p suspends and resumes,\n"
           "      n switches the network on or off, Escape goes back (closes a dialog, opens the\n"
           "      game's menu), q quits; closing the window quits\n";
}

// Help and Version return as soon as they are met: later arguments are not looked at and no script
// is loaded, but a mistake earlier on the line is still reported first. A repeated flag overwrites
// its earlier value, except --screenshot, which adds to the list.
HostOptions::Parse HostOptions::FromCommandLine(int argc, const char* const* argv, HostOptions& options,
                                                std::string& error)
{
    // Holds the part after "=" until the flag's branch takes it through value(). Whatever is left
    // at the end of the pass belongs to a flag that takes no value.
    std::optional<std::string> inlineValue;
    // Fetches the value of the current flag, the inline one first. Otherwise it takes the next
    // argument, whatever it looks like, and advances the loop's own index so that argument is not
    // read as a flag afterwards.
    auto value = [&](int& i, const char* flag, std::string& out)
    {
        if (inlineValue)
        {
            out = *inlineValue;
            // Marks the value as used; without this the check at the end of the pass would reject
            // the flag. An empty value, as in "--frames=", still counts as given and is left to
            // the flag's own checks.
            inlineValue.reset();
            return true;
        }
        if (i + 1 >= argc)
        {
            error = std::string(flag) + " needs a value";
            return false;
        }
        out = argv[++i];
        return true;
    };
    for (int i = 1; i < argc; ++i)
    {
        std::string flag = argv[i];
        std::string text;
        // "--flag=value" is "--flag value".
        const size_t equals = flag.find('=');
        // Only arguments that begin with "--" are split, and at the first "=", so
        // "--photo=a=b.png" yields the path "a=b.png".
        if (flag.rfind("--", 0) == 0 && equals != std::string::npos)
        {
            // Copied before the resize, which cuts the value off the flag.
            inlineValue = flag.substr(equals + 1);
            flag.resize(equals);
        }
        else
        {
            inlineValue.reset();
        }
        if (flag == "--help" || flag == "-h")
            return Parse::Help;
        if (flag == "--version")
            return Parse::Version;
        if (flag == "--headless")
            options.headless = true;
        else if (flag == "--quit-when-ready")
            options.quitWhenReady = true;
        else if (flag == "--fixed-clock")
            options.fixedClock = true;
        else if (flag == "--hidden")
            options.hiddenWindow = true;
        else if (flag == "--fullscreen")
            options.fullscreen = true;
        else if (flag == "--verbose")
            options.verbose = true;
        else if (flag == "--frames")
        {
            if (!value(i, "--frames", text))
                return Parse::Error;
            // ParseCount lets 0 through, so the lower limit is tested here. The -1 that means no
            // limit is the default and cannot be asked for with this flag.
            if (!ParseCount(text, options.frames) || options.frames < 1)
            {
                error = "--frames needs a positive number, not \"" + text + "\"";
                return Parse::Error;
            }
        }
        else if (flag == "--script")
        {
            if (!value(i, "--script", options.scriptPath))
                return Parse::Error;
        }
        else if (flag == "--text-report")
        {
            if (!value(i, "--text-report", options.textReportPath))
                return Parse::Error;
        }
        else if (flag == "--text-frames")
        {
            std::string range;
            if (!value(i, "--text-frames", range))
                return Parse::Error;
            int first = 0, last = 0;
            char end = 0;
            // The extra %c catches trailing text: "10-20" converts two items, "10-20x" three, and
            // "10" only one. Equal ends such as "10-10" are accepted and cover one frame. The
            // options are written only after this test, so a bad range leaves the old one in
            // place.
            if (std::sscanf(range.c_str(), "%d-%d%c", &first, &last, &end) != 2 || first < 0 || last < first)
            {
                error = "--text-frames wants FROM-TO, not \"" + range + "\"";
                return Parse::Error;
            }
            options.textFramesFirst = first;
            options.textFramesLast = last;
        }
        else if (flag == "--text-captions")
        {
            if (!value(i, "--text-captions", options.textCaptionsPath))
                return Parse::Error;
        }
        else if (flag == "--photo")
        {
            if (!value(i, "--photo", options.photoPath))
                return Parse::Error;
        }
        else if (flag == "--online" || flag == "--offline")
        {
            (flag == "--online" ? options.online : options.offline) = true;
            // Tested after either flag is stored, so the order of the two does not matter and
            // repeating the same one is accepted.
            if (options.online && options.offline)
            {
                error = "--online and --offline exclude each other";
                return Parse::Error;
            }
        }
        else if (flag == "--services-server" || flag == "--content-server")
        {
            // Both flags share one check; the reference picks which field receives the URL. Only
            // the scheme at the start is tested, in lower case.
            std::string& url = flag == "--services-server" ? options.servicesServer : options.contentServer;
            if (!value(i, flag.c_str(), url))
                return Parse::Error;
            if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
            {
                error = flag + " needs an http or https URL, not \"" + url + "\"";
                return Parse::Error;
            }
        }
        else if (flag == "--screenshot")
        {
            if (!value(i, "--screenshot", text))
                return Parse::Error;
            // The first colon ends the frame number, so the path may hold more of them:
            // "120:out:1.png" means frame 120 and the path "out:1.png". Frame 0 is accepted, an
            // empty path is not.
            size_t colon = text.find(':');
            HostScreenshotRequest request;
            if (colon == std::string::npos || !ParseCount(text.substr(0, colon), request.frame) ||
                colon + 1 == text.size())
            {
                error = "--screenshot needs FRAME:PATH, not \"" + text + "\"";
                return Parse::Error;
            }
            request.path = text.substr(colon + 1);
            options.screenshots.push_back(request);
        }
        else if (flag == "--display")
        {
            if (!value(i, "--display", text))
                return Parse::Error;
            bool known = false;
            for (const DisplayClass& display : kDisplays)
            {
                if (text == display.name)
                {
                    options.displayWidth = display.width;
                    options.displayHeight = display.height;
                    known = true;
                }
            }
            if (!known)
            {
                error = "--display must be 480x320, 960x640, 1136x640 or 1024x768, not \"" + text + "\"";
                return Parse::Error;
            }
        }
        else if (flag == "--window")
        {
            if (!value(i, "--window", text))
                return Parse::Error;
            // Unlike --display this takes any positive size. Zero is refused, so the 0 that stands
            // for the display's size comes only from leaving the flag out.
            if (!ParseSize(text, options.windowWidth, options.windowHeight))
            {
                error = "--window needs WxH, not \"" + text + "\"";
                return Parse::Error;
            }
        }
        else if (flag == "--local-time")
        {
            if (!value(i, "--local-time", text))
                return Parse::Error;
            options.localTime = ParseLocalTime(text);
            if (!options.localTime)
            {
                error = "--local-time needs YYYY-MM-DDTHH:MM, not \"" + text + "\"";
                return Parse::Error;
            }
        }
        else if (flag == "--orientation")
        {
            if (!value(i, "--orientation", text))
                return Parse::Error;
            // Compared as text, so "03" is refused and the single character can be turned into its
            // number by subtracting '0'.
            if (text != "3" && text != "4")
            {
                error = "--orientation must be 3 or 4, not \"" + text + "\"";
                return Parse::Error;
            }
            options.orientation = text[0] - '0';
        }
        else
        {
            error = "unknown flag \"" + flag + "\" (--help lists them)";
            return Parse::Error;
        }
        // Reached with a value only when no branch took it, as in "--headless=1".
        if (inlineValue)
        {
            error = flag + " takes no value";
            return Parse::Error;
        }
    }
    // Loaded after the loop, so a bad flag is reported before the file is opened, and of several
    // --script flags only the last is read. An empty path counts as no script.
    if (!options.scriptPath.empty() && !options.script.Load(options.scriptPath, &error))
        return Parse::Error;
    return Parse::Run;
}

} // namespace Vask
