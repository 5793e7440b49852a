// A real launch of the game beside a peer doing the same platform work with none of the game's
// code. The launch is the built program run as a process, `skelvander --headless --display
// 960x640 --quit-when-ready`, with a player folder holding one profile, from exec to its exit
// after the first frame drawn with the loading screen's start button up (the local time pinned to
// noon, so the day art loads). The peer is bench_launch_peer: SDL's audio, a surfaceless EGL
// context with OpenGL ES 1.1, a libpng decode and a texture upload of each PNG file the launch
// decodes, one frame drawn and read back. The files are those a launch of the game in a child of
// this program decoded (its libpng set-up call wrapped), collected once before the rounds.
// Each round runs both processes, the order turning from round to round; each is timed by the
// wall clock from spawn to exit and by its processor time (user and system, from wait4, every
// thread and the re-executed image included). Reported: the medians of each and their ratios
// (launch over peer), the files and the rounds.
// --also=NAME=VALUE adds a second launch to each round with that variable in its environment
// (GLIBC_TUNABLES=glibc.malloc.hugetlb=0: without the re-execution for huge pages), reported with
// the prefix "also_".
// Run by hand: build/bench/bench_launch [--rounds=N] [--also=NAME=VALUE] [benchmark flags].
#include "bench/BenchMain.h"
#include "bench/PngDecodeLog.h"
#include "framework/app/AppController.h"
#include "framework/app/AppEntryPoints.h"
#include "framework/app/HostOptions.h"
#include "game/AppEntry.h"
#include "platform/PlatformEnvironment.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

namespace fs = std::filesystem;

constexpr const char* kCollectFlag = "--collect-child";
// The launch's flags after the program's name; a launch that never gets ready stops at the cap.
const std::vector<std::string> kLaunchFlags = {
    "--headless",       "--display",         "960x640",  "--local-time",
    "2025-03-04T12:00", "--quit-when-ready", "--frames", "3000"};
int gRounds = 7;
// NAME=VALUE: a second launch in each round with that variable in its environment.
std::string gAlso;

// Settings, saves and caches of every process in one scratch folder.
void UsePlayerFolder(const std::string& folder)
{
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
    setenv("HOME", (folder + "/home").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

bool gReady = false;

bool ReadyToStart()
{
    gReady = Vask::AppReadyToStart();
    return gReady;
}

// A launch of the game in this process with the decode log on; the decoded files go to stdout,
// one a line.
int RunCollectChild(const std::string& folder)
{
    UsePlayerFolder(folder);
    Vask::PlatformEnvironment::SetBundleDir(VASK_BUNDLE_DIR);
    std::vector<const char*> argv = {"bench_launch"};
    for (const std::string& flag : kLaunchFlags)
        argv.push_back(flag.c_str());
    Vask::HostOptions options;
    std::string error;
    if (Vask::HostOptions::FromCommandLine(int(argv.size()), argv.data(), options, error) !=
        Vask::HostOptions::Parse::Run)
    {
        std::fprintf(stderr, "bench_launch: %s\n", error.c_str());
        return 1;
    }
    // The game's own output goes to stderr, out of the list.
    std::FILE* list = fdopen(dup(STDOUT_FILENO), "w");
    if (list == nullptr || dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return 1;
    VaskBench::PngDecodeLog& log = VaskBench::ThePngDecodeLog();
    log.on = true;
    int status = 0;
    {
        Vask::AppController controller(
            options, Vask::AppEntryPoints{Vask::AppMain, Vask::AppExit, nullptr, ReadyToStart});
        controller.SetResultStream(stderr);
        status = controller.Run();
    }
    log.on = false;
    if (status != 0 || !gReady)
    {
        std::fprintf(stderr, "bench_launch: the collecting launch %s\n",
                     status != 0 ? "failed" : "never showed the start button");
        return 1;
    }
    for (const std::string& path : log.paths)
        std::fprintf(list, "%s\n", path.c_str());
    std::fclose(list);
    return 0;
}

struct Timed
{
    double wall = 0;
    double cpu = 0;
};

// Runs a program to its end with stdout and stderr in files; false with a message when it could
// not start or did not exit with status 0.
bool RunProcess(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath,
                Timed* timed, std::string* error, char* const* environment = environ)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        *error = "cannot start " + args[0] + ": " + std::strerror(spawned);
        return false;
    }
    int status = 0;
    rusage usage{};
    const bool ended = wait4(pid, &status, 0, &usage) == pid;
    timed->wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    timed->cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        std::ifstream in(errPath);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        *error = args[0] + " failed: " + text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
        return false;
    }
    return true;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The scratch folder of a run, removed at its end.
struct ScratchFolder
{
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "vask-launch.XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
    }
    std::string path;
};

