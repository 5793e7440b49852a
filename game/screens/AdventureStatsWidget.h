#pragma once

#include "framework/widgets/Widget.h"
#include "game/records/HighScoreMgr.h"

#include <string>
#include <vector>

namespace Vask
{

class PlayerInfo;
class AppRoles;

// The adventure statistics on four pages side by side, each DIALOG_STATS_PAGE_WIDTH wide: the
// adventure high-score table, the profile's own best adventure scores, its all-time statistics
// and the statistics of the adventure in progress. Numbers are read anew on every draw; only the
// pages that meet the clip rectangle are drawn.
class AdventureStatsWidget : public Widget
{
  public:
    static constexpr int kPages = 4;
    static constexpr int kScoreRows = 10;

    // Takes the current profile (may be null) and the current pack's adventure high scores.
    explicit AdventureStatsWidget(AppRoles* app);

    void Draw(Graphics* g) override;

    // The title of a page of that many rows, as far under the page's top as the rows stand under
    // the title and the page's foot under the rows.
    void DrawStatsPageTitle(Graphics* g, int x, int y, int w, int rows, const std::wstring& title);
    void DrawHighScores(Graphics* g, int x, int y);
    void DrawPersonalHighScores(Graphics* g, int x, int y);
    // The all-time record, or with current the adventure in progress of the current pack.
    void DrawStats(Graphics* g, int x, int y, bool current);

    // The page in view for a widget x of 0 or less: the page past half a page width.
    static int PageInView(int widgetX);
    // Baseline of the first of n rows under the page title of a page whose top is y.
    int FirstRowBaseline(int y, int rows);
    // The distance between two rows' baselines for a page of that many rows.
    int RowPitch(int y, int rows) const;
    // How far the title stands under the page's top: a third of the room the rows leave.
    int TitleDrop(int y, int rows) const;

    AppRoles* mApp;                       // not owned
    PlayerInfo* mPlayerInfo;              // the current profile when built; null without one
    HighScoreMgr::ScoreList* mHighScores; // owned by the high-score manager; may be null
    int mTitleHeight;                     // height of the page-title font

  private:
    struct ScoreRow
    {
        std::wstring name;
        int score;
    };
    struct LocPattern
    {
        int id;
        const wchar_t* text;
    };
    bool PageVisible(Graphics* g, int x, int y) const;
    // Ten ranked rows under the title: the rows given, then bare ranks (in their hue or white).
    void DrawScorePage(Graphics* g, int x, int y, const std::wstring& title,
                       const std::vector<ScoreRow>& rows, const LocPattern& filledRank,
                       const LocPattern& emptyRank, bool emptyInHue);
};

// One statistics row: the label in yellow at leftX, the value in green ending at rightX, on the
// baseline y in the current font. The number form writes the value with thousands separators
// and, when total > 0, " / total" after it.
void DoDrawStat(Graphics* g, const wchar_t* label, int value, int leftX, int rightX, int y, int total);
void DoDrawStat(Graphics* g, const std::wstring& label, const std::wstring& value, int leftX, int rightX,
                int y);

// The pattern with its first "%d" or "%s" replaced by the value (a pattern without one gets
// nothing added); localised patterns never reach printf.
std::wstring FillInPattern(const std::wstring& pattern, const std::wstring& value);

} // namespace Vask
