/*
 * Draws a button as one centred line of text with underline rows beneath it, its colour chosen by
 * the over state. Entering and leaving therefore mark the whole widget dirty once the base class
 * has handled the event.
 */
#include "framework/widgets/HyperlinkWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

namespace Vask
{

HyperlinkWidget::HyperlinkWidget(int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mColor(255, 255, 255), mOverColor(255, 255, 255), mUnderlineSize(1),
      mUnderlineOffset(3)
{
    mWantsFinger = true;
}

void HyperlinkWidget::Draw(Graphics* g)
{
    if (mFont == nullptr)
        return;
    const int width = mFont->StringWidth(mLabel);
    const int x = (mWidth - width) / 2;
    const int y = (mHeight + mFont->GetAscent()) / 2;
    g->SetFont(mFont);
    g->SetColor(mIsOver ? mOverColor : mColor);
    g->DrawString(mLabel, x, y - 1);
    // With the default size 1 and offset 3, a single row is drawn at y + 2.
    for (int i = 0; i < mUnderlineSize; ++i)
        g->FillRect(x, y - 1 + mUnderlineOffset + i, width, 1);
}

void HyperlinkWidget::MouseEnter()
{
    ButtonWidget::MouseEnter();
    MarkDirtyFull();
}

void HyperlinkWidget::MouseLeave()
{
    ButtonWidget::MouseLeave();
    MarkDirtyFull();
}

} // namespace Vask
