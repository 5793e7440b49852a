/*
 * Loads, looks up and releases the resources that records describe, group by group, through a
 * replaceable ResourceLoader. A pass runs from StartLoadResources, which takes mLoadLock for the
 * calling thread, through repeated LoadNextResource calls to EndLoadResources, which gives the
 * lock back; LoadResources does all of this in one call. ResolveResPath turns a record's path into
 * one relative to the resource folder, and the loading methods put that folder in front again. The
 * lookups do not load anything: they find what a pass has already put in the records.
 */
#include "framework/resources/ResourceManager.h"

#include "framework/core/CritSect.h"
#include "framework/core/PathUtil.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/Image.h"
#include "framework/resources/XMLParser.h"

#include <algorithm>

namespace Vask
{

namespace
{

// Order is priority: ResolveResPath takes the first extension for which the loader finds a file,
// so a .txz is preferred to a .png of the same name.
const char* const kImageExtensions[] = {".txz", ".tex", ".png", ".jpg", ".gif", ".tga", ".pnx"};
const char* const kFontExtensions[] = {".dat", ".txt"};
const char* const kSoundExtensions[] = {".caf", ".wav", ".ogg"};

bool IsImageLoaded(const ResourceManager::ImageRes* res)
{
    return res->mImage != nullptr;
}

bool IsLoaded(const ResourceManager::BaseRes* res)
{
    switch (res->mType)
    {
    case ResourceManager::RES_IMAGE:
    case ResourceManager::RES_ATLAS:
        return IsImageLoaded(static_cast<const ResourceManager::ImageRes*>(res));
    case ResourceManager::RES_SOUND:
        return static_cast<const ResourceManager::SoundRes*>(res)->mSoundId != -1;
    case ResourceManager::RES_FONT:
        return static_cast<const ResourceManager::FontRes*>(res)->mFont != nullptr;
    // Other types, such as atlas sub-images, have nothing to load themselves and never count as
    // loaded.
    default:
        return false;
    }
}

// The record of the id when its type is one of the given ones. A map file may put records of
// any type into any map, so a lookup checks the type before it treats the record as its class.
ResourceManager::BaseRes* FindRecord(const ResourceManager::ResMap& map, const std::string& id, int type,
                                     int otherType = -1)
{
    auto it = map.find(id);
    if (it == map.end() || (it->second->mType != type && it->second->mType != otherType))
        return nullptr;
    return it->second;
}

// The pixel format the record asks its image for.
PixelFormat FormatOf(const ResourceManager::ImageRes* res)
{
    // The flags are tested in a fixed order, so a record with several set gets the first match:
    // mA4R4G4B4 wins over mA8R8G8B8.
    if (res->mA4R4G4B4)
        return PixelFormat_RGBA4444;
    if (res->mR5G6B5)
        return PixelFormat_RGB565;
    if (res->mA8R8G8B8)
        return PixelFormat_RGBA8888;
    if (res->mA1R5G5B5)
        return PixelFormat_RGBA5551;
    return ResourceLoader::PIXEL_FORMAT_NONE;
}

} // namespace

void ResourceManager::ImageRes::DeleteResource()
{
    // Drops only the record's share; the image lives on while someone else holds the pointer.
    mImage.reset();
}

void ResourceManager::AtlasRes::DeleteResource()
{
    // Reaches the entries through raw pointers, so their records must still exist when an atlas is
    // released.
    for (AtlasImageRes* entry : mAtlasImages)
        entry->DeleteResource();
    ImageRes::DeleteResource();
}

void ResourceManager::SoundRes::DeleteResource()
{
    // The number goes back to the loader that issued it, which need not be the current one after
    // SetLoader. Number 0 is valid; -1 marks no sound and makes a second call do nothing.
    if (mSoundId >= 0 && mSoundLoader != nullptr)
        mSoundLoader->ReleaseSound(mSoundId);
    mSoundId = -1;
    mSoundLoader = nullptr;
}

void ResourceManager::FontRes::DeleteResource()
{
    // The font goes before the image, because its glyph data may borrow that image.
    mFont.reset();
    mImage.reset();
}

std::string ResourceManager::mResPathPrefix;
std::atomic<bool> ResourceManager::mUpdateAllowInputTimeStamp{false};

// A null loader is replaced by the built-in one that loads nothing, so mLoader can be used
// everywhere without a null check.
ResourceManager::ResourceManager(ResourceLoader* loader)
    : mCurAtlas(nullptr), mXMLParser(nullptr), mHasFailed(false), mCurResGroupList(nullptr),
      mLoader(loader != nullptr ? loader : &mNoLoader)
{
}

ResourceManager::~ResourceManager()
{
    // Closes a pass this thread left open, since a mutex must not be destroyed while it is locked.
    EndLoadResources();
    DeleteMap(mImageMap);
    DeleteMap(mSoundMap);
    DeleteMap(mFontMap);
    // Atlases go before the atlas images, because releasing an atlas still calls into its entries.
    DeleteMap(mAtlasMap);
    DeleteMap(mAtlasImageMap);
}

void ResourceManager::SetLoader(ResourceLoader* loader)
{
    mLoader = loader != nullptr ? loader : &mNoLoader;
}

void ResourceManager::DeleteMap(ResMap& resMap)
{
    for (auto& entry : resMap)
    {
        // The map owns its records. Each asset is released before its record is deleted, while the
        // record still knows the sound number or the handles to give up.
        entry.second->DeleteResource();
        delete entry.second;
    }
    resMap.clear();
}

bool ResourceManager::Fail(const std::string& message)
{
    // The first error of a pass is kept until StartLoadResources clears it; later ones are
    // dropped.
    if (mHasFailed)
        return false;
    mHasFailed = true;
    mError = message;
    if (mXMLParser != nullptr)
    {
        int line = mXMLParser->GetCurrentLineNum();
        if (line > 0)
            mError += StrFormat(" on Line %d", line);
        std::string file = mXMLParser->GetFileName();
        if (!file.empty())
            mError += " in File '" + file + "'";
    }
    return false;
}

void ResourceManager::LockLoads()
{
    // The mutex is recursive, so this succeeds at once for a thread that already holds it, as well
    // as when it is free.
    if (mLoadLock.try_lock())
        return;
    int depth = 0;
    // Another thread is loading and may need the graphics lock to finish, so waiting while holding
    // that lock could deadlock. Every recursive level is released and counted, then taken again
    // after the wait: held twice, it is unlocked twice and locked twice. State guarded by the
    // graphics lock may therefore have changed when this returns.
    while (GraphicsCritSect.HeldByCurrentThread())
    {
        GraphicsCritSect.Unlock();
        ++depth;
    }
    mLoadLock.lock();
    while (depth-- > 0)
        GraphicsCritSect.Lock();
}

void ResourceManager::StartLoadResources(const std::string& group)
{
    // A pass holds exactly one level of the lock, so a thread that starts another group within its
    // pass must not lock again: EndLoadResources unlocks only once.
    if (mPassThread.load() != std::this_thread::get_id())
    {
        LockLoads();
        mPassThread = std::this_thread::get_id();
    }
    mError.clear();
    mHasFailed = false;
    mCurResGroup = group;
    // An unknown name creates an empty group here, so loading it finds nothing to do and reports
    // no error.
    mCurResGroupList = &mResGroupMap[group];
    mCurResGroupListItr = mCurResGroupList->begin();
    mHinted.clear();
}

void ResourceManager::HintAhead()
{
    // Enough to keep a few decoding threads busy while the loader makes textures.
    constexpr int kAhead = 6;
    int ahead = 0;
    for (auto it = mCurResGroupListItr; it != mCurResGroupList->end() && ahead < kAhead; ++it)
    {
        BaseRes* res = *it;
        if (res->mFromProgram || IsLoaded(res) || res->mPath.empty())
            continue;
        const bool image = res->mType == RES_IMAGE || res->mType == RES_ATLAS;
        // Only fonts read from a description file of their own are hinted. Those with a separate
        // image, system fonts and "!ref:" duplicates are not.
        const bool font = res->mType == RES_FONT && static_cast<FontRes*>(res)->mImagePath.empty() &&
                          !static_cast<FontRes*>(res)->mSysFont && res->mPath.compare(0, 5, "!ref:") != 0;
        if (!image && !font)
            continue;
        // Counted before the check for earlier hints, so the window slides. With eight unloaded
        // images the first call hints 1 to 6; once 1 is loaded, the next call counts 2 to 6 again
        // and hints only 7.
        ++ahead;
        if (!mHinted.insert(res).second)
            continue;
        if (image)
        {
            const auto* imageRes = static_cast<ImageRes*>(res);
            mLoader->ImageComing(mLoader->GetResourceDir() + res->mPath, FormatOf(imageRes),
                                 imageRes->mVariant, imageRes->mAlphaColor);
        }
        else
            mLoader->FontComing(mLoader->GetResourceDir() + res->mPath);
    }
}

void ResourceManager::EndLoadResources()
{
    // Does nothing for a thread that has no pass open, so an extra call cannot unlock another
    // thread's pass.
    if (mPassThread.load() != std::this_thread::get_id())
        return;
    // Must come before the unlock: afterwards a waiting thread could store its own id, and this
    // line would wipe it out.
    mPassThread = std::thread::id();
    mLoadLock.unlock();
}

// Loads at most one resource per call. False means either the end of the group or a failure, and
// HadError tells the two apart.
bool ResourceManager::LoadNextResource()
{
    if (HadError() || mCurResGroupList == nullptr)
        return false;
    bool loaded = false;
    while (!loaded && mCurResGroupListItr != mCurResGroupList->end())
    {
        BaseRes* res = *mCurResGroupListItr;
        // Records supplied by the program or already loaded are passed over, so loading a group
        // again only fills in what is absent.
        if (res->mFromProgram || IsLoaded(res))
        {
            ++mCurResGroupListItr;
            continue;
        }
        // Called before the iterator moves on, because the hints start at the iterator and have to
        // include the record about to be loaded.
        HintAhead();
        ++mCurResGroupListItr;
        switch (res->mType)
        {
        case RES_IMAGE:
        case RES_ATLAS:
            loaded = DoLoadImage(static_cast<ImageRes*>(res));
            break;
        case RES_SOUND:
            loaded = DoLoadSound(static_cast<SoundRes*>(res));
            break;
        case RES_FONT:
            loaded = DoLoadFont(static_cast<FontRes*>(res));
            break;
        default:
            // Continues the while loop, not just the switch, so a type with nothing to load is
            // skipped without being taken for a failure.
            continue;
        }
        if (!loaded)
            break;
    }
    // At the group's end or its first failure, the files hinted at and not loaded go.
    if (!loaded && !mHinted.empty())
    {
        mHinted.clear();
        mLoader->NothingComing();
    }
    return loaded;
}

bool ResourceManager::LoadResources(const std::string& group)
{
    LockLoads();
    // Adopts the level that LockLoads took. Outside a pass StartLoadResources adds a second level,
    // which EndLoadResources returns before this guard releases the first; inside a pass no extra
    // level is added.
    std::lock_guard<std::recursive_mutex> loads(mLoadLock, std::adopt_lock);
    // Inside the thread's own pass the load is part of it; otherwise it is a pass of its own.
    const bool inPass = mPassThread.load() == std::this_thread::get_id();
    mError.clear();
    mHasFailed = false;
    StartLoadResources(group);
    while (LoadNextResource())
    {
    }
    if (!inPass)
        EndLoadResources();
    mUpdateAllowInputTimeStamp = true;
    if (HadError())
        return false;
    // A group is marked only after a run without errors, and DeleteResources ignores groups that
    // are not marked.
    SetGroupAsLoaded(group);
    return true;
}

void ResourceManager::SetGroupAsLoaded(const std::string& group)
{
    // The set of loaded groups has its own lock, so IsGroupLoaded can answer without waiting for a
    // long load that holds mLoadLock.
    std::lock_guard<std::mutex> lock(mLoadedGroupsLock);
    mLoadedGroups.insert(group);
}

bool ResourceManager::IsGroupLoaded(const std::string& group)
{
    std::lock_guard<std::mutex> lock(mLoadedGroupsLock);
    return mLoadedGroups.count(group) != 0;
}

void ResourceManager::DeleteResources(const std::string& group)
{
    // Returns before LockLoads, so a call for a group that is not loaded never waits for a running
    // load.
    if (!IsGroupLoaded(group))
        return;
    LockLoads();
    std::lock_guard<std::recursive_mutex> loads(mLoadLock, std::adopt_lock);
    DeleteResources(mImageMap, group);
    DeleteResources(mSoundMap, group);
    DeleteResources(mFontMap, group);
    DeleteResources(mAtlasMap, group);
    DeleteResources(mAtlasImageMap, group);
    {
        // The group counts as loaded until all five maps have been released.
        std::lock_guard<std::mutex> lock(mLoadedGroupsLock);
        mLoadedGroups.erase(group);
    }
    mUpdateAllowInputTimeStamp = true;
}

void ResourceManager::DeleteResources(ResMap& map, const std::string& group)
{
    // Only the assets go; the records stay in the map so that the group can be loaded again. An
    // empty name matches every record.
    for (auto& entry : map)
        if (group.empty() || entry.second->mGroup == group)
            entry.second->DeleteResource();
}

int ResourceManager::GetNumResources(const std::string& group, ResMap& map)
{
    // An empty name counts the whole map, including records supplied by the program, which the
    // count for a named group leaves out.
    if (group.empty())
        return int(map.size());
    int count = 0;
    for (auto& entry : map)
        if (entry.second->mGroup == group && !entry.second->mFromProgram)
            ++count;
    return count;
}

int ResourceManager::GetNumResources(const std::string& group)
{
    return GetNumImages(group) + GetNumSounds(group) + GetNumFonts(group) + GetNumAtlas(group) +
           GetNumAtlasEntry(group);
}

bool ResourceManager::DoLoadImage(ImageRes* res)
{
    // Checked first, since the folder alone would otherwise be passed to the loader as a file
    // name.
    if (res->mPath.empty())
        return Fail(StrFormat("Image has no path: %s", res->mId.c_str()));

    const PixelFormat format = FormatOf(res);
    mLoader->SetAlphaComposeColor(res->mAlphaColor);
    std::shared_ptr<Image> image =
        mLoader->GetSharedImage(mLoader->GetResourceDir() + res->mPath, format, res->mVariant);
    // The compose colour applies to this one load only, failed or not.
    mLoader->SetAlphaComposeColor(0xFFFFFF);
    if (image == nullptr)
        return Fail(StrFormat("Failed to load image: %s", res->mPath.c_str()));

    res->mImage = image;
    // The image may be shared and already carry an animation from another record. It owns that one
    // through a raw pointer, so the old one is deleted before a copy takes its place.
    if (res->mAnimInfo.mAnimType != AnimInfo::AnimType_None)
    {
        delete image->mAnimInfo;
        image->mAnimInfo = new AnimInfo(res->mAnimInfo);
    }
    image->mNumRows = res->mRows;
    image->mNumCols = res->mCols;
    ResourceLoadedHook(res);
    return true;
}

bool ResourceManager::DoLoadSound(SoundRes* res)
{
    int id = mLoader->GetFreeSoundId();
    if (id < 0)
        return Fail("Out of free sound ids");
    if (!mLoader->LoadSound(id, mLoader->GetResourceDir() + res->mPath))
        return Fail(StrFormat("Failed to load sound: %s", res->mPath.c_str()));
    // A negative volume leaves the loader's setting alone, while 0.0 is a real value and is passed
    // on. A pan of 0 is not sent.
    if (res->mVolume >= 0.0)
        mLoader->SetSoundBaseVolume(id, res->mVolume);
    if (res->mPan != 0)
        mLoader->SetSoundBasePan(id, res->mPan);
    // Stored only after the load succeeded, so a failed record keeps -1 and still counts as not
    // loaded. The loader is remembered for the later release.
    res->mSoundId = id;
    res->mSoundLoader = mLoader;
    ResourceLoadedHook(res);
    return true;
}

bool ResourceManager::DoLoadFont(FontRes* res)
{
    if (res->mSysFont)
        return Fail("SysFont not supported");

    std::shared_ptr<Font> font;
    std::shared_ptr<Image> fontImage;
    if (!res->mImagePath.empty())
    {
        // The image path is used as it stands, whereas the description path below gets the
        // resource folder in front.
        fontImage = mLoader->GetImage(res->mImagePath);
        if (fontImage == nullptr)
            return Fail(StrFormat("Failed to load image: %s", res->mImagePath.c_str()));
        font = mLoader->CreateImageFont(fontImage.get(), mLoader->GetResourceDir() + res->mPath);
    }
    else if (res->mPath.compare(0, 5, "!ref:") == 0)
    {
        // "!ref:Title" names the record "Title", which must already be loaded: it has to come
        // earlier in this group or belong to a group loaded before.
        std::string name = res->mPath.substr(5);
        auto* original = static_cast<FontRes*>(FindRecord(mFontMap, name, RES_FONT));
        if (original == nullptr || original->mFont == nullptr)
            return Fail("Ref font not found: " + name);
        font = mLoader->DuplicateFont(original->mFont.get());
        // The duplicate shares the original's glyph data, which may borrow the original's image:
        // the record keeps that image alive too, should the original's group be released first.
        fontImage = original->mImage;
    }
    else
    {
        font = mLoader->CreateImageFont(nullptr, mLoader->GetResourceDir() + res->mPath);
    }

    if (font == nullptr || !mLoader->IsFontUsable(font.get()))
        return Fail(StrFormat("Failed to load font: %s", res->mPath.c_str()));

    static const char kTagSeparators[] = ", \r\n\t";
    bool tagged = false;
    size_t pos = 0;
    // Splits the tags at any run of separators: "Bold, Large" gives "Bold" from 0 to 4, then
    // "Large" from 6 to the end at 11. Trailing separators find no start and end the loop.
    while (pos < res->mTags.size())
    {
        size_t start = res->mTags.find_first_not_of(kTagSeparators, pos);
        if (start == std::string::npos)
            break;
        size_t end = res->mTags.find_first_of(kTagSeparators, start);
        if (end == std::string::npos)
            end = res->mTags.size();
        mLoader->AddFontTag(font.get(), res->mTags.substr(start, end - start));
        tagged = true;
        pos = end;
    }
    // Runs once, after the last tag, and not at all for a font without tags.
    if (tagged)
        mLoader->PrepareFont(font.get());

    // The record is filled only at the end, so any failure above leaves it unloaded. Keeping the
    // image here matters because the font was given only a raw pointer to it.
    res->mImage = fontImage;
    res->mFont = font;
    ResourceLoadedHook(res);
    return true;
}

std::shared_ptr<Image> ResourceManager::GetImageThrow(const std::string& id)
{
    // An atlas record is accepted too, since it is an ImageRes by inheritance. A known id whose
    // image is not loaded throws just like an unknown one.
    if (auto* res = static_cast<ImageRes*>(FindRecord(mImageMap, id, RES_IMAGE, RES_ATLAS)))
        if (res->mImage != nullptr)
            return res->mImage;
    Fail("Image resource not found: " + id);
    throw ResourceManagerException(GetErrorText());
}

std::shared_ptr<Image> ResourceManager::GetAtlasThrow(const std::string& id)
{
    if (auto* res = static_cast<ImageRes*>(FindRecord(mAtlasMap, id, RES_ATLAS, RES_IMAGE)))
        if (res->mImage != nullptr)
            return res->mImage;
    Fail("Atlas resource not found: " + id);
    throw ResourceManagerException(GetErrorText());
}

int ResourceManager::GetSoundThrow(const std::string& id)
{
    if (auto* res = static_cast<SoundRes*>(FindRecord(mSoundMap, id, RES_SOUND)))
        if (res->mSoundId != -1)
            return res->mSoundId;
    Fail("Sound resource not found: " + id);
    throw ResourceManagerException(GetErrorText());
}

// The returned pointer is borrowed from the record, so it is not to be deleted and is good only
// while the font stays loaded.
Font* ResourceManager::GetFontThrow(const std::string& id)
{
    if (auto* res = static_cast<FontRes*>(FindRecord(mFontMap, id, RES_FONT)))
        if (res->mFont != nullptr)
            return res->mFont.get();
    Fail("Font resource not found: " + id);
    throw ResourceManagerException(GetErrorText());
}

Image* ResourceManager::GetAtlasImageThrow(const std::string& id)
{
    if (auto* res = static_cast<AtlasImageRes*>(FindRecord(mAtlasImageMap, id, RES_ATLAS_IMAGE)))
    {
        // A sub-image is only cut from a parent atlas that is loaded.
        if (res->mAtlas != nullptr && res->mAtlas->mImage != nullptr)
        {
            // Every call makes a new Image, which the manager does not keep; the caller receives
            // the only pointer to it.
            Image* image = new Image(res->mAtlas->mImage.get(), res->mX, res->mY, res->mWidth, res->mHeight);
            image->mNumRows = res->mRows;
            image->mNumCols = res->mCols;
            if (res->mAnimType != AnimInfo::AnimType_None)
            {
                AnimInfo* anim = new AnimInfo();
                anim->mAnimType = res->mAnimType;
                anim->mFrameDelay = res->mFrameDelay;
                anim->mPerFrameDelay = res->mPerFrameDelay;
                anim->mFrameMap = res->mFrameMap;
                // Cels are taken to lie along the longer side: 1 row by 8 columns gives 8. The
                // type, delays and frame map are set first so that Compute can complete them.
                anim->Compute(std::max(res->mRows, res->mCols), res->mBeginDelay, res->mEndDelay);
                image->mAnimInfo = anim;
            }
            return image;
        }
    }
    Fail("Image resource not found: " + id);
    throw ResourceManagerException(GetErrorText());
}

Font* ResourceManager::GetFont(const std::string& id)
{
    auto* res = static_cast<FontRes*>(FindRecord(mFontMap, id, RES_FONT));
    // Unlike GetFontThrow, this answers null for an unknown id, a record of another type and a
    // font not yet loaded alike, and records no error.
    return res != nullptr ? res->mFont.get() : nullptr;
}

bool ResourceManager::ResolveResPath(BaseRes* res)
{
    const std::string& path = res->mPath;
    if (path.empty())
        return false;
    // Names another font record, not a file, so there is nothing to find until DoLoadFont looks
    // the record up.
    if (path.compare(0, 5, "!ref:") == 0)
        return true;
    // System fonts and empty paths return false without an error text, so false alone does not
    // mean that Fail was called.
    if (path.compare(0, 5, "!sys:") == 0)
        return false;

    const bool hasExtension = HasPathExtension(path);

    std::string found;
    if (hasExtension)
    {
        // A path with an extension is tried only as given, with no other spellings.
        found = mLoader->GetResourceDir(path);
    }
    else
    {
        switch (res->mType)
        {
        case RES_IMAGE:
        case RES_ATLAS:
            for (const char* ext : kImageExtensions)
            {
                // All three spellings of one extension are tried before the next: "logo" with .png
                // looks for "logo.png", "logo_.png" and "_logo.png".
                for (const std::string& name : {path + ext, path + "_" + ext, "_" + path + ext})
                {
                    found = mLoader->GetResourceDir(name);
                    if (!found.empty())
                        break;
                }
                // The break above leaves only the loop over spellings, so the result is tested
                // again here to stop the loop over extensions.
                if (!found.empty())
                    break;
            }
            break;
        case RES_SOUND:
            for (const char* ext : kSoundExtensions)
                if (!(found = mLoader->GetResourceDir(path + ext)).empty())
                    break;
            break;
        case RES_FONT:
            for (const char* ext : kFontExtensions)
                if (!(found = mLoader->GetResourceDir(path + ext)).empty())
                    break;
            break;
        default:
            break;
        }
    }

    if (found.empty())
        return Fail(StrFormat("File not found: %s", path.c_str()));
    std::string dir = mLoader->GetResourceDir();
    // The loading methods prepend the folder again, so it is cut off here: with "/app/res/",
    // "/app/res/img/a.png" becomes "img/a.png". A file found elsewhere keeps its full path.
    if (!dir.empty() && found.compare(0, dir.size(), dir) == 0)
        found.erase(0, dir.size());
    res->mPath = found;
    return true;
}

} // namespace Vask
