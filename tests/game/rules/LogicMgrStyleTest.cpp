/*
 * Checks how LogicMgr recognises and awards style shots. DoStyleShot is the common end of the
 * path: it adds points to the shot's style score, counts the award for the level and the
 * statistics, lowers challenge requirements and puts up floating texts. Some tests call it
 * directly; others go through RirHit, where the hit history, the wall time and the ball's streak
 * fields decide which award is given. Much depends on mStateFrame and mUpdates, which the tests
 * advance by hand to separate awards and hits in time. The last test covers the points text for
 * the whole shot.
 */
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/GameMode.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "tests/game/rules/LogicMgrTestAccess.h"
#include "tests/game/rules/RulesFieldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Vask::Ball;
using Vask::FloatingText;
using Vask::LogicMgr;
using Vask::PhysObj;
using Vask::RirType_Blue;
using Vask::RirType_Green;
using Vask::RirType_Orange;
using Vask::RirType_Purple;
using Vask::StyleShot;

class StyleFixture : public VaskTest::RulesFieldFixture
{
  protected:
    void SetUp() override
    {
        Start("set level none\n");
        Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = 5;
        Rules().SetState(Vask::LOGIC_SHOT);
        mBall = AddBall(300, 100);
    }
    // A hit of the launched ball at (x, y) on a peg of a type.
    void HitAt(Vask::RirType type, float x, float y)
    {
        // The ball is moved onto the peg first because shot lengths are measured between hit
        // positions. The update count goes up so that successive hits do not fall into the same
        // update, and a fresh peg is added on each call.
        mBall->SetPos(x, y);
        ++mListener.mUpdates;
        Rules().RirHit(mBall, AddPeg(type, x, y), false);
    }

    Ball* mBall = nullptr;
};

TEST_F(StyleFixture, PointsOfEveryStyleShotInPlayAndInADuel)
{
    // Both tables are indexed by the StyleShot value, so their order must follow the enum; a new
    // award needs a row in each.
    const int play[Vask::NUM_STYLESHOTS] = {25000,  25000, 50000, 50000, 50000, 25000, 10000,  25000,
                                            100000, 5000,  25000, 25000, 25000, 25000, 100000, 50000,
                                            10000,  0,     0,     0,     10000, 25000, 25000,  25000};
    const int duel[Vask::NUM_STYLESHOTS] = {5000,  5000, 5000, 5000, 5000, 5000,  2500,  5000,
                                            10000, 2500, 2500, 5000, 2500, 5000,  10000, 10000,
                                            5000,  2500, 2500, 2500, 5000, 10000, 5000,  5000};
    for (int shot = 0; shot < Vask::NUM_STYLESHOTS; ++shot)
    {
        EXPECT_EQ(Vask::GetStyleShotScore(static_cast<StyleShot>(shot), false, 7), play[shot]) << shot;
        EXPECT_EQ(Vask::GetStyleShotScore(static_cast<StyleShot>(shot), true, 0), duel[shot]) << shot;
    }
    // One below the first value and one past the last: both score nothing instead of reading
    // outside the table.
    EXPECT_EQ(Vask::GetStyleShotScore(static_cast<StyleShot>(-1), false, 0), 0);
    EXPECT_EQ(Vask::GetStyleShotScore(Vask::NUM_STYLESHOTS, true, 0), 0);

    // Awarded: the shot's style score, the level's and the statistics' counts.
    for (const bool twoPlayer : {false, true})
        for (int shot = 0; shot < Vask::NUM_STYLESHOTS; ++shot)
        {
            Start("set level none\n");
            LogicMgr& rules = Rules();
            Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = twoPlayer;
            Vask::LogicMgrTestAccess::Of(rules).mStateFrame = 100 * shot;
            rules.DoStyleShot(200, 300, static_cast<StyleShot>(shot), nullptr);
            // The bonus entry has points in the duel table, but awarding it directly adds neither
            // score nor statistics; the level count alone goes up. Its statistics count is driven
            // by the duel shot, as the bucket test below shows.
            const bool bonusRow = shot == Vask::STYLESHOT_DUELSHOTBONUS;
            EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mShotStyleScore,
                      bonusRow ? 0 : (twoPlayer ? duel : play)[shot])
                << shot;
            EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mLevelStyleShots[shot], 1) << shot;
            EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mShotStats[0].mStyleShotCounts[shot],
                      bonusRow ? 0 : 1)
                << shot;
        }
}

