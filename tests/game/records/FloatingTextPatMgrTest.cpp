/*
 * Runs English floating texts through HandlePattern, which answers whether it knows the shape and
 * rewrites the text in place. PatternTable checks the English shapes one by one, while
 * LocalisedPatterns first puts translated patterns into an application's string table and expects
 * those to shape the output. Both fixtures set the thousands separator in SetUp, because it is
 * held outside them and changes the expected numbers. The remaining tests check the tokenizer and
 * the comparison of conversions on their own.
 */
#include "game/records/FloatingTextPatMgr.h"

#include "framework/app/VaskAppBase.h"
#include "framework/core/VaskString.h"
#include "game/records/LocPattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vask;

namespace
{

// Both orange-peg rows of the table end in this, so the refused one differs from the accepted one
// just by the missing " PEGS".
const std::wstring kTipEnd = L"^oldclr^ to go!\nClear all of the ^FF8800^ORANGE PEGS^oldclr^ to win!";

// Given to the manager as its player name function. It changes a single name, so "Player 1's Turn"
// proves that the function is used and "Gnome77's Last Ball!" that other names pass through.
std::wstring LocalName(const std::wstring& name)
{
    return name == L"Player 1" ? L"Spieler 1" : name;
}

struct PatternCase
{
    std::wstring in;
    std::wstring out; // empty: not matched
};

class PatternTable : public ::testing::TestWithParam<PatternCase>
{
  protected:
    void SetUp() override { SetCommaSeparator(L','); }
};

TEST_P(PatternTable, EnglishTexts)
{
    FloatingTextPatMgr patterns;
    patterns.SetPlayerNameFunc(LocalName);
    // A copy is needed, since HandlePattern writes into its argument and the untouched input is
    // compared afterwards.
    std::wstring text = GetParam().in;
    const bool matched = patterns.HandlePattern(text);
    if (GetParam().out.empty())
    {
        EXPECT_FALSE(matched);
        EXPECT_EQ(text, GetParam().in) << "an unmatched text is left alone";
    }
    else
    {
        EXPECT_TRUE(matched);
        EXPECT_EQ(text, GetParam().out);
    }
}

// A plain number gains separators, but one that already has them is refused: "+2500" becomes
// "+1,234" style output, "+2,500" does not match. The "__10k__" mark is dropped from the result,
// and after it a number with a leading zero stays as it is, "+0500".
INSTANTIATE_TEST_SUITE_P(
    Recognisers, PatternTable,
    ::testing::Values(
        PatternCase{L"25% More Zen!", L"25% More Zen!"}, PatternCase{L"% More Zen!", L""},
        PatternCase{L"x% More Zen!", L""}, PatternCase{L"+2500 Style Points", L"+2,500 Style Points"},
        PatternCase{L"+ Style Points", L""}, PatternCase{L"+2,500 Style Points", L""},
        PatternCase{L"__10k__+12345", L"+12,345"}, PatternCase{L"__10k__+0500", L"+0500"},
        PatternCase{L"__10k__+", L""}, PatternCase{L"+1234", L"+1,234"}, PatternCase{L"+2,500", L""},
        PatternCase{L"1500 x Pegs", L"1,500 x Pegs"}, PatternCase{L"1500 x 3 Pegs", L"1,500 x 3 Pegs"},
        PatternCase{L"1500 x 1 Peg", L"1,500 x 1 Peg"},
        // Older saved games and replays keep the singular as "Rir".
        PatternCase{L"770 x 1 Rir", L"770 x 1 Peg"}, PatternCase{L"1500  x 3 Pegs", L""},
        PatternCase{L"1500 y 3 Pegs", L""}, PatternCase{L"Player 1's Turn", L"Spieler 1's Turn"},
        PatternCase{L"Gnome77's Last Ball!", L"Gnome77's Last Ball!"}, PatternCase{L"'s Turn", L""},
        PatternCase{L"Next 3 Turns", L"Next 3 Turns"}, PatternCase{L"3 Turns", L"3 Turns"},
        PatternCase{L"Nine Turns", L""},
        PatternCase{L"You have ^FF8800^10 ORANGE PEGS" + kTipEnd,
                    L"You have ^FF8800^10 ORANGE PEGS" + kTipEnd},
        PatternCase{L"You have ^FF8800^10 ORANGE" + kTipEnd, L""}, PatternCase{L"Last Ball!", L""},
        PatternCase{L"", L""}));

// Tokenizer: pieces between single delimiters, appended to what the list holds.
TEST(FloatingTextPatterns, TokenizerPieces)
{
    struct Case
    {
        std::wstring text;
        std::vector<std::wstring> pieces;
    };
    // A leading or doubled delimiter gives an empty piece and so does an empty text, but a
    // trailing delimiter gives none: "a " yields just "a".
    const Case cases[] = {{L"a b", {L"a", L"b"}},
                          {L"a  b", {L"a", L"", L"b"}},
                          {L"a ", {L"a"}},
                          {L" a", {L"", L"a"}},
                          {L"", {L""}}};
    for (const Case& c : cases)
    {
        // The list starts with an entry so that a tokenizer that cleared it first would fail.
        std::vector<std::wstring> pieces{L"kept"};
        FloatingTextPatMgr::utilTokenize(c.text, L' ', pieces);
        std::vector<std::wstring> expected{L"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(pieces, expected) << "text \"" << WStringToString(c.text) << "\"";
    }
}

// The localised patterns of the application's string table are used, with the language's
// separator; a translation whose conversions differ from the English pattern is not trusted.
class LocalisedPatterns : public ::testing::Test
{
  protected:
    void SetUp() override { SetCommaSeparator(L'.'); }
    // The separator outlives the fixture, so the comma is put back for tests that do not set it
    // themselves.
    void TearDown() override { SetCommaSeparator(L','); }
    VaskAppBase mApp;
};

TEST_F(LocalisedPatterns, TableEntriesReplaceTheEnglishShape)
{
    mApp.mLoc.SetString(159, L"+%S Stilpunkte", true);
    mApp.mLoc.SetString(163, L"%S × %d Stifte", true);
    mApp.mLoc.SetString(168, L"Noch ^FF8800^%d %S^oldclr^!", true);
    FloatingTextPatMgr patterns;

    // The number goes into the pattern as text that is already grouped, hence "%S" for it: 2500
    // arrives as "2.500".
    std::wstring style = L"+2500 Style Points";
    ASSERT_TRUE(patterns.HandlePattern(style));
    EXPECT_EQ(style, L"+2.500 Stilpunkte");

    std::wstring tally = L"1500 x 3 Pegs";
    ASSERT_TRUE(patterns.HandlePattern(tally));
    EXPECT_EQ(tally, L"1.500 × 3 Stifte");

    // The count 10 fills "%d" and the word PEGS fills "%S". ORANGE and the whole tail belong to
    // the English shape, so they vanish unless the translation has them.
    std::wstring tip = L"You have ^FF8800^10 ORANGE PEGS" + kTipEnd;
    ASSERT_TRUE(patterns.HandlePattern(tip));
    EXPECT_EQ(tip, L"Noch ^FF8800^10 PEGS^oldclr^!");
}

TEST_F(LocalisedPatterns, MismatchedConversionsFallBackToEnglish)
{
    // "%d" where a text is passed, "%S" where a number is, a missing and an extra argument.
    mApp.mLoc.SetString(159, L"+%d Stilpunkte", true);
    mApp.mLoc.SetString(158, L"%S%% mehr Zen!", true);
    mApp.mLoc.SetString(166, L"Nächste Züge", true);
    mApp.mLoc.SetString(167, L"%d Züge %d", true);
    mApp.mLoc.SetString(164, L"%S ist dran %n", true);
    FloatingTextPatMgr patterns;
    // Falling back replaces the pattern alone. The language's separator stays in force, so 2500
    // still comes out as "2.500" within the English words.
    const PatternCase cases[] = {{L"+2500 Style Points", L"+2.500 Style Points"},
                                 {L"25% More Zen!", L"25% More Zen!"},
                                 {L"Next 3 Turns", L"Next 3 Turns"},
                                 {L"3 Turns", L"3 Turns"},
                                 {L"Bob's Turn", L"Bob's Turn"}};
    for (const PatternCase& c : cases)
    {
        std::wstring text = c.in;
        ASSERT_TRUE(patterns.HandlePattern(text));
        EXPECT_EQ(text, c.out);
    }
}

TEST(FloatingTextPatterns, ConversionComparison)
{
    EXPECT_TRUE(SameConversions(L"%S x %d Pegs", L"%S mal %d Stifte"));
    // A field width does not count as a difference, and "%%" takes no argument, so both sides ask
    // for one int.
    EXPECT_TRUE(SameConversions(L"%d%% More Zen!", L"%5d%% mehr"));
    // The order matters: the arguments are passed by position, so swapped conversions would read a
    // text as a number.
    EXPECT_FALSE(SameConversions(L"%S x %d Pegs", L"%d x %S Pegs"));
    // A length modifier changes the type that is read, and the "*" in the next check takes an
    // additional int for the width.
    EXPECT_FALSE(SameConversions(L"%d", L"%ld"));
    EXPECT_FALSE(SameConversions(L"%d", L"%*d"));
    EXPECT_FALSE(SameConversions(L"%1$d", L"%1$d")) << "positional arguments are not vouched for";
    EXPECT_FALSE(SameConversions(L"50%", L"50%")) << "a dangling percent sign";
}

} // namespace
