/*
 * Checks how the rules answer the contacts of a shot and what follows from them: marks on the
 * ball, scores, the bucket's free ball and style shots, switching and resizing the bucket, the
 * fever's slow motion and the popping of hit pegs. Touch puts a contact in the field's collision
 * queue and CheckCollisions works the queue off in order. Other tests set the inner fields and
 * call the LogicMgr method directly. SetUp starts one shot per test, so loops over cases put back
 * by hand what the previous row changed.
 */
#include "game/Catalogue/Resources.h"
#include "game/Field/Mover.h"
#include "game/Field/Poly.h"
#include "game/model/GameMode.h"
#include "game/model/TrophyInfo.h"
#include "tests/game/rules/LogicMgrTestAccess.h"
#include "tests/game/rules/RulesFieldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Vask::Ball;
using Vask::LogicMgr;
using Vask::PhysObj;
using Vask::RirType_Blue;
using Vask::RirType_Orange;
namespace ResId = Vask::ResId;

class ContactFixture : public VaskTest::RulesFieldFixture
{
  protected:
    void SetUp() override
    {
        Start("set level 0/1\n");
        Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = 5;
        // Puts the rules in the state of a shot in flight, which the pyramid's flash check further
        // down counts on.
        Rules().SetState(Vask::LOGIC_SHOT);
    }
    // A challenge with the given rules is being played.
    void PlayChallenge(bool noFreeBalls, bool covered)
    {
        mTrophy.mNoFreeballs = noFreeBalls;
        mTrophy.mFreeballCovered = covered;
        Context().mGameMode = Vask::GAMEMODE_CHALLENGE;
        // The context keeps a pointer to mTrophy, so a later call changes the rules of the
        // challenge already running.
        Context().mChallenge = &mTrophy;
    }
    // A rim part of the bucket that collides.
    PhysObj* Rim()
    {
        // The bucket is several objects under one name. The hole is the part that catches and the
        // foreground parts are skipped, so what is left is a part a ball can bounce off.
        for (PhysObj* obj : Objects("freeball"))
            if (obj->mShapeType != PhysObj::SHAPE_HOLE && !obj->mForeground)
                return obj;
        return nullptr;
    }
    // Drops a ball into the bucket through the contact queue.
    Ball* Catch(int ballId = 0)
    {
        Ball* ball = AddBall(Bucket()->GetXPos(), Bucket()->GetYPos(), ballId);
        Touch(ball, Bucket());
        Rules().CheckCollisions();
        return ball;
    }
    bool OnBoard(Ball* ball)
    {
        // Compares addresses and does not look into the ball, so it also answers for one the board
        // has let go.
        for (Ball* b : Field().mBalls)
            if (b == ball)
                return true;
        return false;
    }

    Vask::TrophyInfo mTrophy;
};

// --- Contacts in order ---

TEST_F(ContactFixture, RimContactsCountOnlyPastNineUpdatesAndAwayFromTheSides)
{
    struct Case
    {
        float x;
        int gap;
        int firstFrame; // stamped by the first contact; 0 none
        int rimHits;
    } const cases[] = {
        {325, 9, 5, 0}, {325, 10, 5, 1}, {15, 10, 0, 0}, {16, 10, 5, 1}, {634, 10, 5, 1}, {635, 10, 0, 0},
    };
    PhysObj* rim = Rim();
    ASSERT_NE(rim, nullptr);
    // The first contact at frame 5 stamps the ball, and the second counts as a rim hit from a gap
    // of 10 on: frame 14 is too soon, frame 15 counts. At x 15 and 635 neither contact does
    // anything, while 16 and 634 are already far enough from the sides.
    for (const Case& c : cases)
    {
        Ball* ball = AddBall(c.x, 500);
        Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame = 5;
        Touch(ball, rim);
        Rules().CheckCollisions();
        Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame = 5 + c.gap;
        Touch(ball, rim);
        Rules().CheckCollisions();
        EXPECT_EQ(ball->mFreeBallFirstUpdate, c.firstFrame) << c.x << " " << c.gap;
        EXPECT_EQ(ball->mFreeBallCount, c.rimHits) << c.x << " " << c.gap;
        Field().RemoveObj(ball);
    }
}

