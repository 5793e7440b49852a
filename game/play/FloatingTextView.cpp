#include "game/play/FloatingTextView.h"

#include "framework/app/VaskAppBase.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelFormat.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/graphics/Transform.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/BoardUnits.h"
#include "game/Field/FieldView.h"
#include "game/Field/Gun.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/RulesView.h"
#include "game/records/FloatingTextPatMgr.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <list>
#include <vector>

namespace Vask
{

namespace
{

constexpr int kNumFonts = 26; // font numbers 0..25 (FONT_BONK .. FONT_STAGE)

Font* TextFont(int fontId)
{
    return fontId >= 0 && fontId < kNumFonts ? GetFontById(fontId) : nullptr;
}

// The application's string property of key, when it has one.
const std::wstring* StringProperty(const std::string& key)
{
    if (!gVaskAppBase)
        return nullptr;
    auto it = gVaskAppBase->mStringProperties.find(key);
    return it == gVaskAppBase->mStringProperties.end() ? nullptr : &it->second;
}

std::wstring JoinedLines(const FloatingText& t)
{
    std::wstring joined;
    for (const std::wstring& line : t.mDisplayLines)
        joined += (joined.empty() ? L"" : L" ") + line;
    return joined;
}

// Whether the text has a way of its own between places of its key frames, now or to come (a score
// that will fly to its pod).
bool HasWay(const FloatingText& t)
{
    const FloatingText::PosInfo* before = nullptr;
    for (const FloatingText::PosInfo& key : t.mPosKeys)
    {
        if (before != nullptr && (key.mPos.x != before->mPos.x || key.mPos.y != before->mPos.y))
            return true;
        before = &key;
    }
    return false;
}

// A clip's side long enough to leave the drawing unclipped that way.
constexpr int kUnclipped = 20000;

// How far the score pods' window frames (standing round the marquees as far out as the marquees
// stand from the board's top) reach down over the field's top, in pixels.
int PodFramesOverField()
{
    const int framesFoot = 2 * BOARD_SCORE_POD_Y + BOARD_SCORE_POD_HEIGHT;
    return std::max(0, framesFoot - LevelToPixels(float(FieldView::kFieldTop)));
}

// Whether the text is on its way out of the field's top into the frame (a score flying into its
// pod): it passes over whatever it meets there and merges with the pod's figure.
bool IntoFrame(const FloatingText& t)
{
    if (t.mPosKeys.size() < 2)
        return false;
    const FloatingText::PosInfo& to = t.mPosKeys.back();
    const FloatingText::PosInfo& from = *std::prev(t.mPosKeys.end(), 2);
    return to.mPos.y < 0.0f && (to.mPos.x != from.mPos.x || to.mPos.y != from.mPos.y) &&
           t.mFrame > from.mTime;
}

// The scale t's image is drawn at, centred on cx: a text whose largest scale key would reach past
// room's sides is drawn with its keys pressed towards 1 so that the largest just fits, keeping
// their times and the scales up to 1; one too wide at 1 already keeps its scales.
float DrawnScale(const FloatingText& t, float cx, const TRect<int>& room)
{
    if (t.mScale <= 1.0f || room.mWidth <= 0 || !t.mImage || t.mImage->mWidth <= 0)
        return t.mScale;
    float largest = t.mScale;
    for (const FloatingText::ScaleInfo& key : t.mScaleKeys)
        largest = std::max(largest, key.mScale);
    const float half = std::min(cx - float(room.mX), float(room.mX + room.mWidth) - cx);
    const float fit = std::max(1.0f, 2.0f * half / float(t.mImage->mWidth));
    if (largest <= fit)
        return t.mScale;
    return 1.0f + (t.mScale - 1.0f) * (fit - 1.0f) / (largest - 1.0f);
}

// The first line's baseline as DrawDirect puts it, in board units (pixels while the text's
// picture is drawn).
float DirectBaseline(const FloatingText& t)
{
    const float H = float(FieldView::BoardHeight());
    Font* font = TextFont(t.mFontId);
    const int h = font ? font->GetHeight() : 0;
    // A peg's points hang from its foot: their first line's letters start there (the baseline an
    // ascent below), clear of the row of pegs below rather than a whole line height down on it.
    const int ascent = font ? font->GetAscent() : 0;
    float y = t.mY + (t.mPixelLineOffset && !t.mRenderingImage ? ascent * 600.0f / H : float(h));
    if (t.mVJustify == 0)
        y -= t.mDisplayHeight / 2;
    return y;
}

// Where a text's picture holds the middle of its block of lines (CreateFloatingTextImage).
int PictureLinesMiddle(int pictureHeight, int displayHeight)
{
    return (pictureHeight - displayHeight) / 2 + displayHeight / 2;
}

void DrawImagePath(Graphics* g, FloatingText& t, int alpha, const TRect<int>& room, bool keepInside)
{
    if (!t.mImage)
        CreateFloatingTextImage(t);
    if (!t.mImage)
        return;
    const float toPixels = float(FieldView::BoardHeight()) / 600.0f;
    float cx = t.mX * toPixels, cy = t.mY * toPixels;
    const int halfW = t.mImage->mWidth / 2, halfH = t.mImage->mHeight / 2;
    if (t.mDrawnDirect)
    {
        // A text drawn straight before (a shot's score starting its flight to the pod) keeps its
        // lines where they stood at scale 1: it shrinks and moves from there, without a jump.
        const int pad = t.mImage->mWidth - t.mDisplayWidth;
        if (t.mJustify == -1)
            cx += float(halfW - pad / 2);
        else if (t.mJustify == 1)
            cx -= float(halfW - pad / 2);
        Font* font = TextFont(t.mFontId);
        const int h = font ? font->GetHeight() : 0;
        const int inPicture =
            PictureLinesMiddle(t.mImage->mHeight, t.mDisplayHeight) + h - t.mDisplayHeight / 2;
        cy = float(int(DirectBaseline(t) * toPixels) - inPicture) + float(t.mImage->mHeight) / 2.0f;
    }
    else
    {
        if (t.mJustify == -1)
            cx += halfW;
        else if (t.mJustify == 1)
            cx -= halfW;
        if (t.mVJustify == -1)
            cy += halfH;
        else if (t.mVJustify == 1)
            cy -= halfH;
    }
    Transform transform;
    const float scale = DrawnScale(t, cx, room);
    if (keepInside && room.mWidth > 0 && t.mRotation == 0.0f)
    {
        const float w = float(halfW) * scale, h = float(halfH) * scale;
        if (2.0f * w <= float(room.mWidth))
            cx = std::clamp(cx, float(room.mX) + w, float(room.mX + room.mWidth) - w);
        cy = std::min(cy, float(room.mY + room.mHeight) - h);
    }
    if (scale != 1.0f)
        transform.Scale(scale, scale);
    // The renderer here always draws in 3-D, so a scaled text turns as well.
    if (t.mRotation != 0.0f)
        transform.RotateRad(t.mRotation);
    if (alpha != 255)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(0xFFFFFF, alpha));
    }
    // The picture reads as the text's words: the text checks hear of it, turned or scaled too.
    const bool labelled = GetTextDrawObserver() != nullptr;
    if (labelled)
        SetArtLabel(t.mImage, JoinedLines(t));
    g->DrawImageTransform(t.mImage, transform, cx, cy);
    if (labelled)
        SetArtLabel(t.mImage, L"");
    g->SetColorizeImages(false);
}

