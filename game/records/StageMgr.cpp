/*
 * Builds the level catalogue from a config file and picks random levels from it. ReadConfig
 * empties everything, then sends the keys inside a Stage group to ReadStageConfig and those
 * outside to ReadKeyVal. A level is held by its stage's list and by a name map, which share the
 * same object, so a flag set through one is seen through the other. Random picks filter on these
 * flags and on use stamps taken from a shared counter, and the stage and level numbers written
 * during reading lead back to the choice.
 */
#include "game/records/StageMgr.h"

#include "TarnLib/ConfigParser.h"
#include "framework/app/VaskPlatform.h"
#include "framework/core/MTRand.h"
#include "framework/core/VaskString.h"
#include "game/records/CatalogueReading.h"
#include "game/records/GameLevelPack.h"
#include "game/records/PlayerInfo.h"

namespace Vask
{

StageMgr::StageMgr(VaskAppBase* app) : mApp(app) {}

StageMgr::~StageMgr() = default;

void StageMgr::Clear()
{
    mUseCounter = 0;
    mStages.clear();
    mLevelMap.clear();
    mTips.clear();
}

void StageMgr::Load(const char* path)
{
    ReadConfig(path == nullptr ? GetResourceDir("levels/stages.cfg") : std::string(path));
}

void StageMgr::ReadConfig(const std::string& path)
{
    // A second reading replaces the first instead of adding to it, because stage numbers come from
    // the list's size.
    Clear();
    ConfigParser parser(true);
    ReadWithTrail(parser,
                  [&]
                  {
                      parser.Open(path, true);
                      StageInfo* stage = nullptr;
                      while (parser.ReadNext())
                      {
                          switch (parser.GetType())
                          {
                          case ConfigParser::TYPE_GROUP_START:
                              if (!parser.GroupTypeIs(L"Stage", 1))
                              {
                                  parser.ErrorUnexpectedGroupType();
                                  break;
                              }
                              stage = new StageInfo();
                              // Added before its keys are read, since ReadStageConfig takes the
                              // stage number from the count.
                              mStages.emplace_back(stage);
                              break;
                          case ConfigParser::TYPE_KEY:
                              if (stage != nullptr)
                                  ReadStageConfig(parser, stage);
                              else
                                  ReadKeyVal(parser);
                              break;
                          default:
                              // The end of a group lands here; with no current stage, the keys
                              // that follow go to ReadKeyVal.
                              stage = nullptr;
                              break;
                          }
                      }
                  });
}

namespace
{

// The text-list index of "StageDialog" and "Credit": 1 to 5 in the file.
int ReadTextNum(ConfigParser& parser, StringParser* vp)
{
    const int num = vp->ReadInt() - 1;
    vp->CheckNextChar(L',');
    if (num < 0 || num >= StageInfo::NUM_TEXT_LISTS)
        parser.Error(L"Invalid text num.", true, true);
    return num;
}

} // namespace

void StageMgr::ReadStageConfig(ConfigParser& parser, StageInfo* stage)
{
    StringParser* vp = parser.GetValParser();
    if (parser.KeyIs(L"Level"))
    {
        std::wstring name;
        vp->ReadString(name, true, false);
        LevelInfo* level = new LevelInfo();
        stage->mLevels.emplace_back(level);
        level->mName = WStringToString(name);
        // The level and its stage are already in their lists, so count minus one is their own
        // position: the third level of the first stage gets level 2, stage 0.
        level->mLevelNum = stage->GetNumLevels() - 1;
        level->mStageNum = GetNumStages() - 1;
        // Stands unless the line has a third field, which can only follow a display name.
        level->mAceScore = 300000;
        if (vp->CheckNextChar(L','))
        {
            vp->ReadString(level->mDisplayName, true, false);
            if (vp->CheckNextChar(L','))
                level->mAceScore = vp->ReadInt();
        }
        else
        {
            level->mDisplayName = name;
        }
        if (LevelFileMissing(level->mName))
            parser.Error(L"Level file not found: " + name, true, true);
        // A repeated name, letter case ignored, points the map at the later level while both stay
        // in their stage lists, so GetNumLevels counts distinct names.
        mLevelMap[level->mName] = level;
    }
    else if (parser.KeyIs(L"Dialog"))
    {
        const int num = vp->ReadInt() - 1;
        vp->CheckNextChar(L',');
        // Looks only at the levels read so far, so a Dialog line must come after the Level line it
        // refers to.
        LevelInfo* level = stage->GetLevelInfo(num);
        if (level == nullptr)
        {
            parser.Error(L"Invalid level num.", true, true);
            return;
        }
        vp->ReadHTMLString(level->mDialogText);
        if (vp->CheckNextChar(L','))
            vp->ReadString(level->mDialogTitle, true, false);
    }
    else if (parser.KeyIs(L"StageDialog") || parser.KeyIs(L"Credit"))
    {
        const bool credit = parser.KeyIs(L"Credit");
        const int num = ReadTextNum(parser, vp);
        if (num < 0 || num >= StageInfo::NUM_TEXT_LISTS)
            return;
        std::vector<StoryData>& list = stage->mTextLists[num];
        // Credit adds an entry per line, while StageDialog reuses the first one: in an empty list,
        // three Credit lines make three entries, and two StageDialog lines leave one entry with
        // the second text.
        if (credit || list.empty())
            list.push_back(StoryData());
        StoryData& entry = credit ? list.back() : list.front();
        std::wstring text;
        vp->ReadHTMLString(text);
        entry.mText = text;
        if (vp->CheckNextChar(L','))
            entry.mParam = vp->ReadInt(-1);
    }
    else
    {
        parser.ErrorUnexpectedKey();
    }
}

void StageMgr::ReadKeyVal(ConfigParser& parser)
{
    StringParser* vp = parser.GetValParser();
    vp->SkipWhitespace();
    if (parser.KeyIs(L"ExcludeRandStages"))
    {
        while (!vp->EndOfString())
        {
            // Only stages already read can be found, so this key belongs after the stage groups it
            // names; 1 in the file is stage index 0.
            const int num = vp->ReadInt() - 1;
            StageInfo* stage = GetStageInfo(num);
            if (stage == nullptr)
            {
                parser.Error(StrFormat(L"Stage not found: %d", num), true, true);
                return;
            }
            for (auto& level : stage->mLevels)
                level->mExcludeFromRand = true;
            if (!vp->CheckNextChar(L','))
                break;
        }
    }
    else if (parser.KeyIs(L"ExcludeRandLevels") || parser.KeyIs(L"IncludeRandLevels"))
    {
        const bool exclude = parser.KeyIs(L"ExcludeRandLevels");
        while (!vp->EndOfString())
        {
            std::wstring name;
            vp->ReadString(name, true, false);
            LevelInfo* level = GetLevelInfoByName(WStringToString(name));
            if (level == nullptr)
            {
                parser.Error(L"Level not found: " + name, true, true);
                return;
            }
            // Keys apply in file order and the last one wins, so IncludeRandLevels after
            // ExcludeRandStages can readmit single levels of an excluded stage.
            level->mExcludeFromRand = exclude;
            if (!vp->CheckNextChar(L','))
                break;
        }
    }
    else if (parser.KeyIs(L"Tip"))
    {
        std::wstring tip;
        vp->ReadString(tip, false, true);
        mTips.push_back(tip);
    }
    else
    {
        parser.ErrorUnexpectedKey();
    }
}

StageInfo* StageMgr::GetStageInfo(int stage) const
{
    if (stage < 0 || stage >= GetNumStages())
        return nullptr;
    return mStages[static_cast<size_t>(stage)].get();
}

LevelInfo* StageMgr::GetLevelInfoByName(const std::string& name) const
{
    auto it = mLevelMap.find(name);
    return it == mLevelMap.end() ? nullptr : it->second.get();
}

int StageMgr::GetNumLevelsCurGame() const
{
    return GetGameLevelPack() == 1 ? 60 : 55;
}

const std::wstring& StageMgr::GetTip(uint32_t n) const
{
    // Static so that the returned reference outlives the call.
    static const std::wstring empty;
    if (mTips.empty())
        return empty;
    return mTips[n % static_cast<uint32_t>(mTips.size())];
}

void StageMgr::ResetLastUseTimes()
{
    mUseCounter = 0;
    // With the counter at 0, a stamp of -1000 makes a level 1000 stamps old, so an age limit up to
    // 1000 lets it through.
    for (auto& stage : mStages)
        for (auto& level : stage->mLevels)
            level->mLastUseTime = -1000;
}

void StageMgr::MarkLastUseTime(LevelInfo* level)
{
    // Counted up first, so the level just marked has age 0. Marked at 5 with a minAge of 3, it
    // qualifies again when the counter reaches 8.
    ++mUseCounter;
    level->mLastUseTime = mUseCounter;
}

void StageMgr::GetRandomLevel(int maxStage, int maxLevel, int maxStage2, int maxLevel2, int& stage,
                              int& level, bool skipExcluded, int minAge, bool allowReset, bool curPackOnly)
{
    std::vector<LevelInfo*> candidates;
    // Walks the stages that exist in [first, last], stopping each stage at the furthest position.
    auto walk = [&](int first, int last, int furthestStage, int furthestLevel)
    {
        for (int s = first; s <= last && s < GetNumStages(); ++s)
        {
            const StageInfo* info = mStages[static_cast<size_t>(s)].get();
            for (int l = 0; l < info->GetNumLevels(); ++l)
            {
                if (s == stage && l == level)
                    continue;
                // The furthest position itself is excluded: with stage 2 and level 3, stages 0 and
                // 1 count whole and stage 2 gives levels 0 to 2.
                if (s > furthestStage || (s == furthestStage && l >= furthestLevel))
                    break;
                LevelInfo* candidate = info->mLevels[static_cast<size_t>(l)].get();
                if (skipExcluded && candidate->mExcludeFromRand)
                    continue;
                if (minAge > 0 && mUseCounter - candidate->mLastUseTime < minAge)
                    continue;
                candidates.push_back(candidate);
            }
        }
    };
    const bool secondPack = GetGameLevelPack() == 1;
    if (!(curPackOnly && secondPack))
        walk(0, FIRST_PACK_STAGES - 1, maxStage, maxLevel);
    // maxStage2 is a catalogue index like s, so a value below 11 yields no level of the second
    // pack.
    if (!(curPackOnly && !secondPack))
        walk(FIRST_PACK_STAGES, LAST_STAGE, maxStage2, maxLevel2);

    if (!candidates.empty())
    {
        LevelInfo* chosen = candidates[static_cast<size_t>(Rand()) % candidates.size()];
        // Only picks with an age limit are stamped; without one, the ages of the levels stay as
        // they were.
        if (minAge > 0)
            MarkLastUseTime(chosen);
        stage = chosen->mStageNum;
        level = chosen->mLevelNum;
        return;
    }
    if (allowReset)
    {
        // One retry only: the inner call passes allowReset as false, which ends the recursion. It
        // also passes curPackOnly as false, so both packs are walked.
        ResetLastUseTimes();
        GetRandomLevel(maxStage, maxLevel, maxStage2, maxLevel2, stage, level, skipExcluded, minAge, false,
                       false);
    }
}

void StageMgr::GetRandomLevel(const PlayerInfo* player, int& stage, int& level, bool skipExcluded, int minAge,
                              bool, bool curPackOnly)
{
    GetRandomLevel(player->mMaxStage[0], player->mMaxLevel[0], player->mMaxStage[1], player->mMaxLevel[1],
                   stage, level, skipExcluded, minAge, true, curPackOnly);
}

LevelInfo* StageMgr::GetRandomLevel(const PlayerInfo* player, bool skipExcluded, int minAge, bool curPackOnly)
{
    int stage = -1, level = -1;
    GetRandomLevel(player, stage, level, skipExcluded, minAge, true, curPackOnly);
    // stage is still -1 when nothing was chosen, and GetStageInfo turns that into null.
    const StageInfo* info = GetStageInfo(stage);
    return info != nullptr ? info->GetLevelInfo(level) : nullptr;
}

} // namespace Vask