TEST_F(ContactFixture, ContactsMarkTheBallByTheObjectTheyTouch)
{
    LogicMgr& rules = Rules();
    Ball* ball = AddBall(300, 300);
    Vask::LogicMgrTestAccess::Of(rules).mStateFrame = 42;
    Vask::LogicMgrTestAccess::Of(rules).mShotFrames = 900;

    Touch(ball, Objects("wall").at(0));
    // Two walls in one pass give the same stamp; the later contact at frame 50 must not overwrite
    // it.
    Touch(ball, Objects("wall").at(1));
    rules.CheckCollisions();
    EXPECT_EQ(ball->mWallFirstUpdate, 42);
    Vask::LogicMgrTestAccess::Of(rules).mStateFrame = 50;
    Touch(ball, Objects("wall").at(0));
    rules.CheckCollisions();
    EXPECT_EQ(ball->mWallFirstUpdate, 42) << "only the first wall contact is stamped";

    Touch(ball, Objects("flipper").at(0));
    Touch(ball, Objects("bumperhole").at(0));
    rules.CheckCollisions();
    EXPECT_TRUE(ball->mHitFlipper);
    EXPECT_TRUE(ball->mInBumperHole);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mShotFrames, LogicMgr::KILLBALL_TIME3)
        << "a flipper holds the stuck clock back";
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mShotHadContact);
    // CheckCollisions empties the queue, so a contact is handled in one pass and not again in the
    // next.
    EXPECT_TRUE(Field().mCollisionMgr->mCollisions.empty());
}

TEST_F(ContactFixture, FireballKnocksTheCoverAwayUnlessTheChallengeKeepsItOn)
{
    for (bool covered : {false, true})
    {
        PlayChallenge(false, covered);
        ++mListener.mUpdates;
        PhysObj* cover = Objects("freeballcover").at(0);
        // The second pass needs the cover back, since the fireball of the first pass has knocked
        // it away.
        cover->SetActive(true);
        Ball* plain = AddBall(325, 500);
        Touch(plain, cover);
        Rules().CheckCollisions();
        EXPECT_FALSE(plain->mFireballHitCover);
        EXPECT_TRUE(cover->IsCollidable()) << "an ordinary ball bounces off the cover";

        ForgetEvents();
        Ball* fireball = AddBall(325, 500);
        fireball->mFireball = true;
        Touch(fireball, cover);
        Rules().CheckCollisions();
        // The ball is marked and the sound played even when the cover stays on; the challenge rule
        // spares the cover alone.
        EXPECT_TRUE(fireball->mFireballHitCover) << covered;
        EXPECT_EQ(SoundCount(ResId::SOUND_FIREBALLBOUNCE), 1) << covered;
        for (int i = 0; i < 30; ++i)
            cover->Update();
        EXPECT_EQ(cover->IsCollidable(), covered) << covered;
    }
}

TEST_F(ContactFixture, ContactSoundsOnlyAfterAQuietSpellOrForHoles)
{
    struct Case
    {
        int rollAge;
        bool fireball;
        bool hole;
        int sound; // 0 none
    } const cases[] = {
        {5, false, false, ResId::SOUND_RICHOCHET},
        {4, false, false, 0},
        {5, true, false, ResId::SOUND_FIREBALLBOUNCE},
        {0, false, true, ResId::SOUND_RICHOCHET},
    };
    for (const Case& c : cases)
    {
        // Hole and Poly pointers do not convert to each other, so both arms are cast to the common
        // base for the conditional.
        PhysObj* obj =
            c.hole ? static_cast<PhysObj*>(new Vask::Hole()) : static_cast<PhysObj*>(new Vask::Poly());
        Field().AddObj(obj);
        obj->mSound = 4;
        Ball* ball = AddBall(100, 100);
        // A roll age of 5 is enough for an ordinary object to sound and 4 is still too soon; a
        // hole sounds even at 0. A fireball swaps the object's sound for its own bounce.
        ball->mRollAge = c.rollAge;
        ball->mFireball = c.fireball;
        ForgetEvents();
        ++mListener.mUpdates;
        Touch(ball, obj);
        Rules().CheckCollisions();
        EXPECT_EQ(SoundIds(), c.sound ? std::vector<int>{c.sound} : std::vector<int>{})
            << c.rollAge << c.fireball << c.hole;
        Field().RemoveObj(obj);
    }
}