// The launcher sweeps a disc about its pivot: its barrel and the ball it holds (drawn round the
// muzzle) reach this far at every aim, in board units.
constexpr float kLauncherReach = 110.0f;

// How far down (pixels) a plate must stand to keep gap clear of the launcher's sweep: its corner
// nearest the pivot stays outside the disc.
int BelowLauncher(const TRect<int>& plate, int gap)
{
    const float toPixels = float(FieldView::BoardHeight()) / 600.0f;
    const float pivotX = Gun::kPivotX * toPixels, pivotY = Gun::kPivotY * toPixels;
    const float reach = kLauncherReach * toPixels + float(gap);
    const float dx = std::max({0.0f, pivotX - float(plate.mX + plate.mWidth), float(plate.mX) - pivotX});
    if (dx >= reach)
        return 0;
    const float clearTop = pivotY + std::sqrt(reach * reach - dx * dx);
    return std::max(0, int(std::ceil(clearTop - float(plate.mY))));
}

// The dark plate behind a shaded text whose block's left side is left and whose first line's top
// is top (pixels).
TRect<int> ShadePlate(const FloatingText& t, int left, int top)
{
    const int pad = FLOAT_TEXT_MGR_BACK_SHADE_PAD;
    // Padded below as well, so the last line's descenders keep clear of the plate's edge.
    TRect<int> box(left - pad, top, t.mDisplayWidth + 2 * pad, t.mDisplayHeight + 2 * pad);
    box.Inflate(2, 2);
    if (!IMAGE_DLG_TEXTRECT)
        return box;
    // A plate narrower or lower than its picture's two corners would draw them over each other, a
    // darker band across a one-line tip: it grows to hold them, evenly both ways.
    const int cornersW = 2 * (IMAGE_DLG_TEXTRECT->mWidth / 3);
    const int cornersH = 2 * (IMAGE_DLG_TEXTRECT->mHeight / 3);
    if (box.mWidth < cornersW)
        box.Inflate((cornersW - box.mWidth + 1) / 2, 0);
    if (box.mHeight < cornersH)
        box.Inflate(0, (cornersH - box.mHeight + 1) / 2);
    return box;
}

