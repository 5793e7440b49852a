#include "game/ui/MarqueeWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TextDrawObserver.h"
#include "game/Field/LayoutConstants.h"
#include "game/ui/RunNotingFont.h"

#include <algorithm>

namespace Vask
{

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
    // The same words at the same width make the same picture: nothing to draw again.
    if (mTextImage != nullptr && text == mText && justification == mJustification &&
        mTextImage->GetWidth() == mWidth)
        return;
    mText = text;
    mJustification = justification;
    Graphics measure;
    measure.mClipRect = TRect<int>(0, 0, 0, 0);
    measure.SetFont(mFont);
    const int height = mFont != nullptr ? measure.GetWordWrappedHeight(mWidth, text, mLineSpacing) : 0;

    if (mTextImage != nullptr && mTextImage->GetHeight() != height)
    {
        // A text of another height rolls from the top again, at the fixed pace whatever the
        // marquee was made with.
        delete mTextImage;
        mTextImage = nullptr;
        mScrollPos = 0;
        mScrollDelay = kFixedScrollDelay;
        mLinePause = kFixedLinePause;
        mStartDelay = kFixedStartDelay;
        mEndPause = kFixedEndPause;
        mPauseCountdown = kFixedStartDelay;
        mScrollCountdown = kFixedScrollDelay;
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
    mTotalHeight = mLineHeight > 0 ? mLineHeight * (mTextImage->GetHeight() / mLineHeight) : 0;

    mTextImage->Clear();
    if (mFont == nullptr)
        return;
    mPictureLines.clear();
    RunNotingFont noting(*mFont,
                         [this](const std::wstring& run, int x, int baseline) {
                             mPictureLines.push_back({run, x, baseline});
                         });
    Graphics g(mTextImage);
    g.SetFont(&noting);
    g.SetColor(Color::White);
    g.WriteWordWrapped(TRect<int>(0, 0, mWidth, mTextImage->GetHeight()), text, mLineSpacing, justification);
    // The picture is made ready for drawing now, not in the middle of the screen's next picture,
    // which would have to be finished up to there first.
    mTextImage->UpdateTexture();
}

bool MarqueeWidget::IsStopped() const
{
    return mScrollPos == mTotalHeight - mLineHeight && mRepeatsLeft == 0;
}

void MarqueeWidget::Update()
{
    Widget::Update();
    if (mPaused || IsStopped())
        return;
    if (mPauseCountdown >= 1)
    {
        --mPauseCountdown;
        if (mPauseCountdown >= 1)
            return;
    }
    // A delay of 0 never moves.
    if (mScrollCountdown <= 0)
        return;
    if (--mScrollCountdown != 0)
        return;
    mScrollCountdown = mScrollDelay;
    ++mScrollPos;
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
    else if (mLineHeight > 0 && mScrollPos % mLineHeight == 0)
    {
        mPauseCountdown = mLinePause;
    }
}

void MarqueeWidget::Draw(Graphics* g)
{
    if (mTextImage == nullptr)
        return;
    const int y = mTotalHeight - mTextImage->GetHeight();
    const TRect<int> box = g->mClipRect;
    const int left = int(g->mTransX), top = int(g->mTransY);
    // The clip starts at the pod's top, wherever the board stands on the screen. Between two
    // lines it starts a little further in: the foot of the line going up (its last row, a
    // descender's shadow) is gone before the next line settles, so no stray dot stands above it.
    const bool rolling = mTotalHeight > mHeight && mLineHeight > 0 && mScrollPos % mLineHeight != 0;
    const int clipTop = std::max(box.mY, top + (rolling ? BOARD_SCORE_POD_CLIP_OFFSET_Y : 0));
    g->mClipRect.mY = clipTop;
    g->mClipRect.mHeight = std::max(0, box.mY + box.mHeight - clipTop);
    if (mTotalHeight > mHeight)
    {
        g->Translate(0, -mScrollPos);
        g->DrawImage(mTextImage, 0, y);
        g->DrawImage(mTextImage, 0, y + mTotalHeight);
        g->Translate(0, mScrollPos);
        ReportLines(top + y - mScrollPos, left, g->mClipRect);
        ReportLines(top + y + mTotalHeight - mScrollPos, left, g->mClipRect);
    }
    else
    {
        g->DrawImage(mTextImage, 0, y);
        ReportLines(top + y, left, g->mClipRect);
    }
}

void MarqueeWidget::ReportLines(int top, int left, const TRect<int>& box) const
{
    TextDrawObserver* observer = GetTextDrawObserver();
    if (observer == nullptr || mFont == nullptr)
        return;
    // Between two lines the text is on its way up: the box cuts it on purpose. At rest on a line,
    // the lines must fit the box as any text does.
    if (mLineHeight > 0 && mScrollPos % mLineHeight != 0)
        observer->ScrollingViewDrawn(box, false, true);
    for (const PictureLine& line : mPictureLines)
        observer->TextDrawn(*mFont, line.text, left + line.x, top + line.baseline, box);
}

} // namespace Vask
