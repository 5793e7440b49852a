// Frame times of a busy level: the real game headless at 960x640 on the fixed clock, driven by
// the demo's host script (main menu, Options, Demo), where a master plays the level by itself:
// shots, fever, the finale and the next level. Each run is a child process of this program, so
// its peak resident memory is its own; runs alternate between the allocator left alone (the
// game's setting) and the driver's per-frame memory kept (VASK_KEEP_DRIVER_MEMORY=1), in pairs
// whose order swaps.
// Each frame is timed from its start to its own glFinish.
// Reported for each setting: the median, 99th percentile and worst frame over the demo's frames
// by the wall clock and by the process's processor time (the driver's threads included), the
// 99th percentile over the median, the peak resident memory of the run, the resident memory on
// the main menu and the most while the demo plays, the texture binds of the median and busiest
// frames, and the share of the machine's processors its host took away (steal time) while the
// runs played: on a virtual machine that share is time the wall clock counts and the processor
// time does not.
// --detail=FILE writes every measured frame of every run (setting, run, frame, wall and processor
// milliseconds, texture binds, draw calls, the board's zoom, switches of drawing target, the
// frame's start on the monotonic clock, the host's steal in clock ticks (sysconf _SC_CLK_TCK) over
// the frame and the moment before it) to FILE, to find the slowest frames and what they drew.
// Run by hand: build/bench/bench_frames [--frames=N] [--pairs=N] [--detail=FILE] [benchmark flags].
#include "bench/BenchMain.h"
#include "bench/ThreadClock.h"
#include "framework/app/AppController.h"
#include "framework/app/AppEntryPoints.h"
#include "framework/app/AppServices.h"
#include "framework/app/HostOptions.h"
#include "framework/graphics/VertexBatch.h"
#include "game/AppEntry.h"
#include "game/SkelvanderApp.h"
#include "game/play/Board.h"
#include "platform/PlatformEnvironment.h"
#include "platform/host/GlApi.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace
{

namespace fs = std::filesystem;

constexpr const char* kChildFlag = "--frames-child";
// The demo board is up a few frames after the script's last tap (frame 122).
constexpr int kFirstMeasuredFrame = 150;
// On the main menu, before the script opens Options.
constexpr int kMenuFrame = 55;
// Enough for the first level's fever and finale and the start of the next level.
int gFrames = 4500;
int gPairs = 1;
std::string gDetailPath;

using VaskBench::ProcessCpuSeconds;

// A "VmXXX:" line of /proc/self/status, in KiB.
long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return std::atol(line.c_str() + length);
    return 0;
}

