#pragma once

#include <string>
#include <vector>

namespace Vask
{

class PlayerInfo;

// A named point of a player's progress that a documents folder can be made at.
struct ProgressPoint
{
    const char* name;
    const char* description;
    void (*apply)(PlayerInfo& player);
};

// Every point, in the order of the usage text.
const std::vector<ProgressPoint>& ProgressPoints();
// The point of that name, or null.
const ProgressPoint* FindProgressPoint(const std::string& name);

} // namespace Vask
