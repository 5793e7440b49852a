/*
 * Exercises the rules' handling of powers: granting and announcing them, spending turns at the
 * start of a turn, and what single powers do to balls and pegs. The fixture sets up a field with
 * one ball, and the tests set the rules' inner state through LogicMgrTestAccess, call one rules
 * method and compare the state, the floating texts and the recorded events. Texts and events pile
 * up on a field, so cases that share one clear them between calls. Cases that need untouched pegs
 * build a new field instead.
 */
#include "game/Catalogue/Resources.h"
#include "game/Field/Gun.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "tests/game/rules/LogicMgrTestAccess.h"
#include "tests/game/rules/RulesFieldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using Vask::Ball;
using Vask::LogicMgr;
using Vask::PhysObj;
using Vask::PowerupType;
using Vask::RirType_Blue;
using Vask::RirType_Green;
using Vask::RirType_Orange;
namespace ResId = Vask::ResId;

// SetUp may also be called from inside a test: it starts again and points mBall at the new ball,
// which FlowerPowerByOrangesLeft does for each of its cases.
class PowerFixture : public VaskTest::RulesFieldFixture
{
  protected:
    void SetUp() override { mBall = StartWithBall(true); }
    // Whether the rules turned the music down for a while.
    bool MusicDucks()
    {
        // A duck event with mUpdates of 0 or less does not count. GrantTable forgets the events
        // before each case, so a duck from an earlier power cannot answer for a later one.
        for (const Vask::RulesEvents::MusicDucked& duck : EventsOf<Vask::RulesEvents::MusicDucked>())
            if (duck.mUpdates > 0)
                return true;
        return false;
    }
    // Counts hits over the whole list, so a caller that compares with an exact number also notices
    // a peg hit too many.
    int HitCount(const std::vector<PhysObj*>& pegs)
    {
        int hit = 0;
        for (PhysObj* peg : pegs)
            hit += peg->mRirInfo->mHit ? 1 : 0;
        return hit;
    }

    // The field's ball list holds the ball; this is a plain pointer beside it. In TimeBombTaps the
    // first tap takes the ball off the field, and the test does not use the pointer after that.
    Ball* mBall = nullptr;
};

// The count picks the wording before the flag does. A count of 0 gives an empty string even with
// the flag set, and 1 gives "Next Turn" even without it. From there the flag decides whether
// "Next" appears: 3 gives "Next 3 Turns" with it and "3 Turns" without.
TEST_F(PowerFixture, NextTurnStrings)
{
    EXPECT_EQ(Vask::MakeNextTurnString(Vask::RulesContext{}, L"Fireball", 0, true), L"");
    EXPECT_EQ(Vask::MakeNextTurnString(Vask::RulesContext{}, L"Fireball", 1, false), L"Fireball\nNext Turn");
    EXPECT_EQ(Vask::MakeNextTurnString(Vask::RulesContext{}, L"Super Guide", 3, true),
              L"Super Guide\nNext 3 Turns");
    EXPECT_EQ(Vask::MakeNextTurnString(Vask::RulesContext{}, L"Flippers", 3, false), L"Flippers\n3 Turns");
}

