/*
 * Covers the nonzero pixels of an alpha plane with rectangles built from tile-sized squares. A
 * first pass marks each square that lies within margin pixels of a nonzero pixel; a second joins
 * marked squares into runs per row and extends equal runs downwards, so the rectangles never
 * overlap.
 */
#include "framework/graphics/VisibleRects.h"

#include <algorithm>
#include <utility>

namespace Vask
{

std::vector<TRect<int>> VisibleRects(const std::vector<uint8_t>& alpha, int width, int height, int tile,
                                     int margin)
{
    std::vector<TRect<int>> rects;
    if (width <= 0 || height <= 0 || tile <= 0 || alpha.size() < size_t(width) * size_t(height))
        return rects;
    // Rounded up so a partial square at the edge counts: width 100 with tile 32 gives 4 columns.
    const int cols = (width + tile - 1) / tile;
    const int rows = (height + tile - 1) / tile;
    std::vector<uint8_t> kept(size_t(cols) * size_t(rows), 0);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* line = alpha.data() + size_t(y) * size_t(width);
        const int ty0 = std::max(0, y - margin) / tile;
        const int ty1 = std::min(height - 1, y + margin) / tile;
        for (int x = 0; x < width; ++x)
        {
            if (line[x] == 0)
                continue;
            const int tx0 = std::max(0, x - margin) / tile;
            const int tx1 = std::min(width - 1, x + margin) / tile;
            for (int ty = ty0; ty <= ty1; ++ty)
                std::fill(kept.begin() + ty * cols + tx0, kept.begin() + ty * cols + tx1 + 1, uint8_t(1));
        }
    }

    // Runs of kept squares, [first, last) in squares; a run still open grows downwards while the
    // next row of squares has the same runs.
    using Runs = std::vector<std::pair<int, int>>;
    Runs open;
    int openTop = 0;
    auto close = [&](int bottom)
    {
        for (const auto& [first, last] : open)
        {
            const int x = first * tile;
            const int y = openTop * tile;
            // The last square may stick out of the image: with width 100 and tile 32, the run [3,
            // 4) gives x 96 and width 4.
            rects.emplace_back(x, y, std::min(width, last * tile) - x, std::min(height, bottom * tile) - y);
        }
    };
    // The extra pass at ty == rows has no runs, so it closes whatever is still open.
    for (int ty = 0; ty <= rows; ++ty)
    {
        Runs runs;
        for (int tx = 0; ty < rows && tx < cols; ++tx)
        {
            if (!kept[ty * cols + tx])
                continue;
            if (!runs.empty() && runs.back().second == tx)
                ++runs.back().second;
            else
                runs.emplace_back(tx, tx + 1);
        }
        if (runs != open)
        {
            close(ty);
            open = std::move(runs);
            openTop = ty;
        }
    }
    return rects;
}

} // namespace Vask
