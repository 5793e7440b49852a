/*
 * Paints a polygon and its shadow, and gives the level editor its marks, hit tests and drags. Draw
 * picks between the flat shape of DrawPoly and the picture, tiled or whole, with its growing and
 * flashing. For editing, EditGetDragMode turns a pointer position into mEditDragMode, which
 * EditDoPointDrag then reads to move the pivot, a rectangle's side or a corner, so the first must
 * run before the second. Changes to the outline end in InitFromRect or InitFromPoints, and code
 * that walks mLines calls EnsureLines beforehand.
 */
#include "game/Field/Poly.h"

#include "TarnLib/TarnCommon.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Field/BoardUnits.h"
#include "game/Field/OutlineDrawing.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

void DrawHalfLineOutline(Graphics* g, float x1, float y1, float x2, float y2)
{
    const VaskVector2 w = VaskVector2(x2 - x1, y2 - y1).Normalize() * 3;
    // With y growing downwards, a line from (0, 0) to (10, 0) gives w = (3, 0) and p = (0, -3);
    // subtracting p draws it 3 lower, from (0, 3) to (10, 3).
    const VaskVector2 p(w.y, -w.x);
    g->DrawLine(static_cast<int>(x1 - p.x), static_cast<int>(y1 - p.y), static_cast<int>(x2 - p.x),
                static_cast<int>(y2 - p.y));
}

namespace
{

// An outlined plate of a few corners is a raised, glossy block: facets lighter towards the
// middle, each its outline pulled in towards the middle and lifted a little, catch the light.
constexpr int kMaxFacetCorners = 8;
struct Facet
{
    int percent;     // size against the plate's
    int liftPercent; // lift, of the plate's height
    int lighten;     // of 255 towards white
    int alpha;
};
constexpr Facet kFacets[] = {{78, 6, 50, 140}, {52, 12, 110, 150}, {22, 22, 220, 190}};

// The facets shrink towards the mean of the corners. count must lie between 1 and
// kMaxFacetCorners, because it is a divisor and the facet array has a fixed size.
void DrawFacet(Graphics* g, const TPoint<int>* corners, int count, int fillColor)
{
    int cx = 0, cy = 0, top = corners[0].mY, bottom = corners[0].mY;
    for (int i = 0; i < count; ++i)
    {
        cx += corners[i].mX;
        cy += corners[i].mY;
        top = std::min(top, corners[i].mY);
        bottom = std::max(bottom, corners[i].mY);
    }
    cx /= count;
    cy /= count;
    for (const Facet& f : kFacets)
    {
        // Multiplying before dividing keeps the whole-number result close: a plate 100 pixels high
        // lifts its first facet by 6, and a corner 50 to the right of the middle moves in to 39.
        const int lift = (bottom - top) * f.liftPercent / 100;
        TPoint<int> facet[kMaxFacetCorners];
        for (int i = 0; i < count; ++i)
            facet[i] = TPoint<int>(cx + (corners[i].mX - cx) * f.percent / 100,
                                   cy - lift + (corners[i].mY - cy) * f.percent / 100);
        // Moves a channel part of the way to 255, so it cannot overflow: 100 with lighten 50
        // becomes 100 + 155 * 50 / 255 = 130.
        const auto lighter = [&](int channel) { return channel + (255 - channel) * f.lighten / 255; };
        g->SetColor(Color(lighter((fillColor >> 16) & 0xFF), lighter((fillColor >> 8) & 0xFF),
                          lighter(fillColor & 0xFF), f.alpha));
        g->PolyFill(facet, count);
    }
}

} // namespace

void Poly::DrawPoly(Graphics* g, int fillColor, int outlineColor)
{
    EnsureLines();
    if (fillColor != 0)
    {
        g->SetColor(Color(fillColor));
        TRect<int> rect;
        if (GetStandardRect(rect))
            g->FillRect(rect);
        else if (mLines.size() >= 2)
        {
            // The start of each edge is enough, since in a closed outline the last edge ends where
            // the first begins. Corners beyond kMaxFillCorners are left out of the fill but still
            // get their outline below.
            TPoint<int> corners[kMaxFillCorners];
            const int count = static_cast<int>(std::min<size_t>(mLines.size(), kMaxFillCorners));
            for (int i = 0; i < count; ++i)
                corners[i] = TPoint<int>(LevelToPixels(mLines[i]->mX1), LevelToPixels(mLines[i]->mY1));
            g->PolyFill(corners, count);
            // Facets need an outline colour as well as a fill, and an unrotated rectangle, filled
            // above, gets none.
            if (outlineColor != 0 && count <= kMaxFacetCorners)
                DrawFacet(g, corners, count, fillColor);
        }
    }
    if (outlineColor != 0)
    {
        g->SetColor(Color(outlineColor));
        for (const SmartPtr<Line>& line : mLines)
            DrawFieldLine(g, LevelToPixels(line->mX1), LevelToPixels(line->mY1), LevelToPixels(line->mX2),
                          LevelToPixels(line->mY2));
    }
}

