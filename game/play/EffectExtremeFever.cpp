#include "framework/app/VaskAppBase.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/graphics/Transform.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/FieldView.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/Board.h"
#include "game/play/Effect.h"
#include "game/play/EffectMgr.h"
#include "game/play/EffectSupport.h"
#include "game/roles/AppRoles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace Vask
{

namespace
{

using ES = EffectSupport;

constexpr int kLetterWidth = 78;
constexpr int kBaseDuration = 300;
constexpr int kKerningSize = 32;
constexpr int kLineSpacings[3] = {-3, 0, 3};
constexpr int kClearedKerning[17] = {0, 0, -2, -2, 10, -2, -4, 2, -4, -7, -4, 3, 4, -2, 0, -2, 1};
constexpr int kKerning[12] = {-2, -4, 2, -4, -7, -4, 3, 4, -2, 0, -2, 1};
// The panel behind the letters: a deep night blue, nearly opaque.
constexpr int kLettersPanelColor = 0x0c0a22;
constexpr int kLettersPanelAlpha = 238;

// The pieces of text between any of the delimiter's characters, empty pieces left out.
std::vector<std::wstring> SplitAny(const std::wstring& text, const std::wstring& delimiters)
{
    std::vector<std::wstring> pieces;
    std::wstring piece;
    for (wchar_t c : text)
    {
        if (delimiters.find(c) != std::wstring::npos)
        {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        }
        else
            piece += c;
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

// The decimal value a token starts with; 0 when it is no number.
int TokenValue(const std::wstring& token)
{
    return int(std::wcstol(token.c_str(), nullptr, 10));
}

// The comma list overwrites the table from its first entry on; entries past its end are dropped.
void FillFromList(std::vector<int>& table, const std::wstring& list)
{
    size_t next = 0;
    for (const std::wstring& raw : SplitAny(list, L","))
    {
        const std::wstring token = Trim(raw);
        if (token.empty())
            continue;
        if (next >= table.size())
            break;
        table[next++] = TokenValue(token);
    }
}

// Tells the text checks which letter the tile shows (the caller forgets the label after the draw;
// false: no observer, nothing told), centred at (x, y) under scale.
bool TellLetter(const Effect& letter, Graphics* g, Image* image, const TRect<int>& src, float scale, float x,
                float y)
{
    TextDrawObserver* observer = GetTextDrawObserver();
    const std::wstring alphabet = ES::Text(87, L"ultraexmfv");
    if (observer == nullptr || letter.mParam2 < 0 || size_t(letter.mParam2) >= alphabet.size())
        return false;
    SetArtLabel(image, std::wstring(1, wchar_t(std::towupper(alphabet[size_t(letter.mParam2)]))));
    // Sliding in or out, the tile passes the window's edge along its way: its row for the lines
    // that slide sideways, its column for the top line flying up.
    const bool slidingIn = letter.mParam1 != 0 && float(letter.mFrame) < letter.mAngle;
    if (slidingIn || letter.mFrame > letter.mDuration - 10)
    {
        const bool upward = letter.mParam3 == 1;
        const float cx = g->mTransX + x, cy = g->mTransY + y;
        const float halfW = float(src.mWidth) * scale / 2.0f, halfH = float(src.mHeight) * scale / 2.0f;
        const TRect<int>& clip = g->mClipRect;
        const TRect<int> way =
            upward ? TRect<int>(int(cx - halfW) - 1, clip.mY, int(2.0f * halfW) + 2, clip.mHeight)
                   : TRect<int>(clip.mX, int(cy - halfH) - 1, clip.mWidth, int(2.0f * halfH) + 2);
        observer->ScrollingViewDrawn(way, !upward, upward);
    }
    return true;
}

} // namespace

int Effect::ExtremeFeverLineHeight(int screenHeight)
{
    return screenHeight > 0 ? 52800 / screenHeight : 0;
}

float Effect::ExtremeFeverScale(int role, int frame)
{
    return role == 1 && frame < 15 ? 1.0f + float(15 - frame) * 3.0f / 15.0f : 1.0f;
}

void EffectMgr::AddExtremeFever(float x, float y, bool allClear, int delay)
{
    if (!ES::CurBoard())
        return;
    const int h = FieldView::BoardHeight();
    const int lineHeight = Effect::ExtremeFeverLineHeight(h);
    // The words stand clear below the launcher.
    y += 70.0f;

    const std::wstring alphabet = ES::Text(87, L"ultraexmfv");
    std::wstring words[3] = {ES::Text(88, L""), L"", L""};
    std::wstring delimiter = ES::Text(89, L"UEF_STRING_DELIMITER_ID");
    if (delimiter == L"UEF_STRING_DELIMITER_ID")
        delimiter = L"\n";
    const std::wstring text =
        allClear ? ES::Text(90, L"ultra\nextreme\nfever") : ES::Text(92, L"extreme\nfever");
    const std::wstring kerningList =
        allClear ? ES::Text(91, L"ULTRA_EXTREME_FEVER_KERNING") : ES::Text(93, L"EXTREME_FEVER_KERNING");

    int word = allClear ? 0 : 1;
    for (const std::wstring& piece : SplitAny(text, delimiter))
    {
        const std::wstring trimmed = Trim(piece);
        if (trimmed.empty())
            continue;
        if (word > 2)
            break;
        words[word++] = trimmed;
    }

    std::vector<int> kerning(kKerningSize, 0);
    if (allClear)
        std::copy(std::begin(kClearedKerning), std::end(kClearedKerning), kerning.begin());
    else
        std::copy(std::begin(kKerning), std::end(kKerning), kerning.begin());
    FillFromList(kerning, kerningList);

    int lineY = int(y);
    int wait = 0;
    int before = 0; // letters in the lines above
    for (int line = allClear ? 0 : 1; line <= 2; ++line)
    {
        const int m = int(words[line].size());
        int letterX = int(x - float((m * kLetterWidth) / 2)) + kLetterWidth / 2;
        for (int j = 0; j < m; ++j)
        {
            // Kerning past the table's end counts as 0.
            const int kern = before + j < kKerningSize ? kerning[before + j] : 0;
            const size_t glyph = alphabet.find(words[line][j]);
            // A letter the alphabet lacks has no glyph: its place stays empty.
            if (glyph != std::wstring::npos)
            {
                Effect* e =
                    AddEffect(EffectType::ExtremeFever, float(letterX), float(h * lineY / 600), 3, false);
                e->mParam2 = int(glyph);
                e->mDuration = kBaseDuration - wait;
                e->mIgnoreSlowMo = true;
                e->mFrame = -delay - wait;
                if (line == 0)
                    e->mParam3 = 1;
                else
                {
                    e->mParam1 = line == 1 ? -500 : 500;
                    e->mAngle = line == 1 ? 20.0f : 10.0f;
                    if (line == 1 && j == 0)
                        e->mParam3 = 2;
                    if (line == 2 && j == m - 1)
                        e->mParam3 = 3;
                }
                e->mX += float(kern);
            }
            if (line == 0)
                wait += 20;
            letterX += kLineSpacings[line] + kLetterWidth + kern;
        }
        before += m;
        wait += 15;
        lineY += lineHeight;
    }
}

void Effect::GetExtremeFeverPos(float& x, float& y)
{
    x = mX;
    y = mY;
    if (mParam1 != 0)
    {
        if (float(mFrame) < mAngle)
            x += float(mParam1) * (mAngle - float(mFrame)) / mAngle;
        else if (mFrame > mDuration - 10)
            x += float(int64_t(mFrame - mDuration + 10) * mParam1 / 10);
    }
    if (mParam3 == 1 && mFrame > mDuration - 10)
        y -= float(int64_t(mFrame - mDuration + 10) * 200 / 10);
}

void Effect::AddExtremeFeverParticles(EffectType, float, float, int, int) {}

void Effect::UpdateExtremeFever()
{
    if (gVaskAppBase && gVaskAppBase->mUpdateCount % 4 == 0)
        mY -= 1.0f;
    Board* board = ES::CurBoard();
    if (mFrame < 0 || !board)
        return;

    if (mParam3 == 1 && mFrame == 0)
        ES::PlaySound(SOUND_WHISTLE, 1);
    if (mParam3 == 1 && mFrame == 15)
    {
        ES::PlaySound(SOUND_FEVERHIT, 1);
        board->SetShakeTimer(10);
        AddExtremeFeverParticles(mType, mX, mY, mParam2, mFrame);
    }
    if ((mParam3 == 2 || mParam3 == 3) && (mFrame == 20 || mFrame == mDuration - 20))
        ES::PlaySound(SOUND_WOOSH, 1);

    bool near = false;
    if (mFrame >= 50)
    {
        float px, py;
        GetExtremeFeverPos(px, py);
        const float fx = float(board->FieldRect().mX), fy = float(board->FieldRect().mY);
        const TRect<int> around(int(px - 40.0f + fx), int(py - 40.0f + fy), 80, 80);
        const bool zoomed = ES::Accelerated() && board->Zoom().mAmount > 0.0f;
        const float s = ES::Scale();
        for (Ball* ball : board->Field().mBalls)
        {
            float bx = ball->mX + fx, by = ball->mY + fy;
            if (zoomed)
            {
                const float zx = board->Zoom().mCenterX * s, zy = board->Zoom().mCenterY * s;
                bx = (bx - zx) * (1.0f + board->Zoom().mAmount) + zx;
                by = (by - zy) * (1.0f + board->Zoom().mAmount) + zy;
            }
            if (around.Contains(int(bx), int(by)))
            {
                near = true;
                break;
            }
        }
    }
    if (near)
    {
        if (mColor == 0)
            mColor = 255;
        mColor = std::clamp(mColor - 5, 100, 255);
    }
    else if (mColor > 0 && mColor < 255)
    {
        mColor += 5;
        if (mColor > 255)
            mColor = 0;
    }
}

void Effect::DrawExtremeFeverPanel(Graphics* g, const std::vector<const Effect*>& letters)
{
    Image* tile = IMAGE_XFEVER;
    Image* box = IMAGE_DLG_TEXTRECT;
    if (!tile || !box || letters.empty())
        return;
    const TRect<int> cel = tile->GetCelRect(0);
    const float s = ES::Scale();
    const float halfW = float(cel.mWidth) / 2.0f, halfH = float(cel.mHeight) / 2.0f;
    float left = 0, top = 0, right = 0, bottom = 0, settled = 0;
    bool first = true;
    for (const Effect* e : letters)
    {
        // Where the letter rests (its drift up included), whatever its slide or flight.
        const float cx = e->mX * s, cy = e->mY * s + 30.0f;
        left = first ? cx - halfW : std::min(left, cx - halfW);
        right = first ? cx + halfW : std::max(right, cx + halfW);
        top = first ? cy - halfH : std::min(top, cy - halfH);
        bottom = first ? cy + halfH : std::max(bottom, cy + halfH);
        first = false;
        // How far in place it is: flown or slid in, not yet leaving.
        const float arrive = e->mParam1 != 0 ? e->mAngle : 15.0f;
        float f = arrive > 0.0f ? std::clamp(float(e->mFrame) / arrive, 0.0f, 1.0f) : 1.0f;
        f *= std::clamp(float(e->mDuration - e->mFrame) / 10.0f, 0.0f, 1.0f);
        settled = std::max(settled, f);
    }
    if (settled <= 0.0f)
        return;
    // A margin of a third of a tile round the block; the corners of the box's picture fit in it.
    const float margin = float(cel.mHeight) / 3.0f;
    TRect<int> panel(int(left - margin), int(top - margin), int(right - left + 2.0f * margin),
                     int(bottom - top + 2.0f * margin));
    panel.mWidth = std::max(panel.mWidth, 2 * (box->mWidth / 3));
    panel.mHeight = std::max(panel.mHeight, 2 * (box->mHeight / 3));
    ES::Tint(g, kLettersPanelColor, int(float(kLettersPanelAlpha) * settled), false);
    g->DrawImageBox(panel, box);
    ES::Finish(g);
}

void Effect::DrawExtremeFeverFlame(Graphics* g)
{
    Image* flame = IMAGE_FLAMETRAIL;
    const int slideEnd = int(mAngle);
    if ((mParam3 != 2 && mParam3 != 3) || mFrame >= slideEnd + 20 || !flame)
        return;
    float px, py;
    GetExtremeFeverPos(px, py);
    const float s = ES::Scale();
    const int w = flame->GetWidth(), h = flame->GetHeight();
    const bool mirrored = mParam3 == 2;
    TRect<int> src(0, 0, w, h);
    float left = mirrored ? px - float(w) : px;
    if (mFrame >= slideEnd)
    {
        const int burnt = (mFrame - slideEnd) * w / 20;
        src = TRect<int>(burnt, 0, w - burnt, h);
        if (mirrored)
            left += float(burnt);
    }
    // Level with its letter's middle (which stands 30 pixels below the letter's place), so that
    // on no display it runs along the row above.
    const int top = int(py * s + 30.0f) - h / 2;
    ES::Tint(g, 0xFFFFA0, 255, false);
    g->DrawImageMirror(flame, int(left * s), top, src, mirrored);
    const int flicker = int(random() % 20) - 10;
    ES::Tint(g, 0xA06030, 255, true);
    g->DrawImageMirror(flame, int((left + float(flicker)) * s), top, src, mirrored);
    ES::Finish(g);
}

void Effect::DrawExtremeFever(Graphics* g)
{
    const float scale = ExtremeFeverScale(mParam3, mFrame);
    Transform t;
    if (scale != 1.0f)
        t.Scale(scale, scale);
    float px, py;
    GetExtremeFeverPos(px, py);
    const float s = ES::Scale();

    const int alpha = mColor != 0 ? std::clamp(mColor, 0, 255) : 255;
    Board* board = ES::CurBoard();
    if (!board || !board->App())
        return;

    // The glow cels by glyph, as many entries as string 74 has letters; entries past the end
    // count as 0.
    std::vector<int> glows(ES::Text(74, L"ultra\nextreme\nfever").size(), 0);
    FillFromList(glows,
                 board->App()->GetString(
                     ES::AllPegsCleared() ? "UEF_GLOW_IMAGE_INDEX" : "UEF_EXTREME_GLOW_IMAGE_INDEX", L"0"));
    const int glow = mParam2 >= 0 && mParam2 < int(glows.size()) ? glows[mParam2] : 0;

    if (Image* image = IMAGE_XFEVERGLOW)
    {
        const int cels = std::max(1, image->mNumCols * image->mNumRows);
        // Blended over the field, not added to it: the tile hides the pegs behind its letter.
        ES::Tint(g, 0xFFFFFF, alpha, false);
        ES::Centred(g, image, t, image->GetCelRect(std::clamp(glow, 0, cels - 1)), px * s, py * s + 30.0f);
    }
    if (Image* image = IMAGE_XFEVER)
    {
        const int cels = std::max(1, image->mNumCols * image->mNumRows);
        TRect<int> src = image->GetCelRect(std::clamp(mParam2, 0, cels - 1));
        src.mHeight -= 1;
        // For the text checks the tile reads as its letter.
        const bool told = TellLetter(*this, g, image, src, scale, px * s, py * s + 30.0f);
        ES::Tint(g, 0xFFFFFF, alpha, false);
        ES::Centred(g, image, t, src, px * s, py * s + 30.0f);
        if (told)
            SetArtLabel(image, L"");
    }
    ES::Finish(g);
}

} // namespace Vask
