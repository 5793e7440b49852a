/*
 * Turns the challenge configuration into pages and an index by id. Load picks the path, ReadConfig
 * walks the top-level groups, ReadTrophyPage handles one page with the challenges nested in it,
 * and ReadTrophyConfig stores one key of a challenge. The page and the id map each hold a SmartPtr
 * to the same challenge object. The order of the text matters: a page's short description reaches
 * only challenges that end after it, and opponents must be listed before their difficulties.
 */
#include "game/records/TrophyMgr.h"

#include "TarnLib/ConfigParser.h"
#include "framework/app/VaskPlatform.h"
#include "framework/core/VaskString.h"
#include "game/records/CatalogueReading.h"
#include "game/records/GameLevelPack.h"
#include "game/records/MasterNames.h"
#include "game/records/StringParserLists.h"

#include <cwctype>

namespace Vask
{

TrophyMgr::TrophyMgr(VaskAppBase* app) : mApp(app)
{
    Clear();
}

TrophyMgr::~TrophyMgr() = default;

void TrophyMgr::Clear()
{
    mPages.clear();
    mTrophyMap.clear();
}

void TrophyMgr::Load(const char* path)
{
    ReadConfig(path == nullptr ? GetResourceDir("levels/trophy.cfg") : std::string(path));
}

void TrophyMgr::ReadConfig(const std::string& path)
{
    // Clearing first makes a second load replace the catalogue. When reading throws, the pages
    // read up to then remain.
    Clear();
    ConfigParser parser(true);
    ReadWithTrail(parser,
                  [&]
                  {
                      parser.Open(path, true);
                      while (parser.ReadNext())
                      {
                          if (parser.GetType() != ConfigParser::TYPE_GROUP_START)
                              parser.Error(L"Unexpected stuff", true, true);
                          else if (parser.GroupTypeIs(L"Page", 1))
                              ReadTrophyPage(parser, false);
                          else
                              parser.ErrorUnexpectedGroupType();
                      }
                  });
}

// Reads up to the end of the page group. While trophy is set, keys belong to that challenge; while
// it is null, they belong to the page.
void TrophyMgr::ReadTrophyPage(ConfigParser& parser, bool)
{
    mPages.push_back(TrophyPage());
    // An index stays valid if mPages reallocates, which a pointer to the new page would not.
    const size_t pageIndex = mPages.size() - 1;
    mPages[pageIndex].mName = parser.GetGroupName();
    TrophyInfo* trophy = nullptr;
    while (parser.ReadNext())
    {
        TrophyPage& page = mPages[pageIndex];
        switch (parser.GetType())
        {
        case ConfigParser::TYPE_GROUP_START:
            if (!parser.GroupTypeIs(L"Trophy", 2))
            {
                parser.ErrorUnexpectedGroupType();
                return;
            }
            trophy = new TrophyInfo();
            page.mTrophies.emplace_back(trophy);
            trophy->mName = parser.GetGroupName();
            // The page being read is already counted, so the ninth page (index 8) is the first to
            // get pack 1, as 9 > 8. A LevelPackDusklen key in the challenge can still override
            // this.
            trophy->mLevelPack = GetNumPages() > FIRST_PACK_PAGES ? 1 : 0;
            break;
        case ConfigParser::TYPE_KEY:
            if (trophy != nullptr)
                ReadTrophyConfig(parser, trophy);
            else if (parser.KeyIs(L"Desc"))
                parser.GetValParser()->ReadString(page.mDesc, false, true);
            else if (parser.KeyIs(L"SmallDesc"))
                parser.GetValParser()->ReadString(page.mSmallDesc, false, true);
            else
                parser.ErrorUnexpectedKey();
            break;
        default:
            // With a challenge open, this closes it and the page goes on; otherwise it closes the
            // page.
            if (trophy == nullptr)
                return;
            // 0 stands for a missing id, so no challenge can use it.
            if (trophy->mId == 0)
            {
                parser.Error(L"Must specifty trophy id.", false, true);
                return;
            }
            // emplace does not overwrite: with a repeated id the first challenge keeps the map
            // entry and the second is reported.
            if (!mTrophyMap.emplace(trophy->mId, trophy).second)
            {
                parser.Error(StrFormat(L"Id already exists: %d", trophy->mId), false, true);
                return;
            }
            // Done at the end of the challenge, when its own SmallDesc key has had its chance to
            // be read.
            if (trophy->mSmallDesc.empty())
                trophy->mSmallDesc = page.mSmallDesc;
            trophy = nullptr;
            break;
        }
    }
}

namespace
{

// Leading hexadecimal digits of text as a number; fallback when there are none.
int ReadHexCount(const std::wstring& text, int fallback)
{
    int value = 0;
    size_t digits = 0;
    for (wchar_t c : text)
    {
        int digit;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        else
            break;
        // "1F" gives 1, then 1 * 16 + 15 = 31, and "10" gives 16. Unsigned arithmetic wraps when
        // there are too many digits, where signed overflow would be undefined.
        value = static_cast<int>(static_cast<unsigned>(value) * 16u + static_cast<unsigned>(digit));
        ++digits;
    }
    return digits == 0 ? fallback : value;
}

// Linear search in which the first match wins. An unknown name gives count, one past the last
// valid index, so a caller must test the result before indexing with it.
int IndexOfName(const wchar_t* const* names, int count, const std::wstring& name)
{
    for (int i = 0; i < count; ++i)
        if (wcsicmp(name.c_str(), names[i]) == 0)
            return i;
    return count;
}

} // namespace

int TrophyMgr::GetStyleShotByName(const std::wstring& name)
{
    return IndexOfName(styleshot_names, NUM_STYLESHOTS, name);
}

int TrophyMgr::GetPowerupByName(const std::wstring& name)
{
    return IndexOfName(powerup_names, NUM_POWERUP_TYPES, name);
}

int TrophyMgr::GetCharacterIdByName(const std::wstring& name) const
{
    return mCharacterLookup ? mCharacterLookup(name) : GetMasterIdByName(name);
}

// Stores the value of one key in the challenge. Plain integers, flags and texts go through the
// three tables; keys that need lists, checks or side effects follow as branches, and a key found
// in neither is reported.
void TrophyMgr::ReadTrophyConfig(ConfigParser& parser, TrophyInfo* trophy)
{
    StringParser& vp = *parser.GetValParser();
    // Master ids of a list of names, "None" (-2) or "Rand" (11).
    auto readMasters = [&](std::vector<int>& ids)
    {
        std::vector<std::wstring> names;
        StringParser_ReadStringList(vp, names, true);
        for (const std::wstring& name : names)
        {
            // The special words are matched before the lookup, whose negative result means an
            // unknown name; the -2 of None does not meet that test.
            int id;
            if (wcsicmp(name.c_str(), L"None") == 0)
                id = -2;
            else if (wcsicmp(name.c_str(), L"Rand") == 0)
                id = 11;
            else if ((id = GetCharacterIdByName(name)) < 0)
            {
                parser.Error(L"Character not found: " + name, true, true);
                return;
            }
            // Appended without clearing, so a second Characters line extends the first, whereas a
            // second Levels line replaces it.
            ids.push_back(id);
        }
    };
    // Pairs a key with a pointer to the member it fills, so one loop serves all the plain integers
    // and a new key needs only a new row.
    struct IntKey
    {
        const wchar_t* key;
        int TrophyInfo::*field;
    };
    static const IntKey intKeys[] = {
        {L"Id", &TrophyInfo::mId},
        {L"Balls", &TrophyInfo::mBalls},
        {L"NumOrange", &TrophyInfo::mNumOrange},
        {L"Lives", &TrophyInfo::mLives},
        {L"ScorePenaltyForNoOrange", &TrophyInfo::mScorePenaltyForNoOrange},
        {L"LevelPackDusklen", &TrophyInfo::mLevelPack},
        {L"StyleScoreReq", &TrophyInfo::mStyleScoreReq},
        {L"UniqueStyleShotsReq", &TrophyInfo::mUniqueStyleShotsReq},
    };
    struct BoolKey
    {
        const wchar_t* key;
        bool TrophyInfo::*field;
    };
    static const BoolKey boolKeys[] = {
        {L"ScoreReset", &TrophyInfo::mScoreReset},   {L"ClearLevel", &TrophyInfo::mClearLevel},
        {L"NoGreens", &TrophyInfo::mNoGreens},       {L"FreeballCovered", &TrophyInfo::mFreeballCovered},
        {L"NoFreeballs", &TrophyInfo::mNoFreeballs}, {L"NoForceWin", &TrophyInfo::mNoForceWin},
        {L"NoEndOnWin", &TrophyInfo::mNoEndOnWin},
    };
    struct TextKey
    {
        const wchar_t* key;
        std::wstring TrophyInfo::*field;
    };
    static const TextKey textKeys[] = {
        {L"Desc", &TrophyInfo::mDesc},
        {L"InGameDesc", &TrophyInfo::mInGameDesc},
        {L"SmallDesc", &TrophyInfo::mSmallDesc},
    };
    for (const IntKey& k : intKeys)
        if (parser.KeyIs(k.key))
        {
            trophy->*k.field = vp.ReadInt();
            return;
        }
    for (const BoolKey& k : boolKeys)
        if (parser.KeyIs(k.key))
        {
            trophy->*k.field = vp.ReadBool();
            return;
        }
    for (const TextKey& k : textKeys)
        if (parser.KeyIs(k.key))
        {
            vp.ReadString(trophy->*k.field, false, true);
            return;
        }

    if (parser.KeyIs(L"Levels"))
    {
        StringParser_ReadStringList(vp, trophy->mLevels, true);
        // Entries that begin with "rand" and the word "pick" skip the file check; "picks" would be
        // looked up as a level file.
        for (const std::string& entry : trophy->mLevels)
            if (!StrPrefixNoCase(entry.c_str(), "rand", 4) && strcasecmp(entry.c_str(), "pick") != 0 &&
                LevelFileMissing(entry))
            {
                parser.Error(L"Level file not found: " + StringToWString(entry), true, true);
                return;
            }
    }
    else if (parser.KeyIs(L"StyleShots"))
    {
        std::vector<std::wstring> names;
        StringParser_ReadStringList(vp, names, true);
        for (const std::wstring& name : names)
        {
            const int shot = GetStyleShotByName(name);
            if (shot >= NUM_STYLESHOTS)
            {
                parser.Error(L"Style Shot not found: " + name, true, true);
                return;
            }
            // Repeats act as a count: a shot listed twice adds 2 to its slot.
            ++trophy->mStyleShots[shot];
        }
    }
    else if (parser.KeyIs(L"Powerups"))
    {
        std::vector<std::wstring> entries;
        StringParser_ReadStringList(vp, entries, true);
        for (const std::wstring& entry : entries)
        {
            std::wstring name = entry;
            int count = 1;
            const size_t equals = entry.find(L'=');
            if (equals != std::wstring::npos)
            {
                // The count is hexadecimal, so "MagicHat=A" gives 10, and text without a leading
                // hexadecimal digit gives 1. No space may stand before the equals sign, since an
                // unquoted item ends at white space.
                count = ReadHexCount(entry.substr(equals + 1), 1);
                name = entry.substr(0, equals);
            }
            // These two names must match in letter case, unlike those of the table lookup below.
            // Their count is assigned, so a later entry replaces an earlier one.
            if (name == L"MagicHat")
                trophy->mMagicHats = count;
            else if (name == L"TripleScore")
                trophy->mTripleScores = count;
            else
            {
                const int power = GetPowerupByName(name);
                if (power >= NUM_POWERUP_TYPES)
                {
                    parser.Error(L"Powerup not found: " + name, true, true);
                    return;
                }
                // Repeated entries add up, and each adds one more than its count: a bare name adds
                // 2, "=3" adds 4.
                trophy->mPowerups[power] += count + 1;
            }
        }
    }
    else if (parser.KeyIs(L"Characters"))
        readMasters(trophy->mCharacters);
    else if (parser.KeyIs(L"Opponents"))
    {
        std::vector<int> ids;
        readMasters(ids);
        // The difficulty stays 0 unless an OpponentDifficulty line follows.
        for (int id : ids)
            trophy->mOpponents.push_back(OpponentInfo{id, 0});
    }
    else if (parser.KeyIs(L"OpponentDifficulty"))
    {
        std::vector<int> difficulties;
        StringParser_ReadIntList(vp, difficulties, true);
        // Difficulties pair with opponents by position, so the sizes must agree before the loop
        // below indexes mOpponents. Three opponents with two numbers is an error.
        if (difficulties.size() != trophy->mOpponents.size())
        {
            parser.Error(
                L"OpponentDifficulty must have same number of entries as the number of opponents.  And be "
                L"specified second.",
                true, true);
            return;
        }
        for (size_t i = 0; i < difficulties.size(); ++i)
            trophy->mOpponents[i].mDifficulty = difficulties[i];
    }
    else if (parser.KeyIs(L"ThumbnailOverride") || parser.KeyIs(L"BackgroundOverride"))
    {
        std::wstring text;
        vp.ReadString(text, false, true);
        (parser.KeyIs(L"ThumbnailOverride") ? trophy->mThumbnailOverride : trophy->mBackgroundOverride) =
            WStringToString(text);
    }
    else if (parser.KeyIs(L"ScoreReq") || parser.KeyIs(L"ScoreCeil"))
    {
        const int value = vp.ReadInt();
        (parser.KeyIs(L"ScoreReq") ? trophy->mScoreReq : trophy->mScoreCeil) = value;
        // A positive value turns the flag off even if a ScoreReset line set it earlier; a
        // ScoreReset line that comes later wins. 0 or less leaves the flag alone.
        if (value > 0)
            trophy->mScoreReset = false;
    }
    else if (parser.KeyIs(L"GravityMod") || parser.KeyIs(L"ProjSpeedMod"))
        (parser.KeyIs(L"GravityMod") ? trophy->mGravityMod : trophy->mProjSpeedMod) = vp.ReadFloat(1.0f);
    else
        parser.ErrorUnexpectedKey();
}

// The pointer reaches into mPages, so Clear or another load invalidates it. An index outside the
// pages read gives null.
TrophyPage* TrophyMgr::GetTrophyPage(int page)
{
    if (page < 0 || page >= GetNumPages())
        return nullptr;
    return &mPages[static_cast<size_t>(page)];
}

// Gives null for an unknown id. The plain pointer does not keep the challenge alive, so don't hold
// it across Clear.
TrophyInfo* TrophyMgr::GetTrophyInfoById(int id) const
{
    auto it = mTrophyMap.find(id);
    return it == mTrophyMap.end() ? nullptr : it->second.get();
}

int TrophyMgr::GetNumPagesCurGame() const
{
    // Fixed pack sizes, not counted from what was loaded: pages 8 to 19 make 12, and five
    // challenges a page make the 60 below.
    return GetGameLevelPack() == 1 ? 12 : 8;
}

int TrophyMgr::GetNumTrophiesCurGame() const
{
    return GetGameLevelPack() == 1 ? 60 : 40;
}

} // namespace Vask