void DrawDirect(Graphics* g, const FloatingText& t, int alpha)
{
    // Board units to pixels; inside the text's own image positions are pixels already.
    const float H = float(FieldView::BoardHeight());
    auto px = [&](float v) { return t.mRenderingImage ? v : v * H / 600.0f; };

    Font* font = TextFont(t.mFontId);
    g->SetFont(font);
    const int h = font ? font->GetHeight() : 0;
    const float x = t.mX;
    float y = DirectBaseline(t);
    const int top = int(y);
    int left = 0;
    if (t.mJustify == 0)
        left = int(px(x) - t.mDisplayWidth / 2);
    else if (t.mJustify == 1)
        left = int(px(x) - t.mDisplayWidth);
    else
        left = int(px(x));

    // A big announcement stands on the board's sign plate; smaller texts on a dark shade.
    const bool banner = t.mBackShade && t.mFontId >= ResId::FONT_OVERLOAD24GRAD1 &&
                        t.mFontId <= ResId::FONT_OVERLOAD24GRAD_PURPLE;
    const TRect<int> plate = ShadePlate(t, left, int(px(y) - h));
    // A tip pointing at the ball column beside the field stands, plate and arrow, below the
    // launcher's sweep, a quarter line clear of it.
    const bool columnTip =
        !banner && t.mBackShade && !t.mRenderingImage && (t.mTipArrow == 1 || t.mTipArrow == 2);
    const int drop = columnTip ? BelowLauncher(plate, std::max(2, h / 4)) : 0;
    g->Translate(0, drop);
    if (banner)
    {
        const int padY = h / 6, padX = h / 2;
        DrawBadgePlate(g,
                       TRect<int>(left - padX, int(px(y) - h) + h / 8 - padY, t.mDisplayWidth + 2 * padX,
                                  t.mDisplayHeight + 2 * padY),
                       alpha);
    }
    else if (t.mBackShade && IMAGE_DLG_TEXTRECT)
    {
        g->SetColor(Color(0x000000, alpha * 200 / 255));
        g->SetColorizeImages(true);
        g->DrawImageBox(plate, IMAGE_DLG_TEXTRECT);
        g->SetColorizeImages(false);
    }

    int color = t.mColor;
    y = px(y);
    auto width = t.mDisplayLineWidths.begin();
    for (const std::wstring& line : t.mDisplayLines)
    {
        const int w = width != t.mDisplayLineWidths.end() ? *width++ : 0;
        int d = t.mJustify == 0 ? w / 2 : t.mJustify == 1 ? w : 0;
        const float lineLeft = t.mRenderingImage ? x - d : x - d * 600.0f / H;
        const int lx = int(px(lineLeft));
        const int ly = int(y);
        if (t.mShadowColor != 0)
        {
            g->SetColor(Color(t.mShadowColor, alpha));
            if (t.mHasColorCodes)
                g->DrawStringColor(line, lx + 2, ly + 2, -1);
            else
                g->DrawString(line, lx + 2, ly + 2);
        }
        g->SetColor(Color(color, alpha));
        if (t.mHasColorCodes)
        {
            g->DrawStringColor(line, lx, ly, t.mColor);
            color = g->GetColor().ToInt();
            if (color == -1)
                color = 0xFFFFFF;
        }
        else
            g->DrawString(line, lx, ly);
        y += h;
    }

    if (t.mTipArrow != 0 && IMAGE_TIPARROW)
    {
        if (alpha != 255)
        {
            g->SetColorizeImages(true);
            g->SetColor(Color(0xFFFFFF, alpha));
        }
        const int arrowTop = int(px(float(top)) - h);
        const int q = (IMAGE_TIPARROW->mWidth / 2) / 2;
        // The top arrow stands level with the first line's middle, out of the plate's side.
        if (t.mTipArrow == 1)
            g->DrawImageCel(IMAGE_TIPARROW, left - q - 6, arrowTop + (h - IMAGE_TIPARROW->GetCelHeight()) / 2,
                            0);
        else if (t.mTipArrow == 2)
            g->DrawImageCel(IMAGE_TIPARROW, left - q - 6, arrowTop + t.mDisplayHeight - 7, 1);
        g->SetColorizeImages(false);
    }
    g->Translate(0, -drop);
}

} // namespace