void Poly::Draw(Graphics* g)
{
    if (mImage == nullptr || mOutlineMode == 2)
    {
        DrawPoly(g, static_cast<int>(mSolidColor), static_cast<int>(mOutlineColor));
        return;
    }

    TRect<int> area;
    if (mImageTile && GetStandardRect(area))
    {
        // The rectangle is in pixels already: the tiles are laid out in pixels, each the picture's
        // size, the last of a row or column cut to what is left.
        const int w = mImage->GetWidth();
        const int h = mImage->GetHeight();
        // A picture without width or height would leave x or y standing still and the loops would
        // never end. For an area 100 wide and tiles 40 wide, x takes 0, 40 and 80, and the last
        // tile is cut to 20.
        if (w > 0 && h > 0)
            for (int x = 0; x < area.mWidth; x += w)
                for (int y = 0; y < area.mHeight; y += h)
                    g->DrawImage(
                        mImage, area.mX + x, area.mY + y,
                        TRect<int>(0, 0, std::min(w, area.mWidth - x), std::min(h, area.mHeight - y)));
    }
    else
    {
        const bool smooth = !mBackground;
        // The timer counts down, so the fraction handed on falls from 1 towards 0: 10 steps before
        // the end it is 0.5. No flash is drawn until this is over.
        if (mGrowTimer != 0 && mGrowType != 0)
            PhysObj::DrawImage(g, mCenterX, mCenterY, mDrawAngle, smooth, mGrowType,
                               static_cast<float>(mGrowTimer) / kGrowSteps);
        else
        {
            PhysObj::DrawImage(g, mCenterX, mCenterY, mDrawAngle, smooth, mImageMirror);
            // Lit while the timer is 80 to 99, 40 to 59 and 1 to 19, dark in between, which makes
            // three flashes from one run of kFlashSteps.
            if (mFlashTimer > 0 && (mFlashTimer / 20) % 2 == 0)
            {
                g->SetColorizeImages(true);
                g->SetColor(Color(128, 128, 128));
                g->SetDrawMode(1);
                PhysObj::DrawImage(g, mCenterX, mCenterY, mDrawAngle, smooth, mImageMirror);
                // Both settings stay with the Graphics object, so they are put back before
                // anything else is drawn with it.
                g->SetColorizeImages(false);
                g->SetDrawMode(0);
            }
        }
    }
    if (mOutlineMode == 1)
        DrawPoly(g, 0, 0xFFFFFF);
}

void Poly::DrawShadow(Graphics* g)
{
    if (!mDrawShadow || !mRirInfo.get() || mImage == nullptr || mOutlineMode == 2)
        return;
    g->SetColorizeImages(true);
    g->SetColor(Color(0, 0, 0, 255));
    // The colorized black picture is offset 3 to the left and 3 down, at the same angle and
    // mirroring as the picture in Draw, so the two shapes match.
    PhysObj::DrawImage(g, mCenterX - 3, mCenterY + 3, mDrawAngle, true, mImageMirror);
    g->SetColorizeImages(false);
}

// --- Editing ---

void Poly::EditDrawOutline(Graphics* g)
{
    EnsureLines();
    TRect<int> rect;
    if (GetStandardRect(rect))
    {
        rect.Inflate(3, 3);
        g->DrawRect(rect);
        return;
    }
    for (const SmartPtr<Line>& line : mLines)
        DrawHalfLineOutline(g, line->mX1, line->mY1, line->mX2, line->mY2);
}

