/*
 * Records the texts drawn during a frame and, when the frame is over, lists captions that stand
 * without a figure and figures whose caption has gone. ReadCaptions has to come first, because
 * with no captions TextDrawn and LabelDrawn record nothing. Those two fill mLines; SetFrame runs
 * Finish, which judges the lines, adds the findings to mBares and empties mLines. mPairs carries
 * the caption and value pairs from one check to the next.
 */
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
    // base() of the reverse search points just past the last character that is not blank. For an
    // all-blank text first is the end and last the beginning, so the result is empty.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::wstring(first, last) : std::wstring();
}

// Shared edges count as inside, so a box contains itself.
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

TRect<int> Union(const TRect<int>& a, const TRect<int>& b)
{
    const int left = std::min(a.mX, b.mX), top = std::min(a.mY, b.mY);
    const int right = std::max(a.mX + a.mWidth, b.mX + b.mWidth);
    const int bottom = std::max(a.mY + a.mHeight, b.mY + b.mHeight);
    return TRect<int>(left, top, right - left, bottom - top);
}

long long AreaOf(const TRect<int>& r)
{
    // Widened before the multiplication, which could overflow an int. A box with no extent, or a
    // negative one, has area 0.
    return r.mWidth > 0 && r.mHeight > 0 ? (long long)r.mWidth * r.mHeight : 0;
}

// Whether a box stands where another stood: their middles within a quarter of the taller one's
// height (a text drawn as its picture has a margin round its lines; it is centred on them).
bool StandsAt(const TRect<int>& a, const TRect<int>& b)
{
    const double dx = (a.mX + a.mWidth / 2.0) - (b.mX + b.mWidth / 2.0);
    const double dy = (a.mY + a.mHeight / 2.0) - (b.mY + b.mHeight / 2.0);
    const double reach = std::max(a.mHeight, b.mHeight) / 4.0;
    // Compares squares, which saves the root. With heights 20 and 40 the reach is 10, so middles 6
    // across and 8 down apart still count: 36 + 64 = 100.
    return dx * dx + dy * dy <= reach * reach;
}

} // namespace

// Compares character by character, where "#" in the caption stands for a number: "Score: #"
// matches "Score: 1,250".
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
            // The run must hold at least one digit, so a lone comma or dot is not a number.
            if (t == start || !HasDigit(text.substr(start, t - start)))
                return false;
        }
        else if (t >= text.size() || text[t++] != caption[c])
            return false;
    }
    // Text left over is a mismatch: the caption "Time" does not match "Time left".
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
        // Trimming also removes the '\r' that binary reading leaves at the end of a CRLF line.
        // Blank lines and lines starting with "//" are skipped; a second call adds to the list.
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
    // A line clipped away entirely is kept, marked as not shown: Finish still accepts it as the
    // figure of a caption with the same clip box.
    mLines.push_back({Trimmed(text), area, clip, seen.mWidth > 0 && seen.mHeight > 0});
}

void TextCaptionRecorder::LabelDrawn(const std::wstring& label, const TRect<int>& area,
                                     const TRect<int>& picture)
{
    if (mCaptions.empty() || IsBlankText(label) || AreaOf(area) == 0)
        return;
    const std::wstring text = Trimmed(label);
    if (!mLines.empty())
    {
        // The next box of a turned picture's chain.
        Line& last = mLines.back();
        // Grown by one pixel so that boxes which merely touch also intersect. Only the line
        // recorded last is considered, so the pieces of a chain must arrive one after another.
        TRect<int> near = last.area;
        near.Inflate(1, 1);
        if (last.label && last.text == text && near.Intersects(area))
        {
            last.area = Union(last.area, area);
            // More than one piece bars the line from being judged as a caption in Finish, though
            // it still counts as a figure or as a caption that is present.
            ++last.pieces;
            last.whole = last.whole && Same(area, picture);
            return;
        }
    }
    mLines.push_back({text, area, mScreen, true, true, 1, Same(area, picture)});
}

void TextCaptionRecorder::SetFrame(int frame)
{
    // Must run before mFrame changes, because the lines gathered so far belong to the old frame
    // and are reported under its number.
    Finish();
    mFrame = frame;
}

