#pragma once

#include "framework/core/StringLessNoCase.h"
#include "game/model/GameMode.h"
#include "game/model/GameStats.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vask
{

class DataSync;
class HighScoreMgr;
class Image;
class StageMgr;
enum class RecordRead;

// The room trophies of the second level pack.
enum ETrophy
{
    ETROPHY_ADVENTURE = 0,  // the adventure completed
    ETROPHY_CLEARED = 1,    // 60 levels cleared
    ETROPHY_CHALLENGES = 2, // 60 challenges won
    ETROPHY_ACED = 3,       // 60 levels aced
    NUM_ROOM_TROPHIES = 4,
};

// One player profile: the progress of both level packs, the levels cleared and aced, the
// challenges won, the room trophies, the player's options, tips and statistics. Most progress
// values exist once per level pack; the per-pack accessors follow the current level pack. The
// summary (name, use stamp, number) lives in the roster file, everything else in the profile's
// details file "userdata/user<number>.dat".
class PlayerInfo
{
  public:
    typedef std::set<std::string, StringLessNoCase> LevelSet;
    static constexpr int DETAILS_VERSION = 25;
    // The oldest details record the reader upgrades; no earlier one was ever written.
    static constexpr int OLDEST_DETAILS_VERSION = 19;

    PlayerInfo();
    virtual ~PlayerInfo() = default;
    PlayerInfo(const PlayerInfo&) = default;
    PlayerInfo& operator=(const PlayerInfo&) = default;

    // Every member to its construction value except the summary and the pack values.
    void Reset();

    // Per-pack values of the current level pack; the setters leave mDirty alone.
    int GetmMaxStage() const { return mMaxStage[Pack()]; }
    void SetmMaxStage(int v) { mMaxStage[Pack()] = v; }
    int GetmMaxLevel() const { return mMaxLevel[Pack()]; }
    void SetmMaxLevel(int v) { mMaxLevel[Pack()] = v; }
    int GetmLastStageStage() const { return mLastStageStage[Pack()]; }
    void SetmLastStageStage(int v) { mLastStageStage[Pack()] = v; }
    int GetmLastStageLevel() const { return mLastStageLevel[Pack()]; }
    void SetmLastStageLevel(int v) { mLastStageLevel[Pack()] = v; }
    int GetmAdventureWinCount() const { return mAdventureWinCount[Pack()]; }
    void SetmAdventureWinCount(int v) { mAdventureWinCount[Pack()] = v; }
    int GetmAdventureScore() const { return mAdventureScore[Pack()]; }
    void SetmAdventureScore(int v) { mAdventureScore[Pack()] = v; }
    int GetmAdventureLevelReplay() const { return mAdventureLevelReplay[Pack()]; }
    void SetmAdventureLevelReplay(int v) { mAdventureLevelReplay[Pack()] = v; }
    int GetmAdventureNumRetries() const { return mAdventureNumRetries[Pack()]; }
    void SetmAdventureNumRetries(int v) { mAdventureNumRetries[Pack()] = v; }
    bool GetmNeedShowStory() const { return mNeedShowStory[Pack()]; }
    void SetmNeedShowStory(bool v) { mNeedShowStory[Pack()] = v; }
    GameStats& GetmCurAdventureStats() { return mCurAdventureStats[Pack()]; }
    std::set<int>& GetmTrophySet() { return mTrophySet[Pack()]; }
    LevelSet& GetmClearedLevelSet() { return mClearedLevelSet[Pack()]; }
    LevelSet& GetmAcedLevelSet() { return mAcedLevelSet[Pack()]; }

    // Options: each sets mDirty only when the value changes.
    void SetPlayer2Name(const std::string& name);
    void SetColorblind(bool on);
    void SetLeftHanded(bool on);
    void SetSelCharacter(int master);
    void SetSelCharacters(int first, int second);
    void SetComputerPlayer(bool on);
    void SetComputerSkill(int skill);
    void SetBadgeCount(int count);

    // Tips: bit n of mTipBits for tips 0 to 31.
    bool SetTip(int n);
    bool IsTipSet(int n) const;
    void IncTip(int n);

    // Saved games under the documents folder ("userdata/stage<number>.sav" and the like);
    // empty for a mode without saved games. pack matters for challenges only.
    std::string GetSavedGameName(GameMode mode, int pack) const;
    void DeleteSavedGame(GameMode mode, int pack);
    void DeleteSavedGames();
    // The details file and the saved games.
    void DeleteUserFiles();

    // Progress of the adventure.
    int GetMaxLevel() const;
    // Whether the level was passed; the stage number picks the pack.
    bool IsLevelUnlocked(int stage, int level) const;
    bool JustBeatAdventure() const;
    void RestartAdventure();
    int GetAdventureEfficiencyBonus() const;

    // Challenges.
    void AwardTrophy(int id);
    void CheckTrophyTopScore(int id, int score, bool lowerIsBetter);
    int GetTrophyTopScore(int id) const;

    // Adventure scores and statistics.
    void SubmitAdventureHighScore(int score);
    void AddTotalStats(const GameStats& stats, GameMode mode);

    // Room trophies of the second pack: grants the ones now earned (saving the details at once
    // when any is) and answers how many.
    int RefreshTrophyWins();
    static Image* TrophyToImage(ETrophy trophy, bool flag);
    int GetNextTrophyToDisplay() const;
    int GetNumTrophiesWon(bool shown) const;

    // Fills the first pack's aced levels from the first pack's high-score tables (without making
    // lists) when an upgraded details record asked for it.
    void UpdateBorrinAcedLevels(const StageMgr& stages, const HighScoreMgr& scores);

    // Whether the master plays a stage the player has reached in either pack.
    bool CheckCharacterUnlocked(int master) const;

    // Records and files.
    void SyncSummary(DataSync& sync);
    void SyncDetails(DataSync& sync);
    std::string GetDetailsPath() const;
    // Reads the details file at `path` into the profile, moving nothing: Damaged for a record cut
    // short, of a version older than any the game reads, or of one that cannot be a later one.
    RecordRead ReadDetailsFile(const std::string& path);
    // Reads the details file; a missing file changes nothing. A damaged one is moved aside,
    // noted for the player, and the profile reset; a later version's file is kept and leaves the
    // profile reset.
    void LoadDetails();
    // Writes the details file through a temporary file; false when that fails or when the file
    // on disk is of a newer version (it is kept).
    bool SaveDetails();
    bool SaveIfDirty();

    // Summary.
    std::string mName;
    uint32_t mUseStamp = 0;
    uint32_t mId = 0;

    // Per pack: index 0 the first pack, 1 the second.
    int mMaxStage[2];
    int mMaxLevel[2];
    int mLastStageStage[2];
    int mLastStageLevel[2];
    int mSelCharacters[2];
    int mAdventureWinCount[2];
    bool mComputerPlayer;
    int mComputerSkill;
    int mMainMenuConfirmCount;
    bool mColorblind;
    bool mLeftHanded;
    bool mNeedShowStory[2];
    uint32_t mTipBits;
    uint32_t mNumTipsShown;
    uint32_t mOtherTipCount;
    uint32_t mTipCounts[10];
    int mFlipperTipCount; // "Tap to Flip" hints the player answered, at most 100
    std::string mPlayer2Name;
    bool mDirty;
    bool mShowDuelRules;

    std::multiset<int> mAdventureHighScores;
    std::set<int> mTrophySet[2];
    std::map<int, int> mTrophyTopScores;
    int mProgressPortrait;
    std::vector<int> mRoomTrophiesWon;
    std::vector<int> mRoomTrophiesShown;
    int mLastRoomTrophy;
    LevelSet mClearedLevelSet[2];
    LevelSet mAcedLevelSet[2];
    bool mShowedAcedTrophy;
    int mMenuRank;
    int mBadgeCount;
    bool mNeedAcedUpdate;

    GameStats mCurAdventureStats[2];
    GameStats mTotalStats;
    int mAdventureScore[2];
    int mAdventureLevelReplay[2];
    int mAdventureNumRetries[2];

    // The current level pack's values, written whenever the pack is set.
    int mPackFirstStage = 0;
    int mPackLastStage = 10;
    int mPackNumCharacters = 10;

    int mUpdateNoticeCount;
    std::wstring mLatestVersion;
    std::wstring mUpdateNoticeText;

    // The details file on disk is kept as it is (of a newer version, unreadable, or damaged and
    // not movable aside): it is never overwritten.
    bool mNewerDetailsOnDisk = false;

  private:
    static int Pack();
};

} // namespace Vask
