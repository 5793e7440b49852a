#pragma once

#include "tools/mkbundle/BundleModel.h"

#include <string>
#include <vector>

namespace Vask::Bundle
{

// A level whose background is drawn, and the stage whose theme it takes.
struct LevelBackground
{
    std::string name;
    int stage = 0;
};

// The levels of the stage catalogue source (data/levels/stages.cfg, UTF-8) in order, then
// the four hidden levels, each with the theme of a stage that suits it.
std::vector<LevelBackground> LevelBackgrounds(const std::string& dataDir);

// Draws every level's background picture (345 x 290 at base size, scaled by the folder) in
// its stage's theme, as levels/<res>/<name>.jpg; the same picture on every build.
void WriteLevelBackgrounds(const std::string& dataDir, const Resolution& res, const std::string& outDir);

} // namespace Vask::Bundle
