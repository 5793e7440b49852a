#include "game/records/PlayerInfo.h"
#include "tests/game/LogicMgrFixture.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include <gtest/gtest.h>

namespace
{

using Vask::LogicMgr;

// The flipper rules on a real board, whose profile counts the answered hints.
class FlipperOnBoard : public Vask::Testing::RulesFixture
{
  protected:
    void StartLevel()
    {
        Start("set level 0/0\n");
        Rules().SetState(Vask::LOGIC_SHOT);
    }
};

// The hint shows to a human with a profile until two presses answered it; each press that
// clears the hint is counted on the profile, at most 100.
TEST_F(FlipperOnBoard, TapToFlipShowsUntilTwoTaps)
{
    StartLevel();
    LogicMgr& rules = Rules();
    Vask::PlayerInfo profile;
    profile.mDirty = false;
    App().mPlayerInfo = &profile;
    Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_FLIPPERS][0] = 3;
    const auto grantAndTap = [&]
    {
        rules.ActivatePowerup(Vask::POWERUP_FLIPPERS, true);
        const bool shown = Vask::LogicMgrTestAccess::Of(rules).mShowTapToFlip;
        rules.MouseDown(300, 300, 1, false, false);
        rules.MouseUp(300, 300, 1, false);
        return shown;
    };
    EXPECT_TRUE(grantAndTap());
    EXPECT_EQ(profile.mFlipperTipCount, 1);
    EXPECT_TRUE(profile.mDirty);
    EXPECT_TRUE(grantAndTap());
    EXPECT_EQ(profile.mFlipperTipCount, 2);
    EXPECT_FALSE(grantAndTap());
    EXPECT_EQ(profile.mFlipperTipCount, 2);

    // The counter stops at 100; a computer player never sees the hint.
    profile.mFlipperTipCount = 1;
    profile.mDirty = false;
    Vask::LogicMgrTestAccess::Of(rules).mShowTapToFlip = true;
    profile.mFlipperTipCount = 100;
    rules.MouseDown(300, 300, 1, false, false);
    EXPECT_EQ(profile.mFlipperTipCount, 100);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(rules).mShowTapToFlip);
    profile.mFlipperTipCount = 0;
    Vask::LogicMgrTestAccess::Of(rules).mIsComputer[0] = true;
    rules.ActivatePowerup(Vask::POWERUP_FLIPPERS, true);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(rules).mShowTapToFlip);
}

} // namespace
