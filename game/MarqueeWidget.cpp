/*
 * Scrolls a word-wrapped text upwards pixel by pixel, with rests at line boundaries. SetText
 * renders the whole text into an off-screen image, Update moves the scroll position by means of
 * two countdowns, and Draw shows the image at that position. The text is wrapped at the widget's
 * width, so the width has to be set before SetText. Delays and pauses are counted in calls of
 * Update, not in time.
 */
#include "game/MarqueeWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/Field/LayoutConstants.h"

namespace Vask
{

// A line height of -1 takes the font's own height. mLineHeight copies mLineSpacing, and members
// are initialised in the order of their declaration, so mLineSpacing must stay declared first.
MarqueeWidget::MarqueeWidget(Font* font, int startDelay, int scrollDelay, int linePause, int endPause,
                             int lineHeight)
    : mPaused(false), mRepeats(-1), mRepeatsLeft(-1), mFont(font), mTextImage(nullptr),
      mScrollDelay(scrollDelay), mLinePause(linePause), mScrollPos(0), mScrollCountdown(scrollDelay),
      mPauseCountdown(startDelay),
      mLineSpacing(lineHeight == -1 && font != nullptr ? font->GetHeight() : lineHeight),
      mStartDelay(startDelay), mEndPause(endPause), mTotalHeight(0), mLineHeight(mLineSpacing)
{
}

MarqueeWidget::~MarqueeWidget()
{
    delete mTextImage;
}

void MarqueeWidget::SetText(const std::wstring& text, int justification)
{
    mText = text;
    Graphics measure;
    measure.mClipRect = TRect<int>(0, 0, 0, 0);
    measure.SetFont(mFont);
    const int height = mFont != nullptr ? measure.GetWordWrappedHeight(mWidth, text, mLineSpacing) : 0;

    // A text of the same wrapped height reuses the image and keeps its scroll position; a
    // different height starts again from the top with the start delay.
    if (mTextImage != nullptr && mTextImage->GetHeight() != height)
    {
        delete mTextImage;
        mTextImage = nullptr;
        mScrollPos = 0;
        mPauseCountdown = mStartDelay;
        mScrollCountdown = mScrollDelay;
    }
    if (height <= 0 || mWidth <= 0)
    {
        // Nothing to show: no image, so nothing is drawn.
        delete mTextImage;
        mTextImage = nullptr;
        mTotalHeight = 0;
        return;
    }
    if (mTextImage == nullptr)
    {
        mTextImage = new MemoryImage();
        mTextImage->Create(mWidth, height, PixelFormat_RGBA4444);
    }
    // Rounded down to whole lines, because Update compares the position with exact multiples of
    // the line height: an image of 65 with lines of 20 gives 60.
    mTotalHeight = mLineHeight > 0 ? mLineHeight * (mTextImage->GetHeight() / mLineHeight) : 0;

    mTextImage->Clear();
    if (mFont == nullptr)
        return;
    Graphics g(mTextImage);
    g.SetFont(mFont);
    g.SetColor(Color::White);
    g.WriteWordWrapped(TRect<int>(0, 0, mWidth, mTextImage->GetHeight()), text, mLineSpacing, justification);
}

bool MarqueeWidget::IsStopped() const
{
    // Stopped means resting on the last line with no repeats left. The initial count of -1 is
    // never lowered, so such a text scrolls on without end.
    return mScrollPos == mTotalHeight - mLineHeight && mRepeatsLeft == 0;
}

void MarqueeWidget::Update()
{
    Widget::Update();
    if (mPaused || IsStopped())
        return;
    // The call that brings the pause to 0 goes on to the scroll countdown at once, so a pause of 3
    // holds back two calls.
    if (mPauseCountdown >= 1)
    {
        --mPauseCountdown;
        if (mPauseCountdown >= 1)
            return;
    }
    // A delay of 0 never moves.
    if (mScrollCountdown <= 0)
        return;
    // A scroll delay of 4 moves the text one pixel on every fourth call.
    if (--mScrollCountdown != 0)
        return;
    ++mScrollPos;
    mScrollCountdown = mScrollDelay;
    if (mLineHeight <= 0)
        return;
    // The total and the last line are multiples of the line height too, so they must be tested
    // before the general case. With a total of 60 and lines of 20, position 20 takes the line
    // pause, 40 the end pause, and 60 returns to 0 with the start delay.
    if (mScrollPos == mTotalHeight)
    {
        mScrollPos = 0;
        mPauseCountdown = mStartDelay;
    }
    else if (mScrollPos == mTotalHeight - mLineHeight)
    {
        mPauseCountdown = mEndPause;
        if (mRepeatsLeft > 0)
            --mRepeatsLeft;
    }
    else if (mScrollPos % mLineHeight == 0)
    {
        mPauseCountdown = mLinePause;
    }
}

void MarqueeWidget::Draw(Graphics* g)
{
    if (mTextImage == nullptr)
        return;
    // Lifts the image by what the rounding cut off, as in 60 - 65 = -5, so that its lower edge
    // falls on mTotalHeight.
    const int y = mTotalHeight - mTextImage->GetHeight();
    g->mClipRect.mY = BOARD_SCORE_POD_Y + BOARD_SCORE_POD_CLIP_OFFSET_Y;
    // The second copy, one total height lower, fills the space behind the last line until the
    // position wraps. Text that fits is drawn unscrolled, although Update still moves the
    // position.
    if (mTotalHeight > mHeight)
    {
        g->Translate(0, -mScrollPos);
        g->DrawImage(mTextImage, 0, y);
        g->DrawImage(mTextImage, 0, y + mTotalHeight);
        g->Translate(0, mScrollPos);
    }
    else
    {
        g->DrawImage(mTextImage, 0, y);
    }
}

} // namespace Vask
