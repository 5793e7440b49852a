// The XML resource manifest reader.
#include "framework/resources/ResourceManager.h"

#include "framework/core/PathUtil.h"
#include "framework/core/VaskString.h"
#include "framework/resources/XMLElement.h"
#include "framework/resources/XMLParser.h"

#include <algorithm>
#include <cwchar>
#include <memory>

namespace Vask
{

namespace
{

// The pointer leads into the element's own attribute map, so it holds only while that element
// lives and stays unchanged. Null means the attribute is absent; one written with an empty value
// gives a pointer to an empty string.
const std::wstring* FindAttribute(const XMLElement& element, const wchar_t* name)
{
    auto it = element.mDecodedAttributes.find(name);
    return it == element.mDecodedAttributes.end() ? nullptr : &it->second;
}

// Tests presence alone. The value is not looked at, so nopal="false" counts the same as nopal="1".
bool HasAttribute(const XMLElement& element, const wchar_t* name)
{
    return FindAttribute(element, name) != nullptr;
}

// Leading blanks, an optional sign and the digits up to the first other character; no digits
// read as 0.
int ReadInteger(const std::wstring& value)
{
    return int(std::wcstol(value.c_str(), nullptr, 10));
}

// Replaces the list with one number per comma-separated piece, so it ends up with at least one
// entry. "10,20" gives 10 and 20, "5,,7" gives 5, 0 and 7, and an empty text gives a single 0.
void ReadIntVector(const std::wstring& text, std::vector<int>* list)
{
    list->clear();
    size_t pos = 0;
    for (;;)
    {
        // ReadInteger stops at the next comma by itself, so the rest of the text can be handed
        // over whole. After a trailing comma pos equals the length, which substr accepts, and the
        // empty piece adds a 0.
        list->push_back(ReadInteger(text.substr(pos)));
        size_t comma = text.find(L',', pos);
        if (comma == std::wstring::npos)
            break;
        pos = comma + 1;
    }
}

// 0 none, 1 once, 2 ping-pong, 3 loop; -1 for any other word.
int ReadAnimType(const std::wstring& value)
{
    // The position in this table is the value returned, so the order must not change. Case is
    // ignored: "PingPong" gives 2.
    static const wchar_t* const kWords[] = {L"none", L"once", L"pingpong", L"loop"};
    for (int i = 0; i < 4; ++i)
        if (wcsicmp(value.c_str(), kWords[i]) == 0)
            return i;
    return -1;
}

bool IsTag(const XMLElement& element)
{
    return element.mItemType == XMLElement::ITEM_START_TAG || element.mItemType == XMLElement::ITEM_END_TAG;
}

} // namespace

// Fills in the path, group and id, then registers the record in its type's map and in the current
// group's list. On false the record is in neither and still belongs to the caller, which deletes
// it. On true the map holds it, and a caller that fails later must leave it there for
// ReadManifestFrom to withdraw.
bool ResourceManager::ParseCommonResource(XMLElement& element, BaseRes* res, ResMap& map, bool hasPath)
{
    if (hasPath)
    {
        const std::wstring* pathValue = FindAttribute(element, L"path");
        if (pathValue == nullptr || pathValue->empty())
            return Fail("No path specified.");
        res->mAttributes = element.mDecodedAttributes;
        res->mFromProgram = false;
        std::string path = WStringToString(*pathValue);
        // A path starting with '!' is a marker and not a file below the default folder, so it is
        // kept as written. ParseFontResource relies on this to recognise "!sys:".
        if (!path.empty() && path[0] == '!')
        {
            res->mPath = path;
            if (path == "!program")
                res->mFromProgram = true;
        }
        else
        {
            // Plain concatenation: mDefaultPath is either empty or already ends in a slash. With
            // "images/" as default, path="logo" becomes "images/logo".
            res->mPath = mDefaultPath + path;
        }
    }

    std::string id;
    // The prefix goes before an explicit id and a derived one alike: prefix "IMAGE_" with
    // id="LOGO" registers "IMAGE_LOGO". Without an id attribute the name comes from mPath, which
    // must therefore be set first.
    if (const std::wstring* idValue = FindAttribute(element, L"id"))
        id = mDefaultIdPrefix + WStringToString(*idValue);
    else
        id = mDefaultIdPrefix + GetFileName(res->mPath, true);

    res->mGroup = mCurResGroup;
    res->mId = id;
    // Ids are unique per map, across groups: two images may not share one, but an image and a
    // sound may. A refused emplace leaves the earlier record in place, so the caller can delete
    // the new one without harm to the map.
    if (!map.emplace(id, res).second)
        return Fail("Resource already defined.");
    // ReadManifestFrom selects the list for each group; this lookup serves when none is selected,
    // as after a withdrawal.
    if (mCurResGroupList == nullptr)
        mCurResGroupList = &mResGroupMap[mCurResGroup];
    mCurResGroupList->push_back(res);
    return true;
}

// Shared by images and atlases, since AtlasRes derives from ImageRes. The record is already
// registered at this point, so a false return must not lead the caller to delete it.
bool ResourceManager::ParseImageResourceAttribs(XMLElement& element, ImageRes* res)
{
    res->mPalettize = !HasAttribute(element, L"nopal");
    res->mDDSurface = HasAttribute(element, L"ddsurface");
    bool accelerated = mLoader->Is3DAccelerated();
    // "nobits" applies in both cases, "nobits3d" only when the loader reports 3D acceleration and
    // "nobits2d" only when it does not. The choice is fixed at parse time.
    res->mNoBits = HasAttribute(element, L"nobits") || (accelerated && HasAttribute(element, L"nobits3d")) ||
                   (!accelerated && HasAttribute(element, L"nobits2d"));
    res->mFindAlpha = !HasAttribute(element, L"noalpha");
    if (const std::wstring* format = FindAttribute(element, L"format"))
    {
        // At most one of the four flags becomes true. An unknown format word leaves them all
        // false, just as a missing attribute does.
        res->mA4R4G4B4 = wcsicmp(format->c_str(), L"a4r4g4b4") == 0;
        res->mA8R8G8B8 = wcsicmp(format->c_str(), L"a8r8g8b8") == 0;
        res->mR5G6B5 = wcsicmp(format->c_str(), L"r5g6b5") == 0;
        res->mA1R5G5B5 = wcsicmp(format->c_str(), L"a1r5g5b5") == 0;
    }
    if (const std::wstring* properties = FindAttribute(element, L"properties"))
        res->mMinSubdivide = wcsicmp(properties->c_str(), L"minsubdivide") == 0;
    // The default path is put in front here without the '!' test that the main path gets.
    if (const std::wstring* alphaImage = FindAttribute(element, L"alphaimage"))
        res->mAlphaImage = mDefaultPath + WStringToString(*alphaImage);
    res->mAlphaColor = 0xFFFFFF;
    if (const std::wstring* alphaColor = FindAttribute(element, L"alphacolor"))
    {
        unsigned long color;
        // Read as hexadecimal, with or without a leading 0x: "FF0000" gives 0xFF0000. Text that
        // does not start with a hex number leaves the default set above.
        if (std::swscanf(alphaColor->c_str(), L"%lx", &color) == 1)
            res->mAlphaColor = uint32_t(color);
    }
    if (const std::wstring* variant = FindAttribute(element, L"variant"))
        res->mVariant = WStringToString(*variant);
    if (const std::wstring* alphaGrid = FindAttribute(element, L"alphagrid"))
        res->mAlphaGrid = mDefaultPath + WStringToString(*alphaGrid);
    const std::wstring* rows = FindAttribute(element, L"rows");
    res->mRows = rows != nullptr ? ReadInteger(*rows) : 1;
    const std::wstring* cols = FindAttribute(element, L"cols");
    res->mCols = cols != nullptr ? ReadInteger(*cols) : 1;

    AnimInfo& anim = res->mAnimInfo;
    anim.mAnimType = 0;
    if (const std::wstring* animValue = FindAttribute(element, L"anim"))
    {
        int type = ReadAnimType(*animValue);
        if (type < 0)
            return Fail("Invalid animation type.");
        anim.mAnimType = type;
    }
    // For an image without animation the delay and frame attributes are not read at all, and
    // Compute is not called.
    if (anim.mAnimType == 0)
        return true;

    int beginDelay = 0;
    int endDelay = 0;
    // A missing framedelay keeps the value AnimInfo starts with, while the begin and end delays
    // fall back to 0.
    if (const std::wstring* value = FindAttribute(element, L"framedelay"))
        anim.mFrameDelay = ReadInteger(*value);
    if (const std::wstring* value = FindAttribute(element, L"begindelay"))
        beginDelay = ReadInteger(*value);
    if (const std::wstring* value = FindAttribute(element, L"enddelay"))
        endDelay = ReadInteger(*value);
    if (const std::wstring* value = FindAttribute(element, L"perframedelay"))
        ReadIntVector(*value, &anim.mPerFrameDelay);
    if (const std::wstring* value = FindAttribute(element, L"framemap"))
        ReadIntVector(*value, &anim.mFrameMap);
    // The count passed is the larger of rows and columns, not their product: a strip of 1 row and
    // 8 columns passes 8. Both must have been read by now.
    anim.Compute(std::max(res->mRows, res->mCols), beginDelay, endDelay);
    return true;
}

bool ResourceManager::ParseImageResource(XMLElement& element)
{
    ImageRes* res = new ImageRes();
    // Only a record that was refused registration is deleted here. From then on the map refers to
    // it, so a failure in the attributes below just returns false.
    if (!ParseCommonResource(element, res, mImageMap, true))
    {
        delete res;
        return false;
    }
    ResolveResPath(res);
    return ParseImageResourceAttribs(element, res);
}

bool ResourceManager::ParseAtlasResource(XMLElement& element)
{
    AtlasRes* res = new AtlasRes();
    if (!ParseCommonResource(element, res, mAtlasMap, true))
    {
        delete res;
        return false;
    }
    ResolveResPath(res);
    // Selects the atlas that the following atlas-entry elements attach to. ParseResources clears
    // it at the atlas end tag, and ReadManifestFrom clears it when reading stops early.
    mCurAtlas = res;
    return ParseImageResourceAttribs(element, res);
}

bool ResourceManager::ParseSoundResource(XMLElement& element)
{
    SoundRes* res = new SoundRes();
    if (!ParseCommonResource(element, res, mSoundMap, true))
    {
        delete res;
        return false;
    }
    ResolveResPath(res);
    res->mSoundId = -1;
    // Replaces the constructor's 0.0, so a sound with no readable volume stays distinct from one
    // with volume="0".
    res->mVolume = -1.0;
    res->mPan = 0;
    if (const std::wstring* volume = FindAttribute(element, L"volume"))
    {
        double value;
        // The value is taken over only when a number was read: "0.5" sets 0.5, while "loud" leaves
        // -1.0.
        if (std::swscanf(volume->c_str(), L"%lf", &value) == 1)
            res->mVolume = value;
    }
    if (const std::wstring* pan = FindAttribute(element, L"pan"))
    {
        int value;
        if (std::swscanf(pan->c_str(), L"%d", &value) == 1)
            res->mPan = value;
    }
    return true;
}

bool ResourceManager::ParseFontResource(XMLElement& element)
{
    FontRes* res = new FontRes();
    if (!ParseCommonResource(element, res, mFontMap, true))
    {
        delete res;
        return false;
    }
    ResolveResPath(res);
    res->mFont.reset();
    res->mImage.reset();
    // Stored as written, without the default path that alphaimage and alphagrid receive.
    if (const std::wstring* image = FindAttribute(element, L"image"))
        res->mImagePath = WStringToString(*image);
    if (const std::wstring* tags = FindAttribute(element, L"tags"))
        res->mTags = WStringToString(*tags);
    // ParseCommonResource leaves "!sys:" paths unprefixed, so the marker is still at the front. A
    // path shorter than five characters simply compares unequal.
    if (res->mPath.compare(0, 5, "!sys:") != 0)
    {
        res->mSysFont = false;
        return true;
    }
    res->mSysFont = true;
    // Drops the five characters of the marker: "!sys:Arial" becomes "Arial".
    res->mPath = res->mPath.substr(5);
    const std::wstring* size = FindAttribute(element, L"size");
    if (size == nullptr)
        return Fail("SysFont needs point size");
    res->mSize = ReadInteger(*size);
    // Text without digits reads as 0, so size="big" is refused along with zero and negative sizes.
    if (res->mSize < 1)
        return Fail("SysFont needs point size");
    // The style flags are read for system fonts only; other fonts have returned above and keep
    // them false.
    res->mBold = HasAttribute(element, L"bold");
    res->mItalic = HasAttribute(element, L"italic");
    res->mShadow = HasAttribute(element, L"shadow");
    res->mUnderline = HasAttribute(element, L"underline");
    return true;
}

// Each attribute given replaces its default and does not add to it; one left out keeps the earlier
// value. The new defaults apply to the elements that follow, as records already read have their
// path and id built.
bool ResourceManager::ParseSetDefaults(XMLElement& element, bool allowPath)
{
    if (allowPath)
        if (const std::wstring* path = FindAttribute(element, L"path"))
            mDefaultPath = RemoveTrailingSlash(WStringToString(*path)) + "/";
    if (const std::wstring* prefix = FindAttribute(element, L"idprefix"))
        mDefaultIdPrefix = RemoveTrailingSlash(WStringToString(*prefix));
    return true;
}

// Registers the entry first, then reads its rectangle, grid and animation, and links it to
// mCurAtlas last. An entry that fails on the way is thus in the map and group list but not yet in
// its atlas.
bool ResourceManager::ParseAtlasImageResource(XMLElement& element)
{
    AtlasImageRes* res = new AtlasImageRes();
    if (!ParseCommonResource(element, res, mAtlasImageMap, false))
    {
        delete res;
        return false;
    }
    // Pairs each required attribute with its field and its error text. The fields are tried in
    // this order, so an entry lacking both x and width reports x.
    static const struct
    {
        const wchar_t* mName;
        int AtlasImageRes::*mField;
        const char* mMissing;
    } kRect[] = {
        {L"x", &AtlasImageRes::mX, "AtlasEntry needs a 'x' attribute."},
        {L"y", &AtlasImageRes::mY, "AtlasEntry needs a 'y' attribute."},
        {L"width", &AtlasImageRes::mWidth, "AtlasEntry needs a 'width' attribute."},
        {L"height", &AtlasImageRes::mHeight, "AtlasEntry needs a 'height' attribute."},
    };
    for (const auto& field : kRect)
    {
        const std::wstring* value = FindAttribute(element, field.mName);
        if (value == nullptr)
            return Fail(field.mMissing);
        res->*field.mField = ReadInteger(*value);
    }
    const std::wstring* rows = FindAttribute(element, L"rows");
    res->mRows = rows != nullptr ? ReadInteger(*rows) : 1;
    const std::wstring* cols = FindAttribute(element, L"cols");
    res->mCols = cols != nullptr ? ReadInteger(*cols) : 1;
    res->mAnimType = 0;
    if (const std::wstring* animValue = FindAttribute(element, L"anim"))
    {
        int type = ReadAnimType(*animValue);
        if (type < 0)
            return Fail("Invalid animation type.");
        res->mAnimType = type;
    }
    // Unlike an image, an entry keeps the raw delays and lists in its own fields, and nothing is
    // computed from them here.
    if (res->mAnimType != 0)
    {
        if (const std::wstring* value = FindAttribute(element, L"framedelay"))
            res->mFrameDelay = ReadInteger(*value);
        if (const std::wstring* value = FindAttribute(element, L"begindelay"))
            res->mBeginDelay = ReadInteger(*value);
        if (const std::wstring* value = FindAttribute(element, L"enddelay"))
            res->mEndDelay = ReadInteger(*value);
        if (const std::wstring* value = FindAttribute(element, L"perframedelay"))
            ReadIntVector(*value, &res->mPerFrameDelay);
        if (const std::wstring* value = FindAttribute(element, L"framemap"))
            ReadIntVector(*value, &res->mFrameMap);
    }
    if (mCurAtlas == nullptr)
        return false;
    res->mAtlas = mCurAtlas;
    // Appending keeps the entries in manifest order. The atlas gets a plain pointer; the record
    // itself is held by mAtlasImageMap.
    mCurAtlas->mAtlasImages.push_back(res);
    return true;
}

// Reads one group's elements up to and including its end tag, then returns true. It needs
// mXMLParser and the current group set up by ReadManifestFrom. A false return may come without a
// recorded error, when NextElement has nothing more to give; the caller tells the cases apart with
// HadError.
bool ResourceManager::ParseResources()
{
    for (;;)
    {
        XMLElement element;
        if (!mXMLParser->NextElement(&element))
            return false;

        if (element.mItemType == XMLElement::ITEM_START_TAG)
        {
            const std::wstring& name = element.mValue;
            // Element names are compared exactly, so "Image" is an invalid section, although the
            // words for anim and format ignore case.
            if (name == L"image" || name == L"sound" || name == L"font" || name == L"SetDefaults")
            {
                bool ok;
                if (name == L"image")
                    ok = ParseImageResource(element);
                else if (name == L"sound")
                    ok = ParseSoundResource(element);
                else if (name == L"font")
                    ok = ParseFontResource(element);
                else
                {
                    ok = ParseSetDefaults(element, true);
                    // Remembers the group-level prefix, because a SetDefaults inside an atlas
                    // changes mDefaultIdPrefix for that atlas's entries.
                    mGroupIdPrefix = mDefaultIdPrefix;
                }
                if (!ok)
                    return false;
                XMLElement next;
                if (!mXMLParser->NextElement(&next))
                    return false;
                // These elements hold nothing: the very next item must be an end tag, so a child
                // element or text inside them stops the read.
                if (next.mItemType != XMLElement::ITEM_END_TAG)
                    return Fail("Unexpected element found.");
            }
            else if (name == L"atlas")
            {
                if (!ParseAtlasResource(element))
                    return false;
                XMLElement item;
                if (!mXMLParser->NextElement(&item))
                    return false;
                if (item.mItemType == XMLElement::ITEM_END_TAG)
                    return Fail("Atlas should contain AtlasEntry elements.");
                for (;;)
                {
                    // Tested ahead of the general end tag case, which would otherwise swallow the
                    // atlas's own end. A second atlas start tag in here means the first was not
                    // closed.
                    if (IsTag(item) && item.mValue == L"atlas")
                    {
                        if (item.mItemType != XMLElement::ITEM_END_TAG)
                            return Fail("Atlas end element not found.");
                        // Undoes a prefix set inside the atlas. With "IMAGE_" set for the group
                        // and "IMAGE_UI_" in the atlas, the next image is prefixed "IMAGE_" again.
                        mDefaultIdPrefix = mGroupIdPrefix;
                        mCurAtlas = nullptr;
                        break;
                    }
                    if (item.mItemType == XMLElement::ITEM_END_TAG)
                    {
                        // End tags of the entries are passed over.
                    }
                    else if (item.mItemType == XMLElement::ITEM_START_TAG && item.mValue == L"SetDefaults")
                    {
                        // Entries have no path of their own, so a path attribute on a SetDefaults
                        // in an atlas is ignored.
                        if (!ParseSetDefaults(item, false))
                            return false;
                    }
                    else if (item.mItemType == XMLElement::ITEM_START_TAG && item.mValue == L"atlas-entry")
                    {
                        if (!ParseAtlasImageResource(item))
                            return false;
                    }
                    else
                    {
                        // Text and other kinds of item are errors here, whereas the group level
                        // passes over items that are neither tags nor text.
                        return Fail("Atlas group should only contain AtlasEntry and SetDefaults elements.");
                    }
                    // Starts each read from an empty element, so no attribute of the previous
                    // entry can appear on the next one.
                    item = XMLElement();
                    if (!mXMLParser->NextElement(&item))
                        return false;
                }
            }
            else
            {
                return Fail("Invalid Section '" + WStringToString(name) + "'");
            }
        }
        else if (element.mItemType == XMLElement::ITEM_TEXT)
        {
            return Fail("Element Not Expected '" + WStringToString(element.mValue) + "'");
        }
        else if (element.mItemType == XMLElement::ITEM_END_TAG)
        {
            mGroupIdPrefix.clear();
            return true;
        }
    }
}

bool ResourceManager::ReadManifest(const std::string& path)
{
    XMLParser parser;
    // Cleared before opening: the first error recorded is the one kept, so an older one would hide
    // a failure to open. Such a failure returns before any record is touched.
    mError.clear();
    mHasFailed = false;
    if (!parser.OpenFile(path))
        return Fail("Failed to open manifest: " + path);
    return ReadManifestFrom(parser);
}

bool ResourceManager::ReadManifestText(const std::string& text)
{
    XMLParser parser;
    mError.clear();
    mHasFailed = false;
    // The text is UTF-8; the parser reads wide characters.
    parser.SetStringSource(StringToWString(text));
    return ReadManifestFrom(parser);
}

// Walks the root and its groups, leaving each group's content to ParseResources, and decides at
// the end whether the new records stay. Each way out of the loop leads to the clean-up below it,
// so errors break and do not return.
bool ResourceManager::ReadManifestFrom(XMLParser& parser)
{
    // Remembers the existing records by address, not by id. None of them is deleted during the
    // read, so a new record cannot reuse an address from this set.
    std::set<BaseRes*> before;
    for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap, &mAtlasMap, &mAtlasImageMap})
        for (auto& entry : *map)
            before.insert(entry.second);

    mError.clear();
    mHasFailed = false;
    mDefaultPath.clear();
    mDefaultIdPrefix.clear();
    mGroupIdPrefix.clear();
    mCurAtlas = nullptr;
    mXMLParser = &parser;

    // Called when NextElement returns false, which means either a parser failure or input that ran
    // out; only the first has a message of its own.
    auto inputError = [&]()
    {
        if (parser.HasFailed())
            return Fail(WStringToString(parser.GetErrorText()));
        return Fail("Unexpected end of manifest.");
    };

    // Becomes true only at the root's end tag, so leaving the loop in any other way withdraws the
    // new records.
    bool ok = false;
    bool inRoot = false;
    for (;;)
    {
        XMLElement element;
        if (!parser.NextElement(&element))
        {
            inputError();
            break;
        }
        if (element.mItemType == XMLElement::ITEM_TEXT)
        {
            Fail("Element Not Expected '" + WStringToString(element.mValue) + "'");
            break;
        }
        // ParseResources consumes the end tag of its group, so one that arrives here after the
        // groups closes the root.
        if (element.mItemType == XMLElement::ITEM_END_TAG)
        {
            // The root's end: only comments and instructions may follow.
            ok = true;
            XMLElement rest;
            while (parser.NextElement(&rest))
            {
                if (rest.mItemType == XMLElement::ITEM_START_TAG || rest.mItemType == XMLElement::ITEM_TEXT)
                {
                    ok = Fail("Manifest has content after its root element.");
                    break;
                }
                rest = XMLElement();
            }
            // The loop above also stops when the parser fails, which would otherwise pass for a
            // clean end of input.
            if (ok && parser.HasFailed())
                ok = Fail(WStringToString(parser.GetErrorText()));
            break;
        }
        if (element.mItemType != XMLElement::ITEM_START_TAG)
            continue;
        // The first start tag is taken as the root, whatever its name.
        if (!inRoot)
        {
            inRoot = true;
            continue;
        }
        if (element.mValue != L"Resources")
        {
            Fail("Invalid Section '" + WStringToString(element.mValue) + "'");
            break;
        }
        const std::wstring* group = FindAttribute(element, L"id");
        if (group == nullptr || group->empty())
        {
            Fail("Resources element needs an 'id' attribute.");
            break;
        }
        mCurResGroup = WStringToString(*group);
        // Elements of a std::map stay where they are when others are added, so this pointer holds
        // while more groups are created. A second Resources element with the same id appends to
        // the same list.
        mCurResGroupList = &mResGroupMap[mCurResGroup];
        if (!ParseResources())
        {
            // Supplies a message only when ParseResources recorded none, which keeps a more exact
            // one.
            if (!HadError())
                inputError();
            break;
        }
        // The image, atlas, sound and font readers ignore what ResolveResPath returns, so an error
        // can be on record even though ParseResources returned true.
        if (HadError())
            break;
    }

    // The parser is a local of the calling function, so the pointer must not outlive this read.
    mXMLParser = nullptr;
    mCurAtlas = nullptr;
    if (ok && !HadError())
        return true;
    WithdrawRecordsAfter(before);
    return false;
}

