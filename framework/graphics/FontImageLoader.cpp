/*
 * Holds the process's one loader pointer; the release store and acquire load let another thread
 * see a loader fully built before it was set.
 */
#include "framework/graphics/FontImageLoader.h"

#include <atomic>

namespace Vask
{

namespace
{

std::atomic<FontImageLoader*> gFontImageLoader{nullptr};

} // namespace

void SetFontImageLoader(FontImageLoader* loader)
{
    gFontImageLoader.store(loader, std::memory_order_release);
}

FontImageLoader* GetFontImageLoader()
{
    return gFontImageLoader.load(std::memory_order_acquire);
}

} // namespace Vask
