/*
 * Tracks how far typed characters have matched a phrase, starting over after a mismatch or a
 * completed match.
 */
#include "game/records/TypingCheck.h"

#include <cctype>

namespace Vask
{

void TypingCheck::SetPhrase(const std::string& phrase)
{
    mPhrase = phrase;
    mPos = 0;
}

bool TypingCheck::Check(char c)
{
    if (mPhrase.empty())
        return false;
    // tolower is undefined for negative values other than EOF, hence the cast.
    const auto lower = [](char ch) { return std::tolower(static_cast<unsigned char>(ch)); };
    if (lower(mPhrase[mPos]) != lower(c))
    {
        mPos = 0;
        return false;
    }
    if (++mPos < static_cast<int>(mPhrase.size()))
        return false;
    mPos = 0;
    return true;
}

} // namespace Vask
