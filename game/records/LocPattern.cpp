/*
 * Keeps a translated printf pattern from being used when its arguments differ from those of the
 * English one. Conversions() reduces a pattern to its argument types, SameConversions() compares
 * two such lists, and LocPattern() chooses the text by the answer.
 */
#include "game/records/LocPattern.h"

#include "framework/app/VaskAppBase.h"

#include <optional>
#include <vector>

namespace Vask
{

namespace
{

// The conversions of a printf pattern, each as its length modifiers and conversion letter; none
// when the pattern holds something the comparison cannot vouch for.
std::optional<std::vector<std::wstring>> Conversions(const std::wstring& pattern)
{
    static const std::wstring kFlagsAndWidth = L"-+ #0123456789.";
    static const std::wstring kLength = L"hlLqjzt";
    static const std::wstring kConversions = L"diouxXeEfFgGaAcCsSp";
    std::vector<std::wstring> result;
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        if (pattern[i] != L'%')
            continue;
        ++i;
        if (i < pattern.size() && pattern[i] == L'%')
            continue;
        // Flags, width and precision do not change the argument's type, so "%5.2f" and "%f" both
        // reduce to "f", while "%ld" stays "ld".
        while (i < pattern.size() && kFlagsAndWidth.find(pattern[i]) != std::wstring::npos)
            ++i;
        std::wstring spec;
        while (i < pattern.size() && kLength.find(pattern[i]) != std::wstring::npos)
            spec += pattern[i++];
        if (i >= pattern.size() || kConversions.find(pattern[i]) == std::wstring::npos)
            return std::nullopt;
        spec += pattern[i];
        result.push_back(spec);
    }
    return result;
}

} // namespace

bool SameConversions(const std::wstring& a, const std::wstring& b)
{
    auto ca = Conversions(a);
    auto cb = Conversions(b);
    // Both must hold a list: two empty optionals would compare equal and let two rejected patterns
    // match.
    return ca && cb && *ca == *cb;
}

std::wstring LocPattern(int id, const std::wstring& englishPattern)
{
    if (!gVaskAppBase)
        return englishPattern;
    std::wstring localized = gVaskAppBase->mLoc.GetString(id, englishPattern);
    return SameConversions(localized, englishPattern) ? localized : englishPattern;
}

} // namespace Vask
