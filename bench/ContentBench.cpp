// Patch archives: loading a 32 MiB-body archive beside raw zlib inflate of the same stream, and
// applying a patch that changes 20 of 200 files (10 MiB) beside copying and hashing that folder.

#include "content/Archive.h"
#include "content/FileHash.h"
#include "content/FolderTree.h"
#include "framework/core/VaskCommon.h"
#include "platform/Sha256.h"
#include "tools/mkpatch/ArchiveWriter.h"
#include "tools/mkpatch/PatchMaker.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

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
    uint32_t x = seed;
    while (text.size() < size)
    {
        x = x * 1103515245u + 12345u;
        text += (x >> 16) % 5 == 0 ? std::string(1, char(x >> 8)) : words[(x >> 20) % 8];
    }
    text.resize(size);
    return text;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string MakeTempDir()
{
    std::string pattern = (fs::temp_directory_path() / "vaskbench.XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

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
        auto digest = Vask::Sha256::Of(data.data(), data.size());
        w.PutEntry(0, std::string(digest.begin(), digest.end()), L"big.bin");
        w.PutU32(1);
        w.PutTag("ADD ");
        w.PutU32(0);
        w.PutU32(uint32_t(data.size()));
        w.PutBytes(data);
        bodySize = w.Body().size();
        stream = ArchiveWriter::Compress(w.Body());
        WriteFile(path, ArchiveWriter::WithHeader(stream));
    }
    ~BigArchive() { fs::remove_all(folder); }
};

BigArchive& Big()
{
    static BigArchive archive;
    return archive;
}

void BM_LoadArchive32MiB(benchmark::State& state)
{
    BigArchive& big = Big();
    for (auto _ : state)
    {
        Archive archive;
        if (!archive.LoadFromFile(big.path))
            state.SkipWithError(archive.GetError().c_str());
        benchmark::DoNotOptimize(archive.GetInstructions().size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(big.bodySize));
}
BENCHMARK(BM_LoadArchive32MiB)->Unit(benchmark::kMillisecond);

void BM_RawInflate32MiB(benchmark::State& state)
{
    BigArchive& big = Big();
    std::string out(big.bodySize, '\0');
    for (auto _ : state)
    {
        uLongf size = uLongf(out.size());
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(big.stream.data()), uLong(big.stream.size())) != Z_OK)
            state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(big.bodySize));
}
BENCHMARK(BM_RawInflate32MiB)->Unit(benchmark::kMillisecond);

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
            std::string name = "d" + std::to_string(i % 10) + "/f" + std::to_string(i) + ".dat";
            std::string data = Payload(50 << 10, unsigned(i + 1));
            WriteFile(pristine + "/" + name, data);
            if (i % 10 == 0)
                data.replace(1000, 100, Payload(300, unsigned(i + 1000)));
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
    if (!archive.LoadFromFile(p.archivePath))
        state.SkipWithError(archive.GetError().c_str());
    for (auto _ : state)
    {
        state.PauseTiming();
        RemoveTree(p.target);
        CopyTree(p.pristine, p.target);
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
        RemoveTree(copy);
        state.ResumeTiming();
        CopyTree(p.pristine, copy);
        for (const auto& file : fs::recursive_directory_iterator(copy))
        {
            if (file.is_regular_file())
                benchmark::DoNotOptimize(FileMatchesEntry(file.path().string(), &entry));
        }
    }
}
BENCHMARK(BM_CopyAndHash200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
