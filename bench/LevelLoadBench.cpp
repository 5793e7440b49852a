// Starts each generated level on a board the way a game does, headless at 960x640: the level
// file over the base file, the background picture decoded from the bundle, and the level set
// up. Reports the slowest level and the mean; the goal: the slowest under 30 ms.

#include "framework/app/VaskAppBase.h"
#include "framework/graphics/ImageService.h"
#include "game/SkelvanderApp.h"
#include "game/play/Board.h"
#include "platform/PlatformEnvironment.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

std::vector<std::string> StageLevelPaths()
{
    std::vector<std::string> paths;
    const std::filesystem::path dir = std::filesystem::path(VASK_BUNDLE_DIR) / "levels";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.path().extension() == ".dat" && entry.path().filename().string()[0] == 's')
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

void BM_StartEachLevel(benchmark::State& state)
{
    const std::vector<std::string> paths = StageLevelPaths();
    if (paths.size() != 115)
    {
        state.SkipWithError("the bundle's 115 level files are missing; build the bundle first");
        return;
    }
    PlatformEnvironment::SetBundleDir(std::string(VASK_BUNDLE_DIR) + "/");
    VaskAppBase::mResPathPrefix = "960x640/";

    ImageService images;
    SkelvanderApp app;
    app.SetImageService(&images);
    {
        Board board(&app);
        double worst = 0, total = 0;
        int loads = 0;
        for (auto _ : state)
            for (const std::string& path : paths)
            {
                const auto start = std::chrono::steady_clock::now();
                const bool loaded = board.Levels().LoadLevel(path);
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count();
                if (!loaded)
                {
                    state.SkipWithError(("could not load " + path).c_str());
                    return;
                }
                worst = std::max(worst, ms);
                total += ms;
                ++loads;
            }
        state.counters["worst_ms"] = worst;
        state.counters["mean_ms"] = loads ? total / loads : 0.0;
    }
}
BENCHMARK(BM_StartEachLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
