#pragma once

#include "framework/widgets/Widget.h"

#include <string>
#include <vector>

namespace Vask
{

class Font;
class ListListener;

// The initial colour rows of the game list: background, outline, row text, hilited row text,
// selection box tint, selected row text.
extern int gInitialListWidgetColors[6][3];

// The game's list box: single-line rows in one font, each with its own colour, one hilited row
// (the last touched) and one selected row (set by the owner), sorted insertion and sorting by
// keys. Lists chained through mParentList and mChildList act as the columns of one table and
// keep the same number of rows.
class SkelvListWidget : public Widget
{
  public:
    SkelvListWidget(int id, Font* font, ListListener* listener);

    // The row's text padded on the left with "0" to mSortKeyWidth, joined with the child's key.
    virtual std::wstring GetSortKey(int idx);
    // Stable bubble sort of the whole chain by this list's keys.
    virtual void Sort(bool ascending);
    virtual std::wstring GetStringAt(int idx);
    // The index the row got: before the first greater row when sorted, else at the end. Other
    // lists of the chain get "-" there.
    virtual int AddLine(const std::wstring& text, bool sorted);
    virtual void SetLine(int idx, const std::wstring& text);
    virtual int GetLineCount();
    // The first row equal to text, -1 when none.
    virtual int GetLineIdx(const std::wstring& text);
    virtual void SetColor(const std::wstring& text, const Color& color);
    // Ignored outside the rows.
    virtual void SetLineColor(int idx, const Color& color);
    // -1 and indexes outside the rows do nothing.
    virtual void RemoveLine(int idx);
    virtual void RemoveAll();
    virtual int GetOptimalWidth();
    virtual int GetOptimalHeight();
    virtual void ScrollPosition(int id, double position);
    virtual void SetSelect(int idx);
    void SetHilite(int idx, bool notify);

    // The row at y (widget coordinates), -1 outside the rows.
    int RowAt(int y);
    int ItemHeight();

    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void OrderInManagerChanged() override;
    void SetColor(int slot, const Color& color) override { Widget::SetColor(slot, color); }
    void Resize(int x, int y, int width, int height) override;
    void Resize(const TRect<int>& rect) override { Widget::Resize(rect); }
    void MouseLeave() override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseDown(int x, int y, int button, int clickCount) override
    {
        Widget::MouseDown(x, y, button, clickCount);
    }

    int mId;
    Font* mFont;  // not owned
    int mJustify; // 0 left, 1 centred, else right
    std::vector<std::wstring> mLines;
    std::vector<Color> mLineColors;
    double mPosition; // first visible row, fractional
    double mPageSize; // rows that fit
    int mHiliteIdx;
    int mSelectIdx;
    ListListener* mListener; // may be null
    SkelvListWidget* mParentList;
    SkelvListWidget* mChildList;
    bool mSortFromChild; // the child's key goes first
    bool mDrawOutline;
    int mSortKeyWidth;
    int mItemHeight; // -1: the font's height
    bool mBoxHilitedRow;

  private:
    // Every list of the chain, from its head.
    std::vector<SkelvListWidget*> Chain();
};

} // namespace Vask