// --- Metrics ---

std::wstring FontTextMetrics::LocalizeLine(const std::string& line, bool& rewritten) const
{
    if (const std::wstring* property = StringProperty(line))
        return *property;
    std::wstring wide = StringToVaskString(line);
    if (mPatterns && mPatterns->HandlePattern(wide))
        rewritten = true;
    return wide;
}

bool FontTextMetrics::LocalizeWhole(const std::string& text, std::wstring& display) const
{
    std::wstring whole = StringToWString(text);
    if (mPatterns && mPatterns->HandlePattern(whole))
    {
        display = std::move(whole);
        return true;
    }
    if (const std::wstring* property = StringProperty(text))
    {
        display = *property;
        return true;
    }
    return false;
}

bool FontTextMetrics::HasFont(int fontId) const
{
    return TextFont(fontId) != nullptr;
}

int FontTextMetrics::LineWidth(int fontId, const std::wstring& line, bool colorCodes) const
{
    Font* font = TextFont(fontId);
    if (!font)
        return 0;
    if (!colorCodes)
        return font->StringWidth(line);
    // The colour-aware writer, measuring only: the codes take no room.
    Graphics g;
    g.SetFont(font);
    return g.WriteString(line, 0, 0, -1, -1, false);
}

int FontTextMetrics::FontHeight(int fontId) const
{
    Font* font = TextFont(fontId);
    return font ? font->GetHeight() : 0;
}

// --- Drawing ---

void DrawFloatingText(Graphics* g, FloatingText& text, const TRect<int>& room, bool keepInside)
{
    const int alpha = text.GetDrawAlpha();
    if (alpha < 1)
        return;
    if (text.mScale != 1.0f || text.mRotation != 0.0f || text.mImage)
        DrawImagePath(g, text, alpha, room, keepInside);
    else
    {
        const TextBlock block;
        DrawDirect(g, text, alpha);
        text.mDrawnDirect = text.mDrawnDirect || !text.mRenderingImage;
    }
}