TEST_F(StyleFixture, AwardShowsItsNameAndPointsWithOneSound)
{
    LogicMgr& rules = Rules();
    ++mListener.mUpdates;
    rules.DoStyleShot(200, 300, Vask::STYLESHOT_LONGSHOT, nullptr);
    FloatingText* name = FindText("Long Shot!");
    FloatingText* points = FindText("__10k__+25000");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(name->mFrame, 0);
    // A text with a negative frame has not started yet, so the points line follows its name 15
    // frames later.
    EXPECT_EQ(points->mFrame, -15);
    EXPECT_FLOAT_EQ(points->mY - name->mY, static_cast<float>(Vask::LOGICMGR_STYLESHOT_SCORE_OFFSET_Y));
    EXPECT_EQ(name->mDuration, 200);
    EXPECT_EQ(name->mColor, 0x80FF80);
    // Both lines ask for the award's sound in the same update: it sounds once.
    EXPECT_EQ(SoundsStartedAtOnce(), std::vector<int>{Vask::ResId::SOUND_SKILLSHOT});

    // A big award spins and stays longer; a zero-point one shows its name only and still counts.
    Vask::LogicMgrTestAccess::Of(rules).mStateFrame += 100;
    rules.DoStyleShot(200, 300, Vask::STYLESHOT_MEGASHOT, nullptr);
    EXPECT_NE(FindText("Mega Shot Bonus!"), nullptr);
    EXPECT_EQ(FindText("__10k__+0"), nullptr);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mLevelStyleShots[Vask::STYLESHOT_MEGASHOT], 1);
    // A step of 100 updates is well past the 20 within which awards at one spot are fanned out, so
    // this one is treated as a lone award.
    Vask::LogicMgrTestAccess::Of(rules).mStateFrame += 100;
    rules.DoStyleShot(200, 300, Vask::STYLESHOT_ORANGEATTACK, nullptr);
    FloatingText* big = FindText("Orange Attack!");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->mDuration, 250);
    EXPECT_GT(big->mRotationSpeed, 0.0f);

    // The double-power award names the power; a power without a name shows the points alone.
    Vask::LogicMgrTestAccess::Of(rules).mStateFrame += 100;
    Vask::LogicMgrTestAccess::Of(rules).mPowerupType[0] = Vask::POWERUP_ZENBALL;
    rules.DoStyleShot(200, 300, Vask::STYLESHOT_DOUBLEPOWERUP, nullptr);
    EXPECT_NE(FindText("Zen Maniac!"), nullptr);
    Vask::LogicMgrTestAccess::Of(rules).mStateFrame += 100;
    Vask::LogicMgrTestAccess::Of(rules).mPowerupType[0] = Vask::POWERUP_NUDGE;
    // With no name to show, one text is added and not two, yet the award still counts: the total
    // reaches 2 with the named one before it.
    const size_t texts = Texts().mTexts.size();
    rules.DoStyleShot(200, 300, Vask::STYLESHOT_DOUBLEPOWERUP, nullptr);
    EXPECT_EQ(Texts().mTexts.size(), texts + 1);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mLevelStyleShots[Vask::STYLESHOT_DOUBLEPOWERUP], 2);
}