void Poly::EditDrawPoints(Graphics* g)
{
    EnsureLines();
    const VaskVector2 mid((mLeft + mRight) / 2, (mTop + mBottom) / 2);
    const VaskVector2 centre(mCenterX, mCenterY);
    // A pivot well away from the middle of the bounding rectangle, and outside the outline, is
    // joined to it by a dotted trail. With the pivot at x = 0 and the middle at x = 100, the dots
    // fall at 10, 30, 50, 70 and 90.
    const bool away = std::fabs(centre.x - mid.x) > 10 || std::fabs(centre.y - mid.y) > 10;
    if (away && !PointInside(centre.x, centre.y))
    {
        for (int i = 0; i < 5; ++i)
        {
            const float f = (static_cast<float>(i) + 0.5f) / 5;
            const VaskVector2 dot = mid * f + centre * (1 - f);
            g->FillRect(static_cast<int>(dot.x), static_cast<int>(dot.y), 1, 1);
        }
        g->FillRect(static_cast<int>(mid.x), static_cast<int>(mid.y), 1, 1);
    }
    g->FillRect(static_cast<int>(centre.x - 1), static_cast<int>(centre.y - 1), 3, 3);
    for (const SmartPtr<Line>& line : mLines)
        g->FillRect(static_cast<int>(line->mX1 - 1), static_cast<int>(line->mY1 - 1), 3, 3);
}

// Leaves its answer in mEditDragMode: 0 for nothing, -1 for the pivot, otherwise a rectangle
// handle from 1 to 8 or a corner's index plus one.
void Poly::EditGetDragMode(float x, float y)
{
    EnsureLines();
    const VaskVector2 at(x, y);
    TRect<double> rect;
    if (GetStandardRectF(rect))
    {
        const float l = static_cast<float>(rect.mX), t = static_cast<float>(rect.mY);
        const float r = static_cast<float>(rect.mX + rect.mWidth),
                    b = static_cast<float>(rect.mY + rect.mHeight);
        const float mx = (l + r) / 2, my = (t + b) / 2;
        // The order here fixes the mode numbers that the switch in EditDoPointDrag expects; change
        // both together.
        const VaskVector2 handles[9] = {
            {mCenterX, mCenterY}, {l, t}, {mx, t}, {r, t}, {l, my}, {r, my}, {l, b}, {mx, b}, {r, b}};
        float best = 1e8f;
        int mode = 0;
        for (int i = 0; i < 9; ++i)
        {
            const float d = (handles[i] - at).MagnitudeSquared();
            const bool midpoint = i == 2 || i == 4 || i == 5 || i == 7;
            // Distances are squared, so the pivot and corners count within 10 units, while the
            // middle of a side may be much further off. In a 200 by 100 rectangle at (0, 0), a
            // press at (150, 20) is near no corner and takes the top side, mode 2.
            if (d < best && (d <= 100 || midpoint))
            {
                best = d;
                mode = i == 0 ? (mNormalDir == -1 ? 0 : -1) : i;
            }
        }
        mEditDragMode = mode;
        return;
    }

    int candidate = -1;
    float best = (VaskVector2(mCenterX, mCenterY) - at).MagnitudeSquared();
    for (size_t i = 0; i < mLines.size(); ++i)
    {
        const float d = (VaskVector2(mLines[i]->mX1, mLines[i]->mY1) - at).MagnitudeSquared();
        if (d < best)
        {
            best = d;
            candidate = static_cast<int>(i) + 1;
        }
    }
    // The end of an open outline starts no edge, so the loop above misses it. With 4 corners and 3
    // edges, the loop offers 1 to 3 and this offers 4.
    if (!mClosed && !mLines.empty())
    {
        const float d = (VaskVector2(mLines.back()->mX2, mLines.back()->mY2) - at).MagnitudeSquared();
        if (d < best)
        {
            best = d;
            candidate = static_cast<int>(mPoints.size());
        }
    }
    if (best > 100)
    {
        mEditDragMode = 0;
        return;
    }
    const int corner = candidate - 1;
    // A press can also edit the outline: modifier 2 removes the corner, 1 adds one halfway to the
    // next, wrapping round after the last. The mode is then 0, so that the same press does not go
    // on as a drag.
    if ((mEditDragPointMod == 1 || mEditDragPointMod == 2) && corner >= 0 &&
        corner < static_cast<int>(mPoints.size()))
    {
        if (mEditDragPointMod == 2)
            mPoints.erase(mPoints.begin() + corner);
        else
        {
            const VaskVector2 next = mPoints[(static_cast<size_t>(corner) + 1) % mPoints.size()];
            mPoints.insert(mPoints.begin() + corner + 1,
                           (mPoints[static_cast<size_t>(corner)] + next) * 0.5f);
        }
        InitFromPoints();
        mEditDragMode = 0;
        return;
    }
    mEditDragMode = candidate;
}

