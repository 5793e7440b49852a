/*
 * Paints a title over a plain colour and runs a stored callback on the first press.
 */
#include "game/PendingScreen.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/Catalogue/Resources.h"

#include <utility>

namespace Vask
{

PendingScreen::PendingScreen(std::wstring title, std::function<void()> leadOn)
    : mTitle(std::move(title)), mLeadOn(std::move(leadOn))
{
}

void PendingScreen::Draw(Graphics* g)
{
    g->SetColor(Color(24, 40, 72));
    g->FillRect(0, 0, mWidth, mHeight);
    // With neither font loaded the page is only its backdrop, but it still takes the press.
    Font* font = FONT_OVERLOAD24 != nullptr ? FONT_OVERLOAD24 : FONT_PLAIN;
    if (font == nullptr)
        return;
    g->SetFont(font);
    g->SetColor(Color(255, 236, 145));
    g->DrawString(mTitle, (mWidth - font->StringWidth(mTitle)) / 2, mHeight / 2);
}

void PendingScreen::MouseDown(int, int, int)
{
    // The lead-on replaces this screen: it may delete it, so nothing follows the call.
    if (mLedOn || !mLeadOn)
        return;
    // Set before the call, so a press that arrives while the callback runs is ignored.
    mLedOn = true;
    // The copy keeps the function alive while it runs, even if it deletes this screen and mLeadOn
    // with it.
    std::function<void()> leadOn = mLeadOn;
    leadOn();
}

} // namespace Vask
