#pragma once

#include "framework/core/SmartPtr.h"
#include "framework/core/StringLessNoCase.h"
#include "game/records/StageInfo.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vask
{

class ConfigParser;
class PlayerInfo;
class VaskAppBase;

// The catalogue of the adventure's stages and levels of both level packs, read from
// "levels/stages.cfg": stages 0 to 10 are the first pack, 11 to 22 the second. Also holds the
// tips shown after a level and picks levels at random.
class StageMgr
{
  public:
    static constexpr int FIRST_PACK_STAGES = 11;
    static constexpr int LAST_STAGE = 22;

    explicit StageMgr(VaskAppBase* app);
    virtual ~StageMgr();
    StageMgr(const StageMgr&) = delete;
    StageMgr& operator=(const StageMgr&) = delete;

    void Clear();
    // Reads the bundle's "levels/stages.cfg" (null path) or the given file. A reading error
    // leaves as ParserException with the message and its file-and-line trail; what was read
    // before it stays.
    void Load(const char* path);
    void ReadConfig(const std::string& path);
    void ReadStageConfig(ConfigParser& parser, StageInfo* stage);
    void ReadKeyVal(ConfigParser& parser);

    StageInfo* GetStageInfo(int stage) const;
    LevelInfo* GetLevelInfoByName(const std::string& name) const;
    int GetNumStages() const { return static_cast<int>(mStages.size()); }
    int GetNumLevels() const { return static_cast<int>(mLevelMap.size()); }
    // 55 in the first level pack, 60 in the second.
    int GetNumLevelsCurGame() const;
    // Tip n modulo the number of tips; the empty string without tips.
    const std::wstring& GetTip(uint32_t n) const;
    int GetNumTips() const { return static_cast<int>(mTips.size()); }

    // Random choice: only levels before the furthest positions reached in each pack
    // (maxStage/maxLevel first pack, maxStage2/maxLevel2 second), never the one in
    // stage/level on entry, optionally skipping flagged levels, levels stamped fewer than
    // minAge stamps ago and the other pack. The choice lands in stage/level; nothing changes
    // when nothing qualifies, after a reset of the stamps when allowReset.
    void GetRandomLevel(int maxStage, int maxLevel, int maxStage2, int maxLevel2, int& stage, int& level,
                        bool skipExcluded, int minAge, bool allowReset, bool curPackOnly);
    // The same choice from a profile's furthest positions of both packs; the stamps are always
    // reset and the choice retried when nothing qualifies.
    void GetRandomLevel(const PlayerInfo* player, int& stage, int& level, bool skipExcluded, int minAge,
                        bool allowReset, bool curPackOnly);
    // Starts with no level to avoid; the chosen level, or null when nothing qualifies.
    LevelInfo* GetRandomLevel(const PlayerInfo* player, bool skipExcluded, int minAge, bool curPackOnly);
    void ResetLastUseTimes();
    void MarkLastUseTime(LevelInfo* level);

    VaskAppBase* mApp;
    int mUseCounter = 0;
    std::vector<SmartPtr<StageInfo>> mStages;
    std::map<std::string, SmartPtr<LevelInfo>, StringLessNoCase> mLevelMap;
    std::vector<std::wstring> mTips;
};

} // namespace Vask