// Removes each record not in keep. All pointers to the dropped records go first, from the group
// lists and from atlases that stay, and only then are the records deleted.
void ResourceManager::WithdrawRecordsAfter(const std::set<BaseRes*>& keep)
{
    std::set<BaseRes*> dropped;
    for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap, &mAtlasMap, &mAtlasImageMap})
        for (auto& entry : *map)
            if (keep.count(entry.second) == 0)
                dropped.insert(entry.second);
    if (dropped.empty())
        return;

    for (auto& group : mResGroupMap)
        group.second.remove_if([&](BaseRes* res) { return dropped.count(res) != 0; });
    for (BaseRes* res : dropped)
    {
        if (res->mType != RES_ATLAS_IMAGE)
            continue;
        AtlasImageRes* entry = static_cast<AtlasImageRes*>(res);
        // An atlas that is dropped as well takes its list with it. This must run before the
        // deletion below, since it reads mAtlas and the dropped set while all the records still
        // exist.
        if (entry->mAtlas != nullptr && dropped.count(entry->mAtlas) == 0)
        {
            auto& list = entry->mAtlas->mAtlasImages;
            list.erase(std::remove(list.begin(), list.end(), entry), list.end());
        }
    }
    // Atlases go before their entries, so an atlas's entry pointers are still valid when its
    // DeleteResource runs. An entry's DeleteResource is the empty base one and does not follow its
    // mAtlas, which may be gone by then.
    for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap, &mAtlasMap, &mAtlasImageMap})
    {
        for (auto it = map->begin(); it != map->end();)
        {
            if (dropped.count(it->second) != 0)
            {
                it->second->DeleteResource();
                delete it->second;
                // erase returns the following position, which is why the loop header does not
                // advance the iterator.
                it = map->erase(it);
            }
            else
            {
                ++it;
            }
        }
    }
    // The member lists changed under any selected position.
    mCurResGroupList = nullptr;
}

} // namespace Vask
