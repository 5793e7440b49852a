/*
 * Matches finished English texts by their fixed words, pulls out the variable part and formats it
 * into a localised pattern. Most recognisers cut the middle out with Between and parse it with
 * Number; texts with several variable words are split by utilTokenize instead or as well. The text
 * is assigned only after its tests have passed, which is what lets HandlePattern hand the same
 * string from one recogniser to the next.
 */
#include "game/records/FloatingTextPatMgr.h"

#include "framework/core/VaskString.h"
#include "game/records/LocPattern.h"

#include <climits>

namespace Vask
{

namespace
{

bool StartsWith(const std::wstring& text, const std::wstring& prefix)
{
    // A text shorter than the prefix simply compares unequal, so no length test is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::wstring& text, const std::wstring& suffix)
{
    // The length test must come first: for a text shorter than the suffix the subtraction would
    // wrap and compare would throw.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The part of text between prefix and suffix, when text is longer than both together and has
// them at its ends.
bool Between(const std::wstring& text, const std::wstring& prefix, const std::wstring& suffix,
             std::wstring* middle)
{
    // The middle must hold at least one character, so a bare "+" does not match. The same test
    // keeps the prefix and suffix from overlapping and the substring's length from wrapping.
    if (text.size() <= prefix.size() + suffix.size() || !StartsWith(text, prefix) || !EndsWith(text, suffix))
        return false;
    *middle = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    return true;
}

bool Number(const std::wstring& text, int* value)
{
    return StringToInt(text, value);
}

// The number with the language's thousands separator, its sign in front.
std::wstring Separated(int value)
{
    if (value >= 0)
        return CommaSeparate(value);
    // INT_MIN has no positive counterpart in an int, so it is written plainly instead of being
    // negated below.
    if (value == INT_MIN)
        return std::to_wstring(value);
    return L"-" + CommaSeparate(-value);
}

} // namespace

bool FloatingTextPatMgr::HandlePattern(std::wstring& text) const
{
    // The chain stops at the first success, so a text that has just been rewritten is not offered
    // to the later recognisers.
    return IsMoreZen(text) || IsStylePoints(text) || Is10kScoreMarker(text) || IsPlusCommaSeparate(text) ||
           IsScoreTally(text) || IsRirMultiplier(text) || IsDuelTurnNotify(text) ||
           IsPowerupNextTurns(text) || IsTipTenOrangeLeft(text);
}

bool FloatingTextPatMgr::IsMoreZen(std::wstring& text) const
{
    static const std::wstring kSuffix = L"% More Zen!";
    std::wstring middle;
    int n = 0;
    if (!Between(text, L"", kSuffix, &middle) || !Number(middle, &n))
        return false;
    text = StrFormat(LocPattern(158, L"%d%% More Zen!").c_str(), n);
    return true;
}

bool FloatingTextPatMgr::IsStylePoints(std::wstring& text) const
{
    static const std::wstring kPrefix = L"+";
    static const std::wstring kSuffix = L" Style Points";
    std::wstring middle;
    int n = 0;
    if (!Between(text, kPrefix, kSuffix, &middle) || !Number(middle, &n))
        return false;
    text = StrFormat(LocPattern(159, L"+%S Style Points").c_str(), Separated(n).c_str());
    return true;
}

bool FloatingTextPatMgr::Is10kScoreMarker(std::wstring& text) const
{
    static const std::wstring kPrefix = L"__10k__+";
    std::wstring rest;
    int n = 0;
    if (!Between(text, kPrefix, L"", &rest) || !Number(rest, &n))
        return false;
    // The marker is dropped either way, but the pattern differs: "__10k__+12500" takes 169 with
    // the number separated, "__10k__+9500" takes 170 with its digits as they came.
    if (n >= 10000)
        text = StrFormat(LocPattern(169, L"+%S").c_str(), Separated(n).c_str());
    else
        text = StrFormat(LocPattern(170, L"+%S").c_str(), rest.c_str());
    return true;
}

bool FloatingTextPatMgr::IsPlusCommaSeparate(std::wstring& text) const
{
    static const std::wstring kPrefix = L"+";
    std::wstring rest;
    int n = 0;
    if (!Between(text, kPrefix, L"", &rest) || !Number(rest, &n))
        return false;
    text = StrFormat(LocPattern(160, L"+%S").c_str(), Separated(n).c_str());
    return true;
}

bool FloatingTextPatMgr::IsScoreTally(std::wstring& text) const
{
    static const std::wstring kSuffix = L" x Pegs";
    std::wstring middle;
    int n = 0;
    if (!Between(text, L"", kSuffix, &middle) || !Number(middle, &n))
        return false;
    text = StrFormat(LocPattern(161, L"%S x Pegs").c_str(), Separated(n).c_str());
    return true;
}

bool FloatingTextPatMgr::IsRirMultiplier(std::wstring& text) const
{
    // Only a cheap length check before the split; the pieces decide the match.
    static const std::wstring kShortest = L" x Peg";
    if (text.size() < kShortest.size())
        return false;
    std::vector<std::wstring> pieces;
    utilTokenize(text, L' ', pieces);
    int a = 0, b = 0;
    // "500 x 3 Pegs" splits into "500", "x", "3", "Pegs". A doubled space would add an empty piece
    // and fail the count. The word in the last piece, not the value of b, chooses between singular
    // and plural below.
    if (pieces.size() != 4 || pieces[1] != L"x" || !Number(pieces[0], &a) || !Number(pieces[2], &b))
        return false;
    // "Rir" is the singular older saved games and replays still carry.
    if (pieces[3] == L"Peg" || pieces[3] == L"Rir")
        text = StrFormat(LocPattern(162, L"%S x %d Peg").c_str(), Separated(a).c_str(), b);
    else if (pieces[3] == L"Pegs")
        text = StrFormat(LocPattern(163, L"%S x %d Pegs").c_str(), Separated(a).c_str(), b);
    else
        return false;
    return true;
}

bool FloatingTextPatMgr::IsDuelTurnNotify(std::wstring& text) const
{
    static const std::wstring kTurn = L"'s Turn";
    static const std::wstring kLastBall = L"'s Last Ball!";
    // Calling back() on an empty string is undefined, so this has to precede the test of the last
    // character.
    if (text.empty())
        return false;
    // The last character picks the one suffix worth testing: "Player 1's Turn" ends in n and
    // leaves "Player 1" as the name.
    const bool turn = text.back() == L'n';
    if (!turn && text.back() != L'!')
        return false;
    std::wstring name;
    if (!Between(text, L"", turn ? kTurn : kLastBall, &name))
        return false;
    if (mPlayerName)
        name = mPlayerName(name);
    if (turn)
        text = StrFormat(LocPattern(164, L"%S's Turn").c_str(), name.c_str());
    else
        text = StrFormat(LocPattern(165, L"%S's Last Ball!").c_str(), name.c_str());
    return true;
}

bool FloatingTextPatMgr::IsPowerupNextTurns(std::wstring& text) const
{
    static const std::wstring kNext = L"Next ";
    static const std::wstring kTurns = L" Turns";
    if (text.empty())
        return false;
    // The first character decides whether "Next " is required: "Next 3 Turns" and "3 Turns" both
    // leave "3" as the middle.
    const bool next = text.front() == L'N';
    std::wstring middle;
    int n = 0;
    if (!Between(text, next ? kNext : L"", kTurns, &middle) || !Number(middle, &n))
        return false;
    if (next)
        text = StrFormat(LocPattern(166, L"Next %d Turns").c_str(), n);
    else
        text = StrFormat(LocPattern(167, L"%d Turns").c_str(), n);
    return true;
}

bool FloatingTextPatMgr::IsTipTenOrangeLeft(std::wstring& text) const
{
    // The second line as the rules write it.
    static const std::wstring kPrefix = L"You have ^FF8800^";
    static const std::wstring kSuffix =
        L"^oldclr^ to go!\nClear all of the ^FF8800^ORANGE PEGS^oldclr^ to win!";
    static const std::wstring kOrange = L" ORANGE ";
    std::wstring middle;
    // Counting " ORANGE " into the minimum length rejects short texts before any comparison.
    if (text.size() <= kPrefix.size() + kSuffix.size() + kOrange.size() ||
        !Between(text, kPrefix, kSuffix, &middle))
        return false;
    std::vector<std::wstring> pieces;
    utilTokenize(middle, L' ', pieces);
    int n = 0;
    // For ten pegs left the middle is "10 ORANGE PEGS", giving three pieces.
    if (pieces.size() != 3 || pieces[1] != L"ORANGE" || !Number(pieces[0], &n))
        return false;
    // The third piece goes into the pattern unchanged, so the text's own last word is kept
    // whatever it is.
    text = StrFormat(LocPattern(168, L"You have ^FF8800^%d ORANGE %S^oldclr^ to go!\nClear all of the "
                                     L"^FF8800^ORANGE PEGS^oldclr^ to win!")
                         .c_str(),
                     n, pieces[2].c_str());
    return true;
}

void FloatingTextPatMgr::utilTokenize(const std::wstring& text, wchar_t delimiter,
                                      std::vector<std::wstring>& pieces)
{
    size_t start = 0;
    // The body runs once before the test, which is how an empty text still yields its one empty
    // piece.
    do
    {
        size_t end = text.find(delimiter, start);
        if (end == std::wstring::npos)
            end = text.size();
        pieces.push_back(text.substr(start, end - start));
        // Steps past the delimiter. After "a " start equals the size and the loop ends, so no
        // empty piece follows.
        start = end + 1;
    } while (start < text.size());
}

} // namespace Vask
