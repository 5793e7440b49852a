#include "framework/app/TextCaptionRecorder.h"

#include "framework/app/TextReportFields.h"
#include "framework/core/VaskString.h"

#include <algorithm>
#include <cwctype>
#include <fstream>

namespace Vask
{

namespace
{

bool HasDigit(const std::wstring& text)
{
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

std::wstring Trimmed(const std::wstring& text)
{
    const auto blank = [](wchar_t c) { return std::iswspace(wint_t(c)) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::wstring(first, last) : std::wstring();
}

bool Contains(const TRect<int>& outer, const TRect<int>& inner)
{
    return inner.mX >= outer.mX && inner.mY >= outer.mY &&
           inner.mX + inner.mWidth <= outer.mX + outer.mWidth &&
           inner.mY + inner.mHeight <= outer.mY + outer.mHeight;
}

bool Same(const TRect<int>& a, const TRect<int>& b)
{
    return a.mX == b.mX && a.mY == b.mY && a.mWidth == b.mWidth && a.mHeight == b.mHeight;
}

} // namespace

bool TextCaptionRecorder::Matches(const std::wstring& caption, const std::wstring& text)
{
    size_t t = 0;
    for (size_t c = 0; c < caption.size(); ++c)
    {
        if (caption[c] == L'#')
        {
            const size_t start = t;
            while (t < text.size() &&
                   ((text[t] >= L'0' && text[t] <= L'9') || text[t] == L',' || text[t] == L'.'))
                ++t;
            if (t == start || !HasDigit(text.substr(start, t - start)))
                return false;
        }
        else if (t >= text.size() || text[t++] != caption[c])
            return false;
    }
    return t == text.size();
}

bool TextCaptionRecorder::ReadCaptions(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line))
    {
        const std::wstring caption = Trimmed(StringToWString(line));
        if (!caption.empty() && caption.rfind(L"//", 0) != 0)
            mCaptions.push_back(caption);
    }
    return true;
}

void TextCaptionRecorder::TextDrawn(Font& font, const std::wstring& text, int x, int baseline,
                                    const TRect<int>& clip)
{
    if (mCaptions.empty() || IsBlankText(text))
        return;
    const TRect<int> area = LineBox(font, text, x, baseline);
    const TRect<int> seen = area.Intersection(clip);
    mLines.push_back({Trimmed(text), area, clip, seen.mWidth > 0 && seen.mHeight > 0});
}

void TextCaptionRecorder::SetFrame(int frame)
{
    Finish();
    mFrame = frame;
}

void TextCaptionRecorder::Finish()
{
    for (const Line& caption : mLines)
    {
        if (!caption.shown || std::none_of(mCaptions.begin(), mCaptions.end(),
                                           [&](const std::wstring& c) { return Matches(c, caption.text); }))
            continue;
        const TRect<int>& a = caption.area;
        const bool ownBox = !Contains(caption.clip, mScreen) || mScreen.mWidth <= 0;
        const bool valued = std::any_of(mLines.begin(), mLines.end(),
                                        [&](const Line& other)
                                        {
                                            if (&other == &caption || !HasDigit(other.text))
                                                return false;
                                            if (ownBox && Same(other.clip, caption.clip))
                                                return true;
                                            if (!other.shown)
                                                return false;
                                            const TRect<int>& b = other.area;
                                            const int middle = b.mY + b.mHeight / 2;
                                            const bool beside = middle >= a.mY && middle < a.mY + a.mHeight &&
                                                                b.mX >= a.mX + a.mWidth / 2;
                                            const bool under = b.mY > a.mY && b.mY <= a.mY + 2 * a.mHeight &&
                                                               b.mX < a.mX + a.mWidth &&
                                                               a.mX < b.mX + b.mWidth;
                                            return beside || under;
                                        });
        if (!valued)
            mBares.push_back({mFrame, caption.text, a});
    }
    mLines.clear();
}

std::string TextCaptionRecorder::FormatLine(const Bare& bare)
{
    return std::to_string(bare.frame) + "\t" + ReportRect(bare.area) + "\t" + ReportRect(bare.area) + "\t" +
           ReportText(bare.text) + "\thas no value";
}

} // namespace Vask
