// levelgen: writes the shared base file "_base.dat", one file for every level of the stage
// catalogue and the four hidden levels, from the seeded layouts of LevelDesigns.
//
//   levelgen --stages STAGES.cfg --out DIR

#include "TarnLib/ParserException.h"
#include "framework/core/VaskCommon.h"
#include "game/Field/PhysObj.h"
#include "tools/levelgen/LevelDesigns.h"
#include "tools/levelgen/StageLevels.h"
#include "tools/toolargs/ToolArgs.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

// A failure is printed with its path and returned instead of thrown, so the caller can go on to
// the other files.
bool Write(const std::string& path, const LevelFile::ObjectList& objects)
{
    std::string error;
    if (LevelFile::WriteFile(path, objects, &error))
        return true;
    std::fprintf(stderr, "levelgen: %s: %s\n", path.c_str(), error.c_str());
    return false;
}

const char kUsage[] = "usage: levelgen --stages STAGES.cfg --out DIR\n";

} // namespace

int main(int argc, char** argv)
{
    const VaskTool::Args args =
        VaskTool::Parse(argc, argv, "levelgen", kUsage, {{"stages", true}, {"out", true}});
    const std::string stages = args.Value("stages"), out = args.Value("out");
    if (stages.empty() || out.empty() || !args.operands.empty())
        VaskTool::UsageError("levelgen", kUsage, "--stages and --out, and nothing else");

    // The whole catalogue is read before the first file is written, so a reading error ends the
    // run with 1 and no output.
    std::vector<std::vector<std::string>> catalogue;
    try
    {
        catalogue = ReadStageLevels(stages);
    }
    catch (const ParserException& e)
    {
        std::fprintf(stderr, "levelgen: %s: %s\n", stages.c_str(),
                     VaskCommon::WStringToUTF8String(e.mMessage).c_str());
        return 1;
    }
    PhysObj::mFastLoad = true; // nothing here draws
    bool ok = Write(out + "/_base.dat", BuildBaseLevel());
    int levels = 0;
    for (size_t stage = 0; stage < catalogue.size(); ++stage)
        for (size_t level = 0; level < catalogue[stage].size(); ++level, ++levels)
        {
            // Both indexes count from 0 in catalogue order: the second level of the third group is
            // built with stage 2, level 1.
            const std::string& name = catalogue[stage][level];
            // Write stands left of && so that it runs even when ok is already false: one failed
            // file does not stop the later ones, but the exit code is still 1.
            ok = Write(out + "/" + name + ".dat", BuildStageLevel(name, int(stage), int(level))) && ok;
        }
    // Each name must be one BuildHiddenLevel knows, since another gives an empty list. The 4 in
    // the message below is fixed and has to follow this list.
    for (const char* name : {"harbour", "piano", "pitcher", "tennisracket"})
        ok = Write(out + "/" + name + ".dat", BuildHiddenLevel(name)) && ok;
    if (ok)
        std::printf("levelgen: %d levels, 4 hidden levels and the base file in %s\n", levels, out.c_str());
    return ok ? 0 : 1;
}
