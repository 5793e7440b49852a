/*
 * Answers two questions from the context's plain fields: which text to show and whether the
 * profile is a beginner.
 */
#include "game/model/RulesContext.h"

#include "framework/core/QuelLoc.h"

namespace Vask
{

std::wstring RulesContext::GetString(int id, const wchar_t* english) const
{
    return mStrings != nullptr ? mStrings->GetString(id, english) : std::wstring(english);
}

bool RulesContext::IsFirstPackBeginner() const
{
    // Stage -1, nothing played yet, counts like stage 0; level 3 still qualifies, level 4 doesn't.
    return mHasProfile && (mFirstPackStage == -1 || mFirstPackStage == 0) && mFirstPackLevel < 4;
}

} // namespace Vask
