#pragma once

#include "game/Field/LevelFile.h"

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

// The level picker's thumbnail sheet: one celW x celH cel a level, `columns` to a row, in the
// order given. Each cel previews its level over a day (or night) sky, captioned "stage-level"
// read from a name "sNNlM" (else the name itself), the stages counted from the sheet's lowest
// (a pack's levels s12l1 and up read 1-1 and up). False when the PNG cannot be written.
bool DrawThumbnailSheet(const std::vector<std::pair<std::string, LevelFile::ObjectList>>& levels,
                        const std::string& pngPath, int celW, int celH, int columns, bool night);

// The caption of a thumbnail: "sNNlM" gives "S-M", S the stage counted from firstStage as 1;
// other names, and stages before firstStage, stay as they are.
std::string ThumbnailCaption(const std::string& levelName, int firstStage = 1);

} // namespace Vask