// Every power granted by a green peg: turns added, announcement, sound and music duck.
TEST_F(PowerFixture, GrantTable)
{
    // Where the text says "Next", the stored count is one above the announced one, because the
    // next turn start takes one off before the power is looked at. A guide from 0 stores 4 and
    // announces 3; from 2 it stores 5 and announces 4. Flippers and pyramid store just what they
    // announce.
    struct Case
    {
        PowerupType type;
        int before;
        // The slash stands where MakeNextTurnString puts its line break.
        const char* text; // "" for none
        int sound;        // 0 for none
        bool duck;
        int after;
    } const cases[] = {
        {Vask::POWERUP_GUIDE, 0, "Super Guide/Next 3 Turns", ResId::SOUND_POWERUP_00_GUIDE, false, 4},
        {Vask::POWERUP_GUIDE, 2, "Super Guide/Next 4 Turns", ResId::SOUND_POWERUP_00_GUIDE, false, 5},
        {Vask::POWERUP_FLIPPERS, 0, "Flippers/3 Turns", ResId::SOUND_POWERUP_04_FLIPPERS, false, 3},
        {Vask::POWERUP_PYRAMID, 0, "Pyramid/5 Turns", ResId::SOUND_POWERUP_02_PYRAMID, true, 5},
        {Vask::POWERUP_SPOOKYBALL, 0, "SpookyBall!", ResId::SOUND_POWERUP_05_SPOOKYBALL, true, 1},
        {Vask::POWERUP_SPOOKYBALL, 1, "SpookyBall!", ResId::SOUND_SPOOKYBALL2, true, 2},
        {Vask::POWERUP_ZENBALL, 0, "ZenBall/Next Turn", ResId::SOUND_POWERUP_09_ZEN, true, 2},
        {Vask::POWERUP_ZENBALL, 2, "ZenBall/Next 2 Turns", ResId::SOUND_POWERUP_09_ZEN, true, 3},
        {Vask::POWERUP_SHOTEXTENDER, 0, "", ResId::SOUND_POWERUP, false, 0},
        {Vask::POWERUP_NUDGE, 0, "", 0, false, 1},
        {Vask::POWERUP_TIMEBOMB, 0, "", 0, false, 1},
        {Vask::POWERUP_FIREBALL, 0, "Fireball/Next Turn", ResId::SOUND_POWERUP_08_FIREBALL, true, 2},
        {Vask::POWERUP_CHAINLIGHTNING, 0, "Ruvavozavir/Next Turn", ResId::SOUND_POWERUP_10_LIGHTNING, false,
         2},
    };
    // One field, ball and green peg serve all cases, so whatever a case leaves behind has to be
    // reset at the top of the loop.
    LogicMgr& rules = Rules();
    PhysObj* green = AddPeg(RirType_Green, 300, 160);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Vask::powerup_names[c.type]);
        Texts().Clear();
        ForgetEvents();
        // Moves the listener's update count on, so that each case falls in an update of its own.
        ++mListener.mUpdates;
        // The SpookyBall cases set mWrapAround on the shared ball. Without this reset the check at
        // the end of the loop would fail for the power that follows them.
        mBall->mWrapAround = mBall->mWrapped = false;
        // The turns held beforehand matter: SpookyBall has another sound when one is already held,
        // and a guide on top of 2 turns adds 3 where a first one adds 4.
        Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[c.type][0] = c.before;
        Vask::LogicMgrTestAccess::Of(rules).mPowerupType[0] = c.type;

        // With POWERUP_NONE as the argument the power comes from mPowerupType of the player, which
        // was set just above. A spin names its power in the argument instead and passes true.
        rules.DoPowerup(mBall, green, Vask::POWERUP_NONE, false);

        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[c.type][0], c.after);
        if (*c.text != 0)
            EXPECT_TRUE(HasText(c.text));
        else
            EXPECT_TRUE(Texts().mTexts.empty());
        // Comparing the whole list catches a second sound as well as a wrong one, and an empty
        // list is expected for powers without a sound.
        EXPECT_EQ(SoundsStartedAtOnce(), c.sound != 0 ? std::vector<int>{c.sound} : std::vector<int>{});
        EXPECT_EQ(MusicDucks(), c.duck);
        EXPECT_EQ(mBall->mWrapAround, c.type == Vask::POWERUP_SPOOKYBALL);
    }
    // The shot extender adds no turns; this flag is its trace. It is checked after the loop, so
    // the powers granted later must have left it set.
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mShotExtenderPending);
}

