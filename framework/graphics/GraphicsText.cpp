/*
 * Draws, measures and word-wraps text for a drawing context, relying on the font for glyphs and
 * widths. WriteWordWrapped splits a text into lines and passes their spans through
 * WriteWordWrappedHelper to WriteString, which cuts them at colour codes into runs for DrawString,
 * where the clip test and the font's drawing happen. The colour runs through this chain as shared
 * state: a code changes mColor for what follows, across lines too, until WriteWordWrapped puts the
 * first colour back. Runs are assembled in one process-wide buffer, so WriteString must not run on
 * two threads at once.
 */
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/TextDrawObserver.h"

#include <algorithm>

namespace Vask
{

namespace
{

// The run of text between colour codes that WriteString assembles; it grows past its first
// 4096 characters when a run needs more.
std::wstring SharedCharBuf;

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return 0;
}

// The colour of the eight-character code at text[i] ('^', six characters, any character).
int DecodeColorCode(const std::wstring& text, size_t i, int oldColor)
{
    // No hex digit is an 'o', so it marks the word form. A word that starts with 'o' but is not
    // "oldclr" gives 0, black, and neither result passes through mColorCodeMap.
    if (text[i + 1] == L'o')
        return text.compare(i + 1, 6, L"oldclr") == 0 ? oldColor : 0;
    // Two digits make one channel: "^FF8000^" gives 0xFF8000, so red 255, green 128, blue 0. A
    // character that is no hex digit counts as 0.
    int color = 0;
    for (size_t k = 1; k <= 6; ++k)
        color = color * 16 + HexDigit(text[i + k]);
    return Graphics::mColorCodeMap != nullptr ? Graphics::mColorCodeMap(color) : color;
}

} // namespace

int Graphics::StringWidth(const std::wstring& text)
{
    return mFont ? mFont->StringWidth(text) : 0;
}

void Graphics::DrawString(const wchar_t* text, int x, int y)
{
    if (text)
        DrawString(std::wstring(text), x, y);
}

void Graphics::DrawString(const std::wstring& text, int x, int y)
{
    if (!mFont)
        return;
    const int ty = int(float(y) + mTransY);
    // With a clip from y 0 to 600 and an ascent of 20, baselines 0 to 619 are drawn.
    if (mClipRect.mY <= ty && ty - mFont->mAscent < mClipRect.mY + mClipRect.mHeight)
    {
        TextDrawObserver* observer = GetTextDrawObserver();
        if (observer != nullptr && mDestImage == nullptr && !ScaleIsOn() && GetTransformStack().empty())
            observer->TextDrawn(*mFont, text, int(float(x) + mTransX), ty, mClipRect);
        ++mTextDepth;
        mFont->DrawString(this, x, y, text, mColor, mClipRect);
        --mTextDepth;
    }
}

int Graphics::WriteString(const std::wstring& text, int x, int y, int width, int justification,
                          bool drawString, int offset, int length, int oldColor)
{
    if (!mFont)
        return 0;
    if (oldColor == -1)
        oldColor = mColor.ToInt();

    // The nested call only measures, so it does not come back here and leaves the colour alone. It
    // must run before the shared buffer is filled below. With width 200 and 150 measured, x moves
    // by 50 when right-aligned and by 25 when centred.
    if (drawString && (justification == 0 || justification == 1))
    {
        const int measured = WriteString(text, x, y, width, -1, false, offset, length, -1);
        x += justification == 1 ? width - measured : (width - measured) / 2;
    }

    const int size = int(text.length());
    const int end = length >= 0 && offset + length <= size ? offset + length : size;
    int pos = 0;
    SharedCharBuf.reserve(4096);
    SharedCharBuf.clear();
    int i = std::max(offset, 0);
    while (i < end)
    {
        const wchar_t c = text[size_t(i)];
        if (c == L'^' && mWriteColoredString && i + 1 < end && text[size_t(i) + 1] == L'^')
        {
            SharedCharBuf.push_back(L'^');
            i += 2;
        }
        else if (c == L'^' && mWriteColoredString)
        {
            // A code needs eight characters; a shorter tail ends the text here.
            if (i > end - 8)
                break;
            const int color = DecodeColorCode(text, size_t(i), oldColor);
            if (drawString)
            {
                // The finished run goes out before the colour changes, and at the old pos, as its
                // own width is added afterwards.
                DrawString(SharedCharBuf, x + pos, y);
                SetColor(Color((color >> 16) & 255, (color >> 8) & 255, color & 255, mColor.mAlpha));
            }
            i += 8;
            pos += mFont->StringWidth(SharedCharBuf);
            SharedCharBuf.clear();
        }
        else
        {
            SharedCharBuf.push_back(c);
            ++i;
        }
    }
    if (drawString)
        DrawString(SharedCharBuf, x + pos, y);
    pos += mFont->StringWidth(SharedCharBuf);
    return pos;
}

int Graphics::DrawStringColor(const std::wstring& text, int x, int y, int oldColor)
{
    return WriteString(text, x, y, -1, -1, true, 0, -1, oldColor);
}

int WriteWordWrappedHelper(Graphics* g, const wchar_t* text, int x, int y, int width, int justification,
                           bool drawString, int offset, int length, int oldColor, int maxChars)
{
    // With maxChars 10, a span of 5 from offset 8 is cut to 2, and a span from offset 10 gives -1.
    if (offset + length > maxChars)
    {
        length = maxChars - offset;
        if (length <= 0)
            return -1;
    }
    return g->WriteString(std::wstring(text), x, y, width, justification, drawString, offset, length,
                          oldColor);
}

