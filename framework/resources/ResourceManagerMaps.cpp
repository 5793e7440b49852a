// Reading of the binary resource maps.
#include "framework/resources/ResourceManager.h"

#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace Vask
{

namespace
{

// A short read counts as failure, while a size of 0 succeeds, which lets ReadStringRes accept an
// empty string.
bool ReadBytes(FILE* file, void* out, size_t size)
{
    return std::fread(out, 1, size, file) == size;
}

// The map files are little-endian.
bool ReadUInt32(FILE* file, uint32_t* value)
{
    // Assembling the value from single bytes gives the same result on a host of either byte order:
    // the bytes 10 01 00 00 (hex) become 0x0110, that is 272.
    unsigned char b[4];
    if (!ReadBytes(file, b, 4))
        return false;
    *value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

bool ReadInt32(FILE* file, int* value)
{
    uint32_t raw;
    if (!ReadUInt32(file, &raw))
        return false;
    *value = int(int32_t(raw));
    return true;
}

bool ReadFlag(FILE* file, bool* value)
{
    // Only bit 0 counts: a stored 3 gives true, a stored 2 gives false.
    unsigned char b;
    if (!ReadBytes(file, &b, 1))
        return false;
    *value = (b & 1) != 0;
    return true;
}

bool ReadDouble(FILE* file, double* value)
{
    unsigned char b[8];
    if (!ReadBytes(file, b, 8))
        return false;
    // Starts with the last byte, the most significant in the file, and works back to the first.
    // The bits are then copied unchanged, so the file must hold the host's 64-bit double format.
    uint64_t raw = 0;
    for (int i = 7; i >= 0; --i)
        raw = raw << 8 | b[i];
    std::memcpy(value, &raw, sizeof raw);
    return true;
}

// From the file's size, without seeking: a seek would throw away the read-ahead buffer.
long BytesLeft(FILE* file)
{
    struct stat info;
    // ftell gives the logical position, not counting bytes that are merely buffered. An error
    // yields 0, which makes ReadVectorRes refuse a list with a nonzero count.
    const long here = std::ftell(file);
    if (here < 0 || fstat(fileno(file), &info) != 0 || info.st_size < here)
        return 0;
    return long(info.st_size - here);
}

// The && chain fixes the reading order, so it must follow the layout of the record: swapping or
// skipping a field shifts everything after it. ReadRes uses this for atlases as well as images.
bool ReadImageBody(FILE* file, ResourceManager::ImageRes* res)
{
    bool ok = ResourceManager::ReadStringRes(file, &res->mAlphaImage) &&
              ResourceManager::ReadStringRes(file, &res->mAlphaGrid) &&
              ResourceManager::ReadStringRes(file, &res->mVariant) && ReadFlag(file, &res->mFindAlpha) &&
              ReadFlag(file, &res->mPalettize) && ReadFlag(file, &res->mA4R4G4B4) &&
              ReadFlag(file, &res->mA8R8G8B8) && ReadFlag(file, &res->mR5G6B5) &&
              ReadFlag(file, &res->mA1R5G5B5) && ReadFlag(file, &res->mDDSurface) &&
              ReadFlag(file, &res->mNoBits) && ReadFlag(file, &res->mMinSubdivide) &&
              ReadInt32(file, &res->mRows) && ReadInt32(file, &res->mCols) &&
              ReadUInt32(file, &res->mAlphaColor);
    if (!ok)
        return false;
    // Animation block: type, frame delay, cels, 24 reserved bytes, total time.
    unsigned char reserved[24];
    AnimInfo& anim = res->mAnimInfo;
    anim.mPerFrameDelay.clear();
    anim.mFrameMap.clear();
    return ReadInt32(file, &anim.mAnimType) && ReadInt32(file, &anim.mFrameDelay) &&
           ReadInt32(file, &anim.mNumCels) && ReadBytes(file, reserved, sizeof reserved) &&
           ReadInt32(file, &anim.mTotalAnimTime);
}

bool ReadSoundBody(FILE* file, ResourceManager::SoundRes* res)
{
    return ReadInt32(file, &res->mSoundId) && ReadDouble(file, &res->mVolume) && ReadInt32(file, &res->mPan);
}

bool ReadFontBody(FILE* file, ResourceManager::FontRes* res)
{
    res->mFont.reset();
    res->mImage.reset();
    return ResourceManager::ReadStringRes(file, &res->mImagePath) &&
           ResourceManager::ReadStringRes(file, &res->mTags) && ReadFlag(file, &res->mSysFont) &&
           ReadFlag(file, &res->mBold) && ReadFlag(file, &res->mItalic) && ReadFlag(file, &res->mUnderline) &&
           ReadFlag(file, &res->mShadow) && ReadInt32(file, &res->mSize);
}

// The parent atlas is stored by name as the last field and handed back in parent, because ReadRes
// does the lookup in mAtlasMap.
bool ReadAtlasImageBody(FILE* file, ResourceManager::AtlasImageRes* res, std::string* parent)
{
    return ReadInt32(file, &res->mX) && ReadInt32(file, &res->mY) && ReadInt32(file, &res->mWidth) &&
           ReadInt32(file, &res->mHeight) && ReadInt32(file, &res->mRows) && ReadInt32(file, &res->mCols) &&
           ReadInt32(file, &res->mAnimType) && ReadInt32(file, &res->mFrameDelay) &&
           ReadInt32(file, &res->mBeginDelay) && ReadInt32(file, &res->mEndDelay) &&
           ResourceManager::ReadVectorRes(file, &res->mPerFrameDelay) &&
           ResourceManager::ReadVectorRes(file, &res->mFrameMap) &&
           ResourceManager::ReadStringRes(file, parent);
}

void ReportDamage(const std::string& path)
{
    std::printf("ERROR: resource map ends early or is damaged, reading stopped: %s\n", path.c_str());
    std::fflush(stdout);
}

struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};

} // namespace

// A string is a 16-bit length, low byte first, followed by that many bytes: 03 00 61 62 63 gives
// "abc". A length above MAX_MAP_STRING is refused before the read, which keeps the stack buffer
// from overflowing; a length equal to it still fits, since no terminator is added. On failure text
// is left empty.
bool ResourceManager::ReadStringRes(FILE* file, std::string* text)
{
    text->clear();
    unsigned char b[2];
    if (!ReadBytes(file, b, 2))
        return false;
    size_t length = size_t(b[0]) | size_t(b[1]) << 8;
    if (length > MAX_MAP_STRING)
        return false;
    char buffer[MAX_MAP_STRING];
    if (!ReadBytes(file, buffer, length))
        return false;
    // The text ends early at a zero byte.
    text->assign(buffer, strnlen(buffer, length));
    return true;
}

bool ResourceManager::ReadVectorRes(FILE* file, std::vector<int>* list)
{
    list->clear();
    uint32_t count;
    if (!ReadUInt32(file, &count))
        return false;
    // Checked before resize, so a damaged count cannot trigger a huge allocation. The product is
    // formed in 64 bits because in 32 bits a count of 0x40000000 times 4 would wrap to 0 and pass.
    if (count > 0 && uint64_t(count) * 4 > uint64_t(BytesLeft(file)))
        return false;
    list->resize(count);
    for (int& value : *list)
        if (!ReadInt32(file, &value))
            return false;
    return true;
}

// ReadAllMaps goes through this table in order. The atlas map must stay ahead of the atlas image
// map, whose entries look up their parents in mAtlasMap.
const ResourceManager::MapFile ResourceManager::kMapFiles[5] = {
    {"imageMap.dat", &ResourceManager::mImageMap},
    {"soundMap.dat", &ResourceManager::mSoundMap},
    {"fontMap.dat", &ResourceManager::mFontMap},
    {"atlasMap.dat", &ResourceManager::mAtlasMap},
    {"atlasImageMap.dat", &ResourceManager::mAtlasImageMap},
};

// The results of ReadRes are ignored here, so a damaged map does not keep the later ones from
// being read.
void ResourceManager::ReadAllMaps()
{
    for (const MapFile& map : kMapFiles)
        ReadRes(this->*map.mMap, mLoader->GetResourceDir("data_res/" + mResPathPrefix + map.mName));
}

// Reads a count and then that many records, each made of a common header, a body that depends on
// the type, and a trailer. A file that is missing or cannot be opened counts as success with
// nothing added. False means reading stopped early; records inserted before that stay in resMap.
bool ResourceManager::ReadRes(ResMap& resMap, const std::string& path)
{
    if (path.empty() || !mLoader->FileExists(path))
        return true;
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr)
        return true;
    FILE* f = file.get();

    int count;
    if (!ReadInt32(f, &count))
    {
        ReportDamage(path);
        return false;
    }
    // A zero or negative count runs no iteration and returns true.
    for (int i = 0; i < count; ++i)
    {
        BaseRes header;
        bool fromProgram = false;
        if (!ReadInt32(f, &header.mType) || !ReadStringRes(f, &header.mId) ||
            !ReadStringRes(f, &header.mGroup) || !ReadStringRes(f, &header.mPath) ||
            !ReadFlag(f, &fromProgram))
        {
            ReportDamage(path);
            return false;
        }

        // Owns the record until release() below, so each early return frees it.
        std::unique_ptr<BaseRes> res;
        switch (header.mType)
        {
        case RES_IMAGE:
            res = std::make_unique<ImageRes>();
            break;
        case RES_SOUND:
            res = std::make_unique<SoundRes>();
            break;
        case RES_FONT:
            res = std::make_unique<FontRes>();
            break;
        case RES_ATLAS:
            res = std::make_unique<AtlasRes>();
            break;
        case RES_ATLAS_IMAGE:
            res = std::make_unique<AtlasImageRes>();
            break;
        default:
            // Nothing after an unknown record can be trusted to line up.
            std::printf("ERROR: unknown resource type %d for res %s, reading stopped: %s\n", header.mType,
                        header.mId.c_str(), path.c_str());
            std::fflush(stdout);
            return false;
        }
        res->mId = header.mId;
        res->mGroup = header.mGroup;
        res->mPath = header.mPath;
        res->mFromProgram = fromProgram;

        bool bodyRead = false;
        // mType is not copied from the header, so this relies on each constructor setting the type
        // of its class.
        switch (res->mType)
        {
        case RES_IMAGE:
        case RES_ATLAS:
            bodyRead = ReadImageBody(f, static_cast<ImageRes*>(res.get()));
            break;
        case RES_SOUND:
            bodyRead = ReadSoundBody(f, static_cast<SoundRes*>(res.get()));
            break;
        case RES_FONT:
            bodyRead = ReadFontBody(f, static_cast<FontRes*>(res.get()));
            break;
        case RES_ATLAS_IMAGE:
        {
            AtlasImageRes* entry = static_cast<AtlasImageRes*>(res.get());
            std::string parent;
            bodyRead = ReadAtlasImageBody(f, entry, &parent);
            if (!bodyRead)
                break;
            // A damaged atlas map may hold other record types: only an atlas is a parent.
            auto atlas = mAtlasMap.find(parent);
            // An image without a parent is reported but kept, and reading goes on.
            if (atlas == mAtlasMap.end() || atlas->second->mType != RES_ATLAS)
            {
                std::printf("ERROR: no parent Atlas for res %s: \n", entry->mId.c_str());
                std::fflush(stdout);
            }
            else if (resMap.count(entry->mId) == 0)
            {
                // A duplicate is dropped below, so it is never linked into its atlas.
                entry->mAtlas = static_cast<AtlasRes*>(atlas->second);
                entry->mAtlas->mAtlasImages.push_back(entry);
            }
            break;
        }
        default:
            break;
        }

        uint32_t trailer = 0;
        bool trailerRead = bodyRead && ReadUInt32(f, &trailer);
        if (!trailerRead)
        {
            // The entry may already be linked into its atlas: unlink before dropping it.
            if (res->mType == RES_ATLAS_IMAGE)
            {
                AtlasImageRes* entry = static_cast<AtlasImageRes*>(res.get());
                // The link was made in this same iteration, so the entry is the last element and
                // pop_back removes exactly it. Without this the atlas would keep a pointer to a
                // freed object.
                if (entry->mAtlas != nullptr)
                    entry->mAtlas->mAtlasImages.pop_back();
            }
            ReportDamage(path);
            return false;
        }
        bool trailerGood = trailer == MAP_TRAILER;
        if (!trailerGood)
        {
            std::printf("___________ERROR: magic not read correctly %s: \n", res->mId.c_str());
            std::fflush(stdout);
        }
        // Ownership passes to InsertToMap, which deletes a duplicate, so the record must not be
        // used afterwards. One with a wrong trailer is still inserted, because its body was read
        // in full.
        InsertToMap(resMap, res.release());
        // Past a wrong trailer the records no longer line up.
        if (!trailerGood)
            return false;
    }
    return true;
}

// Takes ownership of res. The first definition of an id wins: emplace leaves an existing entry
// alone, the newcomer is deleted and false is returned.
bool ResourceManager::InsertToMap(ResMap& resMap, BaseRes* res)
{
    if (!resMap.emplace(res->mId, res).second)
    {
        std::printf("___________ERROR: resource already defined %s: \n", res->mId.c_str());
        std::fflush(stdout);
        delete res;
        return false;
    }
    // operator[] creates the group list on its first use. mCurResGroupList is left pointing at the
    // group of the latest inserted resource.
    mCurResGroupList = &mResGroupMap[res->mGroup];
    mCurResGroupList->push_back(res);
    return true;
}

} // namespace Vask
