#pragma once

#include <string>

namespace Vask
{

// One story or credits text of a stage, with the number written after it.
struct StoryData
{
    std::wstring mText;
    int mParam = -1; // a master id (story colour) or a credits colour choice; -1 when not given
};

} // namespace Vask
