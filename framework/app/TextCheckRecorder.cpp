/*
 * Passes drawing events on to four recorders and gathers their findings in one report. The one
 * thing kept here is where the last art landed, which a label needs afterwards. SetFrame must come
 * before a frame's events, and Finish before WriteReport, since the caption recorder checks a
 * frame only once the next begins or Finish is called.
 */
#include "framework/app/TextCheckRecorder.h"

#include <fstream>

namespace Vask
{

void TextCheckRecorder::TextDrawn(Font& font, const std::wstring& text, int x, int baseline,
                                  const TRect<int>& clip)
{
    mFit.TextDrawn(font, text, x, baseline, clip);
    mCover.TextDrawn(font, text, x, baseline, clip);
    mGlyphs.TextDrawn(font, text, x, baseline, clip);
    mCaptions.TextDrawn(font, text, x, baseline, clip);
}

void TextCheckRecorder::ScrollingViewDrawn(const TRect<int>& view, bool horizontal, bool vertical)
{
    mFit.ScrollingViewDrawn(view, horizontal, vertical);
    mCover.ScrollingViewDrawn(view, horizontal, vertical);
}

void TextCheckRecorder::ArtDrawn(const ArtDraw& art)
{
    // Kept for LabelDrawn, whose own area is already clipped: comparing the two boxes shows
    // whether the picture was cut.
    mLastArt = art.dest;
    mCover.ArtDrawn(art);
}

void TextCheckRecorder::LayerDrawn(int layer)
{
    mCover.LayerDrawn(layer);
}

void TextCheckRecorder::LabelDrawn(const std::wstring& label, const TRect<int>& area)
{
    mCover.LabelDrawn(label, area);
    mCaptions.LabelDrawn(label, area, mLastArt);
    // A label follows its picture's ArtDrawn: the picture's whole extent, before the clip.
    mFit.LabelCut(label, mLastArt);
}

void TextCheckRecorder::SetFrame(int frame)
{
    mFit.SetFrame(frame);
    mCover.SetFrame(frame);
    mGlyphs.SetFrame(frame);
    mCaptions.SetFrame(frame);
}

bool TextCheckRecorder::WriteReport(const std::string& path) const
{
    // Binary mode keeps each '\n' a single byte on Windows too. With no findings the file is left
    // empty.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const TextFitRecorder::Overflow& overflow : mFit.Overflows())
        out << TextFitRecorder::FormatLine(overflow) << '\n';
    for (const TextCoverRecorder::Cover& cover : mCover.Covers())
        out << TextCoverRecorder::FormatLine(cover) << '\n';
    for (const TextGlyphRecorder::Missing& missing : mGlyphs.Lines())
        out << TextGlyphRecorder::FormatLine(missing) << '\n';
    for (const TextCaptionRecorder::Bare& bare : mCaptions.Bares())
        out << TextCaptionRecorder::FormatLine(bare) << '\n';
    // Flushing first lets a failure to write buffered text show in the stream's state; a failed
    // open gives false as well.
    out.flush();
    return bool(out);
}

} // namespace Vask
