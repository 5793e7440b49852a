// Patch archives: loading a 32 MiB-body archive beside raw zlib inflate of the same stream (and
// both interleaved in one benchmark that reports the throughput ratio), and applying a patch
// that changes 20 of 200 files (10 MiB) beside copying and hashing that folder.

#include "bench/ThreadClock.h"
#include "content/Archive.h"
#include "content/FileHash.h"
#include "content/FolderTree.h"
#include "framework/core/VaskCommon.h"
#include "platform/Sha256.h"
#include "tools/mkpatch/ArchiveWriter.h"
#include "tools/mkpatch/PatchMaker.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace Vask::DiffArchive;

namespace
{

namespace fs = std::filesystem;

// Text-like bytes that compress about as well as game data does.
std::string Payload(size_t size, unsigned seed)
{
    static const char* words[] = {"peg ", "ball ", "launcher ", "bucket ", "orange ", "blue ", "42 ", "\n"};
    std::string text;
    text.reserve(size);
    // A fixed seed gives the same bytes in every run, so timings stay comparable; the unsigned
    // arithmetic simply wraps.
    uint32_t x = seed;
    while (text.size() < size)
    {
        x = x * 1103515245u + 12345u;
        // Picks come from the higher bits because the low bits of such a generator repeat quickly.
        // About one append in five is a single raw byte, which keeps the text from compressing too
        // well.
        text += (x >> 16) % 5 == 0 ? std::string(1, char(x >> 8)) : words[(x >> 20) % 8];
    }
    // The last word may run past size, so the excess is cut off.
    text.resize(size);
    return text;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are flushed before
    // anyone reads the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string MakeTempDir()
{
    std::string pattern = (fs::temp_directory_path() / "vaskbench.XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so the string then holds the real folder
    // name.
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

// One archive whose single instruction adds one 32 MiB file. It keeps the compressed stream in
// memory as well as on disk, so the loader and raw zlib work on identical data. folder is declared
// before path because path is built from it.
struct BigArchive
{
    std::string folder = MakeTempDir();
    std::string path = folder + "/big.vzu";
    std::string stream;
    size_t bodySize = 0;

    BigArchive()
    {
        const std::string data = Payload(32 << 20, 3);
        ArchiveWriter w;
        w.PutU32(0);
        w.PutU32(1);
        // The digest covers the plain data, before any compression.
        auto digest = Vask::Sha256::Of(data.data(), data.size());
        w.PutEntry(0, std::string(digest.begin(), digest.end()), L"big.bin");
        w.PutU32(1);
        w.PutTag("ADD ");
        w.PutU32(0);
        w.PutU32(uint32_t(data.size()));
        w.PutBytes(data);
        // Measured before compression: the 33,554,432 data bytes plus the fields around them. The
        // inflate benchmarks size their output buffer from it.
        bodySize = w.Body().size();
        // Kept without the header, since uncompress expects a bare zlib stream; the header goes
        // just into the file.
        stream = ArchiveWriter::Compress(w.Body());
        WriteFile(path, ArchiveWriter::WithHeader(stream));
    }
    ~BigArchive() { fs::remove_all(folder); }
};

BigArchive& Big()
{
    // Built on first use, so a filtered run that never needs it doesn't pay for it. The static's
    // destructor removes the folder at normal exit.
    static BigArchive archive;
    return archive;
}

void BM_LoadArchive32MiB(benchmark::State& state)
{
    BigArchive& big = Big();
    for (auto _ : state)
    {
        // A fresh archive for each iteration, so its destruction is part of the measured time.
        Archive archive;
        if (!archive.LoadFromFile(big.path))
            state.SkipWithError(archive.GetError().c_str());
        benchmark::DoNotOptimize(archive.GetInstructions().size());
    }
    // Counts uncompressed body bytes, as the raw inflate benchmark does, so the two rates compare
    // directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(big.bodySize));
}
BENCHMARK(BM_LoadArchive32MiB)->Unit(benchmark::kMillisecond);

void BM_RawInflate32MiB(benchmark::State& state)
{
    BigArchive& big = Big();
    std::string out(big.bodySize, '\0');
    for (auto _ : state)
    {
        // uncompress reads the capacity from size and writes the produced length back, so it is
        // set again for each call.
        uLongf size = uLongf(out.size());
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(big.stream.data()), uLong(big.stream.size())) != Z_OK)
            state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(big.bodySize));
}
BENCHMARK(BM_RawInflate32MiB)->Unit(benchmark::kMillisecond);

// Loading the archive and raw inflate of its stream, one after the other in every iteration, so
// both see the same load on the machine. Reported: the milliseconds of each and the loader's
// throughput as a share of raw inflate's (the goal is at least 0.5), by the wall clock and by the
// thread's processor time (the steadier figure on a loaded machine).
void BM_LoadBesideRawInflate(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    using VaskBench::ThreadCpuSeconds;
    BigArchive& big = Big();
    std::string out(big.bodySize, '\0');
    double loadWall = 0, inflateWall = 0, loadCpu = 0, inflateCpu = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        const double startCpu = ThreadCpuSeconds();
        {
            // The inner block destroys the archive before the middle clock readings, so freeing it
            // is charged to the load and not to the inflate.
            Archive archive;
            if (!archive.LoadFromFile(big.path))
                state.SkipWithError(archive.GetError().c_str());
            benchmark::DoNotOptimize(archive.GetInstructions().size());
        }
        const auto middle = Clock::now();
        const double middleCpu = ThreadCpuSeconds();
        uLongf size = uLongf(out.size());
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(big.stream.data()), uLong(big.stream.size())) != Z_OK)
            state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(out.data());
        const auto end = Clock::now();
        const double endCpu = ThreadCpuSeconds();
        loadWall += std::chrono::duration<double>(middle - start).count();
        inflateWall += std::chrono::duration<double>(end - middle).count();
        loadCpu += middleCpu - startCpu;
        inflateCpu += endCpu - middleCpu;
    }
    const double runs = double(state.iterations());
    state.counters["load_ms"] = loadWall / runs * 1000.0;
    state.counters["inflate_ms"] = inflateWall / runs * 1000.0;
    // Both sides yield the same body, so the inverse ratio of times is the ratio of throughputs: a
    // 100 ms load beside a 60 ms inflate gives 0.6.
    state.counters["load_over_inflate"] = loadWall > 0 ? inflateWall / loadWall : 0;
    state.counters["load_cpu_ms"] = loadCpu / runs * 1000.0;
    state.counters["inflate_cpu_ms"] = inflateCpu / runs * 1000.0;
    state.counters["cpu_load_over_inflate"] = loadCpu > 0 ? inflateCpu / loadCpu : 0;
}
BENCHMARK(BM_LoadBesideRawInflate)->Unit(benchmark::kMillisecond)->Iterations(10);