bool PegPointsBox(const FloatingText& t, TRect<int>& box)
{
    Font* font = TextFont(t.mFontId);
    if (!t.mPixelLineOffset || t.mImage || t.mScale != 1.0f || t.mRotation != 0.0f ||
        t.mDisplayLines.size() != 1 || font == nullptr)
        return false;
    const float toPixels = float(FieldView::BoardHeight()) / 600.0f;
    box = TRect<int>(int(t.mX * toPixels) - t.mDisplayWidth / 2 + t.mNudgeX, int(t.mY * toPixels) + t.mNudgeY,
                     t.mDisplayWidth, font->GetHeight());
    return true;
}

namespace
{

// The least room (pixels) kept between two peg's points of a line's height each: a quarter line.
int PointsGap(int lineHeight)
{
    return std::max(3, lineHeight / 4);
}

// Whether box stands within gap of other, both ways.
bool Near(const TRect<int>& box, const TRect<int>& other, int gap)
{
    TRect<int> room = other;
    room.Inflate(gap, gap);
    return room.Intersects(box);
}

} // namespace

std::vector<DrawnPoints> DrawnPegPoints(FloatingTextMgr& texts, int layer)
{
    std::vector<DrawnPoints> drawn;
    for (FloatingText& text : texts.mTexts)
    {
        TRect<int> box;
        if (text.mLayer != layer || !text.mPlaced || text.GetDrawAlpha() < 1 || !PegPointsBox(text, box))
            continue;
        drawn.push_back({&text, box});
    }
    // From the top down each rises as far as it would fading (half a line over its fade-out), but
    // stops a gap under the points drawn above it.
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const DrawnPoints& a, const DrawnPoints& b) { return a.box.mY < b.box.mY; });
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        const FloatingText& t = *drawn[i].text;
        TRect<int>& box = drawn[i].box;
        if (t.mFadeOutFrames <= 0 || t.mFrame <= t.mDuration - t.mFadeOutFrames)
            continue;
        int rise = std::min(t.mFrame - (t.mDuration - t.mFadeOutFrames), t.mFadeOutFrames) * box.mHeight /
                   (2 * t.mFadeOutFrames);
        for (size_t j = 0; j < i; ++j)
        {
            const TRect<int>& above = drawn[j].box;
            const int gap = PointsGap(std::max(above.mHeight, box.mHeight));
            if (above.mX - gap >= box.mX + box.mWidth || box.mX >= above.mX + above.mWidth + gap)
                continue;
            rise = std::min(rise, box.mY - (above.mY + above.mHeight + gap));
        }
        box.mY -= std::max(0, rise);
    }
    return drawn;
}

void PlacePegPoints(FloatingTextMgr& texts, int layer)
{
    // New points keep clear of the points drawn now (a quarter line at least): where their box
    // would meet one (within half a line across), they stand beside it, or lower, a line and a
    // quarter at a time, on the first spot clear of all when no side near enough is clear.
    std::vector<TRect<int>> shown;
    for (const DrawnPoints& points : DrawnPegPoints(texts, layer))
        shown.push_back(points.box);
    for (FloatingText& text : texts.mTexts)
    {
        TRect<int> box;
        if (text.mLayer != layer || text.mPlaced || text.GetDrawAlpha() < 1 || !PegPointsBox(text, box))
            continue;
        text.mPlaced = true;
        const int margin = box.mHeight / 2, gap = PointsGap(box.mHeight);
        const auto clear = [&](const TRect<int>& at)
        {
            return std::none_of(shown.begin(), shown.end(),
                                [&](const TRect<int>& other) { return Near(at, other, gap); });
        };
        TRect<int> at = box;
        for (int pass = 0; pass < 4; ++pass)
        {
            bool moved = false;
            for (const TRect<int>& other : shown)
            {
                TRect<int> room = other;
                room.Inflate(margin, gap);
                if (!room.Intersects(at))
                    continue;
                const bool right = 2 * at.mX + at.mWidth >= 2 * other.mX + other.mWidth;
                at.mX = right ? room.mX + room.mWidth : room.mX - at.mWidth;
                moved = true;
            }
            if (!moved)
                break;
        }
        if (clear(at) && std::abs(at.mX - box.mX) <= box.mWidth + margin)
            text.mNudgeX += at.mX - box.mX;
        else
        {
            // Each shown box bars at most two steps down.
            at = box;
            for (size_t step = 0; step <= 2 * shown.size() && (step == 0 || !clear(at)); ++step)
                at.mY += box.mHeight + margin / 2;
            text.mNudgeY += at.mY - box.mY;
        }
        PegPointsBox(text, box);
        shown.push_back(box);
    }
}