TEST_F(PowerFixture, AnnouncementStyleAndFever)
{
    LogicMgr& rules = Rules();
    PhysObj* green = AddPeg(RirType_Green, 300, 160);
    Vask::LogicMgrTestAccess::Of(rules).mPowerupType[0] = Vask::POWERUP_FIREBALL;
    rules.DoPowerup(mBall, green, Vask::POWERUP_NONE, false);
    ASSERT_EQ(Texts().mTexts.size(), 1u);
    // The reference points into mTexts, so everything read through it comes before the texts are
    // cleared below.
    const Vask::FloatingText& text = Texts().mTexts.front();
    EXPECT_EQ(text.mColor, 0x88FF88);
    EXPECT_EQ(text.mFrame, -35);
    EXPECT_EQ(text.mDuration, 150);
    EXPECT_EQ(text.mFadeOutFrames, 10);
    EXPECT_FLOAT_EQ(text.mVelY, -0.5f);
    // The text starts at the height of the green peg, which stands at y = 160.
    EXPECT_FLOAT_EQ(text.mY, 160);

    // The second green peg of a shot is the double-power style shot, named by the power, and
    // lifts the text; a spin's power is no second green peg.
    Texts().Clear();
    Vask::LogicMgrTestAccess::Of(rules).mShotPowerupPegsHit = 2;
    rules.DoPowerup(mBall, green, Vask::POWERUP_NONE, false);
    ASSERT_EQ(Texts().mTexts.size(), 3u);
    EXPECT_TRUE(HasText("Great Balls of Fire!"));
    // The last text is the lifted one: 160 - 40 = 120.
    EXPECT_FLOAT_EQ(Texts().mTexts.back().mY, 120);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mLevelStyleShots[Vask::STYLESHOT_DOUBLEPOWERUP], 1);
    // mShotPowerupPegsHit is still 2 here, so the true argument alone has to keep the style shot
    // count at 1.
    rules.DoPowerup(mBall, green, Vask::POWERUP_NUDGE, true);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mLevelStyleShots[Vask::STYLESHOT_DOUBLEPOWERUP], 1);

    // In fever only a spin's power is announced.
    Texts().Clear();
    // Back to one green peg, so that the texts of the double-power style shot play no part in the
    // fever check.
    Vask::LogicMgrTestAccess::Of(rules).mShotPowerupPegsHit = 1;
    Vask::LogicMgrTestAccess::Of(rules).mFever = true;
    rules.DoPowerup(mBall, green, Vask::POWERUP_NONE, false);
    EXPECT_TRUE(Texts().mTexts.empty());
    rules.DoPowerup(mBall, green, Vask::POWERUP_NUDGE, true);
    EXPECT_TRUE(HasText("Nudge!"));
}

// mPowerupTurns is indexed by the power, so a value outside the table has to be turned away before
// it is used as an index. 15 is the first value past the last power, 99 lies far above and -3
// below; 0 lies inside the counters but grants nothing.
TEST_F(PowerFixture, PowersOutsideTheTableAreIgnored)
{
    LogicMgr& rules = Rules();
    PhysObj* green = AddPeg(RirType_Green, 300, 160);
    for (int type : {0, 15, 99, -3})
    {
        Vask::LogicMgrTestAccess::Of(rules).mPowerupType[0] = static_cast<PowerupType>(type);
        rules.DoPowerup(mBall, green, Vask::POWERUP_NONE, false);
    }
    // Adds up the counters of both players, so turns credited to the wrong player would show too.
    for (int type = 0; type < Vask::NUM_POWERUP_TYPES; ++type)
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[type][0] +
                      Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[type][1],
                  0)
            << type;
    EXPECT_TRUE(SoundIds().empty());
}

