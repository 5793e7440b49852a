/*
 * Finds resources by number or name in the tables of the included data file. gResources holds the
 * address of each resource's variable, so the getters read that variable and the setters replace
 * its value. Only the name and kind lookups check their number; the typed getters and setters need
 * one that is in range and of the matching kind.
 */
#include "game/Resources.h"

#include <cstring>
#include <map>
#include <string_view>

#include "game/ResourcesData.inc"

namespace Vask
{

namespace
{

bool InRange(int id)
{
    // Negative numbers wrap to large unsigned values and fall outside too.
    return static_cast<unsigned>(id) < static_cast<unsigned>(NUM_RESOURCE_IDS);
}

// Filled once, on first use, under the thread-safe initialisation of a function-local static.
const std::map<std::string_view, int, std::less<>>& NameMap()
{
    // The keys are views into gStringIds, not copies, so those strings must stay in place as long
    // as the map.
    static const std::map<std::string_view, int, std::less<>> map = [] {
        std::map<std::string_view, int, std::less<>> m;
        // Empty names are left out, and emplace keeps the first entry, so of two equal names the
        // lower number wins.
        for (int n = 0; n < NUM_RESOURCE_IDS; ++n)
            if (gStringIds[n][0] != '\0')
                m.emplace(gStringIds[n], n);
        return m;
    }();
    return map;
}

} // namespace

// The match is exact, including case, and stringId must not be null because the view measures its
// length.
int GetIdByStringId(const char* stringId)
{
    const auto& map = NameMap();
    auto it = map.find(std::string_view(stringId));
    return it == map.end() ? RESOURCE_ID_NONE : it->second;
}

const char* GetStringIdById(int id)
{
    return InRange(id) ? gStringIds[id] : "";
}

ResourceKind GetResourceKindById(int id)
{
    return InRange(id) ? gKinds[id] : ResourceKind::None;
}

Image* GetImageById(int id)
{
    // The cast is unchecked: the number of a font or sound would be read as an image pointer.
    return *static_cast<Image**>(gResources[id]);
}

Font* GetFontById(int id)
{
    return *static_cast<Font**>(gResources[id]);
}

int GetSoundById(int id)
{
    return *static_cast<int*>(gResources[id]);
}

// Only the pointer is replaced; the earlier image is not deleted here.
void SetImageById(int id, Image* image)
{
    *static_cast<Image**>(gResources[id]) = image;
}

void SetFontById(int id, Font* font)
{
    *static_cast<Font**>(gResources[id]) = font;
}

void SetSoundById(int id, int sound)
{
    *static_cast<int*>(gResources[id]) = sound;
}

std::span<const ResourceGroupInfo> GetResourceGroups()
{
    return gGroups;
}

std::span<const AtlasUnpackerInfo> GetAtlasUnpackers()
{
    return gUnpackers;
}

const ResourceGroupInfo* FindResourceGroup(const char* name)
{
    for (const ResourceGroupInfo& group : gGroups)
        if (std::strcmp(group.name, name) == 0)
            return &group;
    return nullptr;
}

} // namespace Vask
