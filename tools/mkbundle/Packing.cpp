/*
 * Packs rectangles into a sheet whose sides are powers of two. The items are sorted once, then
 * laid out in rows at each candidate width, and the layout with the smallest sheet wins. Results
 * stay in the order of the input, and an item too large for every width ends in an exception.
 */
#include "tools/mkbundle/Packing.h"

#include <algorithm>
#include <stdexcept>

namespace Vask::Bundle
{

namespace
{

int NextPow2(int v)
{
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// Returns the used height, or -1 when an item does not fit the width.
int ShelfPack(const std::vector<Size>& items, const std::vector<size_t>& order, int width, int pad,
              std::vector<Rect>& rects)
{
    int x = pad, y = pad, shelf = 0;
    for (size_t i : order)
    {
        const int w = items[i].w, h = items[i].h;
        if (w + 2 * pad > width)
            return -1;
        // The right-hand pad counts too: at width 32 and pad 1, a 20-wide item at x = 12 needs 33
        // and starts a new shelf.
        if (x + w + pad > width)
        {
            y += shelf + pad;
            x = pad;
            shelf = 0;
        }
        // Stored under the item's own index, so sorting doesn't disturb the caller's numbering.
        rects[i] = Rect{x, y, w, h};
        x += w + pad;
        shelf = std::max(shelf, h);
    }
    return y + shelf + pad;
}

} // namespace

Packing PackShelves(const std::vector<Size>& items, int pad)
{
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Tallest first, so a shelf's first item sets its height; equal sizes keep their input order,
    // which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b)
                     {
                         if (items[a].h != items[b].h)
                             return items[a].h > items[b].h;
                         return items[a].w > items[b].w;
                     });
    Packing best;
    long bestArea = -1;
    for (int width = 16; width <= 4096; width *= 2)
    {
        std::vector<Rect> rects(items.size());
        const int used = ShelfPack(items, order, width, pad, rects);
        if (used < 0)
            continue;
        const int height = NextPow2(used);
        // With pad 1, items 10x10 and 20x8 give 32x32 and 64x16, both 1024 in area; the square one
        // stays.
        const long area = long(width) * height;
        // Smallest area first, then the squarer shape.
        if (bestArea < 0 || area < bestArea ||
            (area == bestArea && std::max(width, height) < std::max(best.width, best.height)))
        {
            bestArea = area;
            best.width = width;
            best.height = height;
            best.rects = std::move(rects);
        }
    }
    if (bestArea < 0)
        throw std::runtime_error("items too large to pack into a 4096-pixel sheet");
    return best;
}

} // namespace Vask::Bundle
