/*
 * Checks the drawing of a string with a shadow by recording font calls instead of rendering. The
 * font is set on a Graphics, the helper draws through it, and the recorded calls show position,
 * colour and order. The text must come second so that it covers its shadow, and the context's
 * colour must be the same afterwards.
 */
#include "framework/graphics/ShadowText.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vask;

namespace
{

// Notes where and in which colour each string is drawn.
class NotingFont : public Font
{
  public:
    struct Call
    {
        int x;
        int y;
        std::wstring text;
        Color color;
    };

    void DrawString(Graphics*, int x, int y, const std::wstring& text, const Color& color,
                    const TRect<int>&) override
    {
        mCalls.push_back({x, y, text, color});
    }

    std::vector<Call> mCalls;
};

} // namespace

TEST(DrawStringWithShadowTest, ShadowFirstThenTextInTheContextColour)
{
    NotingFont font;
    Graphics g;
    g.SetFont(&font);
    g.mClipRect = TRect<int>(0, 0, 480, 320);
    g.SetColor(Color(10, 20, 30, 128));
    // The offset 2 moves the shadow on both axes, from (40, 60) to (42, 62).
    DrawStringWithShadow(&g, L"Hole 3", 40, 60, 0, 2, 99);
    ASSERT_EQ(font.mCalls.size(), 2u);
    EXPECT_EQ(font.mCalls[0].x, 42);
    EXPECT_EQ(font.mCalls[0].y, 62);
    EXPECT_EQ(font.mCalls[0].color, Color(0, 0, 0, 255)); // packed 0: opaque black
    EXPECT_EQ(font.mCalls[1].x, 40);
    EXPECT_EQ(font.mCalls[1].y, 60);
    EXPECT_EQ(font.mCalls[1].color, Color(10, 20, 30, 128));
    EXPECT_EQ(font.mCalls[1].text, L"Hole 3");
    EXPECT_EQ(g.GetColor(), Color(10, 20, 30, 128));

    font.mCalls.clear();
    // Here the top byte is not zero and is kept as alpha: 0x80 gives 128.
    DrawStringWithShadow(&g, L"x", 0, 20, 0x80FF0000, -1, 0);
    ASSERT_EQ(font.mCalls.size(), 2u);
    EXPECT_EQ(font.mCalls[0].color, Color(255, 0, 0, 128));
    EXPECT_EQ(font.mCalls[0].x, -1);
}