// --- Holes and the bucket ---

TEST_F(ContactFixture, BallCaughtByAHoleIsNotHandledAgainInTheSamePass)
{
    Ball* ball = AddBall(Bucket()->GetXPos(), Bucket()->GetYPos());
    const Vask::SmartPtr<Ball> kept = ball; // the board lets go of the caught ball
    Vask::LogicMgrTestAccess::Of(Rules()).mShotPegsHit = 2;
    // The same contact twice, then a rim contact: once the bucket has taken the ball, the
    // remaining entries for it must be skipped, or the ball count would go from 5 to 7.
    Touch(ball, Bucket());
    Touch(ball, Bucket());
    Touch(ball, Rim());
    Rules().CheckCollisions();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0], 6) << "one free ball, not two";
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mShotStats[0].mFreeBalls[0], 1);
    EXPECT_FALSE(OnBoard(ball));
    EXPECT_EQ(ball->mFreeBallFirstUpdate, 0) << "the later rim contact of the pass is skipped";
}

TEST_F(ContactFixture, HoleScoresAreAddedUnmultipliedAndAnExitKeepsTheBall)
{
    auto* entry = new Vask::Hole();
    auto* exit = new Vask::Hole();
    Field().AddObj(entry);
    Field().AddObj(exit);
    entry->mScore = 500;
    entry->mExitHole = exit;
    entry->mOutDelay = 30;
    Vask::LogicMgrTestAccess::Of(Rules()).mShotSubtotal = 100;
    Vask::LogicMgrTestAccess::Of(Rules()).mShotPegsHit = 3;
    // 100 points times 3 pegs. The hole's 500 is added as it stands, which gives 800; multiplied
    // by the pegs it would give 1,800.
    Vask::LogicMgrTestAccess::Of(Rules()).mShotScore = 300;

    Ball* ball = AddBall(200, 200);
    Touch(ball, entry);
    Rules().CheckCollisions();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mShotScore, 800);
    EXPECT_TRUE(OnBoard(ball));
    EXPECT_EQ(ball->mHoleOutDelay, 30);
    const std::vector<Vask::RulesEvents::BallIntoHole> holes = EventsOf<Vask::RulesEvents::BallIntoHole>();
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_EQ(holes.front().mBall, ball);
    EXPECT_EQ(holes.front().mHole, entry);

    // Without an exit or a known identifier the hole just takes the ball.
    entry->mExitHole = nullptr;
    Ball* second = AddBall(200, 200);
    Touch(second, entry);
    Rules().CheckCollisions();
    EXPECT_FALSE(OnBoard(second));
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mShotScore, 1300);
}

TEST_F(ContactFixture, FeverBucketsRankTheirScoreAndTakeTheBall)
{
    struct Case
    {
        int score;
        bool duel;
        int sound;
    } const cases[] = {
        {50000, false, ResId::SOUND_FIREWORKS1},
        {50001, false, ResId::SOUND_FIREWORKS2},
        {50000, true, ResId::SOUND_FIREWORKS2},
    };
    PhysObj* fever = Objects("fever").at(0);
    // In single play 50,000 still gets the first firework sound and 50,001 the second; in a duel
    // 50,000 is already enough for the second.
    for (const Case& c : cases)
    {
        static_cast<Vask::Hole*>(fever)->mScore = c.score;
        Vask::LogicMgrTestAccess::Of(Rules()).mTwoPlayer = c.duel;
        ForgetEvents();
        ++mListener.mUpdates;
        Ball* ball = AddBall(100, 550);
        Touch(ball, fever);
        Rules().CheckCollisions();
        EXPECT_EQ(SoundCount(c.sound), 1) << c.score << c.duel;
        EXPECT_FALSE(OnBoard(ball));
    }
}

