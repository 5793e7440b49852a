#include "game/screens/CreditsWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/Catalogue/Resources.h"
#include "game/records/StageInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/StoryData.h"
#include "game/roles/AppRoles.h"

namespace Vask
{

namespace
{

constexpr int kHeading = 1;
constexpr int kHeadingColor = 0x7ADFFF; // headings in sky blue over the names in pale gold
constexpr int kNameColor = 0xFFF0A0;
const wchar_t* const kSeparator = L" ";

int LineHeight()
{
    return FONT_OVERLOAD16OUTLINE != nullptr ? FONT_OVERLOAD16OUTLINE->GetHeight() : 0;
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

int CreditsWidget::WholeLinesHeight(int available) const
{
    Font* font = FONT_OVERLOAD16OUTLINE;
    if (font == nullptr)
        return available;
    // Line k's baseline is h + k (h - 2); the pane ends under the lowest descender that fits.
    const int h = font->GetHeight(), pitch = h - 2, descent = font->GetDescent();
    if (pitch <= 0 || available < h + descent)
        return available;
    const int lines = (available - h - descent) / pitch + 1;
    return h + (lines - 1) * pitch + descent;
}

int CreditsWidget::GetPreferredHeight() const
{
    const int h = LineHeight();
    return h + (h - 2) * int(GetLines().size());
}

void CreditsWidget::Draw(Graphics* g)
{
    Font* font = FONT_OVERLOAD16OUTLINE;
    if (font == nullptr)
        return;
    g->SetFont(font);
    const int h = font->GetHeight();
    int y = h;
    for (const StoryData* line : GetLines())
    {
        g->SetColor(Color(line->mParam == kHeading ? kHeadingColor : kNameColor));
        WriteCenteredLine(g, y, line->mText);
        y += h - 2;
    }
}

} // namespace Vask
