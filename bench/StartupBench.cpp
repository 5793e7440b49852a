// The game's real start-up at 960x640 on the headless display, beside a plain libpng decode of
// the same picture files. One start-up is the application object's constructor, Init (settings,
// start-up groups, music, catalogues, the loading screen), the loading procedure on this thread,
// the completion hook and the main menu's groups; the loading bar's clock is not waited for.
// Reported: both times per run, as wall time and as the process's processor time, and their
// ratios (the start-up's goal is at most 1.5 times the plain decode; processor time is the steady
// figure on a loaded machine), the distinct files and the decodes a start-up made (more decodes
// than files means a file was decoded twice).
#include "bench/BenchMain.h"
#include "bench/PngDecodeLog.h"
#include "bench/ThreadClock.h"
#include "framework/app/AppServices.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "platform/PlatformEnvironment.h"
#include "platform/Preferences.h"
#include "platform/host/HeadlessDisplay.h"
#include "platform/host/ScreenTarget.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

using DecodeLog = VaskBench::PngDecodeLog;
using VaskBench::ThePngDecodeLog;

// Settings and documents in a scratch folder for one start-up.
struct Scratch
{
    Scratch()
    {
        mDir = fs::temp_directory_path() / ("startup-bench-" + std::to_string(::getpid()));
        fs::remove_all(mDir);
        fs::create_directories(mDir / "config");
        fs::create_directories(mDir / "docs");
        Vask::Preferences::SetSharedDirectory((mDir / "config").string());
        Vask::PlatformEnvironment::SetDocumentsDir((mDir / "docs").string());
    }
    ~Scratch()
    {
        Vask::Preferences::SetSharedDirectory(Vask::Preferences::DefaultDirectory());
        Vask::PlatformEnvironment::SetDocumentsDir("");
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }
    fs::path mDir;
};

// Wall and processor seconds of one measured piece.
struct Seconds
{
    double wall = 0.0;
    double cpu = 0.0;
};

using VaskBench::ProcessCpuSeconds;

// Measures from construction to Stop.
class Stopwatch
{
  public:
    Seconds Stop() const
    {
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - mWall).count(),
                ProcessCpuSeconds() - mCpu};
    }

  private:
    std::chrono::steady_clock::time_point mWall = std::chrono::steady_clock::now();
    double mCpu = ProcessCpuSeconds();
};

// One whole start-up; the files it decodes are added to the decode log.
Seconds StartUp()
{
    Scratch scratch;
    const Stopwatch watch;
    {
        Vask::SkelvanderApp app;
        Vask::AppServices::Options options;
        options.audioDevice = false;
        Vask::AppServices::Install(&app, options);
        ThePngDecodeLog().on = true;
        app.Init();
        app.mLoadingThreadStarted = true;
        app.LoadingThreadProc();
        app.mLoadingThreadCompleted = true;
        app.LoadingThreadCompleted();
        app.LoadMainMenuResources();
        ThePngDecodeLog().on = false;
        app.Shutdown();
        Vask::AppServices::Uninstall(&app);
    }
    return watch.Stop();
}

// Decodes each file to RGBA with libpng's simplified interface; the seconds it took.
Seconds PlainDecode(const std::set<std::string>& paths)
{
    const Stopwatch watch;
    std::vector<uint8_t> pixels;
    for (const std::string& path : paths)
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            continue;
        image.format = PNG_FORMAT_RGBA;
        pixels.resize(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    return watch.Stop();
}

void BM_StartUpBesidePlainDecode(benchmark::State& state)
{
    // The game's process keeps freed memory for reuse (its entry point sets the allocator up
    // before anything else); the start-up measured here runs in the same setting.
    Vask::AppServices::PrepareProcess();
    Vask::PlatformEnvironment::SetBundleDir(VASK_BUNDLE_DIR);
    Vask::PlatformEnvironment::SetDisplaySize(640, 960);
    std::string error;
    auto display = Vask::HeadlessDisplay::Open(&error);
    if (!display || !display->MainContext().MakeCurrent())
    {
        state.SkipWithError(("no headless display: " + error).c_str());
        return;
    }
    auto screen = Vask::ScreenTarget::Create(640, 960, &error);
    if (!screen)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    screen->Bind();

    DecodeLog& log = ThePngDecodeLog();
    log.paths.clear();
    log.decodes = 0;
    Seconds startUp;
    Seconds decode;
    for (auto _ : state)
    {
        const Seconds one = StartUp();
        const Seconds plain = PlainDecode(log.paths);
        startUp.wall += one.wall;
        startUp.cpu += one.cpu;
        decode.wall += plain.wall;
        decode.cpu += plain.cpu;
        state.SetIterationTime(one.wall);
    }
    const double runs = double(state.iterations());
    state.counters["startup_ms"] = startUp.wall / runs * 1000.0;
    state.counters["png_decode_ms"] = decode.wall / runs * 1000.0;
    state.counters["ratio"] = decode.wall > 0.0 ? startUp.wall / decode.wall : 0.0;
    state.counters["startup_cpu_ms"] = startUp.cpu / runs * 1000.0;
    state.counters["png_decode_cpu_ms"] = decode.cpu / runs * 1000.0;
    state.counters["cpu_ratio"] = decode.cpu > 0.0 ? startUp.cpu / decode.cpu : 0.0;
    state.counters["png_files"] = double(log.paths.size());
    state.counters["png_decodes"] = double(log.decodes) / runs;
    screen.reset();
    display->MainContext().Release();
    Vask::ResetLayoutConstantsForTesting();
}

BENCHMARK(BM_StartUpBesidePlainDecode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // The allocator as the game's process has it: no restart for huge pages.
    return VaskBench::RunBenchmarks(argc, argv);
}
