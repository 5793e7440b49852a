#pragma once

#include <cstdint>

namespace Vask
{

// Where the profile stands and which adventure level is played, as the rules read it at the
// moment they ask (the level-end bookings move it on). Without a profile only the pack and the
// level played are filled; the profile's fields keep their defaults.
struct RulesProgress
{
    bool mHasProfile = false;      // a profile plays
    int mPack = 0;                 // the level pack played, 0 or 1
    int mStage = 0;                // the adventure stage played
    int mLevel = 0;                // the level played within it
    int mMaxStage = 0;             // the profile's furthest stage in the pack played
    int mMaxLevel = 0;             // its furthest level within that stage
    int mPackMaxStage[2] = {};     // its furthest stage of each pack
    int mPackFirstStage = 0;       // the first stage of the pack played
    int mPackLastStage = 10;       // and its last
    int mAdventureWins = 0;        // adventures of the pack played it has won
    int mAdventureLevelReplay = 0; // grade of the adventure level it replays
    int mFlipperTips = 0;          // "Tap to Flip" hints it answered
    bool mShowDuelRules = false;   // the duel's rules are shown before its first duel
    std::uint32_t mTips = 0;       // bit n: tip n was shown
    int mSelectedMaster = 0;       // the master it chose first

    // The furthest level as 5 x stage + level; 0 without a profile.
    int FurthestLevel() const { return mHasProfile ? 5 * mMaxStage + mMaxLevel : 0; }
    // A profile plays its furthest level.
    bool OnFurthestLevel() const { return mHasProfile && 5 * mStage + mLevel == FurthestLevel(); }
    bool IsTipSet(int n) const { return n >= 0 && n < 32 && (mTips & (1u << n)) != 0; }
};

} // namespace Vask