// 200 files of about 50 KiB (10 MiB), a patch changing 20 of them.
struct PatchedFolder
{
    std::string folder = MakeTempDir();
    std::string pristine = folder + "/pristine";
    std::string target = folder + "/target";
    std::string archivePath = folder + "/update.vzu";

    PatchedFolder()
    {
        for (int i = 0; i < 200; ++i)
        {
            // File 37 becomes d7/f37.dat. The changed files are the multiples of 10, so all 20 of
            // them lie in d0.
            std::string name = "d" + std::to_string(i % 10) + "/f" + std::to_string(i) + ".dat";
            std::string data = Payload(50 << 10, unsigned(i + 1));
            WriteFile(pristine + "/" + name, data);
            // Puts 300 bytes in place of 100 at offset 1000, so the file grows from 51,200 to
            // 51,400 bytes and everything after the edit shifts by 200. Seeds from 1000 up stay
            // clear of the 1 to 200 used for the files.
            if (i % 10 == 0)
                data.replace(1000, 100, Payload(300, unsigned(i + 1000)));
            // Unchanged files are written too, so both trees hold the same 200 names and differ in
            // content alone.
            WriteFile(folder + "/new/" + name, data);
        }
        std::string bytes, error;
        if (!MakePatch(pristine, folder + "/new", false, &bytes, &error))
            std::abort();
        WriteFile(archivePath, bytes);
    }
    ~PatchedFolder() { fs::remove_all(folder); }
};

PatchedFolder& Patched()
{
    static PatchedFolder folder;
    return folder;
}

void BM_ApplyPatch20Of200(benchmark::State& state)
{
    PatchedFolder& p = Patched();
    Archive archive;
    // An error set before the loop makes the library run no iterations, so the apply step is not
    // reached with an unloaded archive.
    if (!archive.LoadFromFile(p.archivePath))
        state.SkipWithError(archive.GetError().c_str());
    for (auto _ : state)
    {
        state.PauseTiming();
        // The previous iteration left the target patched, so it is rebuilt from the pristine copy
        // while the clock is stopped; just the apply step is timed.
        RemoveTree(p.target);
        Vask::VaskCommon::CopyDirectory(p.pristine, p.target);
        state.ResumeTiming();
        if (archive.RunInstructions(Vask::VaskCommon::UTF8StringToWString(p.target)) != Archive::kApplied)
            state.SkipWithError("apply failed");
    }
}
BENCHMARK(BM_ApplyPatch20Of200)->Unit(benchmark::kMillisecond);

void BM_CopyAndHash200(benchmark::State& state)
{
    PatchedFolder& p = Patched();
    const std::string copy = p.folder + "/copy";
    CabinetEntry entry(L"x");
    for (auto _ : state)
    {
        state.PauseTiming();
        // Here just the removal of the old copy is untimed; the copying is part of the baseline.
        RemoveTree(copy);
        state.ResumeTiming();
        Vask::VaskCommon::CopyDirectory(p.pristine, copy);
        for (const auto& file : fs::recursive_directory_iterator(copy))
        {
            // The recursive walk also yields the folders d0 to d9, which have no content to hash.
            if (file.is_regular_file())
                benchmark::DoNotOptimize(FileMatchesEntry(file.path().string(), &entry));
        }
    }
}
BENCHMARK(BM_CopyAndHash200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