void Poly::EditDoPointDrag(float x, float y)
{
    if (mEditDragMode == 0)
        return;
    if (mEditDragMode == -1)
    {
        MoveCenterTo(x, y);
        return;
    }
    TRect<double> rect;
    if (GetStandardRectF(rect))
    {
        float l = static_cast<float>(rect.mX), t = static_cast<float>(rect.mY);
        float r = static_cast<float>(rect.mX + rect.mWidth), b = static_cast<float>(rect.mY + rect.mHeight);
        switch (mEditDragMode)
        {
        case 1:
            l = x, t = y;
            break;
        case 2:
            t = y;
            break;
        case 3:
            r = x, t = y;
            break;
        case 4:
            l = x;
            break;
        case 5:
            r = x;
            break;
        case 6:
            l = x, b = y;
            break;
        case 7:
            b = y;
            break;
        case 8:
            r = x, b = y;
            break;
        default:
            return;
        }
        // A side dragged past its opposite would give a negative size, so the two trade places.
        if (r < l)
            std::swap(l, r);
        if (b < t)
            std::swap(t, b);
        // InitFromRect sets the edges width - 1 apart, hence the added 1: sides at 10 and 59 give
        // width 50 and stay where they are.
        InitFromRect(l, t, std::max(r - l + 1, 1.0f), std::max(b - t + 1, 1.0f));
        return;
    }
    const int corner = mEditDragMode - 1;
    if (corner < 0 || corner >= static_cast<int>(mPoints.size()))
        return;
    float px = x, py = y;
    // Corners are stored unturned and relative to the centre, so the pointer is turned back first.
    // With the centre at (100, 100) and half a turn, (110, 100) becomes (90, 100) and is stored as
    // (-10, 0).
    if (mRotation != 0)
        RotateXY(px, py, mCenterX, mCenterY, -mRotation);
    const VaskVector2 point(px - mCenterX, py - mCenterY);
    mPoints[static_cast<size_t>(corner)] = point;
    // A closed outline holds its first corner twice; moving only one copy would pull it open.
    if (corner == 0 && mClosed && mPoints.size() > 1)
        mPoints.back() = point;
    InitFromPoints();
}

bool Poly::EditContains(float x, float y, bool wide)
{
    EnsureLines();
    const float tolerance = wide ? 20.0f : 5.0f;
    TRect<int> rect;
    // A direction -1 rectangle is picked only by a 10 by 10 square around its top left corner,
    // unless wide is asked for.
    if (mNormalDir == -1 && !wide && GetStandardRect(rect))
        return TRect<int>(rect.mX - 5, rect.mY - 5, 10, 10)
            .Contains(static_cast<int>(x), static_cast<int>(y));
    if (x >= mCenterX - 5 && x < mCenterX + 5 && y >= mCenterY - 5 && y < mCenterY + 5)
        return true;
    if (x < mLeft - tolerance || x > mRight + tolerance || y < mTop - tolerance || y > mBottom + tolerance)
        return false;
    for (const SmartPtr<Line>& line : mLines)
        if (line->GetDistanceFromPoint(x, y) < tolerance)
            return true;
    return mClosed && PointInside(x, y);
}

bool Poly::EditIntersects(const TRect<int>& rect)
{
    EnsureLines();
    TRect<int> corner;
    if (mNormalDir == -1 && GetStandardRect(corner))
        return TRect<int>(corner.mX - 5, corner.mY - 5, 10, 10).Intersects(rect);
    const TRect<int> box(static_cast<int>(mLeft), static_cast<int>(mTop), static_cast<int>(mRight - mLeft),
                         static_cast<int>(mBottom - mTop));
    if (!box.Intersects(rect))
        return false;
    // Only edges count here, so a selection lying wholly inside the polygon does not pick it.
    for (const SmartPtr<Line>& line : mLines)
        if (line->IsPartlyInsideRect(rect))
            return true;
    return false;
}

void Poly::EditReflect(float x, float y, bool horizontal, bool reflectShape)
{
    PhysObj::EditReflect(x, y, horizontal, reflectShape);
    if (!reflectShape)
        return;
    for (VaskVector2& point : mPoints)
        (horizontal ? point.x : point.y) = -(horizontal ? point.x : point.y);
    // Mirroring one axis makes the corners run the other way round. Reversing their order restores
    // the direction, and with it the side the edges face; a closed outline still begins and ends
    // on the same corner.
    std::reverse(mPoints.begin(), mPoints.end());
    InitFromPoints();
}

} // namespace Vask
