// The game list: hits, sorted insertion, sorting by keys, chains and the listener.

#include "game/ui/SkelvListWidget.h"
#include "framework/widgets/ListListener.h"
#include "game/Field/LayoutConstants.h"
#include "game/ui/GameWidgets.h"

#include "game/GameWidgetsFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vask;
using namespace VaskTest;

namespace
{

// Writes each callback down as text in the order of arrival, so one comparison checks the values
// and the sequence together. A highlight change reads "id from>to", with -1 for no row.
struct Events : ListListener
{
    void ListClicked(int id, int row, int clicks) override
    {
        log.push_back("click " + std::to_string(id) + " " + std::to_string(row) + " " +
                      std::to_string(clicks));
    }
    void ListHiliteChanged(int id, int from, int to) override
    {
        log.push_back("hilite " + std::to_string(id) + " " + std::to_string(from) + ">" + std::to_string(to));
    }
    void ListClosed(int id) override { log.push_back("closed " + std::to_string(id)); }
    std::vector<std::string> log;
};

struct Lists : ::testing::Test
{
    Lists()
    {
        // The page size depends on both numbers: the height of 108 less 8 for the borders, divided
        // by 20, makes 5 rows.
        list.mItemHeight = 20;
        list.Resize(0, 0, 200, 108);
    }
    // Returns a copy, so a result does not follow later changes to the list.
    std::vector<std::wstring> Rows(SkelvListWidget& l) { return l.mLines; }
    void Fill(SkelvListWidget& l, std::initializer_list<const wchar_t*> rows)
    {
        // Appended unsorted, so tests can set up rows in whatever order they need.
        for (const wchar_t* row : rows)
            l.AddLine(row, false);
    }

    // The list is given the addresses of the font and the listener, so they are declared before it
    // and outlive it.
    TenPixelFont font;
    Events events;
    SkelvListWidget list{3, &font, &events};
};

} // namespace

TEST_F(Lists, TouchesHiliteRowsAndReportClicks)
{
    // With no rows this is the border space alone. Three rows of one ten-pixel character later
    // make it 16 + 10 = 26 wide and 3 * 20 + 8 = 68 high.
    EXPECT_EQ(list.GetOptimalWidth(), 16);
    EXPECT_EQ(list.GetOptimalHeight(), 8);
    list.MouseDown(10, 2, 1);
    EXPECT_TRUE(events.log.empty()) << "an empty list reports nothing";

    Fill(list, {L"a", L"b", L"c"});
    EXPECT_DOUBLE_EQ(list.mPageSize, 5.0);
    list.MouseDown(10, 2, 1); // (2 - 4) / 20 truncates to row 0
    list.MouseDown(10, 24, 1);
    // The row is already highlighted, so this press reports a click and no highlight change.
    list.MouseDown(10, 24, 1);
    // (90 - 4) / 20 gives row 4, but there are three rows: the highlight is cleared to -1 and no
    // click is reported.
    list.MouseDown(10, 90, 1); // past the rows
    EXPECT_EQ(events.log, (std::vector<std::string>{"hilite 3 -1>0", "click 3 0 1", "hilite 3 0>1",
                                                    "click 3 1 1", "click 3 1 1", "hilite 3 1>-1"}));
    // At y 4 the offset within the rows is 0, so the position alone decides: 1.5 truncates to row
    // 1.
    list.mPosition = 1.5;
    EXPECT_EQ(list.RowAt(4), 1) << "the scroll position counts";
    EXPECT_EQ(list.GetOptimalWidth(), 26);
    EXPECT_EQ(list.GetOptimalHeight(), 68);
}

TEST_F(Lists, SortedInsertionGoesAfterEqualRows)
{
    Fill(list, {L"a", L"c"});
    list.SetColor(2, Color(1, 2, 3));
    EXPECT_EQ(list.AddLine(L"b", true), 1);
    EXPECT_EQ(list.mLineColors[1], Color(1, 2, 3)) << "the new row takes colour slot 2";
    // One "c" stands at index 2 already, so the new one goes to 3. GetLineIdx below returns the
    // first of the two.
    EXPECT_EQ(list.AddLine(L"c", true), 3);
    EXPECT_EQ(list.AddLine(L"z", true), 4);
    EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"a", L"b", L"c", L"c", L"z"}));
    EXPECT_EQ(list.GetLineIdx(L"c"), 2);
    // The search is case-sensitive, and -1 means no match.
    EXPECT_EQ(list.GetLineIdx(L"C"), -1);
}

