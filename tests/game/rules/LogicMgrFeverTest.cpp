/*
 * Exercises the fever rules on a test board: slow motion, the bucket swap, the ball's trail and
 * the score tally after the shot. Begin starts a board and then sets the ball count and state,
 * after which a test calls a rules method directly or lets Step run the board. Results are read
 * from the rules' own fields through LogicMgrTestAccess and from the events that the rules raised.
 * The tally tests mostly advance mStateFrame by hand before each call, because the tally's timing
 * hangs on that counter.
 */
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/Mover.h"
#include "tests/game/rules/LogicMgrTestAccess.h"
#include "tests/game/rules/RulesFieldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Vask::Ball;
using Vask::LogicMgr;
using Vask::PhysObj;
using Particle = Vask::ParticleCue;
using Kind = Vask::ParticleCue::Kind;
namespace ResId = Vask::ResId;

// The real rules, noting the slow-motion rate at every call of the fever-missed hook.
struct MissWatchingRules : LogicMgr
{
    using LogicMgr::LogicMgr;
    // Replaces the real hook without calling it, so a miss leaves nothing behind here but the
    // noted rate.
    void DoFeverMissed() override
    {
        mMissedAt.push_back(Vask::LogicMgrTestAccess::Of(*this).mField.mSlowMoSpeed);
    }
    // One entry per call: the size tells how often the hook ran, the value how far the ramp had
    // come.
    std::vector<int> mMissedAt;
};

class FeverFixture : public VaskTest::RulesFieldFixture
{
  protected:
    // The choice is made while Start builds the rules, so mWatchMisses has to be set before Begin;
    // setting it later has no effect on rules that already exist.
    std::unique_ptr<LogicMgr> MakeRules(Vask::PlayField& field, const Vask::RulesContext& context,
                                        Vask::RulesListener& listener, Vask::FloatingTextMgr& texts) override
    {
        if (mWatchMisses)
            return std::make_unique<MissWatchingRules>(field, context, listener, texts);
        return RulesFieldFixture::MakeRules(field, context, listener, texts);
    }
    // Start comes first because it makes the rules that the next two lines change. The five balls
    // go to player 0.
    void Begin(const std::string& options, Vask::LogicState state)
    {
        Start(options);
        Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = 5;
        Rules().SetState(state);
    }
    // How many events of a kind the rules raised.
    template <class Event> size_t Count() { return EventsOf<Event>().size(); }
    // The particles of a kind the rules put on the field, in order.
    std::vector<Particle> Particles(Kind kind)
    {
        std::vector<Particle> found;
        for (const Particle& particle : EventsOf<Particle>())
            if (particle.mKind == kind)
                found.push_back(particle);
        return found;
    }

    bool mWatchMisses = false; // the rules Start makes note the fever-missed calls
};

// --- Slow motion ---

