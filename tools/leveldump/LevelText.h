#pragma once

#include "game/Field/LevelFile.h"

#include <string>

namespace Vask
{

// A level's objects as text, one line an object in file order; movers are numbered in the
// order they first appear and described once. Numbers are rounded to two decimals, so the
// text is stable across builds.
std::string DescribeLevel(const LevelFile::ObjectList& objects);

} // namespace Vask