// The guide is on when a turn is left after the countdown: 2 becomes 1 and it is on, 1 becomes 0
// and it is off. A stored 4 therefore lasts three turns, as the announcement says.
TEST_F(PowerFixture, TurnStartCountsDown)
{
    LogicMgr& rules = Rules();
    rules.SetState(Vask::LOGIC_PRESHOT);
    Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_GUIDE][0] = 2;
    Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_NUDGE][0] = 1;
    Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_FIREBALL][1] =
        3; // the other player's never run down
    // A permanent power has its counter set to 999 at each turn start, which is why the second
    // call finds 999 again and not 998.
    Vask::LogicMgrTestAccess::Of(rules).mPermanentPowerup[0] = Vask::POWERUP_FLIPPERS;
    Vask::LogicMgrTestAccess::Of(rules).mScoreTriplerTurns[0] = 1;
    Vask::LogicMgrTestAccess::Of(rules).mLiftFrames = 7;

    rules.ActivatePowerups();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_FLIPPERS][0], 999);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_GUIDE][0], 1);
    EXPECT_TRUE(Field().mGun->mDoBouncyGuide);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_NUDGE][0], 0);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mLiftFrames, 0);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_FIREBALL][1], 3);
    // Unlike the guide, the tripler is active in the very turn that takes its last count: 1
    // becomes 0 and the flag is on.
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mScoreTriplerActive);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mScoreTriplerTurns[0], 0);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(rules).mMagicHatActive);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mFreeBallTargetRadius, 130);

    // Switched off by hand, so that the next call shows that a tripler without turns left is not
    // switched on again.
    Vask::LogicMgrTestAccess::Of(rules).mScoreTriplerActive = false;
    rules.ActivatePowerups();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_FLIPPERS][0], 999);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_GUIDE][0], 0);
    EXPECT_FALSE(Field().mGun->mDoBouncyGuide);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(rules).mScoreTriplerActive);

    Vask::LogicMgrTestAccess::Of(rules).mPermanentPowerup[0] = Vask::POWERUP_NONE;
    // The first call starts with flippers and pyramid turns, the second is meant to meet the
    // pyramid alone: the radius is 200, then 260. With the permanent flippers and no pyramid it
    // was 130.
    Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_FLIPPERS][0] = 1;
    Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_PYRAMID][0] = 2;
    rules.ActivatePowerups();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mFreeBallTargetRadius, 200);
    rules.ActivatePowerups();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mFreeBallTargetRadius, 260);
}

// The outer cases share the random value 0 and go opposite ways, so there the peg's position
// decides. At x = 300 the random value decides: 4 sends the ball left, 7 right.
TEST_F(PowerFixture, MultiballDirection)
{
    struct Case
    {
        float pegX;
        int rand1;
        float vx;
    } const cases[] = {{290, 0, -0.5f}, {300, 4, -0.5f}, {300, 7, 0.5f}, {310, 0, 0.5f}};
    LogicMgr& rules = Rules();
    for (const Case& c : cases)
    {
        PhysObj* green = AddPeg(RirType_Green, c.pegX, 130);
        Vask::LogicMgrTestAccess::Of(rules).mShotRand1 = c.rand1;
        ForgetEvents();
        rules.DoMultiball(mBall, green);
        // The new ball is the last of the field's list.
        Ball* added = Field().mBalls.back().get();
        EXPECT_FLOAT_EQ(added->mVelX, c.vx) << c.pegX << " " << c.rand1;
        EXPECT_FLOAT_EQ(added->mVelY, -3.0f);
        EXPECT_FLOAT_EQ(added->mX, c.pegX);
        EXPECT_FALSE(green->IsVisible() || green->IsCollidable());
        EXPECT_EQ(SoundIds(), std::vector<int>{ResId::SOUND_POWERUP_01_MULTIBALL});
        // Takes the new ball away, so each case starts with the fixture's ball alone.
        Field().RemoveObj(added);
    }

    // A ball with a hat passes one on.
    mBall->SetHat(true, true);
    rules.DoMultiball(mBall, AddPeg(RirType_Green, 300, 130));
    Ball* added = nullptr;
    // Hats are in the ball list too, so the last entry need not be the new ball; hats and the
    // original ball are skipped to find it.
    for (Ball* b : Field().mBalls)
        if (!b->mIsHat && b != mBall)
            added = b;
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->mHatBall.get() != nullptr);
}