TEST_F(FeverFixture, ShortSlowMotionHoldsThenRampsBackAndReportsTheMissOnce)
{
    // Must come before Begin, or the cast below would treat a plain LogicMgr as a
    // MissWatchingRules.
    mWatchMisses = true;
    Begin("set level none\n", Vask::LOGIC_NONE);
    MissWatchingRules& rules = static_cast<MissWatchingRules&>(Rules());
    Vask::LogicMgrTestAccess::Of(rules).mFeverSlowMoArmed = true;
    Ball* ball = AddBall(300, 100);
    // A speed of 1.0 counts as moving; the case table of the next test shows that 0.5 does not.
    ball->SetVelocity(1.0f, 0.0f);

    ++mListener.mUpdates;
    rules.DoFeverSlow();
    EXPECT_TRUE(Field().mSlowMo);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mSlowMo) << "one ball in play, moving";
    EXPECT_EQ(Count<Vask::RulesEvents::FeverZoom>(), 1u) << "the camera zooms in on the fever";
    EXPECT_EQ(SoundsStartedAtOnce(), std::vector<int>{ResId::SOUND_SLOWMO});
    // No step passes between the two calls, so the second falls inside the sound's repeat gap and
    // must not start it again.
    rules.DoFeverSlow();
    const std::vector<int> slowMo = SoundsStartedAtOnce();
    EXPECT_EQ(std::count(slowMo.begin(), slowMo.end(), ResId::SOUND_SLOWMO), 1)
        << "not again within 30 steps";
    // The cue has to carry the gap itself, so the check covers each slow-motion cue raised and not
    // just the one that was heard.
    for (const Vask::SoundCue& cue : EventsOf<Vask::SoundCue>())
        if (cue.mId == ResId::SOUND_SLOWMO)
        {
            EXPECT_GE(cue.mRepeatGap, 30);
        }

    // Counts the steps on which the world really advances. At 100 thousandths one step in ten
    // does, so 100 steps give 10.
    int worldSteps = 0;
    for (int i = 1; i <= 100; ++i)
    {
        Step();
        worldSteps += Field().mSlowMoSkip ? 0 : 1;
        // The hundredth step already begins the ramp, so the steady rate is checked for steps 1 to
        // 99.
        if (i < 100)
        {
            ASSERT_EQ(Field().mSlowMoSpeed, 100) << i;
        }
    }
    EXPECT_EQ(worldSteps, 10) << "a tenth of the speed for 100 steps";

    // The ramp: 120 after the hundredth step, then 20 more each step, off at 1,000.
    std::vector<int> ramp{Field().mSlowMoSpeed};
    // The size limit ends the loop should slow motion never switch off; the count check below then
    // fails instead of the test hanging.
    while (Field().mSlowMo && ramp.size() < 100)
    {
        Step();
        // Once slow motion is off the speed field is not consulted; 1000 stands for full speed and
        // closes the series.
        ramp.push_back(Field().mSlowMo ? Field().mSlowMoSpeed : 1000);
    }
    // From 120 to 1000 in steps of 20 makes 880 / 20 + 1 = 45 values.
    ASSERT_EQ(ramp.size(), 45u);
    for (size_t i = 0; i < ramp.size(); ++i)
        EXPECT_EQ(ramp[i], 120 + 20 * static_cast<int>(i)) << i;
    ASSERT_EQ(rules.mMissedAt.size(), 1u);
    // The miss is reported while the ramp is still running: 900 is entry 39 of the series, 120 +
    // 20 * 39, five steps before full speed.
    EXPECT_EQ(rules.mMissedAt[0], 900);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(rules).mSlowMo) << "switched off with the board's slow motion";
}

TEST_F(FeverFixture, ShortSlowMotionMarksTheBallOnlyWhenOneMovingBallIsInPlay)
{
    struct Case
    {
        int balls;
        float vx;
        // One ball at 1.0 qualifies. One at 0.5 is too slow, two fast balls are one too many, and
        // an empty field has nothing to mark.
        bool slowMo;
    } const cases[] = {{1, 1.0f, true}, {1, 0.5f, false}, {2, 3.0f, false}, {0, 0.0f, false}};
    for (const Case& c : cases)
    {
        // A fresh start for each case, so that balls and the slow-motion flag do not carry over
        // from the one before.
        Begin("set level none\n", Vask::LOGIC_NONE);
        for (int i = 0; i < c.balls; ++i)
            AddBall(200.0f + 40.0f * static_cast<float>(i), 100, i)->SetVelocity(c.vx, 0.0f);
        Rules().DoFeverSlow();
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mSlowMo, c.slowMo) << c.balls << " " << c.vx;
    }
}