TEST_F(ContactFixture, BucketCatchGivesABallAndItsTextByTheRulesInForce)
{
    struct Case
    {
        const char* name;
        bool duel;
        bool noFreeBalls;
        int pegsHit;
        bool secondBall;                // another ball reached the bucket on this shot
        std::vector<std::string> texts; // a style shot's name and points stand in for "Free Ball!"
        int ballsGained;
        bool gotFreeBall;
    } const cases[] = {
        {"single play", false, false, 2, false, {"Free Ball!"}, 1, true},
        {"second ball of the shot", false, false, 2, true, {"Free Ball Frenzy!", "__10k__+100000"}, 1, true},
        {"duel without a hit", true, false, 0, false, {"Total Miss/No Free Ball"}, 0, false},
        {"duel after a hit", true, false, 2, false, {"Bucket Bonus!", "__10k__+2500"}, 0, true},
        {"challenge without free balls", false, true, 2, false, {}, 0, false},
    };
    // All rows run on the field made by SetUp, so texts, glows, mode, streak, statistics and ball
    // count are put back by hand first.
    for (const Case& c : cases)
    {
        LogicMgr& rules = Rules();
        Texts().Clear();
        mListener.mGlows.clear();
        Context().mGameMode = Vask::GAMEMODE_QUICKPLAY;
        if (c.noFreeBalls)
            PlayChallenge(true, false);
        Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = c.duel;
        Vask::LogicMgrTestAccess::Of(rules).mShotPegsHit = c.pegsHit;
        // mGotFreeBall already set before the catch is how the rules see that another ball got
        // there first; that turns the row's text into the frenzy style shot.
        Vask::LogicMgrTestAccess::Of(rules).mGotFreeBall = c.secondBall;
        Vask::LogicMgrTestAccess::Of(rules).mFreeBallStreak = 0;
        Vask::LogicMgrTestAccess::Of(rules).mShotStats[0].Reset();
        Vask::LogicMgrTestAccess::Of(rules).mNumBalls[0] = 5;
        ForgetEvents();
        ++mListener.mUpdates;

        Catch();
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mNumBalls[0], 5 + c.ballsGained) << c.name;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mGotFreeBall, c.gotFreeBall) << c.name;
        // The statistic follows mGotFreeBall and not the ball count: a duel bonus is recorded as a
        // free ball although no ball is added.
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mShotStats[0].mFreeBalls[0], c.gotFreeBall ? 1 : 0)
            << c.name;
        std::vector<std::string> texts;
        for (const Vask::FloatingText& text : Texts().mTexts)
            texts.push_back(TextOf(text.mId));
        EXPECT_EQ(texts, c.texts) << c.name;
        EXPECT_EQ(SoundCount(ResId::SOUND_FREEBALL),
                  c.texts == std::vector<std::string>{"Free Ball!"} ? 1 : 0)
            << c.name;
        const bool glow = !mListener.mGlows.empty();
        EXPECT_EQ(glow, !(c.duel && c.pegsHit == 0))
            << c.name << ": the glow shows for every catch but a miss";
        // The streak needs a peg hit and not a gained ball: the challenge row gains nothing and
        // still counts.
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mFreeBallStreak, c.pegsHit > 0 ? 1 : 0) << c.name;
    }
}

TEST_F(ContactFixture, StreakOfCountedCatchesCallsItsStyleShots)
{
    LogicMgr& rules = Rules();
    std::vector<int> quiet; // catches whose "Free Ball!" a style shot replaced
    for (int catchNo = 1; catchNo <= 21; ++catchNo)
    {
        Texts().Clear();
        Vask::LogicMgrTestAccess::Of(rules).mNumBalls[0] = 5;
        rules.BeginTurn(false); // a single player's streak waits for this turn's catch
        rules.SetState(Vask::LOGIC_SHOT);
        Vask::LogicMgrTestAccess::Of(rules).mShotPegsHit = 3; // counted, but no skill catch
        Catch();
        if (!HasText("Free Ball!"))
            quiet.push_back(catchNo);
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mFreeBallStreak, catchNo);
    }
    // The fifth, tenth and twentieth catches are the milestones; the fifteenth is not one and
    // shows the plain text.
    EXPECT_EQ(quiet, (std::vector<int>{5, 10, 20}));

    // A turn without a counted catch restarts the streak.
    rules.BeginTurn(false);
    // The call above closes the turn of the 21st catch and keeps the streak; this one closes a
    // turn without a catch and clears it.
    rules.BeginTurn(false);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mFreeBallStreak, 0);
}

