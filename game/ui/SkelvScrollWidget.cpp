#include "game/ui/SkelvScrollWidget.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/ui/GameDrawing.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

namespace
{

constexpr int kCueTabColor = 0x100840; // the pane's shadow...
constexpr int kCueTabAlpha = 255;      // ...opaque, the rim's gold not showing through
constexpr int kCueArrowColor = 0xFFD040;
constexpr int kCueRimAlpha = 150;
// Below this many pixels of content past the edge there is nothing worth scrolling to.
constexpr float kCueSlack = 2.0f;

// A pill's shape: a box whose ends are rounded with half its height, drawn a row at a time in the
// current colour.
void FillPill(Graphics* g, const TRect<int>& box)
{
    const int radius = std::min(box.mWidth, box.mHeight) / 2;
    for (int row = 0; row < box.mHeight; ++row)
    {
        // Distance of the row from the nearer of the top and bottom edges, counted inwards.
        const int fromEdge = std::min(row, box.mHeight - 1 - row);
        int inset = 0;
        if (fromEdge < radius)
        {
            const float dy = float(radius) - float(fromEdge) - 0.5f;
            inset = radius - int(std::lround(std::sqrt(std::max(0.0f, float(radius * radius) - dy * dy))));
        }
        g->FillRect(box.mX + inset, box.mY + row, box.mWidth - 2 * inset, 1);
    }
}

// The pills' height: ten pixels of the 480x320 layout.
int CueTabHeight()
{
    return 10 * LayoutUnit();
}

// The arrow on a pill: a gold triangle of the given size pointing down (or up), centred on the
// point.
void FillCueArrow(Graphics* g, int cx, int cy, int size, bool down)
{
    const int half = std::max(1, size / 2);
    const int tall = std::max(1, size * 2 / 3);
    const int base = cy + (down ? -tall / 2 : tall / 2);
    const int tip = base + (down ? tall : -tall);
    const TPoint<int> arrow[3] = {{cx - half, base}, {cx + half, base}, {cx, tip}};
    g->PolyFill(arrow, 3);
}

// Clear space above and below the pills in the foot: the given gap, else a fifth of their height.
int CueFootMargin(int tabH, int gap)
{
    return gap >= 0 ? gap : tabH / 5;
}

} // namespace

int SkelvScrollWidget::CueFootHeight(int gap)
{
    const int tabH = CueTabHeight();
    return tabH + 2 * CueFootMargin(tabH, gap);
}

SkelvScrollWidget::SkelvScrollWidget()
    : mShadowColor(0x100840), mShowTopShadow(true), mShowBottomShadow(true), mShowScrollCues(false)
{
    EnableIndicators(IMAGE_DLG_SCROLL_INDICATOR);
}

bool SkelvScrollWidget::HasMoreBelow() const
{
    return mClient != nullptr && (mScrollAxes & SCROLL_VERTICAL) != 0 &&
           mScrollOffset.y > mMinOffset.y + kCueSlack;
}

bool SkelvScrollWidget::HasMoreAbove() const
{
    return mClient != nullptr && (mScrollAxes & SCROLL_VERTICAL) != 0 &&
           mScrollOffset.y < mMaxOffset.y - kCueSlack;
}

void SkelvScrollWidget::SetRows(int origin, int pitch, int gap)
{
    mRowOrigin = std::max(0, origin);
    mRowPitch = std::max(0, pitch);
    mRowGap = std::clamp(gap, 0, mRowPitch);
}

int SkelvScrollWidget::CutDepthAt(int contentY) const
{
    const int contentH = mClient != nullptr ? mClient->mHeight : 0;
    if (contentY <= 0 || contentY >= contentH)
        return 0;
    // The lead-in above the first row (a page's summary) is one block.
    if (contentY < mRowOrigin)
        return std::min(contentY, mRowOrigin - contentY);
    if (mRowPitch <= 0)
        return 0;
    const int into = (contentY - mRowOrigin) % mRowPitch;
    const int rowH = mRowPitch - mRowGap;
    return into < rowH ? std::min(into, rowH - into) : 0;
}

