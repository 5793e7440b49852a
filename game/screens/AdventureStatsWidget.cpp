/*
 * Draws four statistics pages side by side in one wide widget, which a pane of one page's width
 * scrolls across. Draw hands each page its left edge, and the two score pages gather their rows
 * and share DrawScorePage, while DrawStats writes both pages of labelled numbers. The vertical
 * layout comes from RowPitch, TitleDrop and FirstRowBaseline, which depend on one another, so a
 * page must pass the same row count to all of them. The profile and the score list are pointers
 * taken at construction, but their contents are read at each draw.
 */
#include "game/screens/AdventureStatsWidget.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/resources/AppProperties.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/GameStats.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameHelpers.h"
#include "game/ui/PickerCommon.h"

#include <algorithm>
#include <cstdlib>

namespace Vask
{

namespace
{

constexpr int kPageTitleFontId = 8;
// The two row counts must equal the number of row() calls DrawStats makes: five shared rows plus
// three for all time, or plus two for the current adventure. The layout is computed from them
// before any row is drawn.
constexpr int kAllTimeRows = 8;
constexpr int kCurrentRows = 7;
// Challenges and levels of both packs together.
constexpr int kAllChallenges = 100;
constexpr int kAllLevels = 115;

const Color kTitleColor(255, 211, 5);
// Quiet labels, the values they name in gold.
const Color kLabelColor(kQuietLabelColor, 255);
const Color kValueColor(kEmphasisGold, 255);

// The top three ranks in gold, silver and bronze, the rest in a pale blue: every rank reads on
// the page's navy.
Color RankColor(int rank)
{
    static const Color kMedals[] = {Color(255, 216, 74), Color(222, 230, 242), Color(240, 168, 96)};
    // Ranks count from 1 and the table from 0; the range check also keeps a rank below 1 from
    // indexing the table.
    return rank >= 1 && rank <= 3 ? kMedals[rank - 1] : Color(176, 204, 255);
}

} // namespace

// Scans for the first placeholder and splices the value in there: " / %d" with 115 gives " / 115".
// The value itself is not scanned, so a percent sign in a player's name stays as it is.
std::wstring FillInPattern(const std::wstring& pattern, const std::wstring& value)
{
    // Comparing i + 1 with the size keeps an empty pattern out of the loop, where size() - 1 would
    // wrap round, and keeps a lone "%" at the end from being read past.
    for (size_t i = 0; i + 1 < pattern.size(); ++i)
        if (pattern[i] == L'%' && (pattern[i + 1] == L'd' || pattern[i + 1] == L's'))
            return pattern.substr(0, i) + value + pattern.substr(i + 2);
    return pattern;
}

void DoDrawStat(Graphics* g, const wchar_t* label, int value, int leftX, int rightX, int y, int total)
{
    std::wstring text = CommaSeparate(value);
    // A total of 0 means the number has no upper bound to show; 40 with a total of 100 becomes "40
    // / 100".
    if (total > 0)
        text += FillInPattern(PickerText(5, L" / %d"), std::to_wstring(total));
    DoDrawStat(g, std::wstring(label), text, leftX, rightX, y);
}

void DoDrawStat(Graphics* g, const std::wstring& label, const std::wstring& value, int leftX, int rightX,
                int y)
{
    g->SetColor(kLabelColor);
    g->DrawString(label, leftX, y);
    g->SetColor(kValueColor);
    // The value is right-aligned by its measured width: ending at 300 and 42 wide, it starts at
    // 258. The font must already be set, since both the width and the drawing use it.
    g->DrawString(value, rightX - g->StringWidth(value), y);
}

// The profile and the list are looked up only here, so a later change of profile or pack needs a
// new widget. Without a high-score manager the list stays null and the page shows bare ranks.
AdventureStatsWidget::AdventureStatsWidget(AppRoles* app)
    : mApp(app), mPlayerInfo(app->mPlayerInfo), mHighScores(nullptr), mTitleHeight(0)
{
    if (mApp->mHighScoreMgr != nullptr)
        mHighScores = mApp->mHighScoreMgr->GetScores("_adventure", false, -1);
    if (FONT_OVERLOAD16OUTLINE != nullptr)
        mTitleHeight = FONT_OVERLOAD16OUTLINE->GetHeight();
}

int AdventureStatsWidget::PageInView(int widgetX)
{
    // Keeps the division below from dividing by zero when the page width is not set.
    if (DIALOG_STATS_PAGE_WIDTH <= 0)
        return 0;
    // Shifting by half a page before dividing rounds to the nearer page. With pages 400 wide, x 0
    // gives 200 / 400 = 0, x -199 still gives 0, x -200 gives 400 / 400 = 1 and x -1200 gives 3. A
    // small pull to the right of the first page also stays 0.
    return std::abs(widgetX - DIALOG_STATS_PAGE_WIDTH / 2) / DIALOG_STATS_PAGE_WIDTH;
}

void AdventureStatsWidget::Draw(Graphics* g)
{
    const int w = DIALOG_STATS_PAGE_WIDTH;
    // The order of the pages here is the order of the screen's bullets.
    DrawHighScores(g, 0, 0);
    DrawPersonalHighScores(g, w, 0);
    DrawStats(g, 2 * w, 0, false);
    DrawStats(g, 3 * w, 0, true);
}

bool AdventureStatsWidget::PageVisible(Graphics* g, int x, int y) const
{
    // The page is moved by the graphics' translation to bring it into the same coordinates as the
    // clip rectangle.
    const TRect<int> page(x + int(g->mTransX), y + int(g->mTransY), DIALOG_STATS_PAGE_WIDTH,
                          DIALOG_STATS_PAGE_HEIGHT);
    return page.Intersects(g->mClipRect);
}

void AdventureStatsWidget::DrawStatsPageTitle(Graphics* g, int x, int y, int w, int rows,
                                              const std::wstring& title)
{
    Font* font = GetFontById(kPageTitleFontId);
    // Without its font the title is left out, and the rows below are still drawn in theirs.
    if (font == nullptr)
        return;
    g->SetFont(font);
    g->SetColor(kTitleColor);
    g->DrawString(title, x + (w - font->StringWidth(title)) / 2, y + TitleDrop(y, rows) + mTitleHeight + mY);
}

int AdventureStatsWidget::TitleDrop(int y, int rows) const
{
    const int room = mHeight - (y + mY + mTitleHeight);
    // With 500 of room and 8 rows at a pitch of 45, 140 is left over and the drop is 46. When the
    // rows need more than the room, the drop is 0 rather than negative.
    return std::max(0, room - rows * RowPitch(y, rows)) / 3;
}

int AdventureStatsWidget::RowPitch(int y, int rows) const
{
    Font* font = FONT_OVERLOAD10OUTLINE;
    if (font == nullptr)
        return 0;
    // The rows spread over the page under its title, up to half a line apart, with half a row's
    // margin above and below them.
    const int spacing = font->GetLineSpacing();
    const int room = mHeight - (y + mY + mTitleHeight);
    // Dividing by one row more than there are leaves the margin. With 500 of room, 10 rows and a
    // line spacing of 30, 500 / 11 = 45 is just the upper limit; with 200 of room, 18 is raised to
    // 30, so lines never overlap but may run past the page's foot.
    return std::clamp(room / (rows + 1), spacing, spacing * 3 / 2);
}

int AdventureStatsWidget::FirstRowBaseline(int y, int rows)
{
    Font* font = FONT_OVERLOAD10OUTLINE;
    if (font == nullptr)
        return y + mY + mTitleHeight;
    const int pitch = RowPitch(y, rows);
    const int spacing = font->GetLineSpacing();
    // The room the rows leave shared in thirds: above the title, between it and the rows, and
    // under them; each row's text in the middle of its pitch.
    const int offset = 2 * TitleDrop(y, rows) + (pitch - spacing) / 2 - (spacing - font->GetAscent());
    return y + mY + mTitleHeight + offset + font->GetHeight();
}

void AdventureStatsWidget::DrawScorePage(Graphics* g, int x, int y, const std::wstring& title,
                                         const std::vector<ScoreRow>& rows, const LocPattern& filledRank,
                                         const LocPattern& emptyRank, bool emptyInHue)
{
    if (!PageVisible(g, x, y))
        return;
    DrawStatsPageTitle(g, x, y, DIALOG_STATS_PAGE_WIDTH, kScoreRows, title);
    const int spacing = RowPitch(y, kScoreRows);
    const int c1 = x + ADVERNTURE_SCREEN_HS_COL1_OFFSET_X;
    const int c3 = c1 + ADVERNTURE_SCREEN_HS_COL2_OFFSET_X + ADVERNTURE_SCREEN_HS_COL3_OFFSET_X;
    // The names follow the widest rank ("10.") by a short gap, not a fixed wide column.
    g->SetFont(FONT_OVERLOAD10OUTLINE);
    // The last rank uses the filled pattern only when all ten rows are given, so the pattern
    // measured is the one that row will really be drawn with.
    const LocPattern& widest = int(rows.size()) >= kScoreRows ? filledRank : emptyRank;
    const int rankW =
        g->StringWidth(FillInPattern(PickerText(widest.id, widest.text), std::to_wstring(kScoreRows)));
    // The gap is half a row's pitch, and the names never start further right than their fixed
    // column. The scores' right edge does not depend on this, so it stays put.
    const int c2 = std::min(c1 + ADVERNTURE_SCREEN_HS_COL2_OFFSET_X, c1 + rankW + spacing / 2);
    int rowY = FirstRowBaseline(y, kScoreRows);
    for (int rank = 1; rank <= kScoreRows; ++rank, rowY += spacing)
    {
        const bool filled = rank <= int(rows.size());
        g->SetColor(filled || emptyInHue ? RankColor(rank) : Color::White);
        g->SetFont(FONT_OVERLOAD10OUTLINE);
        const LocPattern& pattern = filled ? filledRank : emptyRank;
        g->DrawString(FillInPattern(PickerText(pattern.id, pattern.text), std::to_wstring(rank)), c1, rowY);
        // A rank without a row ends here; the loop header still moves rowY down, so the ranks keep
        // their spacing.
        if (!filled)
            continue;
        const ScoreRow& row = rows[size_t(rank - 1)];
        // Names and scores in the ranks' own face.
        g->DrawString(row.name, c2, rowY);
        const std::wstring score = CommaSeparate(row.score);
        g->DrawString(score, c3 - g->StringWidth(score), rowY);
    }
}

void AdventureStatsWidget::DrawHighScores(Graphics* g, int x, int y)
{
    std::vector<ScoreRow> rows;
    if (mHighScores != nullptr)
        for (const HighScoreEntry& entry : *mHighScores)
            if (rows.size() < size_t(kScoreRows))
                rows.push_back({GetLocalizedPlayerName(entry.mName), entry.mScore});
    DrawScorePage(g, x, y, PickerText(0, L"High Scores"), rows, {1, L"%d."}, {2, L"%d."}, false);
}

void AdventureStatsWidget::DrawPersonalHighScores(Graphics* g, int x, int y)
{
    std::vector<ScoreRow> rows;
    // Walks the scores from the back, so the last one stored takes rank 1. Without a profile no
    // rows are gathered and ten coloured ranks remain.
    if (mPlayerInfo != nullptr)
        for (auto score = mPlayerInfo->mAdventureHighScores.rbegin();
             score != mPlayerInfo->mAdventureHighScores.rend() && rows.size() < size_t(kScoreRows); ++score)
            rows.push_back({GetLocalizedPlayerName(mPlayerInfo->mName), *score});
    DrawScorePage(g, x, y, PickerText(3, L"Your Best Scores"), rows, {4, L"%d."}, {4, L"%d."}, true);
}

void AdventureStatsWidget::DrawStats(Graphics* g, int x, int y, bool current)
{
    if (!PageVisible(g, x, y))
        return;
    DrawStatsPageTitle(g, x, y, DIALOG_STATS_PAGE_WIDTH, current ? kCurrentRows : kAllTimeRows,
                       current ? PickerText(6, L"Your Current Adventure Stats")
                               : PickerText(7, L"Your All-Time Stats"));
    g->SetFont(FONT_OVERLOAD10OUTLINE);
    // Stands in when there is no profile, so the page keeps its full set of rows.
    static const GameStats kNoStats;
    const GameStats& stats = mPlayerInfo == nullptr ? kNoStats
                             : current              ? mPlayerInfo->GetmCurAdventureStats()
                                                    : mPlayerInfo->mTotalStats;
    const int spacing = RowPitch(y, current ? kCurrentRows : kAllTimeRows);
    const int left = x + 10, right = x + DIALOG_STATS_PAGE_WIDTH - 10;
    int rowY = FirstRowBaseline(y, current ? kCurrentRows : kAllTimeRows);
    // Each call draws one row and moves rowY down a pitch, so the order of the calls is the order
    // on the page. The label's temporary string lives until DoDrawStat returns, which keeps its
    // c_str() valid.
    auto row = [&](int id, const wchar_t* fallback, int value, int total)
    {
        DoDrawStat(g, PickerText(id, fallback).c_str(), value, left, right, rowY, total);
        rowY += spacing;
    };
    row(8, L"Shots:", stats.mNumShots, 0);
    row(9, L"Free Balls:", stats.GetTotalFreeBalls(), 0);
    row(10, L"Style Shots:", stats.GetTotalStyleShots(), 0);
    row(11, L"Best Shot:", stats.mBestShot, 0);
    row(12, L"Best Fever:", stats.mBestFever, 0);
    const PlayerInfo* p = mPlayerInfo;
    if (current)
    {
        row(13, L"Total Score:", p != nullptr ? p->GetmAdventureScore() : 0, 0);
        row(14, L"Retries:", p != nullptr ? p->GetmAdventureNumRetries() : 0, 0);
        return;
    }
    // Adds the set sizes of the two packs, so 25 and 10 finished challenges show as "35 / 100".
    auto both = [p](const auto& sets) { return p != nullptr ? int(sets[0].size() + sets[1].size()) : 0; };
    row(15, L"Challenges Finished:", p != nullptr ? both(p->mTrophySet) : 0, kAllChallenges);
    row(16, L"Levels 100% Cleared:", p != nullptr ? both(p->mClearedLevelSet) : 0, kAllLevels);
    row(0x241, L"Levels Aced:", p != nullptr ? both(p->mAcedLevelSet) : 0, kAllLevels);
}

} // namespace Vask
