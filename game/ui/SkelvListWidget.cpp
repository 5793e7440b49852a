/*
 * Keeps rows of text with a colour for each, draws the visible ones and reports touches to a
 * listener. Lists linked as parent and child form the columns of one table, so adding, removing,
 * colouring, selecting and sorting rows walk the whole chain to keep the columns in step. A touch
 * goes through RowAt to a row index, then through SetHilite to the listeners, and Draw shows the
 * result. Row positions come from ItemHeight and the fractional mPosition, which RowAt and Draw
 * must use in the same way.
 */
#include "game/ui/SkelvListWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ListListener.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/ui/GameDrawing.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <numeric>

namespace Vask
{

// The row number is the colour slot that Draw asks for through GetColor.
int gInitialListWidgetColors[6][3] = {
    {255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {0, 192, 0}, {0, 0, 128}, {255, 255, 255},
};

namespace
{

// The literal 8 in Draw, Resize and GetOptimalHeight is this margin taken twice, so they have to
// change together.
constexpr int kMargin = 4;

} // namespace

// With a font given, the row height is fixed here from that font. Changing mFont later does not
// change it unless mItemHeight is set to -1.
SkelvListWidget::SkelvListWidget(int id, Font* font, ListListener* listener)
    : mId(id), mFont(font), mJustify(0), mPosition(0.0), mPageSize(0.0), mHiliteIdx(-1), mSelectIdx(-1),
      mListener(listener), mParentList(nullptr), mChildList(nullptr), mSortFromChild(false),
      mDrawOutline(true), mSortKeyWidth(0), mItemHeight(font != nullptr ? font->GetHeight() : -1),
      mBoxHilitedRow(false)
{
    SetColors(gInitialListWidgetColors, 6);
}

// Climbs to the head first, so a call on any column gives the same lists in the same order. The
// links must not form a loop, or neither walk would end.
std::vector<SkelvListWidget*> SkelvListWidget::Chain()
{
    SkelvListWidget* head = this;
    while (head->mParentList != nullptr)
        head = head->mParentList;
    std::vector<SkelvListWidget*> chain;
    for (SkelvListWidget* list = head; list != nullptr; list = list->mChildList)
        chain.push_back(list);
    return chain;
}

// Gives 0 with neither a set height nor a font; callers that divide by the result test for that.
int SkelvListWidget::ItemHeight()
{
    if (mItemHeight != -1)
        return mItemHeight;
    return mFont != nullptr ? mFont->GetHeight() : 0;
}

std::wstring SkelvListWidget::GetStringAt(int idx)
{
    // An index outside the rows throws std::out_of_range, here and in SetLine.
    return mLines.at(size_t(idx));
}

void SkelvListWidget::SetLine(int idx, const std::wstring& text)
{
    // Changes this column only and does not move the row, even in a sorted list.
    mLines.at(size_t(idx)) = text;
    MarkDirty();
}

int SkelvListWidget::GetLineCount()
{
    return int(mLines.size());
}

int SkelvListWidget::GetLineIdx(const std::wstring& text)
{
    auto it = std::find(mLines.begin(), mLines.end(), text);
    return it != mLines.end() ? int(it - mLines.begin()) : -1;
}

int SkelvListWidget::AddLine(const std::wstring& text, bool sorted)
{
    size_t at = mLines.size();
    if (sorted)
    {
        for (size_t i = 0; i < mLines.size(); ++i)
        {
            // Compares plain text by character value, without the zero padding of GetSortKey, so
            // "10" goes before "9". Equal text goes after its equals: "b" added to "a", "b", "c"
            // gets index 2. The rows must already be in ascending order for the place to be right.
            if (std::wcscmp(text.c_str(), mLines[i].c_str()) < 0)
            {
                at = i;
                break;
            }
        }
    }
    const Color color = GetColor(2);
    for (SkelvListWidget* list : Chain())
    {
        // A column that is shorter than this one gets its row at its end instead of an insert past
        // it.
        const size_t i = std::min(at, list->mLines.size());
        list->mLines.insert(list->mLines.begin() + ptrdiff_t(i), list == this ? text : std::wstring(L"-"));
        const size_t c = std::min(at, list->mLineColors.size());
        list->mLineColors.insert(list->mLineColors.begin() + ptrdiff_t(c), color);
        list->MarkDirty();
    }
    return int(at);
}

void SkelvListWidget::SetColor(const std::wstring& text, const Color& color)
{
    // Only the first row with this text is coloured; when there is none, the index -1 is ignored
    // by SetLineColor.
    SetLineColor(GetLineIdx(text), color);
}

void SkelvListWidget::SetLineColor(int idx, const Color& color)
{
    if (idx < 0 || idx >= GetLineCount())
        return;
    for (SkelvListWidget* list : Chain())
    {
        if (size_t(idx) < list->mLineColors.size())
            list->mLineColors[size_t(idx)] = color;
        list->MarkDirty();
    }
}

void SkelvListWidget::RemoveLine(int idx)
{
    if (idx < 0)
        return;
    for (SkelvListWidget* list : Chain())
    {
        if (size_t(idx) < list->mLines.size())
            list->mLines.erase(list->mLines.begin() + idx);
        if (size_t(idx) < list->mLineColors.size())
            list->mLineColors.erase(list->mLineColors.begin() + idx);
        list->MarkDirty();
    }
}

void SkelvListWidget::RemoveAll()
{
    for (SkelvListWidget* list : Chain())
    {
        list->mLines.clear();
        list->mLineColors.clear();
        // Set directly rather than through SetHilite, so the listener is not told that the hilite
        // went away.
        list->mHiliteIdx = -1;
        list->mSelectIdx = -1;
        list->MarkDirty();
    }
}

// The index is not checked: -1, or one beyond the rows, matches nothing in Draw and so shows no
// selection.
void SkelvListWidget::SetSelect(int idx)
{
    for (SkelvListWidget* list : Chain())
    {
        list->mSelectIdx = idx;
        list->MarkDirty();
    }
}

// Affects this list alone and does not mark it dirty; callers walk the chain and do that
// themselves. The listener is called after the new index is stored, and only when it differs from
// the old one.
void SkelvListWidget::SetHilite(int idx, bool notify)
{
    const int old = mHiliteIdx;
    mHiliteIdx = idx;
    if (old != idx && notify && mListener != nullptr)
        mListener->ListHiliteChanged(mId, old, idx);
}

void SkelvListWidget::ScrollPosition(int id, double position)
{
    // Passes the position down the chain but not up, so the call has to reach the head for the
    // whole table to scroll.
    if (mChildList != nullptr)
        mChildList->ScrollPosition(id, position);
    mPosition = position;
    MarkDirty();
}

int SkelvListWidget::GetOptimalWidth()
{
    int widest = 0;
    if (mFont != nullptr)
    {
        for (const std::wstring& line : mLines)
            widest = std::max(widest, mFont->StringWidth(line));
    }
    return widest + 16;
}

int SkelvListWidget::GetOptimalHeight()
{
    // Ten rows of 20 pixels need 208, margins included.
    return ItemHeight() * GetLineCount() + 8;
}

std::wstring SkelvListWidget::GetSortKey(int idx)
{
    std::wstring key = mLines.at(size_t(idx));
    // Padding makes numbers sort by value when compared as text: at width 3, "9" becomes "009" and
    // comes before "010". Longer text is left as it is.
    if (int(key.size()) < mSortKeyWidth)
        key.insert(0, size_t(mSortKeyWidth) - key.size(), L'0');
    if (mChildList == nullptr)
        return key;
    // Recurses down the chain, so a key covers this column and those after it, not its parents.
    const std::wstring child = mChildList->GetSortKey(idx);
    return mSortFromChild ? child + key : key + child;
}

void SkelvListWidget::Sort(bool ascending)
{
    const int n = GetLineCount();
    std::vector<int> order(static_cast<size_t>(n));
    // Holds the old index of the row now at each place. Keys "c", "a", "b" sorted ascending end
    // with the order 1, 2, 0.
    std::iota(order.begin(), order.end(), 0);
    std::vector<std::wstring> keys;
    keys.reserve(size_t(n));
    // Keys are built once up front and swapped along with the order, so the rows stay untouched
    // until the sort is finished.
    for (int i = 0; i < n; ++i)
        keys.push_back(GetSortKey(i));
    for (int pass = 1; pass < n; ++pass)
    {
        for (int j = 0; j < n - pass; ++j)
        {
            const int cmp = keys[size_t(j)].compare(keys[size_t(j) + 1]);
            // Equal keys are not swapped in either direction, which keeps their earlier order.
            if ((ascending && cmp > 0) || (!ascending && cmp < 0))
            {
                std::swap(keys[size_t(j)], keys[size_t(j) + 1]);
                std::swap(order[size_t(j)], order[size_t(j) + 1]);
            }
        }
    }
    // Applies the one order to each column. New vectors are filled because the old rows are still
    // being read, and text and colour move together.
    for (SkelvListWidget* list : Chain())
    {
        std::vector<std::wstring> lines;
        std::vector<Color> colors;
        for (int from : order)
        {
            if (size_t(from) < list->mLines.size())
                lines.push_back(list->mLines[size_t(from)]);
            if (size_t(from) < list->mLineColors.size())
                colors.push_back(list->mLineColors[size_t(from)]);
        }
        list->mLines = std::move(lines);
        list->mLineColors = std::move(colors);
        list->MarkDirty();
    }
}

void SkelvListWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    const int item = ItemHeight();
    // May be fractional: a height of 98 with rows of 20 gives 4.5. A list too low for a single
    // row, or without a row height, counts as one row. Changing mItemHeight later needs another
    // Resize to update this.
    mPageSize = item > 0 && item + 8 < height ? double(height - 8) / item : 1.0;
}

int SkelvListWidget::RowAt(int y)
{
    const int item = ItemHeight();
    if (item <= 0)
        return -1;
    // The reverse of the row position in Draw: y 30 with rows of 20 and position 1.5 gives 1.3 +
    // 1.5 = 2.8, row 2. The cast cuts towards zero, so at position 0 a touch in the top margin
    // still counts as row 0.
    const int row = int(double(y - kMargin) / item + mPosition);
    return row < 0 || row >= GetLineCount() ? -1 : row;
}

void SkelvListWidget::MouseDown(int, int y, int clickCount)
{
    const int row = RowAt(y);
    // The hilite moves in each column, and each column's listener hears of it. Touching the same
    // row again skips this but still reports a click below.
    if (row != mHiliteIdx)
    {
        for (SkelvListWidget* list : Chain())
        {
            list->SetHilite(row, true);
            list->MarkDirty();
        }
    }
    // Only the touched column reports the click. A touch outside the rows has cleared the hilite
    // to -1 and reports none.
    if (mHiliteIdx != -1 && mListener != nullptr)
        mListener->ListClicked(mId, mHiliteIdx, clickCount);
}

void SkelvListWidget::MouseLeave()
{
    for (SkelvListWidget* list : Chain())
    {
        list->SetHilite(-1, true);
        list->MarkDirty();
    }
}

void SkelvListWidget::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    // The listener is called while the list is being taken down, so it must still exist at that
    // point.
    if (mListener != nullptr)
        mListener->ListClosed(mId);
}