TEST_F(FeverFixture, FeverSlowMotionClimbsFromATenthToHalfSpeed)
{
    Begin("", Vask::LOGIC_NONE);
    // Without this flag DoFever starts the fever but leaves the speed alone, as the next test
    // shows.
    Vask::LogicMgrTestAccess::Of(Rules()).mFeverSlowMoArmed = true;
    Rules().DoFever();
    Vask::PlayField& field = Field();
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mFever);
    EXPECT_TRUE(field.mSlowMo);
    EXPECT_EQ(field.mSlowMoSpeed, 100);
    EXPECT_EQ(field.mSlowMoTargetSpeed, 500);
    EXPECT_EQ(field.mSlowMoSpeedStep, 1);
    EXPECT_EQ(field.mSlowMoTimer, 10000);
    EXPECT_EQ(Count<Vask::RulesEvents::FeverZoom>(), 1u) << "the camera zooms in";
    EXPECT_EQ(Count<Vask::RulesEvents::FeverStarted>(), 1u) << "the frame's fever starts";
    EXPECT_GT(Count<Vask::RulesEvents::ExtremeFeverShown>(), 0u);

    // One thousandth more each step, whether the world advances or not.
    Step(1);
    EXPECT_EQ(field.mSlowMoSpeed, 101);
    // With the single step before, 399 steps have passed: the speed is 100 + 399 = 499 and the
    // timer 10000 - 399 = 9601. One more step reaches the target of 500.
    Step(398);
    EXPECT_EQ(field.mSlowMoSpeed, 499);
    EXPECT_EQ(field.mSlowMoTimer, 10000 - 399) << "held for 10,000 steps";
    Step(1);
    EXPECT_EQ(field.mSlowMoSpeed, 500);
    EXPECT_TRUE(field.mSlowMo);

    // A second start changes nothing.
    const size_t fevers = Count<Vask::RulesEvents::ExtremeFeverShown>();
    // A restart would put the speed back to 100 and raise the event again. The event count is
    // compared with its earlier value because one start may raise several.
    Rules().DoFever();
    EXPECT_EQ(field.mSlowMoSpeed, 500);
    EXPECT_EQ(Count<Vask::RulesEvents::ExtremeFeverShown>(), fevers);
}

TEST_F(FeverFixture, FeverWithoutTheArmedSlowMotionKeepsFullSpeed)
{
    Begin("", Vask::LOGIC_NONE);
    Vask::LogicMgrTestAccess::Of(Rules()).mFeverSlowMoArmed = false;
    Rules().DoFever();
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mFever);
    EXPECT_FALSE(Field().mSlowMo);
    EXPECT_EQ(Count<Vask::RulesEvents::FeverStarted>(), 1u) << "the board's fever takes the pyramid away";
}

TEST_F(FeverFixture, BucketPartsSlideDownAndFeverBucketsComeUp)
{
    Begin("", Vask::LOGIC_NONE);
    std::vector<PhysObj*> parts;
    for (const char* id : {"freeball", "bumperhole", "freeballcover"})
        for (PhysObj* obj : Objects(id))
            parts.push_back(obj);
    // Parts 1 and 2 become the special cases below, so at least four are needed to leave two
    // ordinary ones that slide.
    ASSERT_GE(parts.size(), 4u);
    // One part without a path and one in the second foreground vanish instead. The parts share
    // one path; the second-foreground part gets a standing one of its own.
    PhysObj* pathless = parts[1];
    PhysObj* foreground2 = parts[2];
    pathless->mMover = nullptr;
    foreground2->mForeground2 = true;
    // Origin and current position both equal the part's own place, so this path gives it no offset
    // and its second-foreground flag is what decides that it vanishes.
    Vask::SmartPtr<Vask::Mover> standing(new Vask::Mover());
    standing->mOrigX = standing->mCurX = foreground2->GetXPos();
    standing->mOrigY = standing->mCurY = foreground2->GetYPos();
    foreground2->mMover = standing;
    // Taken after the paths are changed and before the fever starts; entry i belongs to parts[i].
    std::vector<float> startY;
    for (PhysObj* part : parts)
        startY.push_back(part->GetYPos());
    const std::vector<PhysObj*> feverBuckets = Objects("fever");
    ASSERT_FALSE(feverBuckets.empty());

    Rules().DoFever();
    // Collision goes at once for all the parts, including those that are still to slide, so no
    // ball can strike them on their way down.
    for (PhysObj* part : parts)
        EXPECT_FALSE(part->IsCollidable()) << part->mId;
    EXPECT_FALSE(pathless->IsVisible());
    EXPECT_FALSE(foreground2->IsVisible());
    for (PhysObj* bucket : feverBuckets)
    {
        EXPECT_TRUE(bucket->IsVisible());
        EXPECT_TRUE(bucket->IsCollidable());
    }

    // The slide covers 50 units within ten steps. Both checks measure from the starting height, so
    // any movement in the second ten steps would show.
    Step(10);
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i] != pathless && parts[i] != foreground2)
        {
            EXPECT_NEAR(parts[i]->GetYPos(), startY[i] + 50.0f, 0.01f) << parts[i]->mId << " " << i;
        }
    Step(10);
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i] != pathless && parts[i] != foreground2)
        {
            EXPECT_NEAR(parts[i]->GetYPos(), startY[i] + 50.0f, 0.01f) << "stays down";
        }
}

