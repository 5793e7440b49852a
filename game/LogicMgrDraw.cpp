// The rules' own drawing: the "Replay" label and the active power's name in the field's top
// corners, the flipper hint, the lightning hint handed to the pegs and the lightning orb.

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/Board.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/RirInfo.h"
#include "game/LightningOrb.h"
#include "game/LogicMgr.h"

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
int ToScreen(double units, int displayHeight)
{
    return static_cast<int>(units * displayHeight / 600.0);
}

// The text at the left edge and, right-aligned by width, at the right edge of one line.
void DrawInBothCorners(Graphics* g, const std::wstring& text, int left, int right, int width, int y)
{
    g->DrawString(text, left, y);
    g->DrawString(text, right - width, y);
}

} // namespace

void LogicMgr::DrawBack(Graphics* g)
{
    Font* font = FONT_OVERLOAD10OUTLINE;
    if (font == nullptr || (!mReplay && mCornerText.empty()))
        return;
    const TRect<int>& field = mContext.mFieldRect;
    const int left = ToScreen(field.mX + kCornerInsetX, mContext.mDisplayHeight);
    const int right = ToScreen(field.mX + field.mWidth - kCornerInsetX, mContext.mDisplayHeight);
    int top = field.mY + kCornerTopY;
    g->SetFont(font);
    g->SetColor(kLabelColor);
    if (mReplay)
    {
        const std::wstring label = mContext.GetString(308, L"Replay");
        int width = font->StringWidth(label);
        if (!mCornerText.empty())
            width = std::max(width, font->StringWidth(mCornerText));
        DrawInBothCorners(g, label, left, right, width, ToScreen(top, mContext.mDisplayHeight));
        top += static_cast<int>(static_cast<double>(font->GetHeight()) * 600.0 / mContext.mDisplayHeight);
    }
    if (!mCornerText.empty())
        DrawInBothCorners(g, mCornerText, left, right, font->StringWidth(mCornerText),
                          ToScreen(top, mContext.mDisplayHeight));
}

void LogicMgr::Draw(Graphics* g)
{
    Font* font = FONT_OVERLOAD12OUTLINE;
    if (mShowTapToFlip && mState == LOGIC_SHOT && !mReplay && font != nullptr)
    {
        const std::wstring text = mContext.GetString(309, L"Tap to Flip");
        const TRect<int>& field = mContext.mFieldRect;
        const double pad = LOGICMGR_TAP_TO_FLIP_PAD_X;
        const double scale = mContext.mDisplayHeight / 600.0;
        g->SetFont(font);
        g->SetColor(kLabelColor);
        g->DrawString(text, static_cast<int>(field.mX * scale + pad), LOGICMGR_TAP_TO_FLIP_Y);
        g->DrawString(text,
                      static_cast<int>((field.mX + field.mWidth) * scale - 2 * pad) - font->StringWidth(text),
                      LOGICMGR_TAP_TO_FLIP_Y);
    }

    // The lightning hint: each peg's glow target, drawn by the peg from the next frame on.
    for (const SmartPtr<PhysObj>& peg : mPegs)
        if (RirInfo* info = peg->mRirInfo.get())
            info->mGlowTarget = 0;
    if (mAimRir.get() == nullptr || mField.GetBucket() == nullptr)
        return;
    std::vector<PhysObj*> pegs;
    std::vector<float> weights;
    getLightningHintPegs(*mAimRir.get(), pegs, weights);
    for (size_t i = 0; i < pegs.size(); ++i)
        pegs[i]->mRirInfo->mGlowTarget = weights[i];
    if (RirInfo* aimed = mAimRir->mRirInfo.get())
        aimed->mGlowTarget = kAimedGlow;
}

void LogicMgr::DrawFore(Graphics* g)
{
    if (mBoard != nullptr && mLightningOrb->mState != LightningOrb::kIdle)
        mLightningOrb->Draw(g);
}

} // namespace Vask