void StackRisingTexts(FloatingTextMgr& texts, int layer)
{
    // Texts rising up one column (the balls cashed in one after another) keep a gap of a quarter
    // line between them: of two too near the upper is pushed up, and keeps the push, all of them
    // rising alike.
    const float toPixels = float(FieldView::BoardHeight()) / 600.0f;
    std::vector<FloatingText*> rising;
    for (FloatingText& text : texts.mTexts)
    {
        TRect<int> box;
        if (text.mLayer == layer && text.GetDrawAlpha() >= 1 && text.mVelY < 0.0f && text.mVelX == 0.0f &&
            text.mScale == 1.0f && text.mRotation == 0.0f && !text.mImage && text.mPosKeys.empty() &&
            text.mDisplayHeight > 0 && !PegPointsBox(text, box))
            rising.push_back(&text);
    }
    const auto top = [toPixels](const FloatingText* t) { return t->mY * toPixels + float(t->mNudgeY); };
    std::sort(rising.begin(), rising.end(),
              [&](const FloatingText* a, const FloatingText* b) { return top(a) > top(b); });
    for (size_t i = 0; i < rising.size(); ++i)
        for (size_t j = i + 1; j < rising.size(); ++j)
        {
            FloatingText& below = *rising[i];
            FloatingText& above = *rising[j];
            if (int(above.mX) != int(below.mX) || above.mFontId != below.mFontId ||
                above.mJustify != below.mJustify || above.mVJustify != below.mVJustify)
                continue;
            const int lineHeight =
                above.mDisplayHeight / int(std::max<size_t>(1, above.mDisplayLines.size()));
            const float gap = float(std::max(2, lineHeight / 4));
            const float overlap = top(&above) + float(above.mDisplayHeight) + gap - top(&below);
            if (overlap > 0.0f)
                above.mNudgeY -= int(std::ceil(overlap));
            break; // the next one up keeps clear of this one
        }
}

