/*
 * Checks the text field that stands in for a native one, and the overlay that draws it. The field
 * owns the text and the focus and asks its delegate before it changes anything, so the field tests
 * use a delegate that records each question in order and can refuse. Ranges are counted in UTF-16
 * units, though the text is held as whole characters. The overlay tests look at the coverage it
 * rasterises, then at pixels drawn on a headless screen, where the GL state set before the draw
 * must still be there after it.
 */
#include "platform/host/HostTextField.h"
#include "platform/host/TextFieldOverlay.h"

#include "platform/host/GlApi.h"
#include "platform/host/HostTestSupport.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace
{

using Vask::HostFieldRect;
using Vask::HostTextField;

// Records every question and notice; answers the change question with `allow`.
struct RecordingDelegate : Vask::HostTextFieldDelegate
{
    bool TextFieldShouldChangeCharacters(int start, int length, const std::u32string& text) override
    {
        changes.push_back({start, length, text});
        log.push_back("change");
        return allow;
    }
    void TextFieldDidEndEditing() override { log.push_back("ended"); }
    bool TextFieldShouldReturn() override
    {
        log.push_back("return");
        // Gives up the focus from inside the question, as an application's delegate may do, so the
        // field has to bear being changed while it waits for the answer.
        if (field != nullptr)
            field->ResignFirstResponder();
        return true;
    }
    bool TextFieldShouldClear() override
    {
        log.push_back("clear");
        return allow;
    }
    void KeyboardWillShow(const HostFieldRect& r) override { Notice("will-show", r); }
    void KeyboardDidShow(const HostFieldRect& r) override { Notice("did-show", r); }
    void KeyboardWillHide(const HostFieldRect& r) override { Notice("will-hide", r); }
    void KeyboardDidHide(const HostFieldRect& r) override { Notice("did-hide", r); }
    void Notice(const char* what, const HostFieldRect& r)
    {
        // Every notice goes into the same log as the questions, so a test can check the order of
        // both together. The bounds kept are those of the latest notice.
        log.push_back(what);
        lastBounds = r;
    }

    struct Change
    {
        // The range is in UTF-16 units of the text before the change: an insertion has length 0, a
        // deletion has an empty text.
        int start;
        int length;
        std::u32string text;
    };
    // The answer to both the change and the clear question.
    bool allow = true;
    // May stay null; the return question is then only recorded and the focus stays.
    HostTextField* field = nullptr;
    std::vector<Change> changes;
    std::vector<std::string> log;
    HostFieldRect lastBounds;
};

class TextField : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The two point at each other: the field asks the delegate, and the delegate takes the
        // focus from the field on return.
        delegate.field = &field;
        field.SetDelegate(&delegate);
    }

    HostTextField field;
    RecordingDelegate delegate;
};

TEST_F(TextField, TypingAndDeletingAskWithTheEditedRange)
{
    EXPECT_FALSE(field.TypeText("x")) << "no input before the field has the focus";
    ASSERT_TRUE(field.BecomeFirstResponder());
    field.TypeText("Bo");
    field.TypeText("b");
    field.Backspace();
    // Three and not four: the text typed before the field had the focus was dropped without
    // asking.
    ASSERT_EQ(delegate.changes.size(), 3u);
    EXPECT_EQ(delegate.changes[0].start, 0);
    EXPECT_EQ(delegate.changes[0].length, 0);
    EXPECT_EQ(delegate.changes[0].text, U"Bo");
    // "Bo" is already there, so the next letter goes in at its end, 2, and replaces nothing.
    EXPECT_EQ(delegate.changes[1].start, 2);
    EXPECT_EQ(delegate.changes[1].length, 0);
    EXPECT_EQ(delegate.changes[1].text, U"b");
    // The backspace on "Bob" asks to replace the one unit at 2 with nothing.
    EXPECT_EQ(delegate.changes[2].start, 2);
    EXPECT_EQ(delegate.changes[2].length, 1);
    EXPECT_TRUE(delegate.changes[2].text.empty());
    EXPECT_EQ(field.Text(), U"Bo");

    // Refused changes leave the text alone.
    delegate.allow = false;
    // Typing and deleting are both tried, since each has to heed the refusal by itself.
    field.TypeText("z");
    field.Backspace();
    EXPECT_EQ(field.Text(), U"Bo");
}

