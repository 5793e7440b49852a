#include "game/play/RulesView.h"

#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/PlayField.h"
#include "game/Field/RirInfo.h"
#include "game/play/LightningOrbView.h"
#include "game/rules/LightningOrb.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Vask
{

namespace
{

const Color kLabelColor(255, 255, 0);
constexpr int kCornerInsetX = 24;  // the labels stand this far inside the field's sides
constexpr int kCornerTopY = 45;    // and their first line this far below the field's top
constexpr float kAimedGlow = 2.0f; // the aimed-at peg glows as electrified

// A length in board units as screen pixels, truncated.
int ToScreen(double units, int boardHeight)
{
    return static_cast<int>(units * boardHeight / 600.0);
}

std::wstring Localized(int id, const wchar_t* english)
{
    return gVaskAppBase != nullptr ? gVaskAppBase->mLoc.GetString(id, english) : std::wstring(english);
}

// The text at the left edge and, right-aligned by width, at the right edge of one line.
void DrawInBothCorners(Graphics* g, const std::wstring& text, int left, int right, int width, int y)
{
    g->DrawString(text, left, y);
    g->DrawString(text, right - width, y);
}

// A small badge behind a corner label whose baseline is at y: a dark plate with rounded corners and
// a gold rim, so the label reads as the board's own sign.
void DrawLabelBadge(Graphics* g, Font* font, int x, int y, int width)
{
    const int padX = std::max(font->GetHeight() / 3, 2), padY = std::max(font->GetHeight() / 8, 1);
    const int left = x - padX, top = y - font->GetAscent() - padY;
    const int w = width + 2 * padX, h = font->GetHeight() + 2 * padY;
    const Color rim(0xd8, 0xb0, 0x50), plate(0x1a, 0x22, 0x44, 225);
    g->SetColor(rim);
    g->FillRect(left + 2, top, w - 4, h);
    g->FillRect(left + 1, top + 1, w - 2, h - 2);
    g->FillRect(left, top + 2, w, h - 4);
    g->SetColor(plate);
    g->FillRect(left + 2, top + 1, w - 4, h - 2);
    g->FillRect(left + 1, top + 2, w - 2, h - 4);
    g->SetColor(kLabelColor);
}

} // namespace

void RulesView::DrawBack(Graphics* g, const LogicMgr& rules, const TRect<int>& field, int boardHeight)
{
    Font* font = FONT_OVERLOAD10OUTLINE;
    if (font == nullptr || (!rules.mReplay && rules.mCornerText.empty()))
        return;
    const int left = ToScreen(field.mX + kCornerInsetX, boardHeight);
    const int right = ToScreen(field.mX + field.mWidth - kCornerInsetX, boardHeight);
    int top = field.mY + kCornerTopY;
    g->SetFont(font);
    g->SetColor(kLabelColor);
    if (rules.mReplay)
    {
        const std::wstring label = Localized(308, L"Replay");
        int width = font->StringWidth(label);
        if (!rules.mCornerText.empty())
            width = std::max(width, font->StringWidth(rules.mCornerText));
        const int labelWidth = font->StringWidth(label);
        DrawLabelBadge(g, font, left, ToScreen(top, boardHeight), labelWidth);
        DrawLabelBadge(g, font, right - width, ToScreen(top, boardHeight), labelWidth);
        DrawInBothCorners(g, label, left, right, width, ToScreen(top, boardHeight));
        top += static_cast<int>(static_cast<double>(font->GetHeight()) * 600.0 / boardHeight);
    }
    if (!rules.mCornerText.empty())
        DrawInBothCorners(g, rules.mCornerText, left, right, font->StringWidth(rules.mCornerText),
                          ToScreen(top, boardHeight));
}

void RulesView::Draw(Graphics* g, const LogicMgr& rules, const TRect<int>& field, int boardHeight)
{
    Font* font = FONT_OVERLOAD12OUTLINE;
    if (rules.mShowTapToFlip && rules.mState == LOGIC_SHOT && !rules.mReplay && font != nullptr)
    {
        const std::wstring text = Localized(309, L"Tap to Flip");
        const double pad = LOGICMGR_TAP_TO_FLIP_PAD_X;
        const double scale = boardHeight / 600.0;
        g->SetFont(font);
        g->SetColor(kLabelColor);
        g->DrawString(text, static_cast<int>(field.mX * scale + pad), LOGICMGR_TAP_TO_FLIP_Y);
        g->DrawString(text,
                      static_cast<int>((field.mX + field.mWidth) * scale - 2 * pad) - font->StringWidth(text),
                      LOGICMGR_TAP_TO_FLIP_Y);
    }

    // The lightning hint: each peg's glow target, drawn by the peg from the next frame on.
    for (const SmartPtr<PhysObj>& peg : rules.mPegs)
        if (RirInfo* info = peg->mRirInfo.get())
            info->mGlowTarget = 0;
    PhysObj* aim = rules.mAimRir.get();
    if (aim == nullptr || rules.mField.GetBucket() == nullptr)
        return;
    std::vector<PhysObj*> pegs;
    std::vector<float> weights;
    rules.getLightningHintPegs(*aim, pegs, weights);
    for (size_t i = 0; i < pegs.size(); ++i)
        pegs[i]->mRirInfo->mGlowTarget = weights[i];
    if (RirInfo* aimed = aim->mRirInfo.get())
        aimed->mGlowTarget = kAimedGlow;
}

void RulesView::DrawFore(Graphics* g, const LogicMgr& rules)
{
    if (rules.mLightningOrb->mState != LightningOrb::kIdle)
        LightningOrbView::Draw(g, *rules.mLightningOrb);
}

} // namespace Vask
