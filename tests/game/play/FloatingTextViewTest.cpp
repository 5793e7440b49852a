// The floating texts' metrics on this application: the game's fonts by number, the string
// properties and the localisation patterns.

#include "game/play/FloatingTextView.h"

#include "framework/app/VaskAppBase.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/FieldView.h"
#include "game/records/FloatingTextPatMgr.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

// Every character 10 pixels wide, lines 20 high.
class FixedFont : public Font
{
  public:
    int GetHeight() override { return 20; }
    int StringWidth(const std::wstring& text) override { return 10 * int(text.size()); }
};

// Installs the fixed font as FONT_PLAIN (18) and FONT_OVERLOAD16OUTLINE (8), and an
// application object whose string properties and table the texts read.
class FontTextMetricsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        for (int id : {8, 18})
        {
            mSavedFonts.push_back(GetFontById(id));
            SetFontById(id, &mFont);
        }
        SetCommaSeparator(L',');
    }
    void TearDown() override
    {
        SetFontById(8, mSavedFonts[0]);
        SetFontById(18, mSavedFonts[1]);
    }

    FloatingText* NewText(const std::string& text, int fontId = 18)
    {
        FloatingText* t = mMgr.AddText();
        t->mFontId = fontId;
        t->SetText(text);
        return t;
    }

    FixedFont mFont;
    std::vector<Font*> mSavedFonts;
    VaskAppBase mApp;
    FloatingTextPatMgr mPatterns;
    FontTextMetrics mMetrics{&mPatterns};
    FloatingTextMgr mMgr{&mMetrics};
};

std::vector<std::wstring> Display(const FloatingText& t)
{
    return std::vector<std::wstring>(t.mDisplayLines.begin(), t.mDisplayLines.end());
}

TEST_F(FontTextMetricsTest, MeasuresWithTheGameFonts)
{
    EXPECT_TRUE(mMetrics.HasFont(18));
    EXPECT_FALSE(mMetrics.HasFont(26)) << "numbers past the table have no font";
    EXPECT_EQ(mMetrics.FontHeight(8), 20);
    EXPECT_EQ(mMetrics.FontHeight(-1), 0);
    EXPECT_EQ(mMetrics.LineWidth(30, L"abc", false), 0);

    FloatingText* coded = NewText("ab^FF8800^cd\nxyz");
    EXPECT_TRUE(coded->mHasColorCodes);
    EXPECT_EQ(std::vector<int>(coded->mDisplayLineWidths.begin(), coded->mDisplayLineWidths.end()),
              (std::vector<int>{40, 30}))
        << "colour codes take no room in the colour-aware writer";
    EXPECT_EQ(coded->mDisplayWidth, 40);
    EXPECT_EQ(coded->mTextHeight, 40);
}

TEST_F(FontTextMetricsTest, LocalisedLineByLineAndAsAWhole)
{
    mApp.SetString("Last Ball!", L"Letzte Kugel!");
    FloatingText* t = NewText("Last Ball!\n+2500 Style Points");
    EXPECT_EQ(Display(*t), (std::vector<std::wstring>{L"Letzte Kugel!", L"+2,500 Style Points"}));
    EXPECT_EQ(std::vector<std::string>(t->mLines.begin(), t->mLines.end()),
              (std::vector<std::string>{"Last Ball!", "+2500 Style Points"}))
        << "the untranslated lines are kept";

    mApp.SetString("Two\nLines", L"Zwei Zeilen");
    FloatingText* whole = NewText("Two\nLines");
    EXPECT_EQ(Display(*whole), std::vector<std::wstring>{L"Zwei Zeilen"});
    EXPECT_EQ(whole->mLines.size(), 2u);
    EXPECT_EQ(whole->mDisplayHeight, 20);

    mApp.mLoc.SetString(168, L"Noch %d %S!\nLos!", true);
    FloatingText* tip = NewText("You have ^FF8800^10 ORANGE PEGS^oldclr^ to go!\nClear all of the "
                                "^FF8800^ORANGE PEGS^oldclr^ to win!");
    EXPECT_EQ(Display(*tip), (std::vector<std::wstring>{L"Noch 10 PEGS!", L"Los!"}));
    EXPECT_TRUE(tip->mHasColorCodes);

    // Without patterns the lines go through the string properties only.
    FontTextMetrics propertiesOnly(nullptr);
    FloatingTextMgr plainTexts(&propertiesOnly);
    FloatingText* plain = plainTexts.AddText();
    plain->SetText("+2500 Style Points\nLast Ball!");
    EXPECT_EQ(Display(*plain), (std::vector<std::wstring>{L"+2500 Style Points", L"Letzte Kugel!"}));
}

