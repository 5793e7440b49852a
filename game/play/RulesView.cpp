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
#include <cmath>
#include <string>
#include <vector>

namespace Vask
{

void DrawBadgePlate(Graphics* g, const TRect<int>& plate, int alpha)
{
    const int left = plate.mX, top = plate.mY, w = plate.mWidth, h = plate.mHeight;
    const int rim = std::max(h / 14, 1);
    const Color rimColor(0xe8, 0xc0, 0x60, alpha), glossTop(0x4a, 0x62, 0xc0), body(0x24, 0x34, 0x80),
        foot(0x0e, 0x14, 0x3a);
    const double radius = std::min(h, w) / 2.0;
    for (int row = 0; row < h; ++row)
    {
        // The pill's span on this row: its round ends cut in by the circle's height there.
        const double dy = std::max(std::abs(row + 0.5 - h / 2.0) - (h / 2.0 - radius), 0.0);
        const int inset =
            static_cast<int>(std::lround(radius - std::sqrt(std::max(0.0, radius * radius - dy * dy))));
        const double inner = radius - rim;
        const bool inside = row >= rim && row < h - rim;
        const int innerInset =
            inside ? static_cast<int>(std::lround(radius - std::sqrt(std::max(0.0, inner * inner - dy * dy))))
                   : 0;
        g->SetColor(rimColor);
        g->FillRect(left + inset, top + row, w - 2 * inset, 1);
        if (!inside)
            continue;
        const double t = double(row - rim) / std::max(h - 2 * rim - 1, 1);
        const auto mix = [alpha](const Color& a, const Color& b, double f)
        {
            return Color(static_cast<int>(a.mRed + (b.mRed - a.mRed) * f),
                         static_cast<int>(a.mGreen + (b.mGreen - a.mGreen) * f),
                         static_cast<int>(a.mBlue + (b.mBlue - a.mBlue) * f), alpha);
        };
        g->SetColor(t < 0.45 ? mix(glossTop, body, t / 0.45) : mix(body, foot, (t - 0.45) / 0.55));
        g->FillRect(left + innerInset, top + row, w - 2 * innerInset, 1);
    }
}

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

// A badge behind a corner label whose baseline is at y, in the plate of DrawBadgePlate.
void DrawLabelBadge(Graphics* g, Font* font, int x, int y, int width)
{
    const int padY = std::max(font->GetHeight() / 6, 1);
    const int h = font->GetHeight() + 2 * padY, padX = std::max(h / 2, 3);
    DrawBadgePlate(g, TRect<int>(x - padX, y - font->GetAscent() - padY, width + 2 * padX, h), 255);
    g->SetColor(kLabelColor);
}

} // namespace

void RulesView::DrawBack(Graphics* g, const LogicMgr& rules, const TRect<int>& field, int boardHeight)
{
    const RulesSnapshot now = rules.Snapshot();
    Font* font = FONT_OVERLOAD10OUTLINE;
    if (font == nullptr || (!now.mReplay && rules.CornerText().empty()))
        return;
    const int left = ToScreen(field.mX + kCornerInsetX, boardHeight);
    const int right = ToScreen(field.mX + field.mWidth - kCornerInsetX, boardHeight);
    int top = field.mY + kCornerTopY;
    g->SetFont(font);
    g->SetColor(kLabelColor);
    if (now.mReplay)
    {
        // One badge says a replay is playing: at the top left, clear of the sun and the master.
        const std::wstring label = Localized(308, L"Replay");
        DrawLabelBadge(g, font, left, ToScreen(top, boardHeight), font->StringWidth(label));
        g->DrawString(label, left, ToScreen(top, boardHeight));
        top += static_cast<int>(static_cast<double>(font->GetHeight()) * 600.0 / boardHeight);
    }
    if (!rules.CornerText().empty())
        DrawInBothCorners(g, rules.CornerText(), left, right, font->StringWidth(rules.CornerText()),
                          ToScreen(top, boardHeight));
}

void RulesView::Draw(Graphics* g, const LogicMgr& rules, const TRect<int>& field, int boardHeight)
{
    const RulesSnapshot now = rules.Snapshot();
    Font* font = FONT_OVERLOAD12OUTLINE;
    if (now.mShowTapToFlip && now.mState == LOGIC_SHOT && !now.mReplay && font != nullptr)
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
    for (const SmartPtr<PhysObj>& peg : rules.Pegs())
        if (RirInfo* info = peg.get() != nullptr ? peg->mRirInfo.get() : nullptr)
            info->mGlowTarget = 0;
    PhysObj* aim = rules.AimedPeg();
    if (aim == nullptr || rules.Field().GetBucket() == nullptr)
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
    if (rules.Orb()->mState != LightningOrb::kIdle)
        LightningOrbView::Draw(g, *rules.Orb());
}

} // namespace Vask
