// levelgen: writes the shared base file "_base.dat", one file for every level of the stage
// catalogue and the four hidden levels, from the seeded layouts of LevelDesigns.
//
//   levelgen --stages STAGES.cfg --out DIR

#include "TarnLib/ParserException.h"
#include "framework/core/VaskCommon.h"
#include "game/Field/PhysObj.h"
#include "platform/CommandLineHelp.h"
#include "tools/levelgen/LevelDesigns.h"
#include "tools/levelgen/StageLevels.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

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
    if (Vask::PrintUsageIfAsked(argc, argv, kUsage))
        return 0;
    std::string stages, out;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--stages") == 0)
            stages = argv[i + 1];
        else if (std::strcmp(argv[i], "--out") == 0)
            out = argv[i + 1];
    }
    if (stages.empty() || out.empty() || argc != 5)
    {
        return Vask::UsageError(kUsage);
    }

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
            const std::string& name = catalogue[stage][level];
            ok = Write(out + "/" + name + ".dat", BuildStageLevel(name, int(stage), int(level))) && ok;
        }
    for (const char* name : {"harbour", "piano", "pitcher", "tennisracket"})
        ok = Write(out + "/" + name + ".dat", BuildHiddenLevel(name)) && ok;
    if (ok)
        std::printf("levelgen: %d levels, 4 hidden levels and the base file in %s\n", levels, out.c_str());
    return ok ? 0 : 1;
}