int SkelvScrollWidget::CutDepthAbove() const
{
    return CutDepthAt(int(std::lround(-mScrollOffset.y)));
}

int SkelvScrollWidget::CutDepthBelow() const
{
    return CutDepthAt(int(std::lround(-mScrollOffset.y)) + mHeight);
}

void SkelvScrollWidget::Draw(Graphics* g)
{
    ScrollWidget::Draw(g);
    DeferOverlay(0);
}

void SkelvScrollWidget::DrawOverlay(Graphics* g)
{
    const TRect<int> savedClip = g->mClipRect;
    // The overlay context is translated by the own position only: the parent's is added here too.
    const int parentX = mParent != nullptr ? mParent->mX : 0;
    const int parentY = mParent != nullptr ? mParent->mY : 0;
    g->SetClipRect(parentX, parentY, mWidth, mHeight);
    g->SetColorizeImages(true);
    // A row pane's shadow fades in as an edge cuts deeper into a row: none on whole rows.
    auto shade = [&](Image* image, bool show, int depth, int y)
    {
        if (!show || image == nullptr || image->GetHeight() <= 0)
            return;
        Color color(mShadowColor);
        if (mRowPitch > 0 || mRowOrigin > 0)
            color.mAlpha = std::min(color.mAlpha, color.mAlpha * depth / image->GetHeight());
        if (color.mAlpha <= 0)
            return;
        g->SetColor(color);
        const int inset = std::clamp(mShadowInsetX, 0, mWidth / 2);
        g->DrawImage(image, TRect<int>(parentX + inset, y, mWidth - 2 * inset, image->GetHeight()),
                     TRect<int>(0, 0, image->GetWidth(), image->GetHeight()));
    };
    Image* top = IMAGE_DLG_SCROLLSHADOW_TOP;
    Image* bottom = IMAGE_DLG_SCROLLSHADOW_BOTTOM;
    shade(top, mShowTopShadow, CutDepthAbove(), parentY - SKELV_SCROLL_WIDGET_CORNER_ALPHA_OFFSET_Y);
    if (bottom != nullptr)
        shade(bottom, mShowBottomShadow, CutDepthBelow(),
              parentY + mHeight - bottom->GetHeight() + SKELV_SCROLL_WIDGET_CORNER_ALPHA_OFFSET_Y);
    g->mClipRect = savedClip;
    if (mShowScrollCues)
    {
        // A slim pill centred on the edge, always in its middle: half of it reaches past the edge
        // into the margin of the panel round the pane, and the arrow keeps to the rows' own margin
        // at the edge. In the foot, the pills stand whole below the pane, centred as a group.
        const int tabH = CueTabHeight();
        const int tabW = tabH * 4;
        const int side = tabH * 3 / 5;
        const int past = tabH / 2;
        const bool shown[2] = {HasMoreAbove(), HasMoreBelow()};
        const int count = int(shown[0]) + int(shown[1]);
        const int pitch = tabW + tabH / 2;
        int footX = parentX + (mWidth - tabW - (count - 1) * pitch) / 2;
        for (const bool below : {false, true})
        {
            if (!shown[below ? 1 : 0])
                continue;
            int tabX = parentX + (mWidth - tabW) / 2;
            int tabY = below ? parentY + mHeight + past - tabH : parentY - past;
            if (mCuesInFoot)
            {
                tabX = footX;
                footX += pitch;
                tabY = parentY + mHeight + CueFootMargin(tabH, mCueFootGap);
            }
            // A thin gold rim all round.
            const int rim = std::max(1, tabH / 12);
            g->SetColor(Color(kCueArrowColor, kCueRimAlpha));
            FillPill(g, TRect<int>(tabX, tabY, tabW, tabH));
            g->SetColor(Color(kCueTabColor, kCueTabAlpha));
            FillPill(g, TRect<int>(tabX + rim, tabY + rim, tabW - 2 * rim, tabH - 2 * rim));
            g->SetColor(Color(kCueArrowColor));
            FillCueArrow(g, tabX + tabW / 2, tabY + tabH / 2, side, below);
        }
    }
    g->SetColorizeImages(false);
}

} // namespace Vask
