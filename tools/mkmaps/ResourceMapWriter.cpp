/*
 * Turns a resource manager's records into the bytes of the binary resource maps and puts them on
 * disk. WriteAllMaps calls EncodeMap for each of the five maps; EncodeMap settles the record order
 * and hands each record to EncodeRecord, which writes its fields through an Encoder that appends
 * to one string. Fields go out in a fixed order with no names, so a reader must take them in the
 * same order and widths.
 */
#include "tools/mkmaps/ResourceMapWriter.h"

#include "framework/core/PathUtil.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>

namespace Vask::ResourceMaps
{

namespace
{

// Appends fields to a string it does not own, which must outlive it. Numbers go out low byte first
// whatever the host's order: UInt32(0x01020304) gives 04 03 02 01, and Int32(-1) four FF bytes.
class Encoder
{
  public:
    explicit Encoder(std::string* out) : mOut(out) {}

    void UInt32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            mOut->push_back(char((value >> (8 * i)) & 0xFF));
    }
    void Int32(int value) { UInt32(uint32_t(value)); }
    void Flag(bool value) { mOut->push_back(value ? 1 : 0); }
    void Double(double value)
    {
        // The bit pattern is copied rather than the value converted, so nothing is rounded; 1.0
        // gives six zero bytes, then F0 3F.
        uint64_t raw;
        std::memcpy(&raw, &value, sizeof raw);
        for (int i = 0; i < 8; ++i)
            mOut->push_back(char((raw >> (8 * i)) & 0xFF));
    }
    void Zeros(size_t count) { mOut->append(count, '\0'); }
    // Writes a two-byte length, low byte first, then the text without a terminator: "ab" becomes
    // 02 00 61 62. Both checks come before the first byte, so a refused string adds nothing; id
    // serves only the error text.
    bool String(const std::string& text, const std::string& id, std::string* error)
    {
        if (text.size() > ResourceManager::MAX_MAP_STRING)
        {
            *error = "string longer than 255 bytes in resource " + id;
            return false;
        }
        if (text.find('\0') != std::string::npos)
        {
            *error = "string with a zero byte in resource " + id;
            return false;
        }
        mOut->push_back(char(text.size() & 0xFF));
        mOut->push_back(char(text.size() >> 8));
        mOut->append(text);
        return true;
    }
    void IntList(const std::vector<int>& list)
    {
        UInt32(uint32_t(list.size()));
        for (int value : list)
            Int32(value);
    }

