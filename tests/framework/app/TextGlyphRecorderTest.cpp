/*
 * Draws strings through Graphics with a font that has ASCII only, and checks which of them are
 * recorded and which characters are named as lacking. A recorder hears of draws only while it is
 * set as the text draw observer, so each test sets it first and unsets it before reading the
 * results.
 */
#include "tests/framework/graphics/RenderTestSupport.h"

#include "framework/app/TextCheckRecorder.h"
#include "framework/app/TextGlyphRecorder.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/TextDrawObserver.h"
#include "tests/framework/app/TenWideFont.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vask;

namespace
{

// Draws ASCII only, as a font generated without the wider character set would.
struct AsciiFont : VaskTest::TenWideFont
{
    bool HasChar(wchar_t c) override { return c < 128; }
};

using TextGlyphRecorderTest = VaskTest::RendererTest;

TEST_F(TextGlyphRecorderTest, RecordsTextsWithCharactersTheFontLacksOnceAFrame)
{
    struct Case
    {
        std::wstring text;
        std::wstring lacking; // empty: not recorded
    };
    // The third text holds U+2019 twice, yet it is expected once: lacking characters are listed
    // without repeats, in order of first appearance.
    const Case cases[] = {
        {L"Ann Lee", L""},
        {L"\u0141ukasz", L"\u0141"},
        {L"now\u2019s \u201Cit\u201D \u2019", L"\u2019\u201C\u201D"},
        {L"   ", L""},
        {L"tab\there", L""},
    };
    for (const Case& c : cases)
    {
        AsciiFont font;
        TextGlyphRecorder recorder;
        recorder.SetFrame(5);
        SetTextDrawObserver(&recorder);
        Graphics g;
        g.SetFont(&font);
        g.DrawString(c.text, 20, 100);
        // The same text again in the same frame must not add a second line.
        g.DrawString(c.text, 20, 100);
        SetTextDrawObserver(nullptr);
        if (c.lacking.empty())
        {
            EXPECT_TRUE(recorder.Lines().empty()) << c.text.size();
            continue;
        }
        ASSERT_EQ(recorder.Lines().size(), 1u) << c.text.size();
        EXPECT_EQ(recorder.Lines()[0].lacking, c.lacking);
        EXPECT_EQ(recorder.Lines()[0].frame, 5);
    }
}

TEST_F(TextGlyphRecorderTest, TheChecksNameTheLackingCharacters)
{
    AsciiFont font;
    TextCheckRecorder checks;
    checks.SetFrame(9);
    SetTextDrawObserver(&checks);
    Graphics g;
    g.SetFont(&font);
    g.DrawString(L"\u0141ukasz", 100, 110);
    g.ClipRect(0, 0, 60, 320);
    // Runs from x 10 to 90, past the clip's edge at 60, but is all ASCII, so no glyph line is
    // added.
    g.DrawString(L"too wide", 10, 200);
    SetTextDrawObserver(nullptr);
    ASSERT_EQ(checks.Glyphs().Lines().size(), 1u);
    EXPECT_EQ(TextGlyphRecorder::FormatLine(checks.Glyphs().Lines()[0]),
              "9\t100 100 60 14\t100 100 60 14\t\xC5\x81ukasz\tlacks U+0141");
}

} // namespace