// The blast at (300, 200) reaches near, 90 away, and second, about 92 away, but not far at 101.
// The green peg second then sets off its own blast, which reaches second2 at 90; from the first
// blast that peg is about 171 away.
TEST_F(PowerFixture, SpaceBlastNests)
{
    LogicMgr& rules = Rules();
    Vask::LogicMgrTestAccess::Of(rules).mPowerupType[0] = Vask::POWERUP_SPACEBLAST;
    PhysObj* first = AddPeg(RirType_Green, 300, 200);
    PhysObj* near = AddPeg(RirType_Blue, 300, 290);
    PhysObj* second = AddPeg(RirType_Green, 370, 260);
    PhysObj* far = AddPeg(RirType_Orange, 199, 200);
    PhysObj* second2 = AddPeg(RirType_Blue, 460, 260); // only the inner blast reaches it

    rules.RirHit(mBall, first, false);

    EXPECT_TRUE(near->mRirInfo->mHit);
    EXPECT_TRUE(second->mRirInfo->mHit);
    EXPECT_TRUE(second2->mRirInfo->mHit);
    EXPECT_FALSE(far->mRirInfo->mHit);
    // The nested blast starts 30 after the first, and a lone blast shakes for 20 as the end of the
    // test shows, so 30 + 20 = 50.
    EXPECT_EQ(LongestShake(), 50);
    std::vector<int> delays;
    for (const Vask::RulesEvents::SpaceBlast& blast : EventsOf<Vask::RulesEvents::SpaceBlast>())
        delays.push_back(blast.mDelay);
    // Sorted, so the check does not depend on the order in which the nested blasts are reported.
    std::sort(delays.begin(), delays.end());
    EXPECT_EQ(delays, (std::vector<int>{0, 30}));
    bool lowBang = false;
    for (const Vask::SoundCue& played : EventsOf<Vask::SoundCue>())
        lowBang = lowBang || (played.mId == ResId::SOUND_EXPLODE && played.mPitch == -24);
    EXPECT_TRUE(lowBang);
    // Two blasts, yet the power's own sound is heard once.
    EXPECT_EQ(SoundCount(ResId::SOUND_POWERUP_03_SPACEBLAST), 1);

    // The depth is back to 0: a new blast is a first one again.
    ForgetEvents();
    // This peg stands more than 300 from the other pegs, so its blast sets off no second one. The
    // events were forgotten first because the earlier shake of 50 would still be the longest.
    rules.RirHit(mBall, AddPeg(RirType_Green, 100, 500), false);
    EXPECT_EQ(LongestShake(), 20);
}

TEST_F(PowerFixture, FlowerPowerByOrangesLeft)
{
    // The cases sit at the edges: a single orange limits the hits to 1, two are both taken, and
    // the step from 2 to 3 hits lies between 10 and 11 oranges.
    struct Case
    {
        int oranges, hits;
    } const cases[] = {{1, 1}, {2, 2}, {10, 2}, {11, 3}};
    for (const Case& c : cases)
    {
        // Hit pegs would carry over, so each case gets a new field and ball.
        SetUp();
        PhysObj* green = AddPeg(RirType_Green, 300, 300);
        std::vector<PhysObj*> oranges;
        // The pegs stand 20, 30, 40 and so on below the green peg, so the index in the list is
        // also the rank by distance.
        for (int i = 0; i < c.oranges; ++i) // nearest first
            oranges.push_back(AddPeg(RirType_Orange, 300, 320 + 10 * i));
        Rules().DoFeverTron(mBall, green);
        EXPECT_EQ(HitCount(oranges), c.hits) << c.oranges;
        // Together with the exact count above, this proves that the nearest oranges were taken and
        // none behind them.
        for (int i = 0; i < c.hits; ++i)
            EXPECT_TRUE(oranges[i]->mRirInfo->mHit && oranges[i]->mRirInfo->mFlower) << c.oranges;
        EXPECT_EQ(SoundCount(ResId::SOUND_POWERUP_06_FLOWERPOWER), 1);
    }
}

