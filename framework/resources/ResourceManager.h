#pragma once

#include "framework/core/StringLessNoCase.h"
#include "framework/graphics/AnimInfo.h"
#include "framework/resources/ResourceLoader.h"
#include "framework/resources/ResourceManagerException.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Vask
{

class Font;
class Image;
class XMLElement;
class XMLParser;

// The registry of every image, sound, font, atlas and atlas sub-image the game names by id.
// Records come from the five binary resource maps of a resolution folder (ReadAllMaps) or from
// an XML resource manifest (ReadManifest); groups of them load at once or one per call, and the
// loaded objects are handed out by id. The first error since the last load start is kept.
//
// Loading goes through a ResourceLoader, which finds bundle files and makes images, fonts and
// sounds: the one the caller hands over; without one nothing is found or loaded.
//
// One thread loads at a time. A one-at-a-time pass belongs to the thread that opened it with
// StartLoadResources until it calls EndLoadResources; meanwhile LoadResources and
// DeleteResources on any other thread wait for it, so the pass's position, its error and the
// records it loads are its own.
class ResourceManager
{
  public:
    enum ResType
    {
        RES_IMAGE = 0,
        RES_SOUND = 1,
        RES_FONT = 2,
        RES_ATLAS = 3,
        RES_ATLAS_IMAGE = 4,
    };

    static constexpr uint32_t MAP_TRAILER = 0xFFAABBCC;
    // Longest string a map may hold, in bytes.
    static constexpr size_t MAX_MAP_STRING = 255;

    // The resolution folder ReadAllMaps reads its maps from ("960x640/"), set by the display
    // class set-up.
    static std::string mResPathPrefix;
    // Raised whenever a group has loaded or been released (possibly on the loading thread); the
    // host takes it to restamp its input.
    static std::atomic<bool> mUpdateAllowInputTimeStamp;

    class BaseRes
    {
      public:
        virtual ~BaseRes() = default;
        // Releases whatever the record has loaded; the record can be loaded again later.
        virtual void DeleteResource() {}

        int mType = 0;
        std::string mId;
        std::string mGroup;
        std::string mPath;
        std::map<std::wstring, std::wstring> mAttributes;
        bool mFromProgram = false;
    };

    class ImageRes : public BaseRes
    {
      public:
        ImageRes() { mType = RES_IMAGE; }
        void DeleteResource() override;

        // The loaded image, a reference into the application's shared images; empty while not
        // loaded. Copies are further references.
        std::shared_ptr<Image> mImage;
        std::string mAlphaImage;
        std::string mAlphaGrid;
        std::string mVariant;
        bool mFindAlpha = false;
        bool mPalettize = false;
        bool mA4R4G4B4 = false;
        bool mA8R8G8B8 = false;
        bool mR5G6B5 = false;
        bool mA1R5G5B5 = false;
        bool mDDSurface = false;
        bool mNoBits = false;
        bool mMinSubdivide = false;
        int mRows = 0;
        int mCols = 0;
        uint32_t mAlphaColor = 0;
        AnimInfo mAnimInfo;
    };

    class AtlasImageRes;

    class AtlasRes : public ImageRes
    {
      public:
        AtlasRes() { mType = RES_ATLAS; }
        void DeleteResource() override;

        // In the order the entries were read; not owned.
        std::vector<AtlasImageRes*> mAtlasImages;
    };

    class SoundRes : public BaseRes
    {
      public:
        SoundRes() { mType = RES_SOUND; }
        void DeleteResource() override;

        int mSoundId = -1;
        double mVolume = 0.0;
        int mPan = 0;
        // The loader the sound was loaded through, while it is loaded.
        ResourceLoader* mSoundLoader = nullptr;
    };

    class FontRes : public BaseRes
    {
      public:
        FontRes() { mType = RES_FONT; }
        void DeleteResource() override;

        // Owned by the record (the handles' deleters free them); null while not loaded. A font
        // made by reference shares the original's image, which its glyph data may borrow.
        std::shared_ptr<Font> mFont;
        std::shared_ptr<Image> mImage;
        std::string mImagePath;
        std::string mTags;
        bool mSysFont = false;
        bool mBold = false;
        bool mItalic = false;
        bool mUnderline = false;
        bool mShadow = false;
        int mSize = 0;
    };

    class AtlasImageRes : public BaseRes
    {
      public:
        AtlasImageRes() { mType = RES_ATLAS_IMAGE; }

        int mX = 0;
        int mY = 0;
        int mWidth = 0;
        int mHeight = 0;
        int mRows = 0;
        int mCols = 0;
        int mAnimType = 0;
        int mFrameDelay = 1;
        int mBeginDelay = 0;
        int mEndDelay = 0;
        std::vector<int> mPerFrameDelay;
        std::vector<int> mFrameMap;
        AtlasRes* mAtlas = nullptr;
    };

    typedef std::map<std::string, BaseRes*> ResMap;
    typedef std::list<BaseRes*> ResList;

    // The five binary map files of a resolution folder and the maps they fill, in the order
    // they are read: atlases before their entries, which look their parent up.
    struct MapFile
    {
        const char* mName;
        ResMap ResourceManager::*mMap;
    };
    static const MapFile kMapFiles[5];
    typedef std::map<std::string, ResList, StringLessNoCase> ResGroupMap;

    // The loader is not owned; null loads nothing.
    explicit ResourceManager(ResourceLoader* loader);
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Manifest reader: one group's elements, up to its end tag.
    virtual bool ParseCommonResource(XMLElement& element, BaseRes* res, ResMap& map, bool hasPath);
    virtual bool ParseSoundResource(XMLElement& element);
    virtual bool ParseImageResource(XMLElement& element);
    virtual bool ParseImageResourceAttribs(XMLElement& element, ImageRes* res);
    virtual bool ParseFontResource(XMLElement& element);
    virtual bool ParseSetDefaults(XMLElement& element, bool allowPath);
    virtual bool ParseAtlasResource(XMLElement& element);
    virtual bool ParseAtlasImageResource(XMLElement& element);
    virtual bool ParseResources();

    virtual void DeleteResources(ResMap& map, const std::string& group);
    virtual bool DoLoadImage(ImageRes* res);
    virtual bool DoLoadFont(FontRes* res);
    virtual bool DoLoadSound(SoundRes* res);
    virtual ~ResourceManager();
    virtual bool LoadNextResource();
    virtual void ResourceLoadedHook(BaseRes*) {}
    // Opens the calling thread's pass, waiting for another thread's to end, unless it is open.
    virtual void StartLoadResources(const std::string& group);
    virtual bool LoadResources(const std::string& group);
    virtual std::shared_ptr<Image> GetImageThrow(const std::string& id);
    virtual int GetSoundThrow(const std::string& id);
    virtual Font* GetFontThrow(const std::string& id);
    virtual std::shared_ptr<Image> GetAtlasThrow(const std::string& id);
    // A new sub-image of the loaded parent atlas, owned by the caller.
    virtual Image* GetAtlasImageThrow(const std::string& id);
    virtual bool ResolveResPath(BaseRes* res);
    virtual void DeleteResources(const std::string& group);

    // Ends the calling thread's pass (nothing when it has none open): other threads load again.
    void EndLoadResources();

    // Not owned; null loads nothing.
    void SetLoader(ResourceLoader* loader);
    ResourceLoader* GetLoader() const { return mLoader; }

    // Binary resource maps.
    void ReadAllMaps();
    // Reads one map file into resMap; false when the file was damaged and reading stopped
    // early (the records read before stay). A missing file leaves the map as it was.
    bool ReadRes(ResMap& resMap, const std::string& path);
    // Registers the record in resMap and its group; false (record deleted) for a duplicate id.
    bool InsertToMap(ResMap& resMap, BaseRes* res);
    // One string of a map: false on a short read or a length above MAX_MAP_STRING.
    static bool ReadStringRes(FILE* file, std::string* text);
    // One integer list: false on a short read or a count larger than the bytes left.
    static bool ReadVectorRes(FILE* file, std::vector<int>* list);

    // Reads every group of an XML resource manifest: a root element holding one
    // <Resources id="Group"> element per group. The defaults start empty for each manifest and
    // carry from group to group. A manifest is taken whole or not at all: on any error the
    // records it registered are withdrawn again and the error stays for GetErrorText.
    bool ReadManifest(const std::string& path);
    // The same over a UTF-8 manifest held in memory.
    bool ReadManifestText(const std::string& text);

    // Groups.
    void SetGroupAsLoaded(const std::string& group);
    bool IsGroupLoaded(const std::string& group);
    int GetNumResources(const std::string& group, ResMap& map);
    int GetNumImages(const std::string& group) { return GetNumResources(group, mImageMap); }
    int GetNumSounds(const std::string& group) { return GetNumResources(group, mSoundMap); }
    int GetNumFonts(const std::string& group) { return GetNumResources(group, mFontMap); }
    int GetNumAtlas(const std::string& group) { return GetNumResources(group, mAtlasMap); }
    int GetNumAtlasEntry(const std::string& group) { return GetNumResources(group, mAtlasImageMap); }
    int GetNumResources(const std::string& group);

    Font* GetFont(const std::string& id);
    void DeleteMap(ResMap& resMap);

    bool Fail(const std::string& message);
    bool HadError() const { return mHasFailed; }
    std::string GetErrorText() const { return mError; }

    std::set<std::string, StringLessNoCase> mLoadedGroups;
    ResMap mImageMap;
    ResMap mSoundMap;
    ResMap mFontMap;
    ResMap mAtlasMap;
    ResMap mAtlasImageMap;
    AtlasRes* mCurAtlas;
    XMLParser* mXMLParser;
    std::string mError;
    bool mHasFailed;
    std::string mCurResGroup;
    std::string mDefaultPath;
    std::string mDefaultIdPrefix;
    std::string mGroupIdPrefix;
    ResGroupMap mResGroupMap;
    ResList* mCurResGroupList;
    ResList::iterator mCurResGroupListItr;
    // The group's resources whose files the loader has been told are coming.
    std::set<const BaseRes*> mHinted;

  private:
    // Tells the loader which image and font files the next few resources of the group load.
    void HintAhead();
    bool ReadManifestFrom(XMLParser& parser);
    void WithdrawRecordsAfter(const std::set<BaseRes*>& keep);

    // Takes mLoadLock. A thread that holds the graphics lock lets go of it while it waits: the
    // loading thread makes its textures under that lock in the middle of its pass.
    void LockLoads();

    // Held for a whole LoadResources or DeleteResources, and by a pass from its start to its end.
    std::recursive_mutex mLoadLock;
    // The thread whose pass is open; none while no pass is.
    std::atomic<std::thread::id> mPassThread{};
    // Guards mLoadedGroups, which the main thread reads while the loading thread marks groups.
    mutable std::mutex mLoadedGroupsLock;
    ResourceLoader mNoLoader;
    ResourceLoader* mLoader;
};

} // namespace Vask
