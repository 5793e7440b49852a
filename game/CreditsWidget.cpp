/*
 * Draws the credits from the text list of the credits stage, one centred line per entry, with
 * headings in a stronger yellow. Height and drawing both go through GetLines, so they agree on the
 * number of lines.
 */
#include "game/CreditsWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/Catalogue/Resources.h"
#include "game/SkelvanderApp.h"
#include "game/StageInfo.h"
#include "game/StageMgr.h"
#include "game/StoryData.h"

namespace Vask
{

namespace
{

constexpr int kHeading = 1;
const wchar_t* const kSeparator = L" ";

int LineHeight()
{
    return FONT_OVERLOAD16OUTLINE != nullptr ? FONT_OVERLOAD16OUTLINE->GetHeight() : 0;
}

} // namespace

CreditsWidget::CreditsWidget(SkelvanderApp* app)
    : mApp(app), mStageInfo(app->mStageMgr != nullptr ? app->mStageMgr->GetStageInfo(kCreditsStage) : nullptr)
{
}

// Returns the entries after the first one that is a lone space, or none without such an entry or
// without stage info. The pointers lead into the stage's own list and hold only while it is
// unchanged.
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

int CreditsWidget::GetPreferredHeight() const
{
    const int h = LineHeight();
    // Matches the step of h - 2 in Draw: 10 lines at h = 20 give 20 + 180 = 200.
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
        g->SetColor(Color(line->mParam == kHeading ? 0xFFFF00 : 0xFFFF88));
        WriteCenteredLine(g, y, line->mText);
        y += h - 2;
    }
}

} // namespace Vask
