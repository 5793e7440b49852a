/*
 * Ties resource numbers to names, kinds and the global variables that hold loaded images, fonts
 * and sounds. ExtractResourceGroup walks a group's members, asks the resource manager for each by
 * name and writes the result to its global. Sub-images of atlases follow through
 * UnpackAtlasImages, which hands them to gSubImageStore to own. The functions defined by the
 * macros at the end only pick a table entry and call one of those two.
 */
#include "game/Catalogue/Resources.h"

#include "framework/graphics/Image.h"
#include "framework/resources/ResourceManager.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "game/Catalogue/ResourcesData.inc"

namespace Vask
{

namespace
{

// The name and kind lookups are guarded by this. The getters and setters of the globals are not,
// so their id must be valid and of the matching kind.
bool InRange(int id)
{
    // Negative numbers wrap to large unsigned values and fall outside too.
    return static_cast<unsigned>(id) < static_cast<unsigned>(NUM_RESOURCE_IDS);
}

// Filled once, on first use, under the thread-safe initialisation of a function-local static.
const std::map<std::string_view, int, std::less<>>& NameMap()
{
    // The keys are views into gStringIds, so no text is copied. If two numbers share a name the
    // lower one is kept, because emplace does not overwrite.
    static const std::map<std::string_view, int, std::less<>> map = []
    {
        std::map<std::string_view, int, std::less<>> m;
        for (int n = 0; n < NUM_RESOURCE_IDS; ++n)
            if (gStringIds[n][0] != '\0')
                m.emplace(gStringIds[n], n);
        return m;
    }();
    return map;
}

// The atlas sub-image objects that the resource manager hands to the unpackers, by resource
// number. A global's previous object stays alive until the next unpack of its atlas, so a frame
// that still draws it, or code that read the global just before, is not left with a dangling
// pointer; the object before that is deleted. Each slot is touched only by its atlas's unpacker.
class SubImageStore
{
  public:
    constexpr SubImageStore() = default;
    SubImageStore(const SubImageStore&) = delete;
    SubImageStore& operator=(const SubImageStore&) = delete;

    // Runs at program exit before the slots free their images, so no global is left pointing at
    // one of them. A global that has since been given another image is left alone. Slots without a
    // current image are passed over without reading their global, which may hold a font or a
    // sound.
    ~SubImageStore()
    {
        for (int id = 0; id < NUM_RESOURCE_IDS; ++id)
        {
            const Slot& slot = mSlots[id];
            Image* value = slot.current ? GetImageById(id) : nullptr;
            if (value != nullptr && (value == slot.current.get() || value == slot.previous.get()))
                SetImageById(id, nullptr);
        }
    }

    // Takes ownership of image and makes it the value of global id.
    void Store(int id, Image* image)
    {
        // Storing A, B and then C leaves C current and B previous, and deletes A. Storing B again
        // swaps the two, since the slot already owns B, and storing the current image changes
        // nothing, so no object gets two owners.
        Slot& slot = mSlots[id];
        if (image == slot.previous.get())
            std::swap(slot.current, slot.previous);
        else if (image != slot.current.get())
        {
            slot.previous = std::move(slot.current);
            slot.current.reset(image);
        }
        SetImageById(id, image);
    }

  private:
    struct Slot
    {
        std::unique_ptr<Image> current;
        std::unique_ptr<Image> previous;
    };
    Slot mSlots[NUM_RESOURCE_IDS];
};

// Constant initialisation makes the store usable before any dynamic initialiser runs.
constinit SubImageStore gSubImageStore;

} // namespace

// stringId must not be null, since the string_view constructor measures its length.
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

// Compares exactly, case included. An unknown name gives null, which ExtractResourcesByName turns
// into false.
const ResourceGroupInfo* FindResourceGroup(const char* name)
{
    for (const ResourceGroupInfo& group : gGroups)
        if (std::strcmp(group.name, name) == 0)
            return &group;
    return nullptr;
}

// Stops at the first sub-image the manager fails to supply; those stored before it stay in place.
bool UnpackAtlasImages(const AtlasUnpackerInfo& unpacker, ResourceManager* manager)
{
    try
    {
        for (int id : unpacker.subImageIds)
            gSubImageStore.Store(id, manager->GetAtlasImageThrow(GetStringIdById(id)));
    }
    catch (const ResourceManagerException&)
    {
        return false;
    }
    return true;
}

// A member that fails to load ends the call with false, leaving earlier globals set and the
// atlases not unpacked. True speaks for the members only, as the unpackers' results are not passed
// on.
bool ExtractResourceGroup(const ResourceGroupInfo& group, ResourceManager* manager, bool unpackAtlases)
{
    try
    {
        for (int id : group.memberIds)
        {
            const std::string stringId = GetStringIdById(id);
            switch (GetResourceKindById(id))
            {
            case ResourceKind::Image:
                // The manager keeps its own reference for as long as the group stays loaded.
                SetImageById(id, manager->GetImageThrow(stringId).get());
                break;
            case ResourceKind::Atlas:
                SetImageById(id, manager->GetAtlasThrow(stringId).get());
                break;
            case ResourceKind::Font:
                SetFontById(id, manager->GetFontThrow(stringId));
                break;
            case ResourceKind::Sound:
                SetSoundById(id, manager->GetSoundThrow(stringId));
                break;
            case ResourceKind::None:
                break;
            }
        }
    }
    catch (const ResourceManagerException&)
    {
        return false;
    }

    // Comes after the loop, when the atlases of the group itself have been loaded.
    if (unpackAtlases)
    {
        const std::span<const AtlasUnpackerInfo> unpackers = GetAtlasUnpackers();
        for (int index : group.unpackerIndices)
            UnpackAtlasImages(unpackers[index], manager);
    }
    return true;
}

bool ExtractResourcesByName(ResourceManager* manager, const char* groupName, bool unpackAtlases)
{
    const ResourceGroupInfo* group = FindResourceGroup(groupName);
    return group != nullptr && ExtractResourceGroup(*group, manager, unpackAtlases);
}

// Each name and index pair in VASK_RESOURCE_GROUPS becomes one function, so an index must match
// its group's place in gGroups.
#define VASK_DEFINE_FETCHER(Name, index)                                                                     \
    bool Name(ResourceManager* manager, bool unpackAtlases)                                                  \
    {                                                                                                        \
        return ExtractResourceGroup(gGroups[index], manager, unpackAtlases);                                 \
    }
VASK_RESOURCE_GROUPS(VASK_DEFINE_FETCHER)
#undef VASK_DEFINE_FETCHER

#define VASK_DEFINE_UNPACKER(Name, index)                                                                    \
    bool Name(ResourceManager* manager)                                                                      \
    {                                                                                                        \
        return UnpackAtlasImages(gUnpackers[index], manager);                                                \
    }
VASK_ATLAS_UNPACKERS(VASK_DEFINE_UNPACKER)
#undef VASK_DEFINE_UNPACKER

} // namespace Vask