// A peg's points that would meet points shown before them, or come within a quarter line of them,
// stand beside them, half a line clear, or a line and a quarter lower (further down while that
// meets others) when no side near enough is clear; they keep that place once shown. Other texts
// neither move nor push.
TEST_F(FontTextMetricsTest, PegPointsStandClearOfEarlierPoints)
{
    const int savedHeight = FieldView::BoardHeight();
    FieldView::SetBoardHeight(600); // board units are pixels
    struct Case
    {
        std::vector<std::pair<float, float>> others; // further earlier "100"s
        const char* text;
        float x, y;
        int nudgeX, nudgeY;
    };
    // The first "100" spans 285..315 at y 200..220, its room (half a line each side) 275..325.
    const Case cases[] = {
        {{}, "10", 310, 200, 25, 0},            // box 300..320 moves right of the room
        {{}, "10", 290, 200, -25, 0},           // box 280..300 moves left of it
        {{}, "100", 300, 215, 40, 0},           // on the first: beside it
        {{}, "10", 400, 200, 0, 0},             // clear already
        {{}, "10", 310, 225, 0, 0},             // a quarter line below the first: clear
        {{}, "10", 310, 221, 25, 0},            // a pixel below it: beside it
        {{{345, 200}}, "100", 310, 200, 0, 25}, // between two with no room: a line and a quarter lower
        // That spot meeting a third: lower again.
        {{{345, 200}, {310, 225}}, "100", 310, 200, 0, 50},
    };
    for (const Case& c : cases)
    {
        FloatingTextMgr mgr{&mMetrics};
        auto add = [&](const char* text, float x, float y, bool points)
        {
            FloatingText* t = mgr.AddText();
            t->mFontId = 18;
            t->SetText(text);
            t->mX = x;
            t->mY = y;
            t->mPixelLineOffset = points;
        };
        add("100", 300, 200, true);
        add("Tip", 300, 200, false);
        for (const auto& [x, y] : c.others)
            add("100", x, y, true);
        add(c.text, c.x, c.y, true);
        PlacePegPoints(mgr, 0);
        const FloatingText& first = mgr.mTexts.front();
        EXPECT_EQ(first.mNudgeX + first.mNudgeY, 0) << "the first points stay";
        EXPECT_EQ(std::next(mgr.mTexts.begin())->mNudgeX, 0) << "a tip is not moved";
        const FloatingText& later = mgr.mTexts.back();
        EXPECT_EQ(later.mNudgeX, c.nudgeX) << c.text << " at " << c.x << "," << c.y;
        EXPECT_EQ(later.mNudgeY, c.nudgeY) << c.text << " at " << c.x << "," << c.y;

        mgr.EraseText(first.mId);
        PlacePegPoints(mgr, 0);
        EXPECT_EQ(later.mNudgeX, c.nudgeX) << "placed points keep their place";
    }
    FieldView::SetBoardHeight(savedHeight);
}

