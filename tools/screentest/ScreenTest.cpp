// screentest: one scripted headless run of the game, checked by colour probes.
//
//   screentest --game PATH --mkprofile PATH --display WxH --script FILE --probes FILE
//              [--profile NAME:POINT] [--local-time YYYY-MM-DDTHH:MM] [--out DIR]
//              [--setting KEY:MIN:MAX]... [--expect-log TEXT]... [--start-from PLAYER]
//              [--damage FILE]... [--expect-file FILE]... [--expect-empty FOLDER]...
//              [--preset KEY:VALUE]... [--network online|offline] [--xvfb XVFB_RUN]
//              [--expect-wide-string FILE:TEXT]... [--check-text] [--max-peak-dbfs DB]
//              [--captions FILE] [--text-frames FROM-TO]
//
// Makes a fresh player folder (config, documents, caches and an empty HOME) in DIR (default: a
// new temporary folder), a copy of an earlier run's PLAYER folder with --start-from (a restart),
// cuts each --damage file of it to its first half, adds the profile with mkprofile, scales the
// script's touches from base (480x320) pixels to the display, runs the game headless on the fixed
// clock with a screenshot at every probed frame, and checks each probe. A script line
// "@WxH <line>" is used only at that display size. Each --preset stores an integer setting before
// the run; --network online runs the game with --online, any other run has --offline. Each
// --setting names an integer setting that the game must have stored by the end of the run, within
// MIN to MAX; each --expect-log text must appear in the game's output; each --expect-file must
// exist after the run and each --expect-empty folder be empty (paths within the player folder:
// config, data, cache, home).
// With --xvfb the game runs in a window on a virtual X server started by that xvfb-run program
// instead of headless. Each --expect-wide-string FILE must hold TEXT as the game's serialiser
// writes a wide string (TEXT in UTF-8). A relative DIR is taken from the working folder. With --check-text
// every text drawn in a probed frame must lie within the box it is drawn in (the clip of the widget drawing
// it) and must not be hidden by art drawn over it later in the frame, nor hold a character its font lacks:
// each one reaching past its box, covered or drawn short is a failure naming the text, the frame and the
// display (and the art or the characters); no text may be drawn over another, nor over a picture
// that reads as words (a bin's value), and each caption of the --captions file (one a line, # a
// number) needs a value beside or under it, which leaves with it rather than stand where it stood.
// --text-frames measures every frame from FROM to TO besides the probed ones. With --max-peak-dbfs the game
// plays its sound into a file through SDL's disk audio driver, and the loudest sample of that recording must
// not pass DB decibels of full scale. Exit status 0 when every check holds, 1 when one fails, 2 for bad
// usage.
#include "ProbeFile.h"
#include "tools/toolargs/ToolArgs.h"

#include <nlohmann/json.hpp>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace ScreenTest;

namespace
{

bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return true;
}

struct SettingCheck
{
    std::string key;
    long min = 0, max = 0;
};

struct Options
{
    std::string game, mkprofile, display, script, probes, profile, localTime, out, startFrom, network, xvfb;
    std::string captions, textFrames;
    std::vector<SettingCheck> settings;
    std::vector<std::string> expectedLog, damage, expectedFiles, expectedEmpty;
    std::vector<std::pair<std::string, std::string>> expectedWideStrings; // file, text
    std::vector<std::pair<std::string, int>> presets;
    bool checkText = false;
    bool checkPeak = false;
    double maxPeakDb = 0.0;
};

// "KEY:MIN:MAX"; false when malformed.
bool ParseSettingCheck(const std::string& text, SettingCheck& check)
{
    const size_t second = text.rfind(':');
    const size_t first =
        second == std::string::npos || second == 0 ? std::string::npos : text.rfind(':', second - 1);
    if (first == std::string::npos || first == 0)
        return false;
    check.key = text.substr(0, first);
    char* end = nullptr;
    const std::string low = text.substr(first + 1, second - first - 1);
    const std::string high = text.substr(second + 1);
    check.min = std::strtol(low.c_str(), &end, 10);
    if (low.empty() || *end != '\0')
        return false;
    check.max = std::strtol(high.c_str(), &end, 10);
    return !high.empty() && *end == '\0' && check.min <= check.max;
}

