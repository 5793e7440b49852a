#pragma once

#include <string>
#include <vector>

namespace Vask
{

// The level names of the stage catalogue ("levels/stages.cfg"), one list a "Stage" group in file
// order: the first value of each "Level" key. Other keys are the game's business and are
// skipped. A reading error throws ParserException with the message and its file-and-line trail.
std::vector<std::vector<std::string>> ReadStageLevels(const std::string& path);

} // namespace Vask