TEST_F(TextField, CharactersOutsideTheBasicPlaneCountTwoUnits)
{
    field.SetText(U"a\U0001F600");
    // One unit for the letter and two for the surrogate pair, though the string has two
    // characters.
    EXPECT_EQ(field.Utf16Length(), 3);
    EXPECT_EQ(HostTextField::Utf16Length(U"\U0001F600"), 2);
    // Units as the converter writes them: a non-character is one U+FFFD.
    EXPECT_EQ(HostTextField::Utf16Length(std::u32string{U'a', char32_t(0x110000), char32_t(0xD800)}), 3);
    field.BecomeFirstResponder();
    field.TypeText("\xF0\x9F\x98\x80"); // U+1F600 typed
    // The four bytes are one character and so raise one question, not one for each byte.
    ASSERT_EQ(delegate.changes.size(), 1u);
    EXPECT_EQ(delegate.changes[0].start, 3);
    EXPECT_EQ(delegate.changes[0].text, U"\U0001F600");
    // Deleting it removes both units at once.
    field.Backspace();
    // The text had 1 + 2 + 2 = 5 units; the last character begins at 3 and takes 2. A range of one
    // unit would cut the pair in half.
    EXPECT_EQ(delegate.changes[1].start, 3);
    EXPECT_EQ(delegate.changes[1].length, 2);
    EXPECT_EQ(field.Text(), U"a\U0001F600");
}

TEST_F(TextField, FocusBringsAndTakesTheKeyboardAndEndsTheEdit)
{
    // Set before the focus is taken, because the notices that follow carry these bounds.
    field.SetKeyboardBounds(HostFieldRect{0.0f, 0.0f, 480.0f, 162.0f});
    field.BecomeFirstResponder();
    // The field already has the focus. The log below shows that asking again sends no second pair
    // of keyboard notices.
    EXPECT_FALSE(field.BecomeFirstResponder());
    // Three letters typed in one call are one change, so "change" is in the log once.
    field.TypeText("Bob");
    field.Return();
    EXPECT_FALSE(field.IsFirstResponder());
    // The delegate resigns while it answers "return", so the hiding follows that entry. The edit
    // ends between the two hide notices.
    const std::vector<std::string> expected = {"will-show", "did-show", "change",  "return",
                                               "will-hide", "ended",    "did-hide"};
    EXPECT_EQ(delegate.log, expected);
    EXPECT_FLOAT_EQ(delegate.lastBounds.width, 480.0f);
    EXPECT_FLOAT_EQ(delegate.lastBounds.height, 162.0f);
    EXPECT_FALSE(field.ResignFirstResponder()) << "a field without the focus ends nothing";
}

TEST_F(TextField, ReturnKeyWaitsForTextWhenEnabledAutomatically)
{
    field.mEnablesReturnKeyAutomatically = true;
    field.BecomeFirstResponder();
    // The text is empty, so the key is ignored: the delegate, which would have given up the focus,
    // is not asked.
    field.Return();
    EXPECT_TRUE(field.IsFirstResponder());
    field.TypeText("a");
    // With one character in the field the key works, and the delegate's answer ends the focus.
    field.Return();
    EXPECT_FALSE(field.IsFirstResponder());
}

TEST_F(TextField, ClearAsksFirst)
{
    field.SetText(U"abc");
    field.BecomeFirstResponder();
    delegate.allow = false;
    field.Clear();
    EXPECT_EQ(field.Text(), U"abc");
    delegate.allow = true;
    field.Clear();
    EXPECT_TRUE(field.Text().empty());
}