TEST_F(StyleFixture, AwardsAtOneSpotFanOutUpwardAndTowardTheMiddle)
{
    struct Case
    {
        float x;
        float side; // +1 toward the right
    } const cases[] = {{100, 1}, {600, -1}};
    for (const Case& c : cases)
    {
        Start("set level none\n");
        LogicMgr& rules = Rules();
        Vask::LogicMgrTestAccess::Of(rules).mStateFrame = 500;
        // The three awards lie 1 unit apart in the same update, near enough to count as one spot.
        // Each further one moves 50 up and 50 sideways: from x 100 the third is given at (102,
        // 300) and shown at (202, 200); from x 600 it goes from 602 to 502.
        for (int i = 0; i < 3; ++i)
            rules.DoStyleShot(c.x + static_cast<float>(i), 300, Vask::STYLESHOT_SKILLSHOT, nullptr);
        const std::vector<FloatingText*> names = FindTexts("Free Ball Skills!");
        ASSERT_EQ(names.size(), 3u);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_FLOAT_EQ(names[i]->mY, 300.0f - 50.0f * static_cast<float>(i)) << i;
            EXPECT_FLOAT_EQ(names[i]->mX,
                            c.x + static_cast<float>(i) + c.side * 50.0f * static_cast<float>(i))
                << c.x << " " << i;
        }
        // 20 updates later, or 20 units away, an award stands where it is given.
        Vask::LogicMgrTestAccess::Of(rules).mStateFrame += 20;
        rules.DoStyleShot(c.x, 300, Vask::STYLESHOT_HATTRICK, nullptr);
        // Given in the same update as the award before it but 20 units to the side, which is
        // already far enough.
        rules.DoStyleShot(c.x + 20, 300, Vask::STYLESHOT_HOTSTUFF, nullptr);
        EXPECT_FLOAT_EQ(FindText("Hat Trick!")->mY, 300.0f);
        EXPECT_FLOAT_EQ(FindText("Hot Stuff!")->mY, 300.0f);
    }
}

TEST_F(StyleFixture, ChallengeRequirementsCountDownAndLongerShotsCountAsLong)
{
    LogicMgr& rules = Rules();
    // These are the awards a challenge still asks for and they count down; the array of the same
    // name in mShotStats counts up.
    Vask::LogicMgrTestAccess::Of(rules).mStyleShotCounts[Vask::STYLESHOT_LONGSHOT] = 2;
    Vask::LogicMgrTestAccess::Of(rules).mStyleShotCounts[Vask::STYLESHOT_DOUBLELONGSHOT] = 1;
    // Extra long has no requirement of its own here, so it is set against long: 2 becomes 1.
    rules.DoStyleShot(100, 100, Vask::STYLESHOT_EXTRALONGSHOT, nullptr);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mStyleShotCounts[Vask::STYLESHOT_LONGSHOT], 1);
    rules.DoStyleShot(100, 100, Vask::STYLESHOT_DOUBLELONGSHOT, nullptr);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mStyleShotCounts[Vask::STYLESHOT_DOUBLELONGSHOT], 0)
        << "its own first";
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mStyleShotCounts[Vask::STYLESHOT_LONGSHOT], 1);
    // The first of these two takes long to 0; the second must not push it below.
    rules.DoStyleShot(100, 100, Vask::STYLESHOT_LONGSHOT, nullptr);
    rules.DoStyleShot(100, 100, Vask::STYLESHOT_LONGSHOT, nullptr);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mStyleShotCounts[Vask::STYLESHOT_LONGSHOT], 0);
    // Four awards so far, but long was given twice, so three different ones.
    EXPECT_EQ(rules.GetUniqueStyleShots(), 3);

    // A value outside the table does nothing at all.
    const int score = Vask::LogicMgrTestAccess::Of(rules).mShotStyleScore;
    const size_t texts = Texts().mTexts.size();
    rules.DoStyleShot(100, 100, static_cast<StyleShot>(24), nullptr);
    rules.DoStyleShot(100, 100, static_cast<StyleShot>(-1), nullptr);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mShotStyleScore, score);
    EXPECT_EQ(Texts().mTexts.size(), texts);
    EXPECT_EQ(rules.GetUniqueStyleShots(), 3);
}