TEST_F(ContactFixture, FirstBucketStyleShotThatAppliesWins)
{
    struct Case
    {
        const char* name;
        bool counted, skill;
        int streak;
        bool hat, passedCover, fireballTurns, secondBall;
        int rimFrame; // first rim contact; 0 none
        Vask::StyleShot expected;
    } const cases[] = {
        {"tenth counted catch", true, true, 10, true, true, true, true, 1, Vask::STYLESHOT_CRAZYMADSKILLS},
        {"hat", true, true, 11, true, true, true, true, 1, Vask::STYLESHOT_HATTRICK},
        {"through the cover", true, true, 11, false, true, true, true, 1, Vask::STYLESHOT_HOTSTUFF},
        {"cover without fireball turns", true, true, 11, false, true, false, true, 1,
         Vask::STYLESHOT_FREEBALLFRENZY},
        {"lucky bounce", true, true, 5, false, false, false, false, 1, Vask::STYLESHOT_LUCKYBOUNCE},
        {"bounce inside the window", true, true, 5, false, false, false, false, 60,
         Vask::STYLESHOT_MADSKILLS},
        {"fifth counted catch", true, false, 5, false, false, false, false, 0, Vask::STYLESHOT_MADSKILLS},
        {"fifth, not counted", false, true, 5, false, false, false, false, 0, Vask::STYLESHOT_SKILLSHOT},
        {"fifteenth", true, false, 15, false, false, false, false, 0, Vask::NUM_STYLESHOTS},
    };
    LogicMgr& rules = Rules();
    // The first rows go down the order of precedence, each switching off what won in the row
    // before. The tenth catch beats the hat, the hat beats the cover, the cover beats a second
    // ball, and the second ball beats a lucky bounce. The bounce beats the fifth catch, which in
    // turn beats a skill catch. NUM_STYLESHOTS means that no style shot applies.
    for (const Case& c : cases)
    {
        Ball* ball = AddBall(325, 500);
        ball->mFireballHitCover = c.passedCover;
        ball->mFreeBallFirstUpdate = c.rimFrame;
        if (c.hat)
            ball->mHatBall = new Ball(false);
        Vask::LogicMgrTestAccess::Of(rules).mFreeBallStreak = c.streak;
        // Passing the cover earns its style shot while fireball turns are left; with 0 the row
        // falls through to the second ball.
        Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_FIREBALL][0] =
            c.fireballTurns ? 2 : 0;
        Vask::LogicMgrTestAccess::Of(rules).mGotFreeBall = c.secondBall;
        Vask::LogicMgrTestAccess::Of(rules).mShotPegsHit = 1;
        Vask::LogicMgrTestAccess::Of(rules).mStateFrame =
            160; // 159 steps after a rim contact at 1, 100 after one at 60
        // The last argument is the bounce window: 159 steps since the rim exceed 150 and make a
        // lucky bounce, 100 do not.
        EXPECT_EQ(rules.GetBucketStyleShot(ball, c.counted, c.skill, 150), c.expected) << c.name;
        ball->mHatBall = nullptr;
        Field().RemoveObj(ball);
    }
}

// --- Switching the bucket and its radius ---

