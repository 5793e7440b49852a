/*
 * Looks texts up by id and hands back copies, so a caller's string does not change when the entry
 * is replaced later.
 */
#include "framework/core/QuelLoc.h"

namespace Vask
{

std::wstring QuelLoc::GetString(int id, const std::wstring& fallback) const
{
    auto it = mStrings.find(id);
    return it != mStrings.end() ? it->second : fallback;
}

bool QuelLoc::SetString(int id, const std::wstring& text, bool replace)
{
    if (replace)
    {
        mStrings[id] = text;
        return true;
    }
    // emplace leaves an existing entry alone and reports false in second.
    return mStrings.emplace(id, text).second;
}

} // namespace Vask