  private:
    std::string* mOut;
};

// Writes the fields common to all records, then those of the type, then the trailer. The type goes
// first because the layout after the common fields depends on it. On false, the fields already
// written stay in the output, so the caller must drop it.
bool EncodeRecord(Encoder& out, const ResourceManager::BaseRes* res, std::string* error)
{
    const std::string& id = res->mId;
    out.Int32(res->mType);
    if (!out.String(res->mId, id, error) || !out.String(res->mGroup, id, error) ||
        !out.String(res->mPath, id, error))
        return false;
    out.Flag(res->mFromProgram);
    switch (res->mType)
    {
    case ResourceManager::RES_IMAGE:
    case ResourceManager::RES_ATLAS:
    {
        auto* image = static_cast<const ResourceManager::ImageRes*>(res);
        if (!out.String(image->mAlphaImage, id, error) || !out.String(image->mAlphaGrid, id, error) ||
            !out.String(image->mVariant, id, error))
            return false;
        for (bool flag :
             {image->mFindAlpha, image->mPalettize, image->mA4R4G4B4, image->mA8R8G8B8, image->mR5G6B5,
              image->mA1R5G5B5, image->mDDSurface, image->mNoBits, image->mMinSubdivide})
            out.Flag(flag);
        out.Int32(image->mRows);
        out.Int32(image->mCols);
        out.UInt32(image->mAlphaColor);
        out.Int32(image->mAnimInfo.mAnimType);
        out.Int32(image->mAnimInfo.mFrameDelay);
        out.Int32(image->mAnimInfo.mNumCels);
        out.Zeros(24);
        out.Int32(image->mAnimInfo.mTotalAnimTime);
        break;
    }
    case ResourceManager::RES_SOUND:
    {
        auto* sound = static_cast<const ResourceManager::SoundRes*>(res);
        // A map describes sounds that are not loaded.
        out.Int32(-1);
        out.Double(sound->mVolume);
        out.Int32(sound->mPan);
        break;
    }
    case ResourceManager::RES_FONT:
    {
        auto* font = static_cast<const ResourceManager::FontRes*>(res);
        if (!out.String(font->mImagePath, id, error) || !out.String(font->mTags, id, error))
            return false;
        for (bool flag : {font->mSysFont, font->mBold, font->mItalic, font->mUnderline, font->mShadow})
            out.Flag(flag);
        out.Int32(font->mSize);
        break;
    }
    case ResourceManager::RES_ATLAS_IMAGE:
    {
        auto* entry = static_cast<const ResourceManager::AtlasImageRes*>(res);
        for (int value : {entry->mX, entry->mY, entry->mWidth, entry->mHeight, entry->mRows, entry->mCols,
                          entry->mAnimType, entry->mFrameDelay, entry->mBeginDelay, entry->mEndDelay})
            out.Int32(value);
        out.IntList(entry->mPerFrameDelay);
        out.IntList(entry->mFrameMap);
        // The atlas is stored by its id, as a pointer means nothing in a file; an entry without an
        // atlas stores an empty string.
        if (!out.String(entry->mAtlas != nullptr ? entry->mAtlas->mId : std::string(), id, error))
            return false;
        break;
    }
    default:
        *error = "unknown record type " + std::to_string(res->mType) + " of resource " + id;
        return false;
    }
    out.UInt32(ResourceManager::MAP_TRAILER);
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error)
{
    std::string temp = path + ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr)
    {
        *error = "cannot write " + temp;
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The call stands left of && so that it runs even after a failed write; the same holds for
    // fclose, which has to release the file in either case.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0)
    {
        std::remove(temp.c_str());
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

bool EncodeMap(const ResourceManager& manager, const ResourceManager::ResMap& map, std::string* bytes,
               std::string* error)
{
    std::vector<const ResourceManager::BaseRes*> order;
    std::set<const ResourceManager::BaseRes*> listed;
    for (const auto& group : manager.mResGroupMap)
    {
        for (const ResourceManager::BaseRes* res : group.second)
        {
            // A group can list records of several maps, so a member counts only when this map
            // holds that very record under its id; a record of another map with the same id fails
            // the pointer test. The set drops repeats, so a record in two groups is written once,
            // at its first place.
            auto it = map.find(res->mId);
            if (it != map.end() && it->second == res && listed.insert(res).second)
                order.push_back(res);
        }
    }
    for (const auto& entry : map)
        if (listed.insert(entry.second).second)
            order.push_back(entry.second);

    bytes->clear();
    Encoder out(bytes);
    out.Int32(int(order.size()));
    for (const ResourceManager::BaseRes* res : order)
        if (!EncodeRecord(out, res, error))
            return false;
    return true;
}

bool WriteAllMaps(const ResourceManager& manager, const std::string& folder, std::string* error)
{
    // All five maps are encoded before the folder is touched, so a record that cannot be stored
    // leaves the files there as they were.
    std::string files[5];
    for (int i = 0; i < 5; ++i)
        if (!EncodeMap(manager, manager.*ResourceManager::kMapFiles[i].mMap, &files[i], error))
            return false;
    MkDir(folder);
    std::string dir = AddTrailingSlash(folder);
    for (int i = 0; i < 5; ++i)
        if (!WriteFileAtomically(dir + ResourceManager::kMapFiles[i].mName, files[i], error))
            return false;
    return true;
}

} // namespace Vask::ResourceMaps