TEST_F(FeverFixture, DuelFeversAreCountedOnlyOutsideReplays)
{
    for (bool replay : {false, true})
    {
        Begin("", Vask::LOGIC_NONE);
        Vask::LogicMgrTestAccess::Of(Rules()).mTwoPlayer = true;
        // Player 1 rather than 0, so that an event which ignored the player on turn would be
        // noticed.
        Vask::LogicMgrTestAccess::Of(Rules()).mCurPlayer = 1;
        Vask::LogicMgrTestAccess::Of(Rules()).mReplay = replay;
        Rules().DoFever();
        // The duel's tally counts the fevers the rules count, for the player on turn.
        const std::vector<Vask::RulesEvents::FeverStarted> fevers =
            EventsOf<Vask::RulesEvents::FeverStarted>();
        // The event is raised in a replay too; mCounted is what keeps the replayed fever out of
        // the tally. A single event on the second pass also shows that Begin drops those of the
        // first.
        ASSERT_EQ(fevers.size(), 1u);
        EXPECT_EQ(fevers.front().mPlayer, 1);
        EXPECT_EQ(fevers.front().mCounted, !replay) << replay;
    }
}

TEST_F(FeverFixture, TrailLaysAPieceEveryTenUnitsAndKeepsTheRest)
{
    Begin("set level none\n", Vask::LOGIC_SHOT);
    Ball* ball = AddBall(300, 300);
    // The step just made runs from y 275 to 300. Its 25 units give pieces at 275 and 285, and the
    // 5 left over stay in mTrailDist for the next call.
    ball->SetVelocity(0.0f, 25.0f);
    Rules().AddFeverSparks(ball, false);
    std::vector<Particle> pieces = Particles(Kind::FeverTrail);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_FLOAT_EQ(ball->mTrailDist, 5.0f);
    EXPECT_FLOAT_EQ(pieces[0].mY, 275.0f);
    EXPECT_FLOAT_EQ(pieces[1].mY, 285.0f);
    for (const Particle& piece : pieces)
    {
        EXPECT_EQ(piece.mDuration, 150);
        EXPECT_EQ(piece.mFrame, -1);
        EXPECT_EQ(piece.mParam2, 1) << "rainbow";
        EXPECT_EQ(piece.mLayer, 0);
    }
    // Each piece brings one or two resting sparks and up to nine drifting ones.
    const std::vector<Particle> sparks = Particles(Kind::FeverSpark);
    // Two pieces bring at least one resting spark each, so 2, and at most 2 + 9 each, so 22.
    EXPECT_GE(sparks.size(), 2u);
    EXPECT_LE(sparks.size(), 22u);
    for (const Particle& spark : sparks)
    {
        EXPECT_EQ(spark.mLayer, 3);
        EXPECT_EQ(spark.mParam2, 1);
        EXPECT_EQ(spark.mAngleSpeed, 0.0f);
        // Resting and drifting sparks share one kind, so velocity tells them apart. Resting ones
        // last a fixed 175 steps, drifting ones from 80 to 159.
        const bool drifting = spark.mVelX != 0 || spark.mVelY != 0;
        if (!drifting)
            EXPECT_EQ(spark.mDuration, 175);
        else
        {
            EXPECT_GE(spark.mDuration, 80);
            EXPECT_LT(spark.mDuration, 160);
            EXPECT_LT(spark.mVelY, 0.0f) << "drifts back along the path";
        }
    }

    // No speed: no trail, and the distance stays.
    ball->SetVelocity(0.0f, 0.0f);
    // Events pile up over the test, so a count that is still 2 means this call added none.
    Rules().AddFeverSparks(ball, false);
    EXPECT_EQ(Particles(Kind::FeverTrail).size(), 2u);
    EXPECT_FLOAT_EQ(ball->mTrailDist, 5.0f);
}