void SkelvListWidget::OrderInManagerChanged()
{
    Widget::OrderInManagerChanged();
    // Keeps the child column in front of its parent when the parent's place in the order changes.
    if (mChildList != nullptr && mWidgetManager != nullptr)
        mWidgetManager->PutInfront(mChildList, this);
}

void SkelvListWidget::Draw(Graphics* g)
{
    const int w = mWidth;
    const int h = mHeight;
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, w, h);

    const int item = ItemHeight();
    if (mFont != nullptr && item > 0 && !mLines.empty())
    {
        // Copies of the graphics keep the clips, font and colours below away from g, which still
        // has to draw the outline. Text is clipped at the margins on four sides, while the box may
        // use the full width.
        Graphics text(*g);
        text.ClipRect(kMargin, kMargin, w - 8, h - 8);
        text.SetFont(mFont);
        Graphics box(*g);
        box.ClipRect(0, kMargin, w, h - 8);
        const int first = std::max(0, int(mPosition));
        // One row more than the whole rows that fit, for a row cut by the lower edge: position 1.5
        // and page size 4.8 give rows 1 to 6.
        const int last = std::min(GetLineCount() - 1, int(mPosition) + int(mPageSize) + 1);
        // Centres the text in rows of a set height: rows of 24 with a font of 18 move it down 3.
        const int offset = mItemHeight == -1 ? 0 : (mItemHeight - mFont->GetHeight()) / 2;
        for (int i = first; i <= last; ++i)
        {
            // At position 1.5 with rows of 20, row 1 starts at -6 and is partly clipped, and row 2
            // starts at 14.
            const int top = int((i - mPosition) * item) + kMargin;
            if ((i == mSelectIdx || (i == mHiliteIdx && mBoxHilitedRow)) && IMAGE_DLG_GROUPRECT != nullptr)
            {
                box.SetColorizeImages(true);
                box.SetColor(GetColor(4));
                MyDrawImageBox(&box, TRect<int>(0, top, w, item), IMAGE_DLG_GROUPRECT);
                box.SetColorizeImages(false);
            }
            Color color = size_t(i) < mLineColors.size() ? mLineColors[size_t(i)] : GetColor(2);
            // The hilite colour wins over the selection colour, which wins over the row's own.
            // Slot 5 is tested because the widget may have been given fewer colours.
            if (i == mHiliteIdx)
                color = GetColor(3);
            else if (i == mSelectIdx && mColors.size() > 5)
                color = GetColor(5);
            const std::wstring& line = mLines[size_t(i)];
            int x = kMargin;
            if (mJustify == 1)
                x = (w - mFont->StringWidth(line)) / 2;
            else if (mJustify != 0)
                x = w - mFont->StringWidth(line) - kMargin;
            text.SetColor(color);
            // Text is placed by its baseline, hence the added ascent.
            text.DrawString(line, x, top + offset + mFont->GetAscent());
        }
    }
    if (mDrawOutline)
    {
        g->SetColor(GetColor(1));
        // Drawn last so that rows cannot cover it; one pixel less each way keeps the right and
        // bottom lines inside the widget.
        g->DrawRect(0, 0, w - 1, h - 1);
    }
}

} // namespace Vask