TEST_F(Lists, SortIsStableAndUsesPaddedKeys)
{
    Fill(list, {L"b", L"a", L"b"});
    // The colours tell the two equal "b" rows apart after sorting and show that a row's colour
    // moves with it.
    list.SetLineColor(0, Color(10, 0, 0));
    list.SetLineColor(2, Color(20, 0, 0));
    // After the sort, index 0 stands for "a" and no longer for the "b" selected here.
    list.SetSelect(0);
    list.Sort(true);
    EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"a", L"b", L"b"}));
    EXPECT_EQ(list.mLineColors[1], Color(10, 0, 0)) << "equal keys keep their order";
    EXPECT_EQ(list.mLineColors[2], Color(20, 0, 0));
    EXPECT_EQ(list.mSelectIdx, 0) << "the selection is not remapped";
    list.Sort(false);
    EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"b", L"b", L"a"}));

    SkelvListWidget numbers(4, &font, nullptr);
    Fill(numbers, {L"10", L"7", L"100"});
    // Keys are filled with zeros to three characters: 010, 007, 100. Compared as plain text the
    // rows would come out as 10, 100, 7.
    numbers.mSortKeyWidth = 3;
    EXPECT_EQ(numbers.GetSortKey(1), L"007");
    numbers.Sort(true);
    EXPECT_EQ(Rows(numbers), (std::vector<std::wstring>{L"7", L"10", L"100"}));
}

TEST_F(Lists, ChainedListsActAsColumns)
{
    Events childEvents;
    SkelvListWidget scores(5, &font, &childEvents);
    scores.mItemHeight = 20;
    // The link is set in both directions, because the test changes the pair from either end.
    list.mChildList = &scores;
    scores.mParentList = &list;

    // Adding to one list puts a "-" row in the other, so the row counts stay equal. That is why
    // "bob" lands at index 1 and both fillers are overwritten below.
    EXPECT_EQ(scores.AddLine(L"300", false), 0);
    EXPECT_EQ(list.AddLine(L"bob", false), 1);
    EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"-", L"bob"}));
    EXPECT_EQ(Rows(scores), (std::vector<std::wstring>{L"300", L"-"}));
    list.SetLine(0, L"ann");
    scores.SetLine(1, L"1200");

    // The key is the name, then the score; the child's key first when sorting from the child.
    scores.mSortKeyWidth = 5;
    list.mSortFromChild = true;
    EXPECT_EQ(list.GetSortKey(0), L"00300ann");
    // The keys are 01200bob and 00300ann, so descending order puts bob first, and the scores move
    // along with their names.
    list.Sort(false);
    EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"bob", L"ann"}));
    EXPECT_EQ(Rows(scores), (std::vector<std::wstring>{L"1200", L"300"}));

    // (30 - 4) / 20 gives row 1. The highlight moves in both lists, but the click is reported by
    // the touched list alone.
    list.MouseDown(10, 30, 1);
    EXPECT_EQ(events.log, (std::vector<std::string>{"hilite 3 -1>1", "click 3 1 1"}));
    EXPECT_EQ(childEvents.log, (std::vector<std::string>{"hilite 5 -1>1"}))
        << "each list reports its own change";
    // Removing a row through the child removes the same row, "bob", from the parent.
    scores.RemoveLine(0);
    EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"ann"}));
    list.ScrollPosition(0, 2.0);
    EXPECT_DOUBLE_EQ(scores.mPosition, 2.0);
    // Emptying the child empties the parent as well and resets its highlight.
    scores.RemoveAll();
    EXPECT_EQ(list.GetLineCount(), 0);
    EXPECT_EQ(list.mHiliteIdx, -1);
}

TEST_F(Lists, FactoryStyle)
{
    GlobalSwap globals;
    // The factory takes its font from this global, so it has to be set before the call.
    globals.Set(&FONT_OVERLOAD12OUTLINE, &font);
    std::unique_ptr<SkelvListWidget> made(MakeListWidget(8, &events));
    EXPECT_EQ(made->mFont, &font);
    EXPECT_FALSE(made->mDrawOutline);
    EXPECT_EQ(made->mItemHeight, DIALOG_LIST_ITEM_HEIGHT);
    // Alpha 0 makes this slot's colour fully transparent.
    EXPECT_EQ(made->GetColor(0).mAlpha, 0);
    EXPECT_EQ(made->GetColor(2), Color(255, 255, 80));
    EXPECT_EQ(made->GetColor(4), Color(0, 67, 244));
    EXPECT_EQ(made->GetColor(5), Color(255, 255, 255)) << "the sixth slot of the initial table";
}
