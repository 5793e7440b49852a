#pragma once

#include "framework/widgets/Widget.h"

#include <string>
#include <vector>

namespace Vask
{

class Font;
class MemoryImage;

// A text rolled upward line by line: word-wrapped to the widget's width and rendered once into
// an off-screen image that creeps up a pixel every few updates, pausing at each line, longer at
// the last line and at the start, wrapping around seamlessly. A repeat count can make it stop on
// its last line.
class MarqueeWidget : public Widget
{
  public:
    // Counts are update steps; a line height of -1 takes the font's height.
    MarqueeWidget(Font* font, int startDelay, int scrollDelay, int linePause, int endPause, int lineHeight);
    ~MarqueeWidget() override;

    // The pace a text of another height restarts with, whatever the marquee was made with.
    static constexpr int kFixedStartDelay = 240;
    static constexpr int kFixedScrollDelay = 3;
    static constexpr int kFixedLinePause = 30;
    static constexpr int kFixedEndPause = 240;

    // Renders the text. A text of another height restarts the motion from the top at the fixed
    // pace; one of the same height keeps the position and the pace.
    void SetText(const std::wstring& text, int justification);
    void SetRepeats(int repeats) { mRepeats = repeats; }
    // Restarts the count of passes from mRepeats.
    void Reset() { mRepeatsLeft = mRepeats; }
    void Pause() { mPaused = true; }
    void Resume() { mPaused = false; }
    // Stands still on the last line with no passes left.
    bool IsStopped() const;

    void Update() override;
    void Draw(Graphics* g) override;

    bool mPaused;
    int mRepeats;     // -1 forever
    int mRepeatsLeft; // passes before stopping on the last line; -1 forever
    Font* mFont;      // not owned
    MemoryImage* mTextImage;
    int mScrollDelay; // updates per pixel
    int mLinePause;
    int mScrollPos; // 0..mTotalHeight
    int mScrollCountdown;
    int mPauseCountdown;
    int mLineSpacing;
    int mStartDelay;
    int mEndPause;
    int mTotalHeight; // text height in whole lines
    int mLineHeight;
    std::wstring mText; // the text last set
    int mJustification = 0;

  private:
    // A run of text in the picture: its pen's start and baseline in the picture's pixels.
    struct PictureLine
    {
        std::wstring text;
        int x = 0, baseline = 0;
    };
    // Tells the text draw observer of the picture's lines drawn with the picture's top at top
    // (screen pixels), in the widget's box.
    void ReportLines(int top, int left, const TRect<int>& box) const;

    std::vector<PictureLine> mPictureLines;
};

} // namespace Vask
