// leveldump: level files as text, checked, covered by shots, or drawn.
//
//   leveldump FILE...                          each file's objects as text
//   leveldump --check FILE...                  the rules' expectations of every level
//   leveldump --shots BASE FILE...             pegs touched by shots across the aiming range
//   leveldump --png OUT.png [--base BASE] FILE...   a picture (a sheet for several files)
//   leveldump --thumbnails OUT.png --cel WxH --columns N [--night] FILE...
//                                              the level picker's sheet, one cel a level
//
// Exit status: 0 when everything passed, 1 when a file is damaged or fails, 2 for bad usage.

#include "TarnLib/DataReaderException.h"
#include "framework/core/VaskCommon.h"
#include "game/Field/PhysObj.h"
#include "platform/AtomicFile.h"
#include "platform/CommandLineHelp.h"
#include "tools/leveldump/LevelCheck.h"
#include "tools/leveldump/LevelPicture.h"
#include "tools/leveldump/LevelText.h"
#include "tools/leveldump/ShotCoverage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Reads a file, printing why when it cannot; the header's version and flag go to header.
bool Load(const std::string& path, LevelFile::ObjectList& objects, std::string* header = nullptr)
{
    std::optional<std::vector<uint8_t>> bytes = ReadRegularFile(path, LevelFile::kMaxFileSize);
    if (!bytes)
    {
        std::fprintf(stderr, "leveldump: cannot read %s\n", path.c_str());
        return false;
    }
    try
    {
        LevelFile::Read(bytes->data(), bytes->size(), objects);
    }
    catch (const DataReaderException& e)
    {
        const std::string why = VaskCommon::WStringToUTF8String(e.GetMessage());
        std::fprintf(stderr, "leveldump: %s is damaged%s%s\n", path.c_str(), why.empty() ? "" : ": ",
                     why.c_str());
        return false;
    }
    if (header && bytes->size() >= 5)
    {
        const int version = (*bytes)[0] | (*bytes)[1] << 8 | (*bytes)[2] << 16 | (*bytes)[3] << 24;
        *header = "version " + std::to_string(version) + ", sync flag " + std::to_string((*bytes)[4]) + ", " +
                  std::to_string(objects.size()) + " objects";
    }
    return true;
}

struct ThumbnailOptions
{
    int celW = 0;
    int celH = 0;
    int columns = 0;
    bool night = false;
};

// "--thumbnails OUT.png --cel WxH --columns N [--night]": the options, and where the files begin.
bool ParseThumbnailOptions(const std::vector<std::string>& args, ThumbnailOptions& options, size_t& first)
{
    size_t i = 2;
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i)
    {
        if (args[i] == "--night")
            options.night = true;
        else if (args[i] == "--cel" && i + 1 < args.size())
        {
            char x = 0;
            if (std::sscanf(args[++i].c_str(), "%d%c%d", &options.celW, &x, &options.celH) != 3 || x != 'x')
                return false;
        }
        else if (args[i] == "--columns" && i + 1 < args.size())
            options.columns = std::atoi(args[++i].c_str());
        else
            return false;
    }
    first = i;
    return args.size() > 1 && options.celW > 0 && options.celH > 0 && options.columns > 0;
}

const char kUsage[] = "usage: leveldump FILE...\n"
                      "       leveldump --check FILE...\n"
                      "       leveldump --shots BASE FILE...\n"
                      "       leveldump --png OUT.png [--base BASE] FILE...\n"
                      "       leveldump --thumbnails OUT.png --cel WxH --columns N [--night] FILE...\n";

int Usage()
{
    return Vask::UsageError(kUsage);
}

} // namespace

int main(int argc, char** argv)
{
    if (Vask::PrintUsageIfAsked(argc, argv, kUsage))
        return 0;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return Usage();
    PhysObj::mFastLoad = true; // a tool draws no game images
    const std::string mode = args[0].rfind("--", 0) == 0 ? args[0] : "";
    size_t first = mode.empty() ? 0 : 1;
    LevelFile::ObjectList base;
    std::string png;
    ThumbnailOptions thumbs;
    if (mode == "--thumbnails")
    {
        if (!ParseThumbnailOptions(args, thumbs, first))
            return Usage();
        png = args[1];
    }
    else if (mode == "--shots" || mode == "--png")
    {
        if (args.size() < 3)
            return Usage();
        if (mode == "--png")
        {
            png = args[1];
            first = 2;
            if (args.size() > 3 && args[2] == "--base")
            {
                if (!Load(args[3], base))
                    return 1;
                first = 4;
            }
        }
        else
        {
            if (!Load(args[1], base))
                return 1;
            first = 2;
        }
    }
    else if (!mode.empty() && mode != "--check")
        return Usage();
    if (first >= args.size())
        return Usage();

    bool ok = true;
    std::vector<std::pair<std::string, LevelFile::ObjectList>> pictures;
    for (size_t i = first; i < args.size(); ++i)
    {
        const std::string& path = args[i];
        LevelFile::ObjectList objects;
        std::string header;
        if (!Load(path, objects, &header))
        {
            ok = false;
            continue;
        }
        const std::string name = BaseName(path);
        if (mode.empty())
            std::printf("%s: %s\n%s", name.c_str(), header.c_str(), DescribeLevel(objects).c_str());
        else if (mode == "--check")
        {
            std::vector<std::string> problems = CheckLevel(objects);
            for (const std::string& problem : problems)
                std::printf("%s: %s\n", name.c_str(), problem.c_str());
            ok = ok && problems.empty();
        }
        else if (mode == "--shots")
        {
            LevelFile::ObjectList field = base;
            field.insert(field.end(), objects.begin(), objects.end());
            const ShotCoverage coverage = RunShots(field);
            std::printf("%s: %d of %d pegs touched by %d shots (%.1f%%)\n", name.c_str(), coverage.mTouched,
                        coverage.mPegs, coverage.mShots, 100 * coverage.Fraction());
            // The base's objects are shared between levels: read it again for the next one.
            base.clear();
            ok = Load(args[1], base) && ok;
        }
        else
        {
            LevelFile::ObjectList field = base;
            field.insert(field.end(), objects.begin(), objects.end());
            pictures.emplace_back(name, field);
        }
    }
    if (mode == "--check" && ok)
        std::printf("leveldump: %zu levels pass\n", args.size() - first);
    if (mode == "--thumbnails")
    {
        // A sheet with a level missing would shift every later cel: write none.
        if (ok && !DrawThumbnailSheet(pictures, png, thumbs.celW, thumbs.celH, thumbs.columns, thumbs.night))
        {
            std::fprintf(stderr, "leveldump: cannot write %s\n", png.c_str());
            ok = false;
        }
    }
    else if (!png.empty() && !pictures.empty() && !DrawLevelSheet(pictures, png))
    {
        std::fprintf(stderr, "leveldump: cannot write %s\n", png.c_str());
        ok = false;
    }
    return ok ? 0 : 1;
}