// The script's lines for this display: "@WxH <line>" lines of other sizes are dropped, the
// prefix of this size's lines removed.
std::string ForDisplay(const std::string& text, const std::string& display)
{
    std::istringstream lines(text);
    std::ostringstream out;
    std::string line;
    const std::string prefix = "@" + display + " ";
    while (std::getline(lines, line))
    {
        if (line.empty() || line[0] != '@')
            out << line << '\n';
        else if (line.compare(0, prefix.size(), prefix) == 0)
            out << line.substr(prefix.size()) << '\n';
    }
    return out.str();
}

// Checks the integer settings the game stored; prints one line each and returns the failures.
int CheckSettings(const Options& o, const fs::path& preferences)
{
    if (o.settings.empty())
        return 0;
    std::string text;
    nlohmann::json stored = nlohmann::json::object();
    if (ReadText(preferences.string(), text))
        stored = nlohmann::json::parse(text, nullptr, false);
    int failures = 0;
    for (const SettingCheck& check : o.settings)
    {
        const nlohmann::json* entry = nullptr;
        if (stored.is_object() && stored.contains(check.key) && stored[check.key].is_object() &&
            stored[check.key].contains("int") && stored[check.key]["int"].is_number_integer())
            entry = &stored[check.key]["int"];
        const bool ok =
            entry != nullptr && entry->get<long>() >= check.min && entry->get<long>() <= check.max;
        if (entry != nullptr)
            std::printf("setting %s = %ld (%ld to %ld) %s\n", check.key.c_str(), entry->get<long>(),
                        check.min, check.max, ok ? "ok" : "FAILED");
        else
            std::printf("setting %s: not stored FAILED\n", check.key.c_str());
        failures += ok ? 0 : 1;
    }
    return failures;
}

// Checks that the game printed each expected text; prints one line each and returns the failures.
int CheckLog(const Options& o, const std::string& log)
{
    std::string text;
    ReadText(log, text);
    int failures = 0;
    for (const std::string& expected : o.expectedLog)
    {
        const bool ok = text.find(expected) != std::string::npos;
        std::printf("output \"%s\" %s\n", expected.c_str(), ok ? "ok" : "FAILED");
        failures += ok ? 0 : 1;
    }
    return failures;
}

// Checks the files and empty folders expected in the player folder; prints one line each and
// returns the failures. An empty folder's first entry is named.
int CheckFiles(const Options& o, const fs::path& player)
{
    int failures = 0;
    std::error_code ec;
    for (const std::string& file : o.expectedFiles)
    {
        const bool ok = fs::is_regular_file(player / file, ec);
        std::printf("file %s %s\n", file.c_str(), ok ? "ok" : "missing FAILED");
        failures += ok ? 0 : 1;
    }
    for (const std::string& folder : o.expectedEmpty)
    {
        fs::recursive_directory_iterator entries(player / folder, ec);
        const bool ok = !ec && entries == fs::recursive_directory_iterator();
        if (ok)
            std::printf("folder %s empty ok\n", folder.c_str());
        else if (ec)
            std::printf("folder %s: %s FAILED\n", folder.c_str(), ec.message().c_str());
        else
            std::printf("folder %s holds %s FAILED\n", folder.c_str(), entries->path().c_str());
        failures += ok ? 0 : 1;
    }
    return failures;
}

// Checks that each expected file holds its wide string; prints one line each and returns the
// failures.
int CheckWideStrings(const Options& o, const fs::path& player)
{
    int failures = 0;
    for (const auto& [file, text] : o.expectedWideStrings)
    {
        std::string bytes;
        const bool read = ReadText((player / file).string(), bytes);
        std::string wide;
        const bool ok = read && WideStringBytes(text, wide) && bytes.find(wide) != std::string::npos;
        std::printf("file %s holds \"%s\" %s\n", file.c_str(), text.c_str(),
                    ok     ? "ok"
                    : read ? "FAILED"
                           : "missing FAILED");
        failures += ok ? 0 : 1;
    }
    return failures;
}

