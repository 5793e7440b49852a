#include "game/screens/CreditsWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/records/StageInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/StoryData.h"
#include "game/roles/AppRoles.h"

#include <algorithm>
#include <utility>

namespace Vask
{

namespace
{

constexpr int kHeading = 1;
constexpr int kHeadingColor = 0x7ADFFF; // headings in sky blue over the names in pale gold
constexpr int kNameColor = 0xFFF0A0;
constexpr int kRuleAlpha = 160;
const wchar_t* const kSeparator = L" ";

int LineHeight()
{
    return FONT_OVERLOAD16OUTLINE != nullptr ? FONT_OVERLOAD16OUTLINE->GetHeight() : 0;
}

// The scroll bar the pane draws down its right edge while it scrolls.
int ScrollBarWidth()
{
    return IMAGE_DLG_SCROLL_INDICATOR != nullptr ? IMAGE_DLG_SCROLL_INDICATOR->GetWidth() : 0;
}

} // namespace

CreditsWidget::CreditsWidget(AppRoles* app)
    : mApp(app), mStageInfo(app->mStageMgr != nullptr ? app->mStageMgr->GetStageInfo(kCreditsStage) : nullptr)
{
}

std::vector<const StoryData*> CreditsWidget::GetLines() const
{
    std::vector<const StoryData*> lines;
    if (mStageInfo == nullptr)
        return lines;
    bool separated = false;
    for (const StoryData& entry : mStageInfo->mTextLists[kCreditsTextList])
    {
        if (separated)
            lines.push_back(&entry);
        else if (entry.mText == kSeparator)
            separated = true;
    }
    return lines;
}

std::vector<int> CreditsWidget::Baselines() const
{
    std::vector<int> baselines;
    const int h = LineHeight(), pitch = h - 2;
    int y = h - pitch;
    bool afterBlank = true;
    for (const StoryData* line : GetLines())
    {
        y += pitch;
        // A section (its heading and names) stands apart from the one above it.
        if (line->mParam == kHeading && !afterBlank)
            y += h / 2;
        baselines.push_back(y);
        afterBlank = line->mText.find_first_not_of(L' ') == std::wstring::npos;
    }
    return baselines;
}

int CreditsWidget::WholeLinesHeight(int available) const
{
    Font* font = FONT_OVERLOAD16OUTLINE;
    if (font == nullptr)
        return available;
    // The pane ends under the lowest descender that fits; past the last line the pitch goes on.
    const int h = font->GetHeight(), pitch = h - 2, descent = font->GetDescent();
    if (pitch <= 0 || available < h + descent)
        return available;
    int best = h + descent;
    const std::vector<int> baselines = Baselines();
    const std::vector<const StoryData*> lines = GetLines();
    for (size_t i = 0; i < baselines.size(); ++i)
    {
        if (baselines[i] + descent > available)
            continue;
        // A heading never ends the pane without its first line under it.
        const bool orphan = lines[i]->mParam == kHeading && i + 1 < baselines.size() &&
                            baselines[i + 1] + descent > available;
        if (!orphan)
            best = std::max(best, baselines[i] + descent);
    }
    const int last = baselines.empty() ? h : baselines.back();
    if (last + descent <= available)
        best = std::max(best, last + (available - last - descent) / pitch * pitch + descent);
    return best;
}

namespace
{

// How far a line's letters reach above and below its baseline: the font's ascent and descent,
// but for the top of the ascent that the pitch lets the line above reach into (room for accents,
// which the credits lack).
std::pair<int, int> LetterSpan(Font& font)
{
    const int h = font.GetHeight(), pitch = h - 2;
    return {font.GetAscent() - (h - pitch), font.GetDescent()};
}

} // namespace

bool CreditsWidget::CutsALine(int y) const
{
    Font* font = FONT_OVERLOAD16OUTLINE;
    if (font == nullptr)
        return false;
    const auto [above, below] = LetterSpan(*font);
    for (int baseline : Baselines())
        if (y > baseline - above && y < baseline + below)
            return true;
    return false;
}

int CreditsWidget::EdgeFade(int baseline, int windowTop, int windowBottom) const
{
    Font* font = FONT_OVERLOAD16OUTLINE;
    if (font == nullptr)
        return 255;
    const auto [above, below] = LetterSpan(*font);
    const int tall = above + below;
    const int shown = std::min(baseline + below, windowBottom) - std::max(baseline - above, windowTop);
    if (tall <= 0 || shown >= tall)
        return 255;
    // Softer than the share shown: a line cut near its middle is faint.
    const float share = float(std::max(0, shown)) / float(tall);
    return int(255.0f * share * share);
}

int CreditsWidget::GetPreferredHeight() const
{
    const int h = LineHeight();
    const std::vector<int> baselines = Baselines();
    return baselines.empty() ? h : baselines.back() + h - 2;
}

void CreditsWidget::Draw(Graphics* g)
{
    Font* font = FONT_OVERLOAD16OUTLINE;
    if (font == nullptr)
        return;
    g->SetFont(font);
    const std::vector<const StoryData*> lines = GetLines();
    const std::vector<int> baselines = Baselines();
    // The pane's window onto the list, in the widget's pixels: a line its edges cut fades.
    const int windowTop = g->mClipRect.mY - int(g->mTransY);
    const int windowBottom = windowTop + g->mClipRect.mHeight;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const bool heading = lines[i]->mParam == kHeading;
        const int alpha = EdgeFade(baselines[i], windowTop, windowBottom);
        if (alpha <= 0)
            continue;
        g->SetColor(Color(heading ? kHeadingColor : kNameColor, alpha));
        const TRect<int> text = WriteCenteredLine(g, baselines[i], lines[i]->mText);
        if (!heading || text.mWidth <= 0)
            continue;
        // A heading between two short rules at its letters' middle height. They keep a gap's
        // width clear of the pane's scroll bar at its right edge, and shorten alike on both sides.
        const int gap = font->GetHeight() / 3, thick = std::max(1, font->GetHeight() / 12);
        const int lane = mWidth - ScrollBarWidth() - gap;
        const int rule = std::min(font->GetHeight(), lane - (text.mX + text.mWidth + gap));
        if (rule < gap)
            continue;
        const int y = baselines[i] - font->GetAscent() / 2 + font->GetDescent() / 2;
        g->SetColor(Color(kHeadingColor, kRuleAlpha * alpha / 255));
        g->FillRect(text.mX - gap - rule, y, rule, thick);
        g->FillRect(text.mX + text.mWidth + gap, y, rule, thick);
    }
}

} // namespace Vask