TEST_F(FeverFixture, ZenTrailHasGoldenSparksAndShortLivedPiecesWithout3D)
{
    Begin("set level none\nset accelerated off\n", Vask::LOGIC_SHOT);
    Ball* ball = AddBall(300, 100);
    // A step of 30 units gives exactly three pieces, at one for every ten units.
    ball->SetVelocity(30.0f, 0.0f);
    Rules().AddFeverSparks(ball, true);
    const std::vector<Particle> pieces = Particles(Kind::FeverTrail);
    ASSERT_EQ(pieces.size(), 3u);
    for (const Particle& piece : pieces)
    {
        EXPECT_EQ(piece.mDuration, 75);
        EXPECT_EQ(piece.mColor, 0);
        EXPECT_EQ(piece.mParam2, 0);
        EXPECT_EQ(piece.mLayer, 2) << "above y 150";
    }
    // Sparks are left to chance here, and with none this loop checks nothing. The limit below
    // allows an average of one per piece.
    for (const Particle& spark : Particles(Kind::FeverSpark))
    {
        EXPECT_EQ(spark.mColor, 0xFFFF88);
        EXPECT_TRUE(spark.mParam3 == 1 || spark.mParam3 == 2);
        EXPECT_TRUE(spark.mVelX != 0 || spark.mVelY != 0) << "the zen trail has no resting sparks";
    }
    EXPECT_LE(Particles(Kind::FeverSpark).size(), 3u);
}

// --- The tally ---

class FeverTallyFixture : public FeverFixture
{
  protected:
    // Sets the fever flag directly instead of calling DoFever, so the tally is tested without slow
    // motion or the bucket swap. The score has to follow Begin, which makes new rules.
    void BeginTally(const std::string& options, int score)
    {
        Begin(options, Vask::LOGIC_POSTSHOT);
        Vask::LogicMgrTestAccess::Of(Rules()).mFever = true;
        Vask::LogicMgrTestAccess::Of(Rules()).mShotScore = score;
    }
    // Runs the tally as the post-shot state does; the values shown after each count step.
    std::vector<int> RunTally(int limit)
    {
        std::vector<int> shown;
        // Starts from the figure already shown, so that figure is not recorded as a count step.
        int last = Vask::LogicMgrTestAccess::Of(Rules()).mFeverTallyShown;
        for (int i = 0; i < limit; ++i)
        {
            // The frame moves on before the call, as the tally reads it to decide what is due.
            ++Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame;
            const bool busy = Rules().UpdateFeverScoreText();
            // The change is noted before the busy check, so a figure that appears on the last call
            // is still kept.
            if (Vask::LogicMgrTestAccess::Of(Rules()).mFeverTallyShown != last)
                shown.push_back(last = Vask::LogicMgrTestAccess::Of(Rules()).mFeverTallyShown);
            if (!busy)
                break;
        }
        return shown;
    }
};

TEST_F(FeverTallyFixture, LargeScoreCountsUpInShrinkingSteps)
{
    BeginTally("", 150000);
    const std::vector<int> shown = RunTally(2000);
    ASSERT_EQ(shown.size(), 164u);
    struct Run
    {
        // The step shrinks with what is left to count. 10 * 5000 reaches 50,000, 90 * 1000 reaches
        // 140,000, 45 * 200 reaches 149,000, 9 * 100 reaches 149,900 and 10 * 10 ends on 150,000.
        // That is 164 steps in all.
        int step, count;
    } const runs[] = {{5000, 10}, {1000, 90}, {200, 45}, {100, 9}, {10, 10}};
    size_t at = 0;
    int value = 0;
    for (const Run& run : runs)
        for (int i = 0; i < run.count; ++i, ++at)
        {
            value += run.step;
            ASSERT_EQ(shown[at], value) << at;
        }
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mFeverTallyShown, 150000);
    EXPECT_EQ(TextOf(Vask::LogicMgrTestAccess::Of(Rules()).mShotScoreTextId), "150,000");
    EXPECT_GT(SoundCount(ResId::SOUND_SCORECOUNTER), 0);
}