// Each tap blows up one ball, the first in the field's list, with radius 80. The second ball is 70
// from nearSecond and about 180 from away, so only the former is caught.
TEST_F(PowerFixture, TimeBombTaps)
{
    LogicMgr& rules = Rules();
    Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_TIMEBOMB][0] = 1;
    Ball* second = AddBall(100, 400, 1);
    PhysObj* nearFirst = AddPeg(RirType_Blue, 350, 120);
    PhysObj* nearSecond = AddPeg(RirType_Orange, 100, 470);
    PhysObj* away = AddPeg(RirType_Blue, 200, 250);

    rules.MouseDown(0, 0, 1, false, false);
    EXPECT_TRUE(nearFirst->mRirInfo->mHit);
    EXPECT_FALSE(nearSecond->mRirInfo->mHit);
    ASSERT_EQ(Field().mBalls.size(), 1u);
    EXPECT_EQ(Field().mBalls.front().get(), second);
    const std::vector<Vask::RulesEvents::BombExploded> blasts = EventsOf<Vask::RulesEvents::BombExploded>();
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts.front().mRadius, 80);
    // Releases the button and moves the update count on, so that the next press is a tap of its
    // own.
    rules.MouseUp(0, 0, 1, false);
    ++mListener.mUpdates;

    rules.MouseDown(0, 0, 1, false, false);
    EXPECT_TRUE(nearSecond->mRirInfo->mHit);
    EXPECT_FALSE(away->mRirInfo->mHit);
    EXPECT_TRUE(Field().mBalls.empty());
    EXPECT_EQ(SoundCount(ResId::SOUND_EXPLODE), 2);
    // Exploding a ball does not use up the turn; turns are counted down at the start of a turn.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_TIMEBOMB][0], 1);

    // No ball left: nothing happens.
    rules.DoTimeBomb();
    EXPECT_EQ(SoundCount(ResId::SOUND_EXPLODE), 2);
}

// The cases that must show nothing come first, because a shown cameo sets mDavorShown and would
// block the rest of the shot.
TEST_F(PowerFixture, CameoOncePerShot)
{
    LogicMgr& rules = Rules();
    // A reference to the listener's own list, so cameos shown later appear in it without fetching
    // it again.
    const std::vector<VaskTest::FieldRulesListener::Cameo>& shown = mListener.mCameos;
    Vask::LogicMgrTestAccess::Of(rules).mShotRand2 = 1000;
    mListener.mZoomed = true;
    rules.DoDavor();
    EXPECT_TRUE(shown.empty());
    mListener.mZoomed = false;
    Vask::LogicMgrTestAccess::Of(rules).mFever = true;
    rules.DoDavor();
    EXPECT_TRUE(shown.empty());
    Vask::LogicMgrTestAccess::Of(rules).mFever = false;

    // Balls on both sides (below 200 and above 400): no cameo.
    mBall->SetPos(100, 100);
    Ball* other = AddBall(500, 100, 1);
    rules.DoDavor();
    EXPECT_TRUE(shown.empty());
    Field().RemoveObj(other);
    mBall->SetPos(450, 100);
    rules.DoDavor();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().mDelay, 30);
    // Only the remainder is compared, here 1000 % 255 = 235, so the seed itself may differ by
    // multiples of 255.
    EXPECT_EQ(shown.front().mSeed % 255, 1000 % 255); // the cameo's colour
    EXPECT_FALSE(shown.front().mFromRight);           // the ball is on the right: the cameo on the left
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mDavorShown);
    rules.DoDavor();
    EXPECT_EQ(shown.size(), 1u);
}

// UpdateShotExtender can be called again and again: it keeps the state until the listener says the
// balls have settled, and then goes on to LOGIC_PRESHOT.
TEST_F(PowerFixture, ShotExtenderWaitsForTheTube)
{
    LogicMgr& rules = Rules();
    rules.SetState(Vask::LOGIC_SHOTEXTENDER);
    mListener.mBallsSettled = false;
    rules.UpdateShotExtender();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_SHOTEXTENDER);
    mListener.mBallsSettled = true;
    rules.UpdateShotExtender();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_PRESHOT);
}

} // namespace
