#include "framework/app/TextCoverRecorder.h"

#include "framework/app/TextReportFields.h"
#include "framework/graphics/Image.h"

#include <algorithm>
#include <cstdlib>

namespace Vask
{

namespace
{

// A pixel at least this opaque (three quarters) hides what is under it; a dimming cover lets the
// text show through.
constexpr int kOpaque = 192;

// The image's file, or its atlas's file with the rectangle it takes; a filled rectangle by its name.
std::string ArtName(const ArtDraw& art)
{
    if (art.image == nullptr)
        return "a filled rectangle";
    const Image* root = art.image;
    while (root->mParentImage != nullptr && (root->mFilePath == nullptr || *root->mFilePath == '\0'))
        root = root->mParentImage;
    std::string name = root->mFilePath != nullptr && *root->mFilePath != '\0' ? root->mFilePath : "an image";
    if (root != art.image)
        name += " at " + ReportRect(TRect<int>(art.image->mTexOffsetX, art.image->mTexOffsetY,
                                               art.image->mWidth, art.image->mHeight));
    return name + " (" + std::to_string(art.image->mWidth) + "x" + std::to_string(art.image->mHeight) +
           ", source " + ReportRect(art.source) + ")";
}

} // namespace

void TextCoverRecorder::TextDrawn(Font& font, const std::wstring& text, int x, int baseline,
                                  const TRect<int>& clip)
{
    if (IsBlankText(text))
        return;
    const TRect<int> box = LineBox(font, text, x, baseline);
    const TRect<int> area = box.Intersection(clip);
    if (area.mWidth > 0 && area.mHeight > 0 && clip.mWidth > 0 && clip.mHeight > 0)
    {
        CheckTextOver(text, area);
        mLines.push_back({text, area, mLayer, false, true});
    }
}

void TextCoverRecorder::LabelDrawn(const std::wstring& label, const TRect<int>& area)
{
    if (area.mWidth > 0 && area.mHeight > 0 && !IsBlankText(label))
        mLines.push_back({label, area, mLayer, false, false});
}

void TextCoverRecorder::CheckTextOver(const std::wstring& text, const TRect<int>& area)
{
    const int margin = std::max(1, area.mHeight / 16);
    TRect<int> over = area;
    over.Inflate(-margin, -margin);
    for (Line& line : mLines)
    {
        if (line.covered || mLayer > line.layer)
            continue;
        // The same words again a few pixels off: a shadow or an outline of the line.
        const int near = std::max(2, line.area.mHeight / 8);
        if (line.text == text && std::abs(line.area.mX - area.mX) <= near &&
            std::abs(line.area.mY - area.mY) <= near)
            continue;
        TRect<int> inner = line.area;
        const int lineMargin = std::max(1, line.area.mHeight / 16);
        inner.Inflate(-lineMargin, -lineMargin);
        const TRect<int> meet = inner.Intersection(over);
        if (meet.mWidth <= std::max(margin, lineMargin) || meet.mHeight <= std::max(margin, lineMargin))
            continue;
        line.covered = true;
        mCovers.push_back({mFrame, line.text, line.area, area, "the text \"" + ReportText(text) + "\""});
    }
}

int TextCoverRecorder::OpaquePixels(const ArtDraw& art, const TRect<int>& r,
                                    const std::vector<uint8_t>& alpha)
{
    // An additive pixel hides as much as the light it adds.
    const int strength = art.additive ? art.alpha * art.light / 255 : art.alpha;
    if (art.image == nullptr || alpha.empty())
        return strength >= kOpaque ? r.mWidth * r.mHeight : 0;
    const TRect<int>& s = art.source;
    // Turned art: the source's (u, v) from the screen's point, along the edges from its top-left
    // corner to its top-right and bottom-left corners.
    const float ax = art.corners[1][0] - art.corners[0][0], ay = art.corners[1][1] - art.corners[0][1];
    const float bx = art.corners[3][0] - art.corners[0][0], by = art.corners[3][1] - art.corners[0][1];
    const float det = ax * by - ay * bx;
    if (art.turned && det == 0.0f)
        return 0;
    int count = 0;
    for (int y = r.mY; y < r.mY + r.mHeight; ++y)
    {
        for (int x = r.mX; x < r.mX + r.mWidth; ++x)
        {
            int sx = 0;
            int sy = 0;
            if (art.turned)
            {
                const float dx = float(x) + 0.5f - art.corners[0][0],
                            dy = float(y) + 0.5f - art.corners[0][1];
                const float u = (dx * by - dy * bx) / det, v = (ax * dy - ay * dx) / det;
                if (u < 0.0f || u >= 1.0f || v < 0.0f || v >= 1.0f)
                    continue;
                sx = std::min(int(u * float(s.mWidth)), s.mWidth - 1);
                sy = std::min(int(v * float(s.mHeight)), s.mHeight - 1);
            }
            else
            {
                sy =
                    std::clamp(int((y - art.dest.mY + 0.5) * s.mHeight / art.dest.mHeight), 0, s.mHeight - 1);
                sx = std::clamp(int((x - art.dest.mX + 0.5) * s.mWidth / art.dest.mWidth), 0, s.mWidth - 1);
                if (art.mirror)
                    sx = s.mWidth - 1 - sx;
            }
            if (alpha[size_t(sy) * size_t(s.mWidth) + size_t(sx)] * strength / 255 >= kOpaque)
                ++count;
        }
    }
    return count;
}

void TextCoverRecorder::ArtDrawn(const ArtDraw& art)
{
    const int strength = art.additive ? art.alpha * art.light / 255 : art.alpha;
    if (art.wholeScreen || strength < kOpaque || art.dest.mWidth <= 0 || art.dest.mHeight <= 0)
        return;
    std::vector<uint8_t> alpha;
    bool read = false;
    for (Line& line : mLines)
    {
        if (line.covered || mLayer > line.layer || AtScrollingEdge(line.area, art.area))
            continue;
        // Over a text's line only art drawn upright and not additively counts.
        if (line.isText && (art.additive || art.turned))
            continue;
        TRect<int> inner = line.area;
        const int margin = std::max(1, line.area.mHeight / 16);
        inner.Inflate(-margin, -margin);
        const TRect<int> over = inner.Intersection(art.area);
        // A rule along the line no thicker than the margin (a link's underline) leaves it readable.
        if (over.mWidth <= 0 || over.mHeight <= margin)
            continue;
        if (art.image != nullptr && !read)
        {
            read = true;
            // Art whose pixels cannot be read counts as opaque: a hidden line is never let pass.
            if (art.source.mWidth <= 0 || art.source.mHeight <= 0 || !art.image->ReadAlpha(art.source, alpha))
                alpha.clear();
        }
        const int opaque = OpaquePixels(art, over, alpha);
        // A strip the margin wide down the whole line hides a letter.
        if (opaque < std::max(margin * margin, margin * inner.mHeight))
            continue;
        line.covered = true;
        mCovers.push_back({mFrame, line.text, line.area, art.area, ArtName(art)});
    }
}

void TextCoverRecorder::TextBlockBegun()
{
    mBlockStart = int(mLines.size());
}

void TextCoverRecorder::TextBlockEnded()
{
    if (mBlockStart < 0)
        return;
    Block block;
    block.layer = mLayer;
    bool any = false;
    for (size_t i = size_t(mBlockStart); i < mLines.size(); ++i)
    {
        const Line& line = mLines[i];
        if (!line.isText)
            continue;
        if (!any)
            block.area = line.area;
        else
        {
            const int x0 = std::min(block.area.mX, line.area.mX), y0 = std::min(block.area.mY, line.area.mY);
            const int x1 = std::max(block.area.mX + block.area.mWidth, line.area.mX + line.area.mWidth);
            const int y1 = std::max(block.area.mY + block.area.mHeight, line.area.mY + line.area.mHeight);
            block.area = TRect<int>(x0, y0, x1 - x0, y1 - y0);
        }
        // A shadow or an outline repeats the words.
        if (block.text.find(line.text) == std::wstring::npos)
            block.text += (block.text.empty() ? L"" : L" ") + line.text;
        block.lineHeight = std::max(block.lineHeight, line.area.mHeight);
        any = true;
    }
    mBlockStart = -1;
    if (!any)
        return;
    for (Block& other : mBlocks)
    {
        if (other.covered || mLayer > other.layer)
            continue;
        TRect<int> room = other.area;
        const int gap = std::max(1, std::max(other.lineHeight, block.lineHeight) / 8);
        room.Inflate(gap, gap);
        const TRect<int> meet = room.Intersection(block.area);
        if (meet.mWidth <= 0 || meet.mHeight <= 0)
            continue;
        other.covered = true;
        mCovers.push_back({mFrame, other.text, other.area, block.area,
                           "the text \"" + ReportText(block.text) + "\" set too close"});
    }
    mBlocks.push_back(std::move(block));
}

void TextCoverRecorder::ScrollingViewDrawn(const TRect<int>& view, bool horizontal, bool vertical)
{
    if (horizontal || vertical)
        mScrollingViews.push_back({view, horizontal, vertical});
}

bool TextCoverRecorder::AtScrollingEdge(const TRect<int>& area, const TRect<int>& art) const
{
    for (const ScrollingView& scrolling : mScrollingViews)
    {
        const TRect<int>& v = scrolling.view;
        if (area.Intersection(v).mWidth <= 0 || area.Intersection(v).mHeight <= 0)
            continue;
        // The art lies over one end of the line along the axis, not over both: the line is passing
        // under a frame at the view's edge.
        const int m = std::max(1, area.mHeight / 16);
        const auto oneEnd = [m](int artFrom, int artTo, int from, int to)
        { return (artFrom <= from + m) != (artTo >= to - m); };
        if (scrolling.horizontal && oneEnd(art.mX, art.mX + art.mWidth, area.mX, area.mX + area.mWidth))
            return true;
        if (scrolling.vertical && oneEnd(art.mY, art.mY + art.mHeight, area.mY, area.mY + area.mHeight))
            return true;
    }
    return false;
}

std::string TextCoverRecorder::FormatLine(const Cover& cover)
{
    return std::to_string(cover.frame) + "\t" + ReportRect(cover.area) + "\t" + ReportRect(cover.art) + "\t" +
           ReportText(cover.text) + "\tcovered by " + cover.artName;
}

} // namespace Vask