TEST_F(ContactFixture, BucketAndPyramidSwitchTheirPartsApart)
{
    LogicMgr& rules = Rules();
    for (bool pyramid : {false, true})
    {
        Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_PYRAMID][0] = pyramid ? 1 : 0;
        rules.ActivateFreeBall(true);
        // Parts with mSubId 1 are there to be seen and the rest to be hit, so no part is expected
        // to be both. They get 30 updates to finish switching before they are asked.
        for (PhysObj* part : Objects("bumperhole"))
        {
            for (int i = 0; i < 30; ++i)
                part->Update();
            EXPECT_EQ(part->IsVisible(), pyramid && part->mSubId == 1) << pyramid;
            EXPECT_EQ(part->IsCollidable(), pyramid && part->mSubId != 1) << pyramid;
            if (part->mSubId == 1)
            {
                EXPECT_EQ(static_cast<Vask::Poly*>(part)->mFlashTimer > 0, pyramid) << "a shot is in flight";
            }
        }
        EXPECT_TRUE(Bucket()->IsCollidable());
        for (PhysObj* part : Objects("freeball"))
            if (part != Bucket())
            {
                EXPECT_NE(part->IsVisible(), part->IsCollidable()) << "a rim part is only drawn or only hit";
            }
    }
    rules.ActivateFreeBall(false);
    EXPECT_FALSE(Bucket()->IsCollidable() || Bucket()->IsVisible());

    // During the fever the bucket stays off.
    Vask::LogicMgrTestAccess::Of(rules).mFever = true;
    rules.ActivateFreeBall(true);
    rules.ActivateFreeBallCover(true);
    EXPECT_FALSE(Bucket()->IsCollidable());
    EXPECT_FALSE(Objects("freeballcover").at(0)->IsVisible());
}

TEST_F(ContactFixture, BucketRadiusMovesOneUnitOnOddUpdatesThenStops)
{
    LogicMgr& rules = Rules();
    Vask::Mover* mover = Bucket()->mMover.get();
    ASSERT_NE(mover, nullptr);
    const int start = mover->mRadius;
    Vask::LogicMgrTestAccess::Of(rules).mFreeBallTargetRadius = start + 2;
    std::vector<int> radii, targets;
    for (int update = 1; update <= 7; ++update)
    {
        mListener.mUpdates = update;
        if (Vask::LogicMgrTestAccess::Of(rules).mFreeBallTargetRadius != 0)
            rules.UpdateFreeBallRadius();
        radii.push_back(mover->mRadius - start);
        targets.push_back(Vask::LogicMgrTestAccess::Of(rules).mFreeBallTargetRadius);
    }
    // If each rim part moved the shared mover by itself, the first step would be larger than 1.
    EXPECT_EQ(radii, (std::vector<int>{1, 1, 2, 2, 2, 2, 2})) << "the parts share one mover";
    const int t = start + 2;
    // The radius arrives at update 3, but the target is cleared at update 5, the next odd one,
    // which finds nothing left to do. A target of 0 means that no change is pending.
    EXPECT_EQ(targets, (std::vector<int>{t, t, t, t, 0, 0, 0}));
}

// --- The fever's slow motion ---

TEST_F(ContactFixture, FeverSlowMotionRampsUpOnceTheBallsSettleLow)
{
    struct Case
    {
        float y, vx, vy;
        bool ramps;
    } const cases[] = {{400, 3, 0, true}, {399, 0, 0, false}, {450, 3, 0.1f, false}};
    for (const Case& c : cases)
    {
        // Starts slow motion afresh, so the 1000 left by the first row does not carry over into
        // the rows that expect 0.
        Field().SetSlowMo(true, 100);
        Vask::LogicMgrTestAccess::Of(Rules()).mFever = true;
        Ball* ball = AddBall(300, c.y);
        ball->SetVelocity(c.vx, c.vy);
        // No contact is queued; settling is judged from position and speed. At y 400 a sideways
        // speed of 3 still counts as settled, while 0.1 downwards at 450 does not, and y 399 is
        // too high even at rest.
        Rules().CheckCollisions();
        EXPECT_EQ(Field().mSlowMoTargetSpeed, c.ramps ? 1000 : 0) << c.y << " " << c.vy;
        Field().RemoveObj(ball);
    }
}

// --- Popping the hit pegs ---

