// Reads every generated level file of the bundle (the base file and the 115 stage levels),
// from bytes already in memory, without images. The goal: all of them in under 50 ms.

#include "game/Field/LevelFile.h"
#include "game/Field/PhysObj.h"
#include "platform/AtomicFile.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <vector>

using namespace Vask;

namespace
{

// Takes the files whose names start with 's' and end in ".dat", in the folder's own order, since
// only totals are reported. A file that cannot be read takes its place as an empty vector.
std::vector<std::vector<uint8_t>> StageLevelFiles()
{
    std::vector<std::vector<uint8_t>> files;
    const std::filesystem::path dir = std::filesystem::path(VASK_BUNDLE_DIR) / "levels";
    // With an error code the iterator gives an empty range for a missing folder instead of
    // throwing, so the caller's count check reports it.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
    {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".dat" && name[0] == 's')
            files.push_back(ReadRegularFile(entry.path().string(), LevelFile::kMaxFileSize)
                                .value_or(std::vector<uint8_t>()));
    }
    return files;
}

void BM_ReadAllStageLevels(benchmark::State& state)
{
    // Read before the timed loop, so disk access stays out of the result.
    const std::vector<std::vector<uint8_t>> files = StageLevelFiles();
    if (files.size() != 115)
    {
        state.SkipWithError("the bundle's 115 level files are missing; build the bundle first");
        return;
    }
    PhysObj::mFastLoad = true;
    size_t objects = 0;
    for (auto _ : state)
    {
        // Reset on each pass, so the counter shows the objects of one pass however many iterations
        // run.
        objects = 0;
        for (const std::vector<uint8_t>& bytes : files)
        {
            LevelFile::ObjectList level;
            LevelFile::Read(bytes.data(), bytes.size(), level);
            objects += level.size();
        }
        // Keeps the compiler from dropping the count as unused work.
        benchmark::DoNotOptimize(objects);
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_ReadAllStageLevels)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
