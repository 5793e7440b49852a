/*
 * Reveals text by raising a character count, which Draw hands to the word wrapper as its limit.
 * Each Update either uses up one step of delay or advances the count and sets the next delay. In
 * level pack 0 only the first text is paced, and the second follows at one character per update.
 */
#include "game/screens/TypingTextWidget.h"

#include "framework/graphics/Graphics.h"
#include "game/records/GameLevelPack.h"
#include "game/screens/StoryScreen.h"

namespace Vask
{

TypingTextWidget::TypingTextWidget(StoryScreen* screen) : mScreen(screen) {}

TypingTextWidget::~TypingTextWidget() = default;

// The result is a number of idle updates: after a plain letter two pass, and the third shows the
// next one.
int TypingTextWidget::DelayAfter(wchar_t c)
{
    if (c == L'!' || c == L'?')
        return 20;
    if (c == L',' || c == L'.')
        return 10;
    return 2;
}

bool TypingTextWidget::IsDone() const
{
    return mTypedCount >= int(mText.size() + mText2.size());
}

void TypingTextWidget::Finish()
{
    // Far beyond the text lengths, so Update's index matches no character and the end pauses are
    // skipped.
    mTypedCount = kFinished;
    mDelay = 0;
}

void TypingTextWidget::Update()
{
    Widget::Update();
    if (mDelay > 0)
    {
        --mDelay;
        return;
    }
    if (GetGameLevelPack() == 0)
    {
        if (!IsDone())
            ++mTypedCount;
        const int i = mTypedCount - 1;
        if (i >= 0 && i < int(mText.size()))
            mDelay = DelayAfter(mText[i]);
        return;
    }
    if (!IsDone())
        ++mTypedCount;
    int offset = 0;
    for (const std::wstring* text : {&mText, &mText2})
    {
        if (text->empty())
            return;
        // The index within this text: with five characters in the first and seven typed, the first
        // pass gives 6, out of range, and the second gives 1.
        const int i = mTypedCount - offset - 1;
        if (i >= 0 && i < int(text->size()))
        {
            mDelay = DelayAfter((*text)[i]);
            if (i == int(text->size()) - 1)
            {
                if (mScreen != nullptr)
                    mScreen->mPauseCounter = kTextEndPause;
                mDelay = kTextEndPause;
            }
            return;
        }
        offset += int(text->size());
    }
}

void TypingTextWidget::Draw(Graphics* g)
{
    if (mText.empty())
    {
        mLineCount = 0;
        return;
    }
    if (GetGameLevelPack() != 0 && mScreen != nullptr && mScreen->mDreamStarted)
        return;
    g->SetFont(mFont);
    g->SetColor(mColor);
    g->WriteWordWrapped(TRect<int>(0, 4, mWidth, mHeight), mText + mText2, -1, -1, nullptr, mTypedCount,
                        nullptr, &mLineCount);
}

void TypingTextWidget::MouseDown(int x, int y, int clickCount)
{
    if (mScreen != nullptr)
        mScreen->MouseDown(x, y, clickCount);
}

int TypingTextWidget::GetPreferredHeight(int width, int maxChars) const
{
    // Used for measuring only, with no image to draw on. The 4 added matches Draw's top offset.
    Graphics g(nullptr);
    g.SetFont(mFont);
    return g.GetWordWrappedHeight(width, mText + mText2, -1, nullptr, maxChars) + 4;
}

} // namespace Vask
