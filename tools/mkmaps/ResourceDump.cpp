/*
 * Turns the records held by a ResourceManager into a text listing, and fills a manager from a
 * folder of map files. Both entry points walk ResourceManager::kMapFiles, whose entries pair a
 * file name with a pointer to the manager's map member, so reading and listing follow the same
 * order. DumpRecords prints one section per map, a line per record through DumpRecord, and then
 * the groups with their members sorted by map. The manager must be filled before DumpRecords is
 * called, as the listing shows only what its maps and groups hold at that moment.
 */
#include "tools/mkmaps/ResourceDump.h"

#include "framework/core/PathUtil.h"
#include "tools/mkmaps/ResourceMapWriter.h"

#include <cstdio>
#include <sstream>

namespace Vask::ResourceMaps
{

namespace
{

// Keeps each string on one line of printable ASCII: a newline becomes \x0A, and a UTF-8 é becomes
// \xC3\xA9. The loop variable is unsigned because a negative char would pass the 0x20 test and be
// sign-extended by the %02X.
std::string Quote(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text)
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += char(c);
        }
        else if (c < 0x20 || c >= 0x7F)
        {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
        else
        {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string List(const std::vector<int>& list)
{
    std::string out;
    for (size_t i = 0; i < list.size(); ++i)
        out += (i ? "," : "") + std::to_string(list[i]);
    return out;
}

// The casts below are unchecked, so mType must match the real type of the record. A type without a
// case gets the common fields only.
void DumpRecord(std::ostream& out, const ResourceManager::BaseRes* res)
{
    out << "  " << Quote(res->mId) << " type=" << res->mType << " group=" << Quote(res->mGroup)
        << " path=" << Quote(res->mPath) << " program=" << res->mFromProgram;
    switch (res->mType)
    {
    case ResourceManager::RES_IMAGE:
    case ResourceManager::RES_ATLAS:
    {
        auto* image = static_cast<const ResourceManager::ImageRes*>(res);
        char color[16];
        // Six digits are a minimum: 0xFF prints as 0x0000FF, while a value with its top byte set
        // prints eight.
        std::snprintf(color, sizeof color, "0x%06X", unsigned(image->mAlphaColor));
        out << " alphaimage=" << Quote(image->mAlphaImage) << " alphagrid=" << Quote(image->mAlphaGrid)
            << " variant=" << Quote(image->mVariant) << " findalpha=" << image->mFindAlpha
            << " palettize=" << image->mPalettize << " a4r4g4b4=" << image->mA4R4G4B4
            << " a8r8g8b8=" << image->mA8R8G8B8 << " r5g6b5=" << image->mR5G6B5
            << " a1r5g5b5=" << image->mA1R5G5B5 << " ddsurface=" << image->mDDSurface
            << " nobits=" << image->mNoBits << " minsubdivide=" << image->mMinSubdivide
            << " rows=" << image->mRows << " cols=" << image->mCols << " alphacolor=" << color
            << " anim=" << image->mAnimInfo.mAnimType << " framedelay=" << image->mAnimInfo.mFrameDelay
            << " cels=" << image->mAnimInfo.mNumCels << " total=" << image->mAnimInfo.mTotalAnimTime;
        if (res->mType == ResourceManager::RES_ATLAS)
        {
            out << " entries=";
            auto* atlas = static_cast<const ResourceManager::AtlasRes*>(res);
            for (size_t i = 0; i < atlas->mAtlasImages.size(); ++i)
                out << (i ? "," : "") << Quote(atlas->mAtlasImages[i]->mId);
        }
        break;
    }
    case ResourceManager::RES_SOUND:
    {
        auto* sound = static_cast<const ResourceManager::SoundRes*>(res);
        char volume[40];
        // 17 significant digits let a double be read back exactly, so volumes that differ slightly
        // also differ in the listing; 0.1 prints as 0.10000000000000001.
        std::snprintf(volume, sizeof volume, "%.17g", sound->mVolume);
        out << " soundid=" << sound->mSoundId << " volume=" << volume << " pan=" << sound->mPan;
        break;
    }
    case ResourceManager::RES_FONT:
    {
        auto* font = static_cast<const ResourceManager::FontRes*>(res);
        out << " imagepath=" << Quote(font->mImagePath) << " tags=" << Quote(font->mTags)
            << " sysfont=" << font->mSysFont << " bold=" << font->mBold << " italic=" << font->mItalic
            << " underline=" << font->mUnderline << " shadow=" << font->mShadow << " size=" << font->mSize;
        break;
    }
    case ResourceManager::RES_ATLAS_IMAGE:
    {
        auto* entry = static_cast<const ResourceManager::AtlasImageRes*>(res);
        // A missing parent prints as a bare none, which can't be confused with an atlas whose id
        // is "none", since ids are quoted.
        out << " x=" << entry->mX << " y=" << entry->mY << " width=" << entry->mWidth
            << " height=" << entry->mHeight << " rows=" << entry->mRows << " cols=" << entry->mCols
            << " anim=" << entry->mAnimType << " framedelay=" << entry->mFrameDelay
            << " begindelay=" << entry->mBeginDelay << " enddelay=" << entry->mEndDelay
            << " perframedelay=" << List(entry->mPerFrameDelay) << " framemap=" << List(entry->mFrameMap)
            << " parent=" << (entry->mAtlas != nullptr ? Quote(entry->mAtlas->mId) : std::string("none"));
        break;
    }
    default:
        break;
    }
    out << "\n";
}

} // namespace

std::string DumpRecords(const ResourceManager& manager)
{
    std::ostringstream out;
    for (const ResourceManager::MapFile& file : ResourceManager::kMapFiles)
    {
        const ResourceManager::ResMap& map = manager.*file.mMap;
        out << "[" << file.mName << "] " << map.size() << " records\n";
        for (const auto& entry : map)
            DumpRecord(out, entry.second);
    }
    out << "[groups]\n";
    for (const auto& group : manager.mResGroupMap)
    {
        if (group.second.empty())
            continue;
        out << "  " << Quote(group.first) << ":";
        for (const ResourceManager::MapFile& file : ResourceManager::kMapFiles)
        {
            const ResourceManager::ResMap& map = manager.*file.mMap;
            std::string members;
            for (const ResourceManager::BaseRes* res : group.second)
            {
                // Comparing the pointer as well as the id matters when two maps hold the same id:
                // the record is then listed only under the map that holds this very object.
                auto it = map.find(res->mId);
                if (it != map.end() && it->second == res)
                    members += (members.empty() ? "" : ",") + Quote(res->mId);
            }
            if (!members.empty())
                out << " " << file.mName << "=" << members;
        }
        out << "\n";
    }
    return out.str();
}

bool ReadMapFolder(ResourceManager& manager, const std::string& folder)
{
    std::string dir = AddTrailingSlash(folder);
    bool ok = true;
    // ReadRes stands left of the && so that it runs for every file even after a failure. With ok
    // first, one bad file would skip the rest and their records would be absent from the dump.
    for (const ResourceManager::MapFile& file : ResourceManager::kMapFiles)
        ok = manager.ReadRes(manager.*file.mMap, dir + file.mName) && ok;
    return ok;
}

} // namespace Vask::ResourceMaps
