#pragma once

#include "game/LevelFile.h"

#include <string>
#include <utility>
#include <vector>

namespace Vask
{

// Draws levels as seen from above with cairo: pegs, bricks, polygons, lines, holes and the
// paths of moving objects, each level captioned with its name. One level is a single
// picture; several make a sheet of four columns. False when the PNG cannot be written.
bool DrawLevelSheet(const std::vector<std::pair<std::string, LevelFile::ObjectList>>& levels,
                    const std::string& pngPath, double scale = 0.5);

} // namespace Vask
