// The game's real start-up at 960x640 on the headless display, beside a plain libpng decode of
// the same picture files. One start-up is the application object's constructor, Init (settings,
// start-up groups, music, catalogues, the loading screen), the loading procedure on this thread,
// the completion hook and the main menu's groups; the loading bar's clock is not waited for.
// Reported: both times per run and their ratio (the start-up's goal is at most 1.5 times the
// plain decode).
#include "framework/app/AppServices.h"
#include "framework/resources/ResourceManager.h"
#include "game/LayoutConstants.h"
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

namespace
{

namespace fs = std::filesystem;

// The picture files the resource manager loads, as it loads them.
struct PathLog : Vask::ResourceManager
{
    using ResourceManager::ResourceManager;
    bool DoLoadImage(ImageRes* res) override
    {
        mPaths.insert(GetLoader()->GetResourceDir() + res->mPath);
        return ResourceManager::DoLoadImage(res);
    }
    std::set<std::string> mPaths;
};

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

// One whole start-up; the picture files it loaded are added to paths.
double StartUp(std::set<std::string>& paths)
{
    Scratch scratch;
    const auto start = std::chrono::steady_clock::now();
    {
        Vask::SkelvanderApp app;
        Vask::AppServices::Options options;
        options.audioDevice = false;
        Vask::AppServices::Install(&app, options);
        auto* log = new PathLog(app.mResourceManager->GetLoader());
        delete app.mResourceManager;
        app.mResourceManager = log;
        app.Init();
        app.mLoadingThreadStarted = true;
        app.LoadingThreadProc();
        app.mLoadingThreadCompleted = true;
        app.LoadingThreadCompleted();
        app.LoadMainMenuResources();
        paths.insert(log->mPaths.begin(), log->mPaths.end());
        app.Shutdown();
        Vask::AppServices::Uninstall(&app);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Decodes each file to RGBA with libpng's simplified interface; the seconds it took.
double PlainDecode(const std::set<std::string>& paths)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<uint8_t> pixels;
    for (const std::string& path : paths)
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, (path + ".png").c_str()) &&
            !png_image_begin_read_from_file(&image, path.c_str()))
            continue;
        image.format = PNG_FORMAT_RGBA;
        pixels.resize(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StartUpBesidePlainDecode(benchmark::State& state)
{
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

    std::set<std::string> paths;
    double startUp = 0.0;
    double decode = 0.0;
    for (auto _ : state)
    {
        const double one = StartUp(paths);
        const double plain = PlainDecode(paths);
        startUp += one;
        decode += plain;
        state.SetIterationTime(one);
    }
    const double runs = double(state.iterations());
    state.counters["startup_ms"] = startUp / runs * 1000.0;
    state.counters["png_decode_ms"] = decode / runs * 1000.0;
    state.counters["ratio"] = decode > 0.0 ? startUp / decode : 0.0;
    state.counters["png_files"] = double(paths.size());
    screen.reset();
    display->MainContext().Release();
    Vask::ResetLayoutConstantsForTesting();
}

BENCHMARK(BM_StartUpBesidePlainDecode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
