/*
 * Implements a zone that catches balls by their centre, together with its saved record, its editor
 * values and its drawing. The centre and the whole-number size are the source; the four edges are
 * derived from them by SetSize, which has to run after a size is changed directly. CheckCollision
 * tests a ball, reports through the static hook of PhysObj and starts the flash that Update counts
 * down and the drawing methods turn into blinking. Exit links are owning pointers that may form
 * loops, so UnlinkExits exists to break them, also when reading a record fails. Fever bins add a
 * value picture, drawn within Draw or later through DrawValue.
 */
#include "game/Field/Hole.h"

#include "TarnLib/DataSync.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ShadowText.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/BoardUnits.h"
#include "game/Field/OutlineDrawing.h"
#include "game/Field/RecordRanges.h"

#include <algorithm>

namespace Vask
{

namespace
{

// How far above the bin its gate stands, in field units.
constexpr float kGateLift = 20.0f;

} // namespace

Hole::Hole()
{
    mShapeType = SHAPE_HOLE;
    // Named with its class because a constructor runs this version whatever class is being built.
    // The centre is still (0, 0), so the edges become -50, 50, -10 and 10.
    Hole::SetSize(100, 20);
}

void Hole::SetSize(int width, int height)
{
    mWidth = width;
    mHeight = height;
    // Halved as floats, so an odd width of 101 keeps its 50.5 on both sides. The centre stays put
    // and the edges move around it.
    const float hw = static_cast<float>(width) / 2;
    const float hh = static_cast<float>(height) / 2;
    mLeft = mX - hw;
    mRight = mX + hw;
    mTop = mY - hh;
    mBottom = mY + hh;
}

void Hole::Translate(float dx, float dy)
{
    // The centre belongs to Hole, so it is moved here and the rest of the shift is left to the
    // base. SetPos comes this way too, passing the difference to the new place.
    mX += dx;
    mY += dy;
    PhysObj::Translate(dx, dy);
}

void Hole::Update()
{
    PhysObj::Update();
    // Stops at 0, which the drawing reads as "not flashing".
    if (mFlashCount > 0)
        --mFlashCount;
}

bool Hole::CheckCollision(Ball* ball)
{
    // Besides catching nothing, a zone without area would make the ellipse test below divide by
    // zero.
    if (mWidth <= 0 || mHeight <= 0)
        return false;
    const float hw = static_cast<float>(mWidth) / 2;
    const float hh = static_cast<float>(mHeight) / 2;
    const float bx = ball->GetX();
    const float by = ball->GetY();
    if (bx < mX - hw || bx > mX + hw || by < mY - hh || by > mY + hh)
        return false;
    if (mCircular)
    {
        const float dx = bx - mX;
        const float dy = by - mY;
        // Ellipse test after the cheaper box test. In a 100 by 20 zone a ball 40 right and 8 down
        // of the centre gives 0.64 + 0.64 = 1.28 and is missed, though the box holds it; 30 and 6
        // give 0.72 and a catch.
        if (dx * dx / (hw * hw) + dy * dy / (hh * hh) > 1)
            return false;
    }
    // Without a hook the catch is still returned but neither reported nor shown, which lets the
    // aim guide simulate balls with the hook cleared.
    if (mNotifyCollisionFunc)
    {
        mNotifyCollisionFunc(ball, this, mNotifyCollisionData);
        // Set after the hook has run, so it replaces a flash count the hook may have given this
        // hole.
        SetFlashCount(kFlashSteps);
    }
    return true;
}

bool Hole::EditGetSetValHook(const std::string& key, bool set)
{
    // The base gets the key first; true means the key was handled, so the keys below are tried
    // only when it declines.
    if (PhysObj::EditGetSetValHook(key, set))
        return true;
    if (key == "poly_width" || key == "poly_height")
    {
        EditValSyncNum(key == "poly_width" ? mWidth : mHeight, 1, 100000);
        // The value is written straight into mWidth or mHeight, so the edges have to be rebuilt to
        // match.
        if (set)
            SetSize(mWidth, mHeight);
        return true;
    }
    if (key == "hole_circular")
        return EditValSyncBool(mCircular);
    if (key == "hole_score")
        return EditValSyncNum(mScore);
    if (key == "hole_outdelay")
        return EditValSyncNum(mOutDelay);
    return false;
}

void Hole::UnlinkExits(std::vector<SmartPtr<PhysObj>> objects)
{
    // Works from a list instead of recursing. A loop A to B to A ends by itself: A queues B and
    // loses its exit, B queues A and loses its own, and A then has nothing left to follow.
    while (!objects.empty())
    {
        // This copy keeps the object alive while its link is cut, even if the list held the last
        // other reference.
        const SmartPtr<PhysObj> obj = objects.back();
        objects.pop_back();
        if (auto* hole = dynamic_cast<Hole*>(obj.get()); hole && hole->mExitHole.get())
        {
            // The exit is queued before the link is dropped; the other way round it would be lost
            // and its own exits left linked.
            objects.push_back(hole->mExitHole);
            hole->mExitHole = nullptr;
        }
    }
}

void Hole::SyncState(DataSync& sync)
{
    try
    {
        SyncFields(sync);
    }
    catch (...)
    {
        // A record that fails after its exit looped back is held by nothing but the loop, and an
        // exit read whole may loop among its own exits: the failed read lets go of them all.
        if (sync.GetReader())
            UnlinkExits({SmartPtr<PhysObj>(this)});
        // Passed on, so the caller still learns of the failure. When writing, the links are left
        // untouched.
        throw;
    }
}

// The order of the calls is the record's layout and is shared by reading and writing: base part,
// seven bits, size, then the optional fields. Moving one changes the format.
void Hole::SyncFields(DataSync& sync)
{
    PhysObj::SyncState(sync);
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
    {
        // Optional fields that a record leaves out must read as zero or null, not keep what the
        // object held before.
        mFlashCount = mScore = mOutDelay = 0;
        mExitHole = nullptr;
    }
    // When writing, these say which fields follow; when reading, the bits overwrite them. A zero
    // score, for instance, costs one bit and no number.
    bool hasFlash = mFlashCount != 0;
    // A hole with a mover takes its place from its path, so its own position is not stored.
    bool hasPos = mMover.get() == nullptr;
    bool hasScore = mScore != 0;
    bool hasExit = mExitHole.get() != nullptr;
    bool hasDelay = mOutDelay != 0;
    bool hasVel = mVelX != 0 || mVelY != 0;
    for (bool* bit : {&mCircular, &hasFlash, &hasPos, &hasScore, &hasExit, &hasDelay, &hasVel})
        sync.SyncBoolBit(*bit);
    sync.EndBit();
    sync.SyncLong(mWidth, RecordRange::kPixels);
    sync.SyncLong(mHeight, RecordRange::kPixels);
    if (hasFlash)
        sync.SyncShort(mFlashCount);
    if (hasScore)
        sync.SyncLong(mScore, RecordRange::kPoints);
    if (hasDelay)
        sync.SyncLong(mOutDelay, RecordRange::kSteps);
    if (hasExit)
    {
        // An exit may itself be linked, back to this hole too.
        DataSync::LoopingLinkScope loop(sync);
        DataSync_SyncSmartPtrFactory<PhysObj>(sync, mExitHole);
    }
    if (hasPos)
    {
        sync.SyncFloat(mX, RecordRange::kPlace);
        sync.SyncFloat(mY, RecordRange::kPlace);
    }
    else if (reading)
        TakePathPos(mX, mY, L"Hole record");
    if (hasVel)
    {
        sync.SyncFloat(mVelX, RecordRange::kStep);
        sync.SyncFloat(mVelY, RecordRange::kStep);
    }
    else if (reading)
        mVelX = mVelY = 0;
    // Last, because the edges depend on the size and on the centre, and the centre may have come
    // from the path just above.
    if (reading)
        SetSize(mWidth, mHeight);
}

void Hole::EditDrawOutline(Graphics* g)
{
    // Three units outside the edges: a 100 by 20 hole at the origin gives a 106 by 26 frame
    // starting at (-53, -13).
    g->DrawRect(static_cast<int>(mLeft - 3), static_cast<int>(mTop - 3), static_cast<int>(mRight - mLeft + 6),
                static_cast<int>(mBottom - mTop + 6));
    if (mExitHole.get())
        g->DrawLine(static_cast<int>(mX), static_cast<int>(mY), static_cast<int>(mExitHole->GetXPos()),
                    static_cast<int>(mExitHole->GetYPos()));
}

float Hole::Lift() const
{
    return mSubId == 3 ? 25.0f : (mSubId >= 1 && mSubId <= 5) ? 20.0f : 0.0f;
}

namespace
{

// A fever bin's value picture by its score, and the picture lit.
void ValuePictures(int score, Image*& number, Image*& lit)
{
    static constexpr struct
    {
        int score;
        int image;
        int lit;
    } kNumbers[] = {{100000, ResId::IMAGE_BONUS_05_100000, ResId::IMAGE_BONUS_00_100000LIGHT},
                    {50000, ResId::IMAGE_BONUS_06_50000, ResId::IMAGE_BONUS_01_50000LIGHT},
                    {25000, ResId::IMAGE_BONUS_07_25000, ResId::IMAGE_BONUS_02_25000LIGHT},
                    {10000, ResId::IMAGE_BONUS_08_10000, ResId::IMAGE_BONUS_03_10000LIGHT},
                    {5000, ResId::IMAGE_BONUS_09_5000, ResId::IMAGE_BONUS_04_5000LIGHT}};
    // A score not in the table keeps the 10000 pictures. Either picture may be null, so callers
    // check before drawing.
    number = IMAGE_BONUS_08_10000;
    lit = IMAGE_BONUS_03_10000LIGHT;
    for (const auto& entry : kNumbers)
        if (entry.score == score)
        {
            number = GetImageById(entry.image);
            lit = GetImageById(entry.lit);
        }
}

} // namespace

bool Hole::ValuePlace(Image*& picture, TRect<int>& place) const
{
    if (!IsFeverBucket() || mImage == nullptr || mOutlineMode == 2)
        return false;
    Image* lit = nullptr;
    ValuePictures(mScore, picture, lit);
    if (picture == nullptr)
        return false;
    // Must stay the same corner as in DrawNumber, or the reported place and the drawn value drift
    // apart. For bin 3 the top is 50 units above the centre, for the other four 45.
    place = TRect<int>(LevelToPixels(mX) - picture->GetWidth() / 2, LevelToPixels(mY - Lift() - 25),
                       picture->GetWidth(), picture->GetHeight());
    return true;
}

void Hole::Draw(Graphics* g)
{
    // With no picture, or in outline mode 2, the bare shape stands in for everything, the fever
    // parts included.
    if (mImage == nullptr || mOutlineMode == 2)
    {
        DrawHole(g, static_cast<int>(mSolidColor), static_cast<int>(mOutlineColor));
        return;
    }
    const bool fever = IsFeverBucket();
    // A fever bin's halo and value stand lifted above the bin; the middle bin's a little higher.
    const float lift = Lift();
    const int cx = LevelToPixels(mX);
    // The gates all stand on one line, the middle one too, whose value alone hangs higher: its
    // crown keeps clear of the prompt written just above the bins.
    if (fever && IMAGE_BONUSHALO)
        g->DrawImage(IMAGE_BONUSHALO, cx - IMAGE_BONUSHALO->GetWidth() / 2,
                     LevelToPixels(mY - std::min(lift, kGateLift) - 40));
    // The plain value goes under the bin's picture and the lit one over the glow. With mValueApart
    // set both are left to DrawValue.
    if (!mValueApart)
        DrawNumber(g);
    PhysObj::DrawImage(g, mX, mY, 0, true, false);
    if (mOutlineMode == 1)
        DrawHole(g, 0, 0xFFFFFF);
    if (fever && mFlashCount > 0)
    {
        g->SetDrawMode(1);
        g->SetColorizeImages(true);
        g->SetColor(Color::White);
        // The colours pair up around the middle bin: 1 and 5, then 2 and 4. The glow stays on for
        // the whole flash, while the lit figures blink.
        Image* glow = (mSubId == 1 || mSubId == 5)   ? IMAGE_BONUSGLOW_BLUE
                      : (mSubId == 2 || mSubId == 4) ? IMAGE_BONUSGLOW_GREEN
                                                     : IMAGE_BONUSGLOW;
        if (glow)
            g->DrawImage(glow, cx - glow->GetWidth() / 2, LevelToPixels(mY - 55));
        g->SetColorizeImages(false);
        g->SetDrawMode(0);
    }
    if (!mValueApart)
        DrawLitNumber(g);
}

void Hole::DrawValue(Graphics* g)
{
    // Same test as in Draw, since a hole drawn as a bare shape shows no value picture.
    if (mImage == nullptr || mOutlineMode == 2)
        return;
    DrawNumber(g);
    DrawLitNumber(g);
}

void Hole::DrawNumber(Graphics* g)
{
    Image* number = nullptr;
    Image* lit = nullptr;
    if (!IsFeverBucket() || mValueAlpha <= 0)
        return;
    ValuePictures(mScore, number, lit);
    if (number == nullptr)
        return;
    const int x = LevelToPixels(mX) - number->GetWidth() / 2;
    const int y = LevelToPixels(mY - Lift() - 25);
    // A fully opaque value is drawn under whatever tint the graphics already has.
    if (mValueAlpha >= 255)
    {
        g->DrawImage(number, x, y);
        return;
    }
    const bool colorize = g->GetColorizeImages();
    const Color color = g->GetColor();
    g->SetColorizeImages(true);
    // The two alphas multiply, so a value fades along with a tint already in force: 128 under a
    // tint of 128 gives 64. The former tint is put back afterwards.
    g->SetColor(Color(255, 255, 255, mValueAlpha * (colorize ? color.mAlpha : 255) / 255));
    g->DrawImage(number, x, y);
    g->SetColorizeImages(colorize);
    g->SetColor(color);
}

void Hole::DrawLitNumber(Graphics* g)
{
    // The lit picture starts at the halo's top; its figures lie over the plain ones.
    const bool blink = mFlashCount > 0 && (mFlashCount / 15) % 2 == 0;
    // The blink changes every 15 steps: from 100 down to 90 the figures are lit, from 89 to 75
    // dark, and the last 14 steps are lit again.
    if (!IsFeverBucket() || !blink || mValueAlpha <= 0)
        return;
    Image* number = nullptr;
    Image* lit = nullptr;
    ValuePictures(mScore, number, lit);
    if (lit == nullptr)
        return;
    g->SetDrawMode(1);
    g->SetColorizeImages(true);
    // A fixed grey tint: a partly faded mValueAlpha does not dim the lit picture, only 0 or less
    // removes it.
    g->SetColor(Color(0x808080));
    g->DrawImage(lit, LevelToPixels(mX) - lit->GetWidth() / 2, LevelToPixels(mY - Lift() - 40));
    g->SetColorizeImages(false);
    g->SetDrawMode(0);
}

void Hole::DrawHole(Graphics* g, int fillColour, int edgeColour)
{
    // Blinks in the same 15-step rhythm as the lit figures, by trading the two colours. The score
    // text uses the traded edge colour too.
    if (mFlashCount > 0 && (mFlashCount / 15) % 2 == 0)
        std::swap(fillColour, edgeColour);
    const int cx = LevelToPixels(mX);
    const int cy = LevelToPixels(mY);
    const int w = LevelToPixels(static_cast<float>(mWidth));
    const int h = LevelToPixels(static_cast<float>(mHeight));
    if (!mCircular)
    {
        const int x0 = cx - w / 2;
        const int y0 = cy - h / 2;
        g->SetColor(Color(fillColour));
        g->FillRect(x0, y0, w, h);
        g->SetColor(Color(edgeColour));
        // Three nested frames make an edge three pixels thick, drawn inward over the fill; the
        // black line then goes one pixel outside.
        for (int i = 0; i < 3; ++i)
            g->DrawRect(x0 + i, y0 + i, w - 2 * i, h - 2 * i);
        g->SetColor(Color::Black);
        g->DrawRect(x0 - 1, y0 - 1, w + 2, h + 2);
    }
    else
    {
        const float rx = static_cast<float>(w) / 2;
        const float ry = static_cast<float>(h) / 2;
        // Painted from the outside in, each ellipse covering the middle of the one before. What
        // stays visible is a black rim of one pixel and an edge of three.
        g->SetColor(Color::Black);
        DrawEllipse(g, float(cx), float(cy), rx + 1, ry + 1, IMAGE_CIRCLE);
        g->SetColor(Color(edgeColour));
        DrawEllipse(g, float(cx), float(cy), rx, ry, IMAGE_CIRCLE);
        g->SetColor(Color(fillColour));
        DrawEllipse(g, float(cx), float(cy), rx - 3, ry - 3, IMAGE_CIRCLE);
    }
    if (mScore > 0 && FONT_PLAIN != nullptr)
    {
        g->SetFont(FONT_PLAIN);
        g->SetColor(Color(edgeColour));
        const std::wstring text = StrFormat(L"%d", mScore);
        const int x = cx - FONT_PLAIN->StringWidth(text) / 2;
        // Text is placed by its baseline, so the ascent is added to the top of the centred line:
        // height 20 and ascent 15 around 100 give 105.
        const int y = cy - FONT_PLAIN->GetHeight() / 2 + FONT_PLAIN->GetAscent();
        DrawStringWithShadow(g, text, x, y, 0, 2);
    }
}

} // namespace Vask