// Fading points rise half a line over their fade-out, but stop a quarter line (5 pixels) under
// the points drawn above them; points beside them or not yet fading leave them be.
TEST_F(FontTextMetricsTest, FadingPegPointsRiseNoNearerThanAQuarterLineToPointsAbove)
{
    const int savedHeight = FieldView::BoardHeight();
    FieldView::SetBoardHeight(600); // board units are pixels
    struct Points
    {
        float x, y;
        int frame; // of 50, the last 10 fading
    };
    struct Case
    {
        const char* name;
        std::vector<Points> points; // each "100", 30 by 20 pixels
        std::vector<int> tops;      // each one's drawn top, in the same order
    };
    const Case cases[] = {
        {"alone, near its end", {{300, 230, 49}}, {221}},
        {"not yet fading", {{300, 230, 30}}, {230}},
        {"under points", {{300, 200, 20}, {310, 230, 48}}, {200, 225}},
        {"under points beside it", {{345, 200, 20}, {300, 230, 48}}, {200, 222}},
        {"under fading points", {{300, 200, 44}, {310, 225, 48}}, {196, 221}},
        {"over points", {{300, 230, 20}, {310, 200, 48}}, {230, 192}},
    };
    for (const Case& c : cases)
    {
        FloatingTextMgr mgr{&mMetrics};
        for (const Points& p : c.points)
        {
            FloatingText* t = mgr.AddText();
            t->mFontId = 18;
            t->SetText("100");
            t->mX = p.x;
            t->mY = p.y;
            t->mPixelLineOffset = true;
            t->mDuration = 50;
            t->mFadeOutFrames = 10;
            t->mFrame = p.frame;
        }
        PlacePegPoints(mgr, 0);
        std::vector<int> tops;
        for (const DrawnPoints& drawn : DrawnPegPoints(mgr, 0))
            tops.push_back(drawn.box.mY);
        // Listed from the top down.
        std::vector<int> expected = c.tops;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(tops, expected) << c.name;
    }
    FieldView::SetBoardHeight(savedHeight);
}

// Texts rising up one column keep a quarter line (5 pixels) between them: the upper of two too
// near is pushed up and keeps the push. Texts elsewhere, or standing still, are left alone.
TEST_F(FontTextMetricsTest, TextsRisingUpOneColumnStandAQuarterLineApart)
{
    const int savedHeight = FieldView::BoardHeight();
    FieldView::SetBoardHeight(600); // board units are pixels
    struct Text
    {
        float x, y;
        float velY;
    };
    struct Case
    {
        const char* name;
        std::vector<Text> texts; // each "+10,000", 20 pixels high
        std::vector<int> nudges; // each one's push, in the same order
    };
    const Case cases[] = {
        {"two touching", {{20, 300, -1}, {20, 320, -1}}, {-5, 0}},
        {"three stacked on one another", {{20, 300, -1}, {20, 305, -1}, {20, 310, -1}}, {-40, -20, 0}},
        {"a quarter line apart already", {{20, 275, -1}, {20, 300, -1}}, {0, 0}},
        {"in two columns", {{20, 300, -1}, {200, 305, -1}}, {0, 0}},
        {"one standing still", {{20, 300, 0}, {20, 305, -1}}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        FloatingTextMgr mgr{&mMetrics};
        for (const Text& row : c.texts)
        {
            FloatingText* t = mgr.AddText();
            t->mFontId = 18;
            t->SetText("+10,000");
            t->mX = row.x;
            t->mY = row.y;
            t->mVelY = row.velY;
        }
        StackRisingTexts(mgr, 0);
        std::vector<int> nudges;
        for (const FloatingText& t : mgr.mTexts)
            nudges.push_back(t.mNudgeY);
        EXPECT_EQ(nudges, c.nudges) << c.name;

        // The lowest gone, the others keep their place.
        mgr.EraseText(mgr.mTexts.back().mId);
        StackRisingTexts(mgr, 0);
        nudges.clear();
        for (const FloatingText& t : mgr.mTexts)
            nudges.push_back(t.mNudgeY);
        EXPECT_EQ(nudges, std::vector<int>(c.nudges.begin(), c.nudges.end() - 1)) << c.name;
    }
    FieldView::SetBoardHeight(savedHeight);
}

} // namespace