// Stores the preset integer settings as the game's preferences store keeps them, beside any
// settings the store already holds.
bool WritePresets(const Options& o, const fs::path& preferences)
{
    if (o.presets.empty())
        return true;
    std::string text;
    nlohmann::json store = nlohmann::json::object();
    if (ReadText(preferences.string(), text))
        store = nlohmann::json::parse(text, nullptr, false);
    if (!store.is_object())
        store = nlohmann::json::object();
    for (const auto& [key, value] : o.presets)
        store[key] = {{"int", value}};
    std::error_code ec;
    fs::create_directories(preferences.parent_path(), ec);
    std::ofstream out(preferences, std::ios::binary | std::ios::trunc);
    out << store.dump(2) << '\n';
    return bool(out.flush());
}

// Checks the game's text report (one text a line: frame, the text's box, the clip's box, the text
// for a text drawn past its box; frame, the text's box, the art's box, the text, "covered by" and
// the art for a text hidden by art; frame, the text's box twice, the text and "lacks" with the
// characters for a text its font cannot draw whole); prints one line each and returns the failures.
int CheckTexts(const std::string& report, const std::string& display)
{
    std::ifstream in(report);
    if (!in)
    {
        std::printf("text report %s missing: FAILED\n", report.c_str());
        return 1;
    }
    int failures = 0;
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        std::string frame, area, clip, text;
        std::getline(fields, frame, '\t');
        std::getline(fields, area, '\t');
        std::getline(fields, clip, '\t');
        std::getline(fields, text, '\t');
        std::string cover;
        std::getline(fields, cover);
        if (cover.empty())
            std::printf("frame %s at %s: text \"%s\" (%s) reaches past its box (%s): FAILED\n", frame.c_str(),
                        display.c_str(), text.c_str(), area.c_str(), clip.c_str());
        else if (cover == "has no value")
            std::printf("frame %s at %s: caption \"%s\" (%s) is drawn without its value: FAILED\n",
                        frame.c_str(), display.c_str(), text.c_str(), area.c_str());
        else if (cover.rfind("lost its caption ", 0) == 0)
            std::printf("frame %s at %s: value \"%s\" (%s) stands where it stood after its caption \"%s\" "
                        "left: FAILED\n",
                        frame.c_str(), display.c_str(), text.c_str(), area.c_str(), cover.substr(17).c_str());
        else if (cover.rfind("lacks", 0) == 0)
            std::printf("frame %s at %s: text \"%s\" (%s) is drawn with a font that %s: FAILED\n",
                        frame.c_str(), display.c_str(), text.c_str(), area.c_str(), cover.c_str());
        else
            std::printf("frame %s at %s: text \"%s\" (%s) is %s drawn over it at (%s): FAILED\n",
                        frame.c_str(), display.c_str(), text.c_str(), area.c_str(), cover.c_str(),
                        clip.c_str());
        ++failures;
    }
    if (failures == 0)
        std::printf("texts of the probed frames at %s: every one within its box, uncovered and whole, ok\n",
                    display.c_str());
    return failures;
}

// Checks the loudest sample of the game's sound, recorded as interleaved 32-bit float samples in
// the machine's byte order; prints one line and returns the failures.
int CheckPeak(const std::string& recording, double maxDb)
{
    std::ifstream in(recording, std::ios::binary);
    float peak = 0.0f;
    long long samples = 0, over = 0;
    const float limit = float(std::pow(10.0, maxDb / 20.0));
    float block[4096];
    while (in)
    {
        in.read(reinterpret_cast<char*>(block), sizeof block);
        const long long count = in.gcount() / long(sizeof(float));
        for (long long i = 0; i < count; ++i)
        {
            const float v = std::fabs(block[i]);
            peak = std::max(peak, v);
            over += v > limit ? 1 : 0;
        }
        samples += count;
    }
    if (samples == 0)
    {
        std::printf("sound recording %s empty or missing: FAILED\n", recording.c_str());
        return 1;
    }
    const double peakDb = peak > 0.0f ? 20.0 * std::log10(double(peak)) : -999.0;
    // A hundredth of a decibel allows for the rounding of the limit itself.
    const bool ok = peakDb <= maxDb + 0.01;
    std::printf("sound peak %.2f dBFS over %lld samples (at most %.2f), %lld samples above it %s\n", peakDb,
                samples, maxDb, over, ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}

// Runs a program with extra environment, its output into log; its exit status, or -1.
int Run(std::vector<std::string> args, const std::vector<std::pair<std::string, std::string>>& env,
        const std::string& log)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
    {
        for (const auto& [key, value] : env)
            setenv(key.c_str(), value.c_str(), 1);
        if (FILE* out = std::fopen(log.c_str(), "a"))
        {
            dup2(fileno(out), 1);
            dup2(fileno(out), 2);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool ReadPng(const std::string& path, Rgb& image)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    png.format = PNG_FORMAT_RGB;
    image.width = int(png.width);
    image.height = int(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr))
    {
        png_image_free(&png);
        return false;
    }
    return true;
}

const char kUsage[] =
    "usage: screentest --game PATH --mkprofile PATH --display WxH --script FILE --probes FILE\n"
    "                  [--profile NAME:POINT] [--local-time YYYY-MM-DDTHH:MM] [--out DIR]\n"
    "                  [--setting KEY:MIN:MAX]... [--expect-log TEXT]... [--start-from PLAYER]\n"
    "                  [--damage FILE]... [--expect-file FILE]... [--expect-empty FOLDER]...\n"
    "                  [--preset KEY:VALUE]... [--network online|offline] [--xvfb XVFB_RUN]\n"
    "                  [--expect-wide-string FILE:TEXT]... [--check-text] [--max-peak-dbfs DB]\n"
    "                  [--captions FILE] [--text-frames FROM-TO]\n";

int Usage()
{
    VaskTool::UsageError("screentest", kUsage, "");
}

} // namespace