TEST_F(StyleFixture, DuelBucketCatchesGrowByTwoThousandFiveHundredEach)
{
    LogicMgr& rules = Rules();
    Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = true;
    for (int n = 1; n <= 4; ++n)
    {
        // The score adds up over a shot, so it is cleared to read one catch at a time. The nth
        // catch is worth 2500 plus 2500 for each earlier one: the fourth gives 2500 + 3 * 2500 =
        // 10000.
        Vask::LogicMgrTestAccess::Of(rules).mShotStyleScore = 0;
        Vask::LogicMgrTestAccess::Of(rules).mStateFrame += 100;
        rules.DoStyleShot(300, 500, Vask::STYLESHOT_DUELSHOT, nullptr);
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mShotStyleScore, 2500 * n) << n;
    }
    // The bonus statistic counts bonus units, not catches: 0 for the first, then 1, 2 and 3 more,
    // 6 in total.
    EXPECT_EQ(
        Vask::LogicMgrTestAccess::Of(rules).mShotStats[0].mStyleShotCounts[Vask::STYLESHOT_DUELSHOTBONUS],
        0 + 1 + 2 + 3);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mShotStats[0].mStyleShotCounts[Vask::STYLESHOT_DUELSHOT],
              4);
}

TEST_F(StyleFixture, LongWallAndDoubleLongShotsByTheLaunchedBallsHits)
{
    struct Hit
    {
        Vask::RirType type;
        float x, y;
        int frameStep; // updates before this hit
    };
    // Length counts from the previous non-blue hit, strictly over 200 for long and over 450 for
    // extra long. A blue peg in between is overlooked if the next hit follows within 9 updates:
    // 100 to 360 is then 260, a long shot; after 10 it breaks the chain. Two long ones in a row
    // give long and then double long in place of a second long.
    struct Case
    {
        const char* what;
        std::vector<Hit> hits;
        // Both the starting frame and the frame of the ball's wall touch, so the first frameStep
        // is the time since the wall: 42 updates earn a wall shot, 40 do not.
        int wallFrame;
        // List these in enum order, since the check collects the level's counts by rising
        // StyleShot value and not by time.
        std::vector<StyleShot> awards;
    } const cases[] = {
        {"200 apart: nothing", {{RirType_Orange, 100, 300, 1}, {RirType_Orange, 300, 300, 1}}, 0, {}},
        {"over 200: long",
         {{RirType_Orange, 100, 300, 1}, {RirType_Purple, 301, 300, 1}},
         0,
         {Vask::STYLESHOT_LONGSHOT}},
        {"450: long",
         {{RirType_Orange, 100, 300, 1}, {RirType_Orange, 550, 300, 1}},
         0,
         {Vask::STYLESHOT_LONGSHOT}},
        {"over 450: extra long",
         {{RirType_Green, 100, 300, 1}, {RirType_Orange, 551, 300, 1}},
         0,
         {Vask::STYLESHOT_EXTRALONGSHOT}},
        {"a blue first hit spoils it", {{RirType_Blue, 100, 300, 1}, {RirType_Orange, 400, 300, 1}}, 0, {}},
        {"a quick blue between",
         {{RirType_Orange, 100, 300, 1}, {RirType_Blue, 350, 300, 30}, {RirType_Orange, 360, 300, 9}},
         0,
         {Vask::STYLESHOT_LONGSHOT}},
        {"a slow blue between",
         {{RirType_Orange, 100, 300, 1}, {RirType_Blue, 350, 300, 30}, {RirType_Orange, 360, 300, 10}},
         0,
         {}},
        {"long, then double long",
         {{RirType_Orange, 100, 300, 1}, {RirType_Orange, 350, 300, 30}, {RirType_Orange, 100, 320, 30}},
         0,
         {Vask::STYLESHOT_LONGSHOT, Vask::STYLESHOT_DOUBLELONGSHOT}},
        {"off the wall", {{RirType_Orange, 100, 300, 42}}, 1, {Vask::STYLESHOT_WALLSHOT}},
        {"wall too recent", {{RirType_Orange, 100, 300, 40}}, 1, {}},
        {"blue off the wall", {{RirType_Blue, 100, 300, 42}}, 1, {}},
    };
    for (const Case& c : cases)
    {
        Start("set level none\n");
        LogicMgr& rules = Rules();
        rules.SetState(Vask::LOGIC_SHOT);
        mBall = AddBall(300, 100);
        AddPeg(RirType_Orange, 20, 500); // the level goes on
        AddPeg(RirType_Blue, 30, 500);
        Vask::LogicMgrTestAccess::Of(rules).mStateFrame = c.wallFrame;
        mBall->mWallFirstUpdate = c.wallFrame;
        for (const Hit& hit : c.hits)
        {
            Vask::LogicMgrTestAccess::Of(rules).mStateFrame += hit.frameStep;
            HitAt(hit.type, hit.x, hit.y);
        }
        std::vector<StyleShot> awards;
        for (int shot = 0; shot < Vask::NUM_STYLESHOTS; ++shot)
            for (int i = 0; i < Vask::LogicMgrTestAccess::Of(rules).mLevelStyleShots[shot]; ++i)
                awards.push_back(static_cast<StyleShot>(shot));
        EXPECT_EQ(awards, c.awards) << c.what;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mRirHitInfos.size(), c.hits.size()) << c.what;
    }
}