// The processor time the host has taken from this machine's processors (steal), in the kernel's
// clock ticks (hundredths of a second) summed over the processors; -1 where it is not told.
long HostStealTicks()
{
    const int fd = open("/proc/stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char line[512];
    const ssize_t got = read(fd, line, sizeof line - 1);
    close(fd);
    if (got <= 0)
        return -1;
    line[got] = '\0';
    // "cpu  user nice system idle iowait irq softirq steal ..."
    long fields[8] = {};
    if (std::sscanf(line, "cpu %ld %ld %ld %ld %ld %ld %ld %ld", &fields[0], &fields[1], &fields[2],
                    &fields[3], &fields[4], &fields[5], &fields[6], &fields[7]) != 8)
        return -1;
    return fields[7];
}

// The resident memory now, in KiB.
long ResidentKiB()
{
    long size = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The demo's script, its touches scaled from the 480x320 pixels it is written in to 960x640.
std::string ScaledDemoScript()
{
    std::ifstream in(std::string(VASK_SOURCE_DIR) + "/tests/playthrough/demo.txt");
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        std::string frame, command;
        float x = 0, y = 0;
        if (words >> frame >> command && (command == "down" || command == "up" || command == "move") &&
            words >> x >> y)
            out << frame << ' ' << command << ' ' << x * 2 << ' ' << y * 2 << '\n';
        else
            out << line << '\n';
    }
    return out.str();
}

// Whether the script reached the demo: a board of the mode in which a master plays by itself.
bool DemoBoardShown()
{
    const auto* app = dynamic_cast<const Vask::SkelvanderApp*>(Vask::gVaskAppBase);
    return app != nullptr && app->mGameMode == Vask::GAMEMODE_SCREENSAVER && app->mBoard != nullptr;
}

// The board's zoom now (0 without a board), to tell the fever camera's frames.
float BoardZoom()
{
    const auto* app = dynamic_cast<const Vask::SkelvanderApp*>(Vask::gVaskAppBase);
    return app != nullptr && app->mBoard != nullptr ? app->mBoard->Zoom().mAmount : 0.0f;
}

// One run of the game in this process: the frames' times go to stdout, one line a frame.
int RunChild(const std::string& folder, bool keepDriverMemory)
{
    // As the game's start-up does: the allocator is left alone unless the memory is to be kept.
    if (keepDriverMemory)
        Vask::AppServices::KeepDriverMemory(true);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
    setenv("HOME", (folder + "/home").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Vask::PlatformEnvironment::SetBundleDir(VASK_BUNDLE_DIR);

    const std::string script = folder + "/script.txt";
    std::ofstream(script) << ScaledDemoScript();
    const std::string frames = std::to_string(gFrames);
    const char* argv[] = {"bench_frames", "--headless",   "--fixed-clock",   "--display",
                          "960x640",      "--frames",     frames.c_str(),    "--script",
                          script.c_str(), "--local-time", "2025-03-04T10:00"};
    Vask::HostOptions options;
    std::string error;
    if (Vask::HostOptions::FromCommandLine(int(std::size(argv)), argv, options, error) !=
        Vask::HostOptions::Parse::Run)
    {
        std::fprintf(stderr, "bench_frames: %s\n", error.c_str());
        return 1;
    }
    // The game's own output goes to the log with its errors, out of the results.
    std::FILE* results = fdopen(dup(STDOUT_FILENO), "w");
    if (results == nullptr || dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return 1;
    Vask::AppController controller(options, Vask::AppEntryPoints{Vask::AppMain, Vask::AppExit, nullptr});
    if (!controller.Launch(&error) || !controller.WaitForLoad(&error))
    {
        std::fprintf(stderr, "bench_frames: %s\n", error.c_str());
        return 1;
    }
    bool running = true;
    long stealBefore = HostStealTicks();
    for (int frame = 0; running; ++frame)
    {
        Vask::ResetRenderStats();
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = ProcessCpuSeconds();
        running = controller.RunFrame();
        // The driver's drawing of this frame counts in this frame, not in the next one's wait.
        glFinish();
        const double cpu = ProcessCpuSeconds() - startCpu;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The frame's start on the monotonic clock, to find it in a profile (perf record -k mono).
        const double at = std::chrono::duration<double>(start.time_since_epoch()).count();
        const Vask::RenderStats& stats = Vask::GetRenderStats();
        // Read outside the frame's timing: since the last reading, so the few microseconds
        // between frames count with the frame.
        const long stealNow = HostStealTicks();
        const long steal = stealNow >= 0 && stealBefore >= 0 ? stealNow - stealBefore : -1;
        stealBefore = stealNow;
        std::fprintf(results, "frame %d %.6f %.6f %ld %.6f %ld %.3f %ld %ld %ld\n", frame, wall * 1000.0,
                     cpu * 1000.0, stats.textureBinds, at, ResidentKiB(), BoardZoom(), stats.drawCalls,
                     stats.targetSwitches, steal);
        if (frame == kMenuFrame)
            std::fprintf(results, "menu_rss %ld\n", StatusKiB("VmRSS:"));
        if (frame == kFirstMeasuredFrame && !DemoBoardShown())
        {
            std::fprintf(stderr, "bench_frames: the demo board is not up at frame %d\n", frame);
            return 1;
        }
    }
    controller.Terminate();
    std::fclose(results);
    return 0;
}

struct Frame
{
    int index = 0;
    float zoom = 0;
    double wall = 0;
    double cpu = 0;
    long binds = 0;
    long draws = 0;
    long residentKiB = 0;
    long targets = 0;
    double at = 0;
    long steal = -1;
};

struct Run
{
    std::vector<Frame> frames;
    long menuRssKiB = 0;
    long peakRssKiB = 0;
    // The host's steal over the whole run and the run's wall clock, for the share it took.
    long stealTicks = -1;
    double seconds = 0;
};

// Runs one child with a fresh player folder holding the kit's stage-3 profile.
bool RunOnce(bool keepDriverMemory, Run* run, std::string* error)
{
    std::string pattern = (fs::temp_directory_path() / "vask-frames.XXXXXX").string();
    if (!mkdtemp(pattern.data()))
    {
        *error = "no scratch folder";
        return false;
    }
    const std::string folder = pattern;
    for (const char* sub : {"config", "data/skelvander", "cache", "home"})
        fs::create_directories(folder + "/" + sub);
    const std::string profile = VASK_MKPROFILE + " " + folder + "/data/skelvander Ann:stage-3 >/dev/null";
    if (std::system(profile.c_str()) != 0)
    {
        *error = "mkprofile failed";
        fs::remove_all(folder);
        return false;
    }

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
    {
        *error = "no pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string log = folder + "/game.log";
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const std::string frames = "--frames=" + std::to_string(gFrames);
    const char* argv[] = {"bench_frames", kChildFlag, folder.c_str(), keepDriverMemory ? "keep" : "default",
                          frames.c_str(), nullptr};
    pid_t pid = 0;
    const long stealAtStart = HostStealTicks();
    const auto startedAt = std::chrono::steady_clock::now();
    const int spawned =
        posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    char buffer[65536];
    for (ssize_t got; spawned == 0 && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, size_t(got));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    const bool ended = spawned == 0 && wait4(pid, &status, 0, &usage) == pid;
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        std::ifstream in(log);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        *error = "the game's run failed: " + text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
        fs::remove_all(folder);
        return false;
    }
    fs::remove_all(folder);
    const long stealAtEnd = HostStealTicks();
    run->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count();
    run->stealTicks = stealAtStart >= 0 && stealAtEnd >= 0 ? stealAtEnd - stealAtStart : -1;
    run->peakRssKiB = usage.ru_maxrss;
    std::istringstream lines(output);
    std::string word;
    while (lines >> word)
    {
        if (word == "frame")
        {
            int frame = 0;
            Frame f;
            lines >> frame >> f.wall >> f.cpu >> f.binds >> f.at >> f.residentKiB >> f.zoom >> f.draws >>
                f.targets >> f.steal;
            f.index = frame;
            if (frame >= kFirstMeasuredFrame)
                run->frames.push_back(f);
        }
        else if (word == "menu_rss")
            lines >> run->menuRssKiB;
    }
    return !run->frames.empty();
}

// The value at the given fraction of the sorted values (nearest rank).
double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(fraction * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

void Report(benchmark::State& state, const std::string& prefix, const std::vector<Run>& runs)
{
    std::vector<double> wall, cpu, binds;
    double peak = 0, menu = 0, play = 0;
    double stealSeconds = 0, processorSeconds = 0;
    bool stealKnown = true;
    for (const Run& run : runs)
    {
        stealKnown = stealKnown && run.stealTicks >= 0;
        stealSeconds += double(run.stealTicks) / double(sysconf(_SC_CLK_TCK));
        processorSeconds += run.seconds * double(sysconf(_SC_NPROCESSORS_ONLN));
        for (const Frame& f : run.frames)
        {
            wall.push_back(f.wall);
            cpu.push_back(f.cpu);
            binds.push_back(double(f.binds));
            play = std::max(play, double(f.residentKiB) / 1024.0);
        }
        peak = std::max(peak, double(run.peakRssKiB) / 1024.0);
        menu = std::max(menu, double(run.menuRssKiB) / 1024.0);
    }
    if (wall.empty())
        return;
    const double median = Percentile(wall, 0.5), p99 = Percentile(wall, 0.99);
    const double cpuMedian = Percentile(cpu, 0.5), cpuP99 = Percentile(cpu, 0.99);
    state.counters[prefix + "median_ms"] = median;
    state.counters[prefix + "p99_ms"] = p99;
    state.counters[prefix + "max_ms"] = Percentile(wall, 1.0);
    state.counters[prefix + "p99_over_median"] = p99 / median;
    state.counters[prefix + "cpu_median_ms"] = cpuMedian;
    state.counters[prefix + "cpu_p99_ms"] = cpuP99;
    state.counters[prefix + "cpu_p99_over_median"] = cpuP99 / cpuMedian;
    state.counters[prefix + "peak_rss_mib"] = peak;
    state.counters[prefix + "menu_rss_mib"] = menu;
    state.counters[prefix + "play_rss_mib"] = play;
    state.counters[prefix + "binds_median"] = Percentile(binds, 0.5);
    state.counters[prefix + "binds_max"] = Percentile(binds, 1.0);
    state.counters[prefix + "frames"] = double(wall.size());
    if (stealKnown && processorSeconds > 0)
        state.counters[prefix + "host_steal_pct"] = 100.0 * stealSeconds / processorSeconds;
}

void BM_BusyLevelFrames(benchmark::State& state)
{
    std::vector<Run> kept, defaults;
    for (auto _ : state)
    {
        for (int pair = 0; pair < gPairs; ++pair)
        {
            for (int i = 0; i < 2; ++i)
            {
                const bool keep = (pair + i) % 2 == 0;
                Run run;
                std::string error;
                if (!RunOnce(keep, &run, &error))
                {
                    state.SkipWithError(error.c_str());
                    return;
                }
                (keep ? kept : defaults).push_back(std::move(run));
            }
        }
    }
    Report(state, "kept_", kept);
    Report(state, "default_", defaults);
    if (!gDetailPath.empty())
    {
        std::ofstream detail(gDetailPath);
        detail << "setting run frame wall_ms cpu_ms binds draws zoom targets start_s steal_ticks\n";
        for (const auto& [name, runs] : {std::pair{"kept", &kept}, std::pair{"default", &defaults}})
            for (size_t run = 0; run < runs->size(); ++run)
                for (const Frame& f : (*runs)[run].frames)
                    detail << name << ' ' << run << ' ' << f.index << ' ' << f.wall << ' ' << f.cpu << ' '
                           << f.binds << ' ' << f.draws << ' ' << f.zoom << ' ' << f.targets << ' '
                           << std::to_string(f.at) << ' ' << f.steal << '\n';
    }
}
BENCHMARK(BM_BusyLevelFrames)->Unit(benchmark::kSecond)->Iterations(1);

// Takes --frames=N, --pairs=N and --detail=FILE out of the command line.
void TakeOwnFlags(int* argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < *argc; ++i)
    {
        if (std::strncmp(argv[i], "--frames=", 9) == 0)
            gFrames = std::max(kFirstMeasuredFrame + 1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--pairs=", 8) == 0)
            gPairs = std::max(1, std::atoi(argv[i] + 8));
        else if (std::strncmp(argv[i], "--detail=", 9) == 0)
            gDetailPath = argv[i] + 9;
        else
            argv[kept++] = argv[i];
    }
    *argc = kept;
}

} // namespace

int main(int argc, char** argv)
{
    // The allocator as the game's process has it: no restart for huge pages.
    TakeOwnFlags(&argc, argv);
    if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0)
        return RunChild(argv[2], std::strcmp(argv[3], "keep") == 0);
    return VaskBench::RunBenchmarks(argc, argv);
}
