#pragma once

#include "framework/core/SmartPtr.h"
#include "game/records/TrophyPage.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vask
{

class ConfigParser;
class VaskAppBase;

// The catalogue of challenges of both level packs, read from "levels/trophy.cfg": pages of
// five, pages 0 to 7 the first pack and 8 to 19 the second, each challenge under its unique id.
class TrophyMgr
{
  public:
    static constexpr int FIRST_PACK_PAGES = 8;

    explicit TrophyMgr(VaskAppBase* app);
    virtual ~TrophyMgr();
    TrophyMgr(const TrophyMgr&) = delete;
    TrophyMgr& operator=(const TrophyMgr&) = delete;

    // Master names resolve through the masters catalogue's lookup once it is set; before, through
    // the built-in list of master names.
    using CharacterLookup = std::function<int(const std::wstring& name)>;
    void SetCharacterLookup(CharacterLookup lookup) { mCharacterLookup = std::move(lookup); }

    void Clear();
    // Reads the bundle's "levels/trophy.cfg" (null path) or the given file. A reading error
    // leaves as ParserException with the message and its file-and-line trail.
    void Load(const char* path);
    void ReadConfig(const std::string& path);
    void ReadTrophyPage(ConfigParser& parser, bool unused);
    void ReadTrophyConfig(ConfigParser& parser, TrophyInfo* trophy);

    TrophyPage* GetTrophyPage(int page);
    TrophyInfo* GetTrophyInfoById(int id) const;
    int GetNumPages() const { return static_cast<int>(mPages.size()); }
    int GetNumTrophies() const { return static_cast<int>(mTrophyMap.size()); }
    int GetNumPagesCurGame() const;
    int GetNumTrophiesCurGame() const;

    // Positions in the name tables (letter case ignored); 24 and 15 when absent.
    static int GetStyleShotByName(const std::wstring& name);
    static int GetPowerupByName(const std::wstring& name);
    // Master id of a name; -1 when no master has it.
    int GetCharacterIdByName(const std::wstring& name) const;

    VaskAppBase* mApp;
    CharacterLookup mCharacterLookup;
    std::vector<TrophyPage> mPages;
    std::map<int, SmartPtr<TrophyInfo>> mTrophyMap;
};

} // namespace Vask