TEST_F(StyleFixture, PegHitsAwardFlipperSlideAndOrangeAttackShots)
{
    LogicMgr& rules = Rules();
    AddPeg(RirType_Orange, 20, 550); // the level goes on
    const auto made = [&](StyleShot shot)
    { return Vask::LogicMgrTestAccess::Of(rules).mLevelStyleShots[shot]; };
    // Only the fourth peg straight after a flipper bounce.
    for (int i = 0; i < 5; ++i)
    {
        // Set again before each hit, so all five pegs come straight after a flipper; the award
        // count stays 1 at the fifth.
        mBall->mHitFlipper = true;
        HitAt(RirType_Blue, 100.0f + 10.0f * static_cast<float>(i), 400);
        EXPECT_EQ(made(Vask::STYLESHOT_FLIPPERMANIAC), i >= 3 ? 1 : 0) << i;
    }
    // The twelfth peg of one slide.
    mBall->mRollStreakTimer = 100;
    // The next hit makes it 11 and earns nothing; the one after makes it 12 and earns the award.
    // The timer is kept above 0 so the slide has not ended.
    mBall->mRollStreakCount = 10;
    HitAt(RirType_Blue, 200, 450);
    EXPECT_EQ(made(Vask::STYLESHOT_EXTREMESLIDE), 0);
    HitAt(RirType_Blue, 210, 450);
    EXPECT_EQ(made(Vask::STYLESHOT_EXTREMESLIDE), 1);
    mBall->mRollStreakTimer = 0;

    // Orange attack at the threshold of the oranges the turn began with.
    Start("set level none\n");
    LogicMgr& fresh = Rules();
    Vask::LogicMgrTestAccess::Of(fresh).mNumBalls[0] = 5;
    fresh.SetState(Vask::LOGIC_SHOT);
    mBall = AddBall(300, 100);
    AddPeg(RirType_Blue, 700, 500); // the level goes on
    for (int i = 0; i < 10; ++i)
        AddPeg(RirType_Orange, 20.0f + static_cast<float>(i), 550);
    const int oranges = static_cast<int>(Vask::LogicMgrTestAccess::Of(fresh).mGoalPegs.size());
    const int threshold = LogicMgr::GetOrangeAttackThreshold(oranges);
    // The threshold must lie strictly between 1 and the total, so the loop sees hits before the
    // award and oranges remain after it.
    ASSERT_GT(threshold, 1);
    ASSERT_LT(threshold, oranges);
    for (int i = 1; i <= threshold; ++i)
    {
        // The ball moves 1 unit between hits, far too little for a long shot. The goal peg is
        // looked up anew on each pass because a hit may change the list.
        mBall->SetPos(100, 100.0f + static_cast<float>(i));
        fresh.RirHit(mBall, Vask::LogicMgrTestAccess::Of(fresh).mGoalPegs.begin()->get(), false);
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(fresh).mLevelStyleShots[Vask::STYLESHOT_ORANGEATTACK],
                  i == threshold ? 1 : 0)
            << i;
    }
}