void DrawFloatingTexts(Graphics* g, FloatingTextMgr& texts, int layer, const TextCarrier* carrier,
                       const TRect<int>& room, CarriedTexts which)
{
    PlacePegPoints(texts, layer);
    StackRisingTexts(texts, layer);
    const std::vector<DrawnPoints> points = DrawnPegPoints(texts, layer);
    const float toBoard = 600.0f / float(FieldView::BoardHeight());
    // Layer -1 holds the texts that rise from a field object (the bucket's): where the object
    // stands at the field's edge or foot, they move whole inside the field.
    const bool keepInside = layer < 0;
    for (FloatingText& text : texts.mTexts)
    {
        if (text.mLayer != layer)
            continue;
        TRect<int> box;
        if (!PegPointsBox(text, box))
        {
            // A text with a way of its own (leaving its plate) stays upright where it stands as
            // the plate turns away, and flies from there.
            const bool carried =
                carrier != nullptr && text.mId != 0 && !HasWay(text) &&
                std::find(carrier->ids.begin(), carrier->ids.end(), text.mId) != carrier->ids.end();
            if (carrier != nullptr && carried != (which == CarriedTexts::Only))
                continue;
            if (carried)
                Graphics::PushTransform(carrier->matrix);
            const float savedY = text.mY;
            text.mY += float(text.mNudgeY) * toBoard;
            if (IntoFrame(text))
            {
                // It passes under the frame's top rail and the pods' frames into its pod, never
                // over a pod's figure or rim.
                const PassingArt passing;
                Graphics under(*g);
                if (room.mWidth > 0 && room.mHeight > 0)
                    under.ClipRect(room.mX - kUnclipped / 2, room.mY + PodFramesOverField(), kUnclipped,
                                   kUnclipped);
                DrawFloatingText(&under, text, room, keepInside);
            }
            else
                DrawFloatingText(g, text, room, keepInside);
            text.mY = savedY;
            if (carried)
                Graphics::PopTransform();
            continue;
        }
        if (carrier != nullptr && which == CarriedTexts::Only)
            continue;
        // Fading points rise a little, away from the fresh points beside them (DrawnPegPoints).
        const auto at =
            std::find_if(points.begin(), points.end(), [&](const DrawnPoints& p) { return p.text == &text; });
        const int rise = at != points.end() ? box.mY - at->box.mY : 0;
        const float savedX = text.mX, savedY = text.mY;
        text.mX += float(text.mNudgeX) * toBoard;
        text.mY += float(text.mNudgeY - rise) * toBoard;
        DrawFloatingText(g, text, room, keepInside);
        text.mX = savedX;
        text.mY = savedY;
    }
}

void PrepareFloatingTextImages(FloatingTextMgr& texts)
{
    for (FloatingText& text : texts.mTexts)
    {
        if (text.mImage || text.GetDrawAlpha() < 1 || (text.mScale == 1.0f && text.mRotation == 0.0f))
            continue;
        // Drawn as when the text's drawing makes it: no transform of the screen's applies.
        std::list<VaskMatrix3> transforms;
        std::swap(transforms, Graphics::GetTransformStack());
        CreateFloatingTextImage(text);
        std::swap(transforms, Graphics::GetTransformStack());
        if (text.mImage)
            text.mImage->UpdateTexture();
    }
}

void CreateFloatingTextImage(FloatingText& t)
{
    t.mRenderingImage = true;
    t.SetImage(nullptr);
    std::list<VaskMatrix3>& stack = Graphics::GetTransformStack();
    const bool popped = !stack.empty();
    VaskMatrix3 top;
    if (popped)
    {
        top = stack.back();
        Graphics::PopTransform();
    }

    Font* font = TextFont(t.mFontId);
    const int pad = font ? 2 * font->StringWidth(L"W") : 0;
    const int extra = (font ? font->GetHeight() : 0) + 10;
    int width = t.mDisplayWidth + pad;
    int height = t.mDisplayHeight + extra;
    if (height % 2 != 0)
        ++height;
    auto* image = new MemoryImage();
    image->Create(width, height, PixelFormat(1));

    const int savedBlink = t.mBlinkFrames, savedVJustify = t.mVJustify, savedFadeIn = t.mFadeInFrames;
    const float savedX = t.mX, savedY = t.mY, savedScale = t.mScale, savedRotation = t.mRotation;
    t.mBlinkFrames = 0;
    t.mVJustify = 0;
    t.mFadeInFrames = 0;
    t.mScale = 1.0f;
    t.mRotation = 0.0f;
    t.mX = t.mJustify == 0 ? width / 2 : t.mJustify == 1 ? width - pad / 2 : pad / 2;
    // The block of lines centred in the image.
    t.mY = float(PictureLinesMiddle(height, t.mDisplayHeight));
    {
        Graphics g(image);
        DrawFloatingText(&g, t);
    }
    t.mBlinkFrames = savedBlink;
    t.mVJustify = savedVJustify;
    t.mFadeInFrames = savedFadeIn;
    t.mX = savedX;
    t.mY = savedY;
    t.mScale = savedScale;
    t.mRotation = savedRotation;
    t.SetImage(image);
    t.mRenderingImage = false;
    if (popped)
        Graphics::PushTransform(top, true);
}

} // namespace Vask