TEST_F(ContactFixture, HitPegsPopFasterTheMoreRemain)
{
    struct Case
    {
        int remainingAfter;
        int timer;
    } const cases[] = {{75, 1}, {70, 1}, {69, 2}, {45, 4}, {40, 4}, {39, 5}, {1, 5}};
    LogicMgr& rules = Rules();
    for (const Case& c : cases)
    {
        Vask::LogicMgrTestAccess::Of(rules).mHitPegs.clear();
        // One peg more than the row names, because the call below pops one and the timer goes by
        // what is left.
        for (int i = 0; i <= c.remainingAfter; ++i)
            Vask::LogicMgrTestAccess::Of(rules).mHitPegs.emplace_back(AddPeg(RirType_Blue, 100 + i, 100));
        // With pegs pending the call would count those and leave the list alone.
        Vask::LogicMgrTestAccess::Of(rules).mTallyPending = 0;
        rules.RemoveHitPegs();
        // The wait shortens as the list grows; 70 against 69 and 40 against 39 test the edges of
        // the steps.
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mRemovePegsTimer, c.timer) << c.remainingAfter;
    }
}

TEST_F(ContactFixture, TallyCountsDownPendingPegsThenPopsTheListInHitOrder)
{
    LogicMgr& rules = Rules();
    PhysObj* first = AddPeg(RirType_Blue, 100, 100);
    PhysObj* second = AddPeg(RirType_Orange, 200, 100);
    Vask::LogicMgrTestAccess::Of(rules).mHitPegs = {first, second};
    // Two pegs are no longer in the list but still owed to the tally, so with the two listed ones
    // the total is the four of mShotPegsHit.
    Vask::LogicMgrTestAccess::Of(rules).mTallyPending = 2;
    Vask::LogicMgrTestAccess::Of(rules).mShotPegsHit = 4;
    Vask::LogicMgrTestAccess::Of(rules).mShotSubtotal = 1200;
    Vask::LogicMgrTestAccess::Of(rules).mShotScore = 1200 * 4 + 500; // 500 from a hole
    Vask::LogicMgrTestAccess::Of(rules).mShotScoreTextId = AddStandardTextId("0");
    Vask::LogicMgrTestAccess::Of(rules).mShotTextId = AddStandardTextId("1,200 x Pegs");

    std::vector<std::string> scores, subtotals;
    // The hole's 500 is in the shown score from the first call, being 5,300 less 4 x 1,200. Calls
    // 1 and 2 count the pending pegs to 1,700 and 2,900; calls 3 and 4 pop the listed ones to
    // 4,100 and 5,300. The calls follow each other directly, since the method does not wait for
    // its timer itself.
    for (int step = 0; step < 5; ++step)
    {
        rules.RemoveHitPegs();
        scores.push_back(TextOf(Vask::LogicMgrTestAccess::Of(rules).mShotScoreTextId));
        subtotals.push_back(TextOf(Vask::LogicMgrTestAccess::Of(rules).mShotTextId));
    }
    EXPECT_EQ(scores, (std::vector<std::string>{"1,700", "2,900", "4,100", "5,300", "5,300"}));
    EXPECT_EQ(subtotals[0], "1,200 x 1 Peg");
    EXPECT_EQ(subtotals[3], "1,200 x 4 Pegs");
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mTallyCount, 4) << "the fifth call finds nothing to do";
    EXPECT_EQ(first->mDeactivateTimer, 4);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mLastPopPos.x, 200.0f)
        << "pegs leave in the order they were hit";
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mHitPegs.empty());
}

TEST_F(ContactFixture, DuelShotWithoutAnOrangeHidesItsTally)
{
    LogicMgr& rules = Rules();
    Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = true;
    // A blue peg alone: in a duel a shot needs an orange for its tally to be shown.
    Vask::LogicMgrTestAccess::Of(rules).mHitPegs = {AddPeg(RirType_Blue, 100, 100)};
    Vask::LogicMgrTestAccess::Of(rules).mShotPegsHit = 1;
    Vask::LogicMgrTestAccess::Of(rules).mShotScoreTextId = AddStandardTextId("10");
    Vask::LogicMgrTestAccess::Of(rules).mShotTextId = AddStandardTextId("10 x Pegs");
    rules.RemoveHitPegs();
    // Both texts stay in the manager and are put at frame -1000 instead of being removed.
    for (int id : {Vask::LogicMgrTestAccess::Of(rules).mShotScoreTextId,
                   Vask::LogicMgrTestAccess::Of(rules).mShotTextId})
        EXPECT_EQ(Texts().GetTextById(id)->mFrame, -1000);
}

} // namespace