TEST_F(StyleFixture, LastPegOfTheLevelIsACoolClearOnlyWithAnOrangeRecord)
{
    struct Case
    {
        // A cool clear needs an orange among the hits before the last one. A lone orange clears
        // the level with no earlier hit to look back on, so it earns nothing.
        std::vector<Vask::RirType> hits; // the last one clears the level
        int coolClear;
    } const cases[] = {
        {{RirType_Orange, RirType_Blue}, 1},
        {{RirType_Blue, RirType_Blue}, 0},
        {{RirType_Orange}, 0},
    };
    for (const Case& c : cases)
    {
        Start("set level none\n");
        LogicMgr& rules = Rules();
        Vask::LogicMgrTestAccess::Of(rules).mNumBalls[0] = 5;
        rules.SetState(Vask::LOGIC_SHOT);
        Vask::LogicMgrTestAccess::Of(rules).mPegs.clear();
        Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.clear();
        Vask::LogicMgrTestAccess::Of(rules).mOtherPegs.clear();
        mBall = AddBall(300, 100);
        std::vector<PhysObj*> pegs;
        // The pegs are all added before the first hit; adding them one by one would clear the
        // level too early.
        for (size_t i = 0; i < c.hits.size(); ++i)
            pegs.push_back(AddPeg(c.hits[i], 100.0f + 20.0f * static_cast<float>(i), 300));
        for (PhysObj* peg : pegs)
        {
            mBall->SetPos(peg->GetXPos(), 290);
            ++mListener.mUpdates;
            rules.RirHit(mBall, peg, false);
        }
        EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mAllPegsCleared);
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mLevelStyleShots[Vask::STYLESHOT_COOLCLEAR],
                  c.coolClear)
            << c.hits.size();
    }
}

TEST_F(StyleFixture, StylePointsTextWaitsForTheShotEndAndSkipsAPenalisedDuelShot)
{
    struct Case
    {
        // A duel shot without an orange hit shows no style points even with 5000 earned. Outside a
        // duel no orange is needed, but zero points show nothing.
        bool duel, orangeHit;
        int points;
        bool shown;
    } const cases[] = {
        {false, false, 25000, true},
        {true, true, 5000, true},
        {true, false, 5000, false},
        {false, true, 0, false},
    };
    for (const Case& c : cases)
    {
        Start("set level none\n");
        LogicMgr& rules = Rules();
        Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = c.duel;
        Vask::LogicMgrTestAccess::Of(rules).mHitGoalRir = c.orangeHit;
        Vask::LogicMgrTestAccess::Of(rules).mShotStyleScore = c.points;
        rules.AddStyleScoreText(330, 200);
        const std::string line = "+" + std::string(c.points == 25000 ? "25,000" : "5,000") + " Style Points";
        FloatingText* text = FindText(line);
        EXPECT_EQ(text != nullptr, c.shown) << c.duel << c.orangeHit << c.points;
        // The stored id is checked as well, since 0 shows that no text was added, whatever its
        // wording.
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mStyleScoreTextId != 0, c.shown);
        if (text != nullptr)
        {
            // Far below 0, where a text starts to run, so the line is created now but stays
            // waiting.
            EXPECT_EQ(text->mFrame, -10000);
            EXPECT_EQ(text->mColor, 0x88FF88);
        }
    }
}

} // namespace