int Graphics::WriteWordWrapped(const TRect<int>& rect, const std::wstring& line, int lineSpacing,
                               int justification, int* maxWidth, int maxChars, int* lastWidth, int* lineCount)
{
    if (!mFont)
        return 0;
    Font* font = mFont;

    // WriteString leaves the last code's colour set, so "^oldclr^" on a later line needs the
    // colour from before the first line. The same colour is restored at the end.
    const Color savedColor = mColor;
    int oldColor = savedColor.ToInt();
    // Opaque white must not read as -1 ("none").
    if (savedColor.mAlpha == 255)
        oldColor &= 0x00FFFFFF;

    const int size = int(line.length());
    if (maxChars < 0)
        maxChars = size;
    int yOffset = font->GetAscent() - font->GetAscentPadding();
    if (lineSpacing == -1)
        lineSpacing = font->GetLineSpacing();

    auto writeLine = [&](int x, int y, int offset, int length)
    {
        return WriteWordWrappedHelper(this, line.c_str(), x, y, rect.mWidth, justification, true, offset,
                                      length, oldColor, maxChars);
    };

    int pos = 0;
    int lineStart = 0;
    int spacePos = -1;
    wchar_t prevChar = 0;
    wchar_t curChar = 0;
    int widest = 0;
    int wraps = 0;
    int indent = lastWidth ? *lastWidth : 0;
    int lineWidth = indent;

    while (pos < size)
    {
        wchar_t c = line[size_t(pos)];
        curChar = c;
        if (c == L'^' && mWriteColoredString && pos + 1 < size)
        {
            if (line[size_t(pos) + 1] != L'^')
            {
                // A colour code takes no width, yet its eight characters count towards maxChars.
                pos += 8;
                continue;
            }
            pos += 1;
        }
        else if (c == L' ')
        {
            spacePos = pos;
        }
        else if (c == L'\n')
        {
            // Pushing the width past the limit sends a newline down the same road as an
            // overflowing word, with the newline as the break position.
            lineWidth = rect.mWidth + 1;
            spacePos = pos;
            pos += 1;
        }

        lineWidth += font->CharWidthKern(c, prevChar);
        prevChar = c;
        if (lineWidth <= rect.mWidth)
        {
            pos += 1;
            continue;
        }

        if (pos < maxChars)
            ++wraps;
        int written = 0;
        // Without a space since the line start, the line breaks before the overflowing character,
        // and pos stays there so that it is measured again on the next line.
        if (spacePos == -1)
        {
            // A line holds at least one character.
            if (pos <= lineStart)
                pos += 1;
            written = writeLine(rect.mX + indent, rect.mY + yOffset, lineStart, pos - lineStart);
            if (written < 0)
                break;
            if (maxWidth && written > *maxWidth)
                *maxWidth = written;
            if (lastWidth)
                *lastWidth = written;
        }
        else
        {
            // Lines well outside the clip are only measured.
            const int ty = int(float(rect.mY + yOffset) + mTransY);
            if (mClipRect.mY <= ty && ty < mClipRect.mY + mClipRect.mHeight + lineSpacing)
                writeLine(rect.mX + indent, rect.mY + yOffset, lineStart, spacePos - lineStart);
            written = lineWidth + indent;
            if (written < 0)
                break;
            pos = spacePos + 1;
            // Spaces at a wrap are swallowed, but those after a newline stay as the next line's
            // indentation.
            if (c != L'\n')
            {
                while (pos < size && line[size_t(pos)] == L' ')
                    ++pos;
            }
        }
        widest = std::max(widest, written);
        lineStart = pos;
        spacePos = -1;
        lineWidth = 0;
        prevChar = 0;
        indent = 0;
        yOffset += lineSpacing;
    }

    if (lineStart < size)
    {
        const int written = writeLine(rect.mX + indent, rect.mY + yOffset, lineStart, size - lineStart);
        if (written >= 0)
        {
            widest = std::max(widest, written);
            if (maxWidth && written > *maxWidth)
                *maxWidth = written;
            if (lastWidth)
                *lastWidth = written;
            yOffset += lineSpacing;
        }
    }
    else if (curChar == L'\n')
    {
        // A text that ends in a newline still gets an empty last line in the height.
        yOffset += lineSpacing;
        if (lastWidth)
            *lastWidth = 0;
    }

    SetColor(savedColor);
    if (maxWidth)
        *maxWidth = widest;
    if (lineCount)
        *lineCount = wraps + 1;
    // yOffset stands one spacing past the last baseline. With ascent 20, descent 5, no padding and
    // spacing 25, two lines take it from 20 to 70, and the result is 5 + 70 - 25 = 50.
    return font->GetDescent() + yOffset - lineSpacing;
}

// Runs the wrapper itself on a temporary context, so this one's colour and clip stay untouched;
// the empty clip keeps the text from showing.
int Graphics::GetWordWrappedHeight(int width, const std::wstring& line, int lineSpacing, int* maxWidth,
                                   int maxChars)
{
    Graphics measure(nullptr);
    measure.SetFont(mFont);
    measure.mClipRect = TRect<int>(0, 0, 0, 0);
    return measure.WriteWordWrapped(TRect<int>(0, 0, width, 0), line, lineSpacing, -1, maxWidth, maxChars,
                                    nullptr, nullptr);
}

} // namespace Vask