TEST_F(FeverTallyFixture, PanelAndCountingComeLaterWith3D)
{
    struct Case
    {
        const char* options;
        // With or without 3D the count starts 51 steps after the panel: 70 to 121 and 50 to 101.
        // The 20 steps of difference come before the panel.
        int panelStep, firstCountStep;
        bool rainbow;
    } const cases[] = {{"", 70, 121, true}, {"set accelerated off\n", 50, 101, false}};
    for (const Case& c : cases)
    {
        BeginTally(c.options, 500);
        int panelAt = -1, countAt = -1;
        for (int i = 0; i < 200 && countAt < 0; ++i)
        {
            ++Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame;
            EXPECT_TRUE(Rules().UpdateFeverScoreText());
            if (panelAt < 0 && Vask::LogicMgrTestAccess::Of(Rules()).mShotScoreTextId != 0)
                panelAt = Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame;
            // Noted before the figure is checked below, so the step on which it first leaves zero
            // is not expected to read "0".
            if (countAt < 0 && Vask::LogicMgrTestAccess::Of(Rules()).mFeverTallyShown != 0)
                countAt = Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame;
            // From the panel's arrival the figure stands under its title: "0" until the count.
            if (Vask::LogicMgrTestAccess::Of(Rules()).mShotScoreTextId != 0 && countAt < 0)
            {
                EXPECT_EQ(TextOf(Vask::LogicMgrTestAccess::Of(Rules()).mShotScoreTextId), "0")
                    << c.options << " step " << Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame;
            }
        }
        EXPECT_EQ(panelAt, c.panelStep) << c.options;
        EXPECT_EQ(countAt, c.firstCountStep) << c.options;
        EXPECT_EQ(Count<Vask::RulesEvents::FeverRainbow>() > 0, c.rainbow) << c.options;
        EXPECT_EQ(Count<Vask::RulesEvents::FeverTallyPanel>(), 1u) << c.options;
        // The panel's title and its figure are separate texts: mShotTextId names the title,
        // mShotScoreTextId the figure.
        Vask::FloatingText* panel = Texts().GetTextById(Vask::LogicMgrTestAccess::Of(Rules()).mShotTextId);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->mDuration, 100000);
        EXPECT_EQ(panel->mFontId, 12);
    }
}

TEST_F(FeverTallyFixture, WaitsForThePoppedPegsAndTheBucketFireworks)
{
    BeginTally("", 100);
    PhysObj* peg = AddPeg(Vask::RirType_Blue, 100, 100);
    Vask::LogicMgrTestAccess::Of(Rules()).mHitPegs.emplace_back(peg);
    for (int i = 0; i < 5; ++i)
    {
        // The frame goes from 0 to 1 here and the call puts it back to 0, so the panel's delay
        // cannot begin until the popped pegs are gone.
        ++Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame;
        EXPECT_TRUE(Rules().UpdateFeverScoreText());
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame, 0) << "rewound while pegs wait";
    }
    Vask::LogicMgrTestAccess::Of(Rules()).mHitPegs.clear();
    // With the pegs gone, the listener's answer alone now holds the tally back.
    mListener.mFeverStarShining = true;
    ++Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame;
    EXPECT_TRUE(Rules().UpdateFeverScoreText());
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame, 0)
        << "the fireworks have more than 30 steps left";
    mListener.mFeverStarShining = false;
    ++Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame;
    EXPECT_TRUE(Rules().UpdateFeverScoreText());
    // Starting from 0, one comes from the increment above and one from the call itself.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame, 2);
}

TEST_F(FeverTallyFixture, ErasedScoreTextEndsTheTally)
{
    BeginTally("", 5000);
    // Step 121 is when counting starts with 3D, so the tally stands at its count when the text
    // disappears.
    Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame = 121;
    Rules().AddFeverScoreText();
    Texts().EraseText(Vask::LogicMgrTestAccess::Of(Rules()).mShotScoreTextId);
    // False although none of the 5000 has been counted: a tally without its text must not keep the
    // post-shot state waiting.
    EXPECT_FALSE(Rules().UpdateFeverScoreText());
}

TEST_F(FeverTallyFixture, PostShotStateWaitsForTheTally)
{
    BeginTally("", 2000);
    Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame = 0;
    Step(50);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mState, Vask::LOGIC_POSTSHOT);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mFeverTallyShown, 0);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mShotScoreTextId, 0) << "the panel comes at step 70";
    // Eighty steps in all, past the panel at 70 but short of the count at 121.
    Step(30);
    EXPECT_NE(Vask::LogicMgrTestAccess::Of(Rules()).mShotScoreTextId, 0);
}

} // namespace
