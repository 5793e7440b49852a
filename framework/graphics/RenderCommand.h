#pragma once

#include "framework/core/Color.h"
#include "framework/graphics/TRect.h"

#include <deque>

namespace Vask
{

class Image;

// One glyph draw laid out by ImageFont::DrawStringEx, chained into its order bucket.
struct RenderCommand
{
    Image* mImage = nullptr; // null draws nothing
    int mDest[2] = {0, 0};   // top left corner
    TRect<int> mSrc;         // glyph rectangle in the image
    int mMode = -1;          // -1 keeps the context's draw mode
    Color mColor;
    RenderCommand* mNext = nullptr;
};

// The string drawing pool, guarded by gRenderCritSec: a fixed block filled from the start in
// every call, then an overflow that only very long strings reach (its elements never move).
constexpr int kRenderCommandPoolSize = 4096;
constexpr int kRenderOrderBuckets = 256;
extern RenderCommand gRenderCommandPool[kRenderCommandPoolSize];
extern std::deque<RenderCommand> gRenderCommandOverflow;
extern RenderCommand* gRenderHead[kRenderOrderBuckets];
extern RenderCommand* gRenderTail[kRenderOrderBuckets];

} // namespace Vask
