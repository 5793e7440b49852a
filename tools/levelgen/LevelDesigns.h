#pragma once

#include "game/Field/LevelFile.h"

#include <string>

namespace Vask
{

// The shared base file: the walls, the moving free-ball bucket with its cover, pyramid and
// hub bumper, the five fever buckets below the field and the two flippers.
LevelFile::ObjectList BuildBaseLevel();

// An adventure level: stage counts from 0 across both packs (11 and up are the second),
// level from 0 within its stage. Motion and crowding grow with the stage; the name seeds the
// layout, so a level is the same on every build.
LevelFile::ObjectList BuildStageLevel(const std::string& name, int stage, int level);

// The four hidden levels, by name: "harbour", "piano", "pitcher", "tennisracket". An unknown
// name gives an empty list.
LevelFile::ObjectList BuildHiddenLevel(const std::string& name);

} // namespace Vask
