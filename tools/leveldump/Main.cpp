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
#include "tools/leveldump/LevelCheck.h"
#include "tools/leveldump/LevelPicture.h"
#include "tools/leveldump/LevelText.h"
#include "tools/leveldump/ShotCoverage.h"
#include "tools/toolargs/ToolArgs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

// Cuts the folder first and the extension second, so a dot in a folder name does no harm:
// "packs.v2/s01l3.dat" gives "s01l3", and "a.b.dat" gives "a.b". The thumbnail captions are read
// from this name.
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
    // A damaged file arrives as an exception; turning it into false here lets main report it and
    // go on with the other files.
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
    // The version and the flag take the first five bytes, so the size is checked before they are
    // indexed.
    if (header && bytes->size() >= 5)
    {
        // The version is stored low byte first: bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
        const int version = (*bytes)[0] | (*bytes)[1] << 8 | (*bytes)[2] << 16 | (*bytes)[3] << 24;
        *header = "version " + std::to_string(version) + ", sync flag " + std::to_string((*bytes)[4]) + ", " +
                  std::to_string(objects.size()) + " objects";
    }
    return true;
}

// The zeros are not usable sizes; main fills them from the arguments and refuses values of 0 or
// less before drawing.
struct ThumbnailOptions
{
    int celW = 0;
    int celH = 0;
    int columns = 0;
    bool night = false;
};

const char kUsage[] = "usage: leveldump FILE...\n"
                      "       leveldump --check FILE...\n"
                      "       leveldump --shots BASE FILE...\n"
                      "       leveldump --png OUT.png [--base BASE] FILE...\n"
                      "       leveldump --thumbnails OUT.png --cel WxH --columns N [--night] FILE...\n";

// Being noreturn, it ends the run at the call, so the checks in main need neither a return nor an
// else after it.
[[noreturn]] void Usage(const std::string& message)
{
    VaskTool::UsageError("leveldump", kUsage, message);
}

} // namespace

int main(int argc, char** argv)
{
    const VaskTool::Args args = VaskTool::Parse(argc, argv, "leveldump", kUsage,
                                                {{"check"},
                                                 {"shots", true},
                                                 {"png", true},
                                                 {"base", true},
                                                 {"thumbnails", true},
                                                 {"cel", true},
                                                 {"columns", true},
                                                 {"night"}});
    // Stays empty for plain text output, and otherwise holds the option with its dashes. The loop
    // goes by its own order, not the command line's: --png given before --check still reports
    // "--check and --png do not go together".
    std::string mode;
    for (const char* name : {"check", "shots", "png", "thumbnails"})
    {
        if (!args.Has(name))
            continue;
        if (!mode.empty())
            Usage(mode + " and --" + name + " do not go together");
        mode = std::string("--") + name;
    }
    // --shots takes its base file as its own value, so --base has a meaning only for pictures.
    if (args.Has("base") && mode != "--png")
        Usage("--base goes with --png");
    if ((args.Has("cel") || args.Has("columns") || args.Has("night")) && mode != "--thumbnails")
        Usage("--cel, --columns and --night go with --thumbnails");
    const std::vector<std::string>& files = args.operands;
    if (files.empty())
        Usage("no level file given");
    PhysObj::mFastLoad = true; // a tool draws no game images
    LevelFile::ObjectList base;
    std::string png;
    ThumbnailOptions thumbs;
    if (mode == "--thumbnails")
    {
        png = args.Value("thumbnails");
        char x = 0;
        const std::string cel = args.Value("cel");
        // All three parts must be read: "160x120" gives 160, 'x' and 120, whereas "160" alone
        // yields one part and "160*120" fails on the separator.
        if (std::sscanf(cel.c_str(), "%d%c%d", &thumbs.celW, &x, &thumbs.celH) != 3 || x != 'x' ||
            thumbs.celW <= 0 || thumbs.celH <= 0)
            Usage("--cel needs a size WxH");
        // atoi returns 0 for text that does not start with a number, so the check below refuses
        // words as well as zero and negative counts.
        thumbs.columns = std::atoi(args.Value("columns").c_str());
        if (thumbs.columns <= 0)
            Usage("--columns needs a count above 0");
        thumbs.night = args.Has("night");
    }
    else if (mode == "--png")
    {
        png = args.Value("png");
        // Without its base no picture would be right, so the run ends before any level is read.
        if (args.Has("base") && !Load(args.Value("base"), base))
            return 1;
    }
    else if (mode == "--shots" && !Load(args.Value("shots"), base))
        return 1;

    // Cleared by any failure and never set again, it decides the exit status. A file that cannot
    // be loaded is skipped, and the others still get their output.
    bool ok = true;
    std::vector<std::pair<std::string, LevelFile::ObjectList>> pictures;
    for (const std::string& path : files)
    {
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
            // Copies the list with the base's objects ahead of the level's, which is the board
            // order RunShots expects.
            LevelFile::ObjectList field = base;
            field.insert(field.end(), objects.begin(), objects.end());
            const ShotCoverage coverage = RunShots(field);
            std::printf("%s: %d of %d pegs touched by %d shots (%.1f%%)\n", name.c_str(), coverage.mTouched,
                        coverage.mPegs, coverage.mShots, 100 * coverage.Fraction());
            // The base's objects are shared between levels: read it again for the next one.
            base.clear();
            // Load stands on the left so that it runs even when ok is already false; the other way
            // round, one earlier failure would leave the base empty for the levels after it.
            ok = Load(args.Value("shots"), base) && ok;
        }
        else
        {
            // With --thumbnails the base is never loaded, so the field is the level alone.
            LevelFile::ObjectList field = base;
            field.insert(field.end(), objects.begin(), objects.end());
            pictures.emplace_back(name, field);
        }
    }
    // With ok still true every file was loaded and had no problems, so the number of files is the
    // number of levels that passed.
    if (mode == "--check" && ok)
        std::printf("leveldump: %zu levels pass\n", files.size());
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
