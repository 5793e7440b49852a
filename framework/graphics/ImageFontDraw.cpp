/*
 * Lays out a wide string in an image font and draws it in two phases. The first walks the
 * characters and the font's active layers, turning each glyph found into a RenderCommand appended
 * to the linked list of its order bucket. The second walks the buckets from lowest to highest and
 * blits, so stacking follows the order value across the whole string, not character by character.
 * Commands and lists are globals, hence gRenderCritSec is held through both phases.
 */
#include "framework/graphics/ImageFont.h"

#include "framework/core/AutoCrit.h"
#include "framework/core/CritSect.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/FontLayer.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/RenderCommand.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

RenderCommand gRenderCommandPool[kRenderCommandPoolSize];
// A deque because the bucket lists hold raw pointers to its elements, which emplace_back leaves
// valid; a vector would move them as it grew.
std::deque<RenderCommand> gRenderCommandOverflow;
RenderCommand* gRenderHead[kRenderOrderBuckets];
RenderCommand* gRenderTail[kRenderOrderBuckets];

namespace
{

// Integer division, then a cap at 255: mult 128, component 200 and add 10 give 25600 / 255 = 100,
// then 110.
int ModulateComponent(int mult, int component, int add)
{
    return std::min(mult * component / 255 + add, 255);
}

// The next free command: the fixed pool first, then the overflow.
RenderCommand* NextCommand(int used)
{
    if (used < kRenderCommandPoolSize)
    {
        gRenderCommandPool[used] = RenderCommand();
        return &gRenderCommandPool[used];
    }
    return &gRenderCommandOverflow.emplace_back();
}

} // namespace

void ImageFont::DrawStringEx(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                             const TRect<int>*, std::list<TRect<int>>* drawnAreas, int* width)
{
    // The graphics lock first, as everywhere: the glyph blits below take it anyway, and taking
    // it inside the font lock could deadlock against a thread drawing under the graphics lock.
    AutoCrit graphicsLock(GraphicsCritSect);
    AutoCrit lock(gRenderCritSec);
    // The lists still hold pointers from the previous call, whose overflow commands are already
    // destroyed, so they must be emptied before anything is appended.
    std::fill(std::begin(gRenderHead), std::end(gRenderHead), nullptr);
    std::fill(std::begin(gRenderTail), std::end(gRenderTail), nullptr);
    gRenderCommandOverflow.clear();
    if (drawnAreas)
        drawnAreas->clear();

    if (!mFontData->mInitialized)
    {
        if (width)
            *width = 0;
        return;
    }

    Prepare();
    const bool colorizeWas = g->GetColorizeImages();
    g->SetColorizeImages(true);

    int used = 0;
    int pen = x;
    const size_t length = text.length();
    for (size_t i = 0; i < length; ++i)
    {
        const wchar_t c = GetMappedChar(text[i]);
        // 0 after the last character, which switches off kerning and layer spacing there, so the
        // width has no trailing gap.
        const wchar_t next = i + 1 < length ? GetMappedChar(text[i + 1]) : 0;
        // Layers all start at the same pen, and the one reaching furthest sets where the next
        // character begins. A character found in no layer leaves the pen in place.
        int furthest = pen;
        for (const ActiveFontLayer& active : mActiveLayerList)
        {
            const FontLayer& layer = *active.mBaseFontLayer;
            const CharData* data = layer.GetCharData(c);
            if (!data)
                continue;

            // With mScale 1, a 24 point font over a 12 point layer gives 2.0. A layer of point
            // size 0 takes mScale alone, which avoids dividing by zero.
            double scale = mScale;
            if (layer.mPointSize != 0)
                scale *= double(mPointSize) / double(layer.mPointSize);

            const KernPair* kern = next != 0 ? layer.LookupKerningInfo(next, c) : nullptr;
            int destX = 0;
            int destY = 0;
            int advance = 0;
            int spacing = 0;
            if (scale == 1.0)
            {
                destX = pen + layer.mOffset.mX + data->mOffset.mX;
                // y is the baseline: ascent 12, a glyph offset of 3 and y 100 put the top at 100 -
                // (12 - 3) = 91.
                destY = y - (layer.mAscent - layer.mOffset.mY - data->mOffset.mY);
                advance = data->mWidth;
                if (next != 0)
                    spacing = layer.mSpacing + (kern ? kern->mOffset : 0);
            }
            else
            {
                // floor keeps rounding in one direction for negative offsets too: -3 at scale 0.5
                // becomes -2, where a cast would give -1.
                destX = pen + int(std::floor((layer.mOffset.mX + data->mOffset.mX) * scale));
                destY = y - int(std::floor((layer.mAscent - layer.mOffset.mY - data->mOffset.mY) * scale));
                advance = int(data->mWidth * scale);
                if (next != 0)
                    spacing = layer.mSpacing + (kern ? int(kern->mOffset * scale) : 0);
            }

            const Color modulated(
                ModulateComponent(layer.mColorMult.mRed, color.mRed, layer.mColorAdd.mRed),
                ModulateComponent(layer.mColorMult.mGreen, color.mGreen, layer.mColorAdd.mGreen),
                ModulateComponent(layer.mColorMult.mBlue, color.mBlue, layer.mColorAdd.mBlue),
                ModulateComponent(layer.mColorMult.mAlpha, color.mAlpha, layer.mColorAdd.mAlpha));
            const int order = layer.mBaseOrder + data->mOrder;

            // Strings past the fixed pool spill into the overflow rather than losing glyphs.
            RenderCommand* command = NextCommand(used++);
            command->mImage = active.mScaledImage;
            command->mColor = modulated;
            command->mDest[0] = destX;
            command->mDest[1] = destY;
            active.GetRectForChar(c, &command->mSrc);
            command->mMode = layer.mDrawMode;
            command->mNext = nullptr;
            // Order -5 lands in bucket 123; orders outside the range share the first or last
            // bucket.
            const int bucket = std::clamp(order + 128, 0, kRenderOrderBuckets - 1);
            // Appending at the tail keeps commands of equal order in string order, so later glyphs
            // draw over earlier ones.
            if (gRenderTail[bucket])
                gRenderTail[bucket]->mNext = command;
            else
                gRenderHead[bucket] = command;
            gRenderTail[bucket] = command;

            if (drawnAreas)
                drawnAreas->push_back(TRect<int>(destX, destY, command->mSrc.mWidth, command->mSrc.mHeight));

            furthest = std::max(furthest, pen + advance + spacing);
        }
        pen = furthest;
    }

    if (width)
        *width = pen - x;

    const Color colorWas = g->GetColor();
    for (int bucket = 0; bucket < kRenderOrderBuckets; ++bucket)
    {
        for (RenderCommand* command = gRenderHead[bucket]; command; command = command->mNext)
        {
            // Mode -1 means the caller's mode, so the mode is put back after each command rather
            // than once at the end.
            const int modeWas = g->GetDrawMode();
            if (command->mMode != -1)
                g->SetDrawMode(command->mMode);
            g->SetColor(command->mColor);
            if (command->mImage)
                g->DrawImage(command->mImage, command->mDest[0], command->mDest[1], command->mSrc);
            g->SetDrawMode(modeWas);
        }
    }
    g->SetColor(colorWas);
    g->SetColorizeImages(colorizeWas);
    gRenderCommandOverflow.clear();
}

} // namespace Vask