TEST(TextFieldUtf8, DecodesAndReplacesBrokenSequences)
{
    // The literal with \xFF is split before the b because a hex escape takes in every hex digit
    // that follows, and b is one. As an example of decoding, C3 A9 gives 3 * 64 + 0x29 = 0xE9, the
    // é of the second case.
    const struct
    {
        std::string bytes;
        std::u32string text;
    } cases[] = {
        {"Bob", U"Bob"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFF"
         "b",
         U"a\uFFFD"
         "b"},
        // A sequence cut short is one replacement; a byte that cannot begin or continue any
        // character (overlong leads, surrogate and out-of-range continuations) is one each.
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                     // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xE2\x82", U"\uFFFD"},                           // cut short at the end
        {"\xE2\x82x", U"\uFFFDx"},                         // cut short before a character
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(HostTextField::DecodeUtf8(c.bytes), c.text) << c.bytes;
}

// The face comes from the system's font configuration; the variable still picks a file.
TEST(TextFieldOverlayText, FontIsFoundThroughTheFontConfigurationUnlessNamed)
{
    {
        // The inner scope ends this setting before `chosen` takes over the same variable.
        VaskTest::ScopedEnv unset("VASK_TEXT_FIELD_FONT", nullptr);
        const std::string found = Vask::TextFieldOverlay::FontPath();
        ASSERT_FALSE(found.empty()) << "no scalable sans-serif font configured";
        EXPECT_TRUE(std::filesystem::is_regular_file(found)) << found;
        EXPECT_TRUE(Vask::TextFieldOverlay().HasFont()) << found << " does not open";
    }
    VaskTest::ScopedEnv chosen("VASK_TEXT_FIELD_FONT", "/nonexistent/Chosen.ttf");
    // A named file is taken as it stands, even if it does not exist. The overlay then has no font
    // and does not fall back to the configured one.
    EXPECT_EQ(Vask::TextFieldOverlay::FontPath(), "/nonexistent/Chosen.ttf");
    EXPECT_FALSE(Vask::TextFieldOverlay().HasFont());
}

TEST(TextFieldOverlayText, LongTextKeepsItsTailInTheBox)
{
    Vask::TextFieldOverlay overlay;
    if (!overlay.HasFont())
        GTEST_SKIP() << "no DejaVu Sans font on this machine";
    int caret = 0;
    const int width = 200;
    const int height = 40;
    std::vector<uint8_t> shortText = overlay.Rasterise(U"Bob", width, height, 24.0f, caret);
    // One byte of coverage for each pixel, row by row: 200 * 40 = 8000.
    ASSERT_EQ(shortText.size(), size_t(width * height));
    // The limits are wide because the width of the letters depends on the font found on the
    // machine.
    EXPECT_GT(caret, 10);
    EXPECT_LT(caret, 80);
    int inked = 0;
    // Counts pixels more than half covered, so the faint edges of the letters are left out.
    for (uint8_t a : shortText)
        inked += a > 128 ? 1 : 0;
    EXPECT_GT(inked, 50) << "the text leaves ink";

    // 300 characters: the box holds the tail and the caret stays inside.
    std::u32string longText(300, U'W');
    std::vector<uint8_t> coverage = overlay.Rasterise(longText, width, height, 24.0f, caret);
    ASSERT_EQ(coverage.size(), size_t(width * height));
    // 300 wide letters at this size are far longer than 200 pixels. The text has to be shifted
    // left, or the caret after the last letter would be outside the box.
    EXPECT_LT(caret, width);
    EXPECT_GT(caret, width / 2);
}

TEST(TextFieldOverlayText, CentredTextStandsInTheMiddleWithTheCaretAfterIt)
{
    Vask::TextFieldOverlay overlay;
    if (!overlay.HasFont())
        GTEST_SKIP() << "no DejaVu Sans font on this machine";
    const int width = 200;
    const int height = 40;
    // The inked columns' span and the caret, left-aligned and centred.
    auto layout = [&](const std::u32string& text, bool centred, int& first, int& last, int& caret)
    {
        const std::vector<uint8_t> coverage = overlay.Rasterise(text, width, height, 24.0f, caret, centred);
        // Start values beyond both ends, so the first inked pixel replaces them. Without ink they
        // stay at 200 and -1, and first > last tells that nothing was drawn.
        first = width;
        last = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (coverage[size_t(y * width + x)] > 128)
                {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
    };
    int leftFirst = 0, leftLast = 0, leftCaret = 0;
    layout(U"Bob", false, leftFirst, leftLast, leftCaret);
    int first = 0, last = 0, caret = 0;
    layout(U"Bob", true, first, last, caret);
    ASSERT_LE(leftFirst, leftLast) << "the text leaves ink";
    EXPECT_LT(leftFirst, 10) << "left-aligned, the text starts at the inset";
    // Centred, the same letters stand equally far from both sides, the caret just after them.
    EXPECT_EQ(last - first, leftLast - leftFirst);
    // Compares the free columns on the left with those on the right: ink from 80 to 119 would
    // leave 80 on each side. The 3 pixels allow for rounding and the blank space around the
    // letters.
    EXPECT_NEAR(first, width - 1 - last, 3);
    EXPECT_GT(caret, last);
    EXPECT_LE(caret, last + 5);
    // An empty centred field has its caret in the middle.
    layout(U"", true, first, last, caret);
    // Without text there is no ink, so only the caret can be checked, near column 100.
    EXPECT_NEAR(caret, width / 2, 2);
}

// Adds nothing to the shared fixture but a name of its own for these tests.
class TextFieldDrawing : public VaskTest::HeadlessScreenTest
{
};

TEST_F(TextFieldDrawing, FieldIsDrawnTurnedAtItsCentreAndStateIsKept)
{
    // Starts from opaque black, so any blue found later was drawn by the field.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    HostTextField field;
    // A 200 x 40 field on the 320 x 480 screen (scale 1), turned for landscape orientation 3.
    field.SetFrame(HostFieldRect{0.0f, 0.0f, 200.0f, 40.0f});
    // Moves the field so that its middle is at the screen's centre, whatever origin the frame
    // above gave it.
    field.SetCenter(160.0f, 240.0f);
    // Unscaled and turned by a quarter about its centre, the field covers x from 140 to 180 and y
    // from 140 to 340 in portrait.
    field.SetTransform(1.0f, std::numbers::pi_v<float> / 2.0f);
    field.SetBackgroundColor(0.0f, 0.0f, 1.0f, 1.0f);
    field.SetTextColor(1.0f, 1.0f, 1.0f, 1.0f);
    field.SetText(U"Bob");

    // State the renderer set before the overlay draws.
    static const GLshort vertices[8] = {};
    // The type, the stride of 12 and the address are unlikely for the overlay's own arrays, so
    // finding them again shows that they were put back.
    glVertexPointer(2, GL_SHORT, 12, vertices);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // The texture matrix stays selected and scaled on purpose. The overlay has to restore the
    // matrix mode as well as the matrix.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(0.5f, 0.5f, 1.0f);

    Vask::TextFieldOverlay overlay;
    overlay.Draw(field, *mScreen, 1.0f);
    // Checked before any pixel is read, so that an error can only come from the setup or the draw.
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Turned a quarter: 40 wide and 200 tall in portrait, around (160, 240).
    auto blue = [](const std::array<uint8_t, 4>& p) { return p[2] > 200 && p[0] < 60 && p[1] < 60; };
    // Three pixels in from the side at 140 and ten from the end at 140, away from the line of
    // text. The next probe is near the opposite corner.
    EXPECT_TRUE(blue(ProbePortrait(143, 150))) << "inside, near the far end";
    EXPECT_TRUE(blue(ProbePortrait(178, 330)));
    // Ten pixels beyond the side at 180. A field that had not been turned would reach from 60 to
    // 260 and be blue here.
    const auto outsideSide = ProbePortrait(190, 240);
    EXPECT_EQ(outsideSide[2], 0) << "the field is only 40 pixels across";
    // Ten pixels beyond the end at 340.
    const auto outsideEnd = ProbePortrait(160, 350);
    EXPECT_EQ(outsideEnd[2], 0);
    if (overlay.HasFont())
    {
        // White ink of the text near the field's start (its top in portrait for orientation 3).
        int white = 0;
        // The first 60 pixels along the field and its full 40 across. The text is left-aligned, so
        // its letters begin here and run down the portrait screen.
        for (int py = 140; py < 200; ++py)
            for (int px = 140; px < 180; ++px)
            {
                const auto p = ProbePortrait(px, py);
                // Red and green are enough to tell: white has both, and the blue background has
                // neither.
                white += p[0] > 200 && p[1] > 200 ? 1 : 0;
            }
        EXPECT_GT(white, 20);
    }

    // The renderer's state is back.
    GLint type = 0;
    GLint stride = 0;
    void* pointer = nullptr;
    glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &type);
    glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &stride);
    // The address is compared, not the contents, so the array itself must be the current one
    // again.
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    EXPECT_EQ(type, GL_SHORT);
    EXPECT_EQ(stride, 12);
    EXPECT_EQ(pointer, static_cast<const void*>(vertices));
    GLint dst = 0;
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(dst, GL_ONE);
    // Texturing was off before the draw, so the overlay has to turn it off again if it used it.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLfloat matrix[16] = {};
    glGetFloatv(GL_TEXTURE_MATRIX, matrix);
    // The first element is the scale in x, which was set to 0.5 before the draw; an identity
    // matrix would have 1 here.
    EXPECT_FLOAT_EQ(matrix[0], 0.5f);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_TEXTURE);
}

} // namespace
