#pragma once

#include "framework/app/TextCaptionRecorder.h"
#include "framework/app/TextCoverRecorder.h"
#include "framework/app/TextFitRecorder.h"
#include "framework/app/TextGlyphRecorder.h"

#include <string>

namespace Vask
{

// The checks of the texts drawn in the measured frames, fed by one observer: texts reaching past
// their box (TextFitRecorder), texts hidden by art drawn over them (TextCoverRecorder) and texts
// with characters their font lacks (TextGlyphRecorder); texts and labelled pictures under other
// texts (TextCoverRecorder) and captions drawn without their values (TextCaptionRecorder).
class TextCheckRecorder : public TextDrawObserver
{
  public:
    void TextDrawn(Font& font, const std::wstring& text, int x, int baseline,
                   const TRect<int>& clip) override;
    void ScrollingViewDrawn(const TRect<int>& view, bool horizontal, bool vertical) override;
    void ArtDrawn(const ArtDraw& art) override;
    void LayerDrawn(int layer) override;
    void LabelDrawn(const std::wstring& label, const TRect<int>& area) override;
    void TextBlockBegun() override { mCover.TextBlockBegun(); }
    void TextBlockEnded() override { mCover.TextBlockEnded(); }

    void SetFrame(int frame);
    // The screen the texts must stay on (TextFitRecorder::SetScreen).
    void SetScreen(const TRect<int>& screen)
    {
        mFit.SetScreen(screen);
        mCaptions.SetScreen(screen);
    }
    // The captions that need a value (TextCaptionRecorder::ReadCaptions).
    bool ReadCaptions(const std::string& path) { return mCaptions.ReadCaptions(path); }
    // Checks what waits for the end of the frame measured last.
    void Finish() { mCaptions.Finish(); }
    const TextFitRecorder& Fit() const { return mFit; }
    const TextCoverRecorder& Cover() const { return mCover; }
    const TextGlyphRecorder& Glyphs() const { return mGlyphs; }
    // Every overflow, then every cover, then every text lacking glyphs, then every caption without
    // its value, one a line in their
    // recorders' formats; false when the file cannot be written.
    bool WriteReport(const std::string& path) const;

  private:
    TRect<int> mLastArt{0, 0, 0, 0}; // where the art told of last lands, before the clip
    TextFitRecorder mFit;
    TextCoverRecorder mCover;
    TextGlyphRecorder mGlyphs;
    TextCaptionRecorder mCaptions;
};

} // namespace Vask