void TextCaptionRecorder::Finish()
{
    std::vector<Pair> pairs;
    for (const Line& caption : mLines)
    {
        // Judges only lines that are shown, in one piece, drawn with their whole picture and known
        // as captions.
        if (!caption.shown || caption.pieces > 1 || !caption.whole ||
            std::none_of(mCaptions.begin(), mCaptions.end(),
                         [&](const std::wstring& c) { return Matches(c, caption.text); }))
            continue;
        const TRect<int>& a = caption.area;
        // A clip that does not cover the screen is a box of its own. While the screen size is not
        // set, every clip is taken as one.
        const bool ownBox = !Contains(caption.clip, mScreen) || mScreen.mWidth <= 0;
        // A figure beside or under it; else, in a box of its own, any figure in that box.
        const auto near = std::find_if(mLines.begin(), mLines.end(),
                                       [&](const Line& other)
                                       {
                                           if (&other == &caption || !HasDigit(other.text) || !other.shown)
                                               return false;
                                           // For a caption at (10, 50), 100 wide and 20 high,
                                           // "beside" wants the figure's middle at y 50 to 69 and
                                           // its left edge at x 60 or more; "under" wants its top
                                           // at y 51 to 90 and some overlap across.
                                           const TRect<int>& b = other.area;
                                           const int middle = b.mY + b.mHeight / 2;
                                           const bool beside = middle >= a.mY && middle < a.mY + a.mHeight &&
                                                               b.mX >= a.mX + a.mWidth / 2;
                                           const bool under = b.mY > a.mY && b.mY <= a.mY + 2 * a.mHeight &&
                                                              b.mX < a.mX + a.mWidth &&
                                                              a.mX < b.mX + b.mWidth;
                                           return beside || under;
                                       });
        // A marquee, a box about one line high, rolls its figure in after its caption: no pair.
        const bool rolls = ownBox && caption.clip.mHeight < 2 * a.mHeight;
        // Without a pair the later disappearance of the caption is not reported. A rolling box
        // still counts as having its value below.
        if (near != mLines.end() && !rolls)
            pairs.push_back({caption.text, near->text, near->area});
        const bool valued = near != mLines.end() ||
                            (ownBox && std::any_of(mLines.begin(), mLines.end(),
                                                   [&](const Line& other) {
                                                       return &other != &caption && HasDigit(other.text) &&
                                                              Same(other.clip, caption.clip);
                                                   }));
        // The empty last field marks the finding as a missing value; FormatLine words it
        // accordingly.
        if (!valued)
            mBares.push_back({mFrame, caption.text, a, {}});
    }
    // A value seen with its caption in the frame checked before and standing where it stood, the
    // caption gone; it stays a fault while it stands there.
    for (const Pair& pair : mPairs)
    {
        // The caption's text anywhere on the screen is enough; it need not stand where it was.
        const bool captioned =
            std::any_of(mLines.begin(), mLines.end(),
                        [&](const Line& line) { return line.shown && line.text == pair.caption; });
        if (captioned)
            continue;
        const auto standing = std::find_if(mLines.begin(), mLines.end(),
                                           [&](const Line& line) {
                                               return line.shown && line.text == pair.value &&
                                                      StandsAt(line.area, pair.valueArea);
                                           });
        if (standing != mLines.end())
        {
            mBares.push_back({mFrame, standing->text, standing->area, pair.caption});
            // Carried over so that the next check finds it again. The chain ends when the caption
            // returns, or when the value moves away or changes its text.
            pairs.push_back(pair);
        }
    }
    // Replaced only now, since the loop above still reads the old pairs. The lines are emptied
    // last because the findings are copied out of them.
    mPairs = std::move(pairs);
    mLines.clear();
}

// One finding as tab-separated fields: the frame, the area twice, the text and what is wrong with
// it.
std::string TextCaptionRecorder::FormatLine(const Bare& bare)
{
    const std::string what =
        bare.caption.empty() ? "has no value" : "lost its caption " + ReportText(bare.caption);
    return std::to_string(bare.frame) + "\t" + ReportRect(bare.area) + "\t" + ReportRect(bare.area) + "\t" +
           ReportText(bare.text) + "\t" + what;
}

} // namespace Vask