int main(int argc, char** argv)
{
    const VaskTool::Args command = VaskTool::Parse(argc, argv, "screentest", kUsage,
                                                   {{"check-text"},
                                                    {"game", true},
                                                    {"mkprofile", true},
                                                    {"display", true},
                                                    {"script", true},
                                                    {"probes", true},
                                                    {"profile", true},
                                                    {"local-time", true},
                                                    {"out", true},
                                                    {"start-from", true},
                                                    {"expect-log", true},
                                                    {"damage", true},
                                                    {"expect-file", true},
                                                    {"expect-empty", true},
                                                    {"network", true},
                                                    {"xvfb", true},
                                                    {"preset", true},
                                                    {"setting", true},
                                                    {"expect-wide-string", true},
                                                    {"max-peak-dbfs", true},
                                                    {"captions", true},
                                                    {"text-frames", true}});
    if (!command.operands.empty())
        return Usage();
    Options o;
    for (const auto& [name, value] : command.flags)
    {
        const std::string flag = "--" + name;
        if (flag == "--check-text")
        {
            o.checkText = true;
            continue;
        }
        if (flag == "--game")
            o.game = value;
        else if (flag == "--mkprofile")
            o.mkprofile = value;
        else if (flag == "--display")
            o.display = value;
        else if (flag == "--script")
            o.script = value;
        else if (flag == "--probes")
            o.probes = value;
        else if (flag == "--profile")
            o.profile = value;
        else if (flag == "--local-time")
            o.localTime = value;
        else if (flag == "--out")
            o.out = value;
        else if (flag == "--start-from")
            o.startFrom = value;
        else if (flag == "--expect-log")
            o.expectedLog.push_back(value);
        else if (flag == "--damage")
            o.damage.push_back(value);
        else if (flag == "--expect-file")
            o.expectedFiles.push_back(value);
        else if (flag == "--expect-empty")
            o.expectedEmpty.push_back(value);
        else if (flag == "--network")
            o.network = value;
        else if (flag == "--xvfb")
            o.xvfb = value;
        else if (flag == "--captions")
            o.captions = value;
        else if (flag == "--text-frames")
            o.textFrames = value;
        else if (flag == "--expect-wide-string")
        {
            const size_t colon = value.find(':');
            std::string bytes;
            if (colon == std::string::npos || colon == 0)
                return Usage();
            if (!WideStringBytes(value.substr(colon + 1), bytes))
            {
                std::fprintf(stderr, "screentest: --expect-wide-string %s: the text is not valid UTF-8\n",
                             value.c_str());
                return 2;
            }
            o.expectedWideStrings.emplace_back(value.substr(0, colon), value.substr(colon + 1));
        }
        else if (flag == "--preset")
        {
            std::pair<std::string, int> preset;
            if (!ParsePreset(value, preset.first, preset.second))
                return Usage();
            o.presets.push_back(preset);
        }
        else if (flag == "--max-peak-dbfs")
        {
            char* end = nullptr;
            o.maxPeakDb = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0')
                return Usage();
            o.checkPeak = true;
        }
        else if (flag == "--setting")
        {
            SettingCheck check;
            if (!ParseSettingCheck(value, check))
                return Usage();
            o.settings.push_back(check);
        }
        else
            return Usage();
    }
    int width = 0, height = 0;
    if (o.game.empty() || o.script.empty() || o.probes.empty() ||
        std::sscanf(o.display.c_str(), "%dx%d", &width, &height) != 2 ||
        (!o.profile.empty() && o.mkprofile.empty()) ||
        (!o.network.empty() && o.network != "online" && o.network != "offline"))
        return Usage();

    std::string scriptText, probeText, error;
    std::vector<Probe> probes;
    if (!ReadText(o.script, scriptText) || !ReadText(o.probes, probeText))
    {
        std::fprintf(stderr, "screentest: cannot read %s or %s\n", o.script.c_str(), o.probes.c_str());
        return 2;
    }
    if (!ParseProbes(probeText, probes, error))
    {
        std::fprintf(stderr, "screentest: %s: %s\n", o.probes.c_str(), error.c_str());
        return 2;
    }

    if (o.out.empty())
    {
        std::string pattern = (fs::temp_directory_path() / "screentest-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return 2;
        o.out = pattern;
    }
    std::error_code ec;
    // The game ignores relative XDG folders: every folder handed on is absolute.
    const fs::path out = fs::absolute(o.out, ec);
    if (ec)
    {
        std::fprintf(stderr, "screentest: cannot make the folder %s absolute: %s\n", o.out.c_str(),
                     ec.message().c_str());
        return 2;
    }
    const fs::path player = out / "player";
    fs::remove_all(player, ec);
    // Every folder is made with an error code: one that cannot be made is told, never thrown.
    auto makeFolder = [&ec](const fs::path& folder)
    {
        fs::create_directories(folder, ec);
        if (ec)
            std::fprintf(stderr, "screentest: cannot make the folder %s: %s\n", folder.c_str(),
                         ec.message().c_str());
        return !ec;
    };
    if (!makeFolder(out))
        return 1;
    if (!o.startFrom.empty())
    {
        fs::copy(o.startFrom, player, fs::copy_options::recursive, ec);
        if (ec)
        {
            std::fprintf(stderr, "screentest: cannot copy the player folder %s: %s\n", o.startFrom.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    for (const char* folder : {"config", "data/skelvander", "cache", "home"})
        if (!makeFolder(player / folder))
            return 1;
    for (const std::string& file : o.damage)
    {
        std::string bytes;
        if (!ReadText((player / file).string(), bytes) ||
            !(std::ofstream(player / file, std::ios::binary | std::ios::trunc)
              << bytes.substr(0, bytes.size() / 2)))
        {
            std::fprintf(stderr, "screentest: cannot damage %s\n", (player / file).c_str());
            return 1;
        }
    }
    const std::string log = (out / "game.log").string();
    fs::remove(log, ec);

    if (!o.profile.empty() &&
        Run({o.mkprofile, (player / "data/skelvander").string(), o.profile}, {}, log) != 0)
    {
        std::fprintf(stderr, "screentest: mkprofile failed for %s (see %s)\n", o.profile.c_str(),
                     log.c_str());
        return 1;
    }

    const fs::path preferences = player / "config/skelvander/preferences.json";
    if (!WritePresets(o, preferences))
    {
        std::fprintf(stderr, "screentest: cannot write the preset settings to %s\n", preferences.c_str());
        return 1;
    }

    const int factor = ScaleFactorOf(width), gutter = GutterOf(width);
    const Offset letterbox = LetterboxOf(width, height);
    const std::string scaled = (out / "script.txt").string();
    std::ofstream(scaled) << ScaleScript(ForDisplay(scriptText, o.display), factor, gutter, letterbox);

    std::set<int> frames;
    for (const Probe& probe : probes)
        if (probe.display.empty() || probe.display == o.display)
            frames.insert(probe.frame);
    int textFramesFirst = 0, textFramesLast = 0;
    if (!o.textFrames.empty())
    {
        char end = 0;
        if (std::sscanf(o.textFrames.c_str(), "%d-%d%c", &textFramesFirst, &textFramesLast, &end) != 2 ||
            textFramesFirst < 0 || textFramesLast < textFramesFirst)
            return Usage();
    }
    // The game runs to the last probed frame, and through every frame whose texts are measured.
    const int lastFrame = std::max(frames.empty() ? 0 : *frames.rbegin(), textFramesLast);
    // Verbose: the probes' expected texts come from the game's log.
    std::vector<std::string> args = {o.game,
                                     "--fixed-clock",
                                     "--verbose",
                                     "--display",
                                     o.display,
                                     "--frames",
                                     std::to_string(lastFrame + 2),
                                     "--script",
                                     scaled};
    if (o.xvfb.empty())
        args.insert(args.begin() + 1, "--headless");
    else
        // -noreset: the server resets when its last client leaves, and a connection made during
        // the reset fails; xvfb-run's own screen otherwise.
        args.insert(args.begin(), {o.xvfb, "-a", "-s", "-screen 0 1280x1024x24 -noreset"});
    if (!o.localTime.empty())
    {
        args.push_back("--local-time");
        args.push_back(o.localTime);
    }
    // A run never asks the machine's own route: offline unless the test says online.
    args.push_back(o.network == "online" ? "--online" : "--offline");
    auto shotOf = [&](int frame) { return (out / ("frame-" + std::to_string(frame) + ".png")).string(); };
    const std::string textReport = (out / "text-report.txt").string();
    fs::remove(textReport, ec);
    if (o.checkText)
    {
        args.push_back("--text-report");
        args.push_back(textReport);
        if (!o.captions.empty())
            args.insert(args.end(), {"--text-captions", fs::absolute(o.captions).string()});
        if (!o.textFrames.empty())
            args.insert(args.end(), {"--text-frames", o.textFrames});
    }
    for (int frame : frames)
    {
        fs::remove(shotOf(frame), ec);
        args.push_back("--screenshot");
        args.push_back(std::to_string(frame) + ":" + shotOf(frame));
    }
    const std::string recording = (out / "sound.f32").string();
    fs::remove(recording, ec);
    std::vector<std::pair<std::string, std::string>> env = {{"XDG_CONFIG_HOME", (player / "config").string()},
                                                            {"XDG_DATA_HOME", (player / "data").string()},
                                                            {"XDG_CACHE_HOME", (player / "cache").string()},
                                                            {"HOME", (player / "home").string()},
                                                            {"SDL_AUDIODRIVER", "dummy"}};
    if (o.checkPeak)
    {
        env.back().second = "disk";
        env.emplace_back("SDL_DISKAUDIOFILE", recording);
    }
    const int status = Run(args, env, log);
    if (status != 0)
    {
        std::fprintf(stderr, "screentest: the game ended with status %d (see %s)\n", status, log.c_str());
        return 1;
    }

    int failures = 0;
    for (const Probe& probe : probes)
    {
        if (!probe.display.empty() && probe.display != o.display)
            continue;
        Rgb image;
        if (!ReadPng(shotOf(probe.frame), image))
        {
            std::fprintf(stderr, "%s:%d: no screenshot of frame %d\n", o.probes.c_str(), probe.line,
                         probe.frame);
            ++failures;
            continue;
        }
        int box = 0;
        const int count = CountMatching(image, probe, factor, &box, gutter, letterbox);
        const double share = box > 0 ? 100.0 * count / box : 0.0;
        const bool ok = box > 0 && share >= probe.min && (probe.max < 0 || share <= probe.max);
        std::printf("%s:%d: frame %d, %s in (%d,%d %dx%d): %.1f%% %s\n", o.probes.c_str(), probe.line,
                    probe.frame, ColorsText(probe).c_str(), probe.x, probe.y, probe.w, probe.h, share,
                    ok ? "ok" : "FAILED");
        if (!ok)
            ++failures;
    }
    failures += CheckSettings(o, preferences);
    failures += CheckLog(o, log);
    failures += CheckFiles(o, player);
    failures += CheckWideStrings(o, player);
    if (o.checkText)
        failures += CheckTexts(textReport, o.display);
    if (o.checkPeak)
        failures += CheckPeak(recording, o.maxPeakDb);
    std::printf("screenshots and the game's output are in %s\n", out.c_str());
    return failures == 0 ? 0 : 1;
}