void BM_LaunchBesidePeer(benchmark::State& state)
{
    ScratchFolder scratch;
    if (scratch.path.empty())
    {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string& folder = scratch.path;
    for (const char* sub : {"config", "data/skelvander", "cache", "home"})
        fs::create_directories(folder + "/" + sub);
    const std::string profile = VASK_MKPROFILE + " " + folder + "/data/skelvander Ann >/dev/null";
    if (std::system(profile.c_str()) != 0)
    {
        state.SkipWithError("mkprofile failed");
        return;
    }
    UsePlayerFolder(folder);

    // The files a launch decodes, from a launch in a child of this program.
    const std::string list = folder + "/pngs.txt";
    Timed ignored;
    std::string error;
    if (!RunProcess({"/proc/self/exe", kCollectFlag, folder}, list, folder + "/collect.log", &ignored,
                    &error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    std::istringstream lines(ReadText(list));
    size_t files = 0;
    for (std::string line; std::getline(lines, line);)
        files += line.empty() ? 0 : 1;
    if (files == 0)
    {
        state.SkipWithError("the collecting launch decoded no PNG file");
        return;
    }

    std::vector<std::string> launch = {SKELVANDER_EXE};
    launch.insert(launch.end(), kLaunchFlags.begin(), kLaunchFlags.end());
    const std::vector<std::string> peer = {VASK_LAUNCH_PEER, list};
    const std::string peerDone = "decoded " + std::to_string(files) + " files, uploaded " +
                                 std::to_string(files) + " textures, drew 1 frame";
    // The processes of a round: the launch, the peer and, with --also, the launch with one more
    // variable in its environment.
    struct Runner
    {
        std::string name;
        const std::vector<std::string>* args;
        std::vector<char*> environment;
        std::vector<double> wall, cpu;
    };
    std::vector<Runner> runners = {{"launch", &launch, {}, {}, {}}, {"peer", &peer, {}, {}, {}}};
    if (!gAlso.empty())
    {
        Runner also{"also", &launch, {}, {}, {}};
        const std::string name = gAlso.substr(0, gAlso.find('=') + 1);
        for (char** variable = environ; *variable != nullptr; ++variable)
            if (std::strncmp(*variable, name.c_str(), name.size()) != 0)
                also.environment.push_back(*variable);
        also.environment.push_back(gAlso.data());
        runners.push_back(also);
    }
    for (Runner& runner : runners)
        if (!runner.environment.empty())
            runner.environment.push_back(nullptr);
    for (auto _ : state)
    {
        for (int round = 0; round < gRounds; ++round)
        {
            // Each process takes each place in the order in turn.
            for (size_t turn = 0; turn < runners.size(); ++turn)
            {
                Runner& runner = runners[(turn + size_t(round)) % runners.size()];
                const bool game = runner.args == &launch;
                const std::string out = folder + "/" + runner.name + ".out";
                const std::string log = folder + "/" + runner.name + ".log";
                Timed timed;
                if (!RunProcess(*runner.args, out, log, &timed, &error,
                                runner.environment.empty() ? environ : runner.environment.data()))
                {
                    state.SkipWithError(error.c_str());
                    return;
                }
                const std::string output = ReadText(out);
                if (output.find(game ? "ready in frame" : peerDone.c_str()) == std::string::npos)
                {
                    error = std::string(game ? "the launch never showed the start button: "
                                             : "the peer did not do its work: ") +
                            output;
                    state.SkipWithError(error.c_str());
                    return;
                }
                runner.wall.push_back(timed.wall);
                runner.cpu.push_back(timed.cpu);
            }
        }
        state.SetIterationTime(Median(runners[0].wall));
    }
    const double pw = Median(runners[1].wall), pc = Median(runners[1].cpu);
    state.counters["peer_ms"] = pw * 1000.0;
    state.counters["peer_cpu_ms"] = pc * 1000.0;
    for (const Runner& runner : runners)
    {
        if (runner.args != &launch)
            continue;
        const std::string prefix = runner.name == "launch" ? "" : runner.name + "_";
        const double wall = Median(runner.wall), cpu = Median(runner.cpu);
        state.counters[prefix + "launch_ms"] = wall * 1000.0;
        state.counters[prefix + "wall_ratio"] = pw > 0 ? wall / pw : 0.0;
        state.counters[prefix + "launch_cpu_ms"] = cpu * 1000.0;
        state.counters[prefix + "cpu_ratio"] = pc > 0 ? cpu / pc : 0.0;
    }
    state.counters["png_files"] = double(files);
    state.counters["rounds"] = double(runners[0].wall.size());
}

BENCHMARK(BM_LaunchBesidePeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kCollectFlag) == 0)
        return RunCollectChild(argv[2]);
    // Our own flag, before Google Benchmark reads the rest.
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], "--also=", 7) == 0)
        {
            gAlso = argv[i] + 7;
            if (gAlso.find('=') == std::string::npos || gAlso[0] == '=')
            {
                std::fprintf(stderr, "bench_launch: --also needs NAME=VALUE, not \"%s\"\n", gAlso.c_str());
                return 2;
            }
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            --i;
        }
        else if (std::strncmp(argv[i], "--rounds=", 9) == 0)
        {
            gRounds = std::atoi(argv[i] + 9);
            if (gRounds < 1)
            {
                std::fprintf(stderr, "bench_launch: --rounds needs a positive number\n");
                return 2;
            }
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            --i;
        }
    }
    return VaskBench::RunBenchmarks(argc, argv);
}
