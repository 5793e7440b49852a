// The lucky-spin wheel on a live board over the generated bundle: its geometry, the spin from the
// wait to the stop, a touch, the blinking and slide-off, a pause, and its saved record.

#include "game/LiveBoardFixture.h"
#include "game/LogicMgrFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "TarnLib/DataReaderException.h"
#include "TarnLib/DataSync.h"
#include "framework/core/Buffer.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/EditValObj.h"
#include "game/play/SlotMachineDialog.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Vask;
using VaskTest::Diff;

namespace
{

// Drives the board's own wheel step by step and reads its fields directly. StartSpin replaces the
// start values the dialog chose with known ones, so a spin can be repeated exactly and compared
// with a touched, paused or reloaded one.
class SlotMachineTest : public VaskTest::LiveBoardFixture
{
  protected:
    void SetUp() override
    {
        // The shot must start first, because the lines below take the first ball from the field.
        StartShot();
        mOldSounds = mApp.mSoundManager;
        // The counting sound manager is a member of this fixture and is destroyed before the
        // base's application, so TearDown has to put the old one back.
        mApp.mSoundManager = &mSounds;
        mBall = Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.front();
        mRir = new Ball(true);
        mRir->SetPos(200, 200);
        mRir->SetIsRir(true);
        mRir->SetRirType(RirType_Green);
        // The field receives the ball here, and the fixture never deletes it.
        Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(mRir);
        mApp.mWidgetManager->AddWidget(mBoard.get());
        // The board owns one dialog object and uses it for every spin, so this pointer stays good
        // after RemoveSlotMachineDialog and tests may still change its fields.
        mWheel = Vask::BoardTestAccess::Of(mBoard)->mSlotMachineDialog.get();
        SetSoundById(ResId::SOUND_DING, ResId::SOUND_DING); // not loaded here: give it its number
        mApp.mUpdateCount = 1000; // the scheduler's repeat memory counts from a running app
    }
    void TearDown() override
    {
        // The wheel is taken down while the board is still registered with the widget manager.
        mBoard->RemoveSlotMachineDialog();
        mApp.mWidgetManager->RemoveWidget(mBoard.get());
        mApp.mSoundManager = mOldSounds;
        SetSoundById(ResId::SOUND_DING, 0);
    }

    // A new spin from a start angle in whole degrees with a number of full-speed steps; the
    // rules forget earlier results.
    void StartSpin(int degrees, int fullSpeed)
    {
        LogicMgr& rules = Rules();
        Vask::LogicMgrTestAccess::Of(rules).mShotPowerupPegsHit = 1;
        Vask::LogicMgrTestAccess::Of(rules).mSlotMachineResult1 = -1;
        // The turn counters go back to 0 so that a 1 after the spin means this spin's result was
        // handed over exactly once.
        Vask::LogicMgrTestAccess::Of(rules).mMagicHatTurns[0] =
            Vask::LogicMgrTestAccess::Of(rules).mScoreTriplerTurns[0] = 0;
        Vask::LogicMgrTestAccess::Of(rules).mMagicHatActive =
            Vask::LogicMgrTestAccess::Of(rules).mScoreTriplerActive = false;
        // This call sets its own angle and full-speed count, so the wanted values must be written
        // after it. The wait of 40 steps it starts is left in place.
        mBoard->DoSlotMachineDialog(mBall, mRir);
        mWheel->mAngle = EditValObj::DegToRad(static_cast<float>(degrees));
        mWheel->mFullSpeedCount = fullSpeed;
        // The current light was worked out for the dialog's own angle and has to be brought in
        // line with the new one.
        mWheel->CalcCurLight();
    }
    // Updates until the pointer stops; the number of steps.
    int RunToStop()
    {
        int steps = 0;
        while (mWheel->mResultTimer == 0 && steps < 2000)
        {
            mWheel->Update();
            ++steps;
        }
        return steps;
    }
    // Counts since the fixture was set up, so tests compare the number before and after a step.
    int Dings() const { return mSounds.Count(ResId::SOUND_DING); }
    // Whether all 11 lights of a segment, and only they, are at full brightness.
    bool SegmentLit(int segment) const
    {
        for (int light = 0; light < SlotMachineDialog::kNumLights; ++light)
        {
            // Adding 45 keeps the sum positive and moves the middle to 5. For segment 1, light 5
            // gives 40 % 40 - 5 = -5 and light 15 gives 50 % 40 - 5 = 5, both inside, while light
            // 16 gives 6. Light 39 is -1 from segment 0, so the wrap works too.
            const int d = (light - segment * 10 + 45) % 40 - 5; // -5..34 from the segment's middle
            const bool inSegment = d >= -5 && d <= 5;
            // Fails for a dim light inside the segment and for a full one outside. A light outside
            // may still be partly bright, which is why the blink test also checks AllDark.
            if ((mWheel->mLights[light] == SlotMachineDialog::kLightMax) != inSegment)
                return false;
        }
        return true;
    }
    static void SetBuffer(Buffer& buffer, std::vector<uint8_t> bytes)
    {
        buffer.SetData(bytes.data(), static_cast<int>(bytes.size()));
    }
    bool AllDark() const
    {
        for (int light : mWheel->mLights)
            if (light != 0)
                return false;
        return true;
    }

    Testing::RulesSounds mSounds;
    SoundManager* mOldSounds = nullptr;
    // Borrowed from the field. Loading a game replaces the field's objects, so a test that loads
    // must fetch both pointers again before starting another spin.
    Ball* mBall = nullptr;
    Ball* mRir = nullptr;
    SlotMachineDialog* mWheel = nullptr;
};

TEST_F(SlotMachineTest, SegmentsLightsResultsAndIconsByTable)
{
    // The lights follow (degrees + 5) / 9 cut to a whole number and wrapped at 40: 4.1 gives 9.1 /
    // 9 = 1, and 355.1 gives 360.1 / 9 = 40, which is light 0. The segments are quarters centred
    // on 0, 90, 180 and 270 degrees, so light 5, from 40 to 49 degrees, lies across the border at
    // 45.
    struct AngleCase
    {
        float degrees;
        int segment;
        int light;
    } const angles[] = {
        {0.0f, 0, 0},    {3.9f, 0, 0},    {4.1f, 0, 1},    {44.9f, 0, 5},   {45.0f, 1, 5},
        {90.0f, 1, 10},  {135.0f, 2, 15}, {224.9f, 2, 25}, {225.0f, 3, 25}, {314.9f, 3, 35},
        {315.0f, 0, 35}, {354.9f, 0, 39}, {355.1f, 0, 0},  {-6.0f, 0, 0}, // before the wrap: truncated toward
                                                                          // zero
    };
    for (const AngleCase& c : angles)
    {
        const float angle = EditValObj::DegToRad(c.degrees);
        EXPECT_EQ(SlotMachineDialog::SegmentOfAngle(angle), c.segment) << c.degrees;
        EXPECT_EQ(SlotMachineDialog::LightOfAngle(angle), c.light) << c.degrees;
    }
    // The results are not in segment order. Result 2 gives a score tripler turn, 1 and 3 both give
    // a magic hat turn, and 0 gives neither, as the spin test below checks.
    const int results[] = {2, 1, 0, 3};
    for (int segment = 0; segment < 4; ++segment)
        EXPECT_EQ(SlotMachineDialog::ResultOfSegment(segment), results[segment]) << segment;

    // Ten powers have icons 0 to 9. The last two rows have none of their own and fall back to 0.
    const std::pair<PowerupType, int> cels[] = {
        {POWERUP_GUIDE, 0},    {POWERUP_MULTIBALL, 1},      {POWERUP_PYRAMID, 2},     {POWERUP_SPACEBLAST, 3},
        {POWERUP_FLIPPERS, 4}, {POWERUP_SPOOKYBALL, 5},     {POWERUP_FLOWERPOWER, 6}, {POWERUP_FIREBALL, 7},
        {POWERUP_ZENBALL, 8},  {POWERUP_CHAINLIGHTNING, 9}, {POWERUP_LUCKYSPIN, 0},   {POWERUP_NUDGE, 0},
    };
    for (const auto& [power, cel] : cels)
        EXPECT_EQ(SlotMachineDialog::CelOfPowerup(power), cel) << power;
}

TEST_F(SlotMachineTest, InitStartsAWaitingSpinAtFullSpeed)
{
    // Leftovers of an earlier spin: a half-lit light and a running result timer, both of which a
    // new spin must clear.
    mWheel->mLights[7] = 12;
    mWheel->mResultTimer = 50;
    mBoard->DoSlotMachineDialog(mBall, mRir);
    EXPECT_EQ(mWheel->mPriority, 1);
    EXPECT_EQ(mWheel->mResultTimer, 0);
    EXPECT_EQ(mWheel->mStartDelay, 40);
    EXPECT_FLOAT_EQ(mWheel->mSpeed, 0.15f);
    // The length of the full-speed run varies from spin to spin, so only its range of 0 to 99 can
    // be checked.
    EXPECT_GE(mWheel->mFullSpeedCount, 0);
    EXPECT_LT(mWheel->mFullSpeedCount, 100);
    EXPECT_EQ(mWheel->mPowerupCel, SlotMachineDialog::CelOfPowerup(Rules().GetSlotMachinePowerup()));
    EXPECT_EQ(mWheel->mCurLight, SlotMachineDialog::LightOfAngle(mWheel->mAngle));
    EXPECT_EQ(mWheel->mCurSlot, SlotMachineDialog::SegmentOfAngle(mWheel->mAngle));
    for (int light = 0; light < SlotMachineDialog::kNumLights; ++light)
        EXPECT_EQ(mWheel->mLights[light], light == mWheel->mCurLight ? 30 : 0) << light;

    // The waiting steps leave the pointer alone.
    const float angle = mWheel->mAngle;
    // Exactly 40 updates use up the wait without touching the angle, and the 41st is the first
    // that turns the pointer.
    for (int i = 0; i < 40; ++i)
        mWheel->Update();
    EXPECT_EQ(mWheel->mAngle, angle);
    EXPECT_EQ(mWheel->mStartDelay, 0);
    mWheel->Update();
    EXPECT_NE(mWheel->mAngle, angle);
}

// Every start angle with the shortest, a middle and the longest full-speed run: the pointer
// stops off the border lights, on the segment of its light, and the rules get that segment's
// result once. A touch at any step, waiting or turning, ends on the same angle with one ding at
// most.
TEST_F(SlotMachineTest, EverySpinStopsInsideASegmentAndATouchKeepsItsResult)
{
    for (int fullSpeed : {0, 50, 99})
        for (int degrees = 0; degrees < 360; ++degrees)
        {
            StartSpin(degrees, fullSpeed);
            RunToStop();
            // The step that stops the pointer sets the timer to 1. This also catches a spin that
            // ran into the step limit.
            ASSERT_EQ(mWheel->mResultTimer, 1) << degrees << " " << fullSpeed;
            const int light = mWheel->mCurLight;
            const int segment = mWheel->mCurSlot;
            const float angle = mWheel->mAngle;
            EXPECT_FALSE(SlotMachineDialog::IsBorderLight(light)) << degrees << " " << fullSpeed;
            // A light's own angle is its number times 9, so light 7 stands at 63 degrees in
            // segment 1. The segment found from the light must be the one the wheel reports.
            EXPECT_EQ(SlotMachineDialog::SegmentOfAngle(EditValObj::DegToRad(light * 9.0f)), segment)
                << degrees << " " << fullSpeed;
            const int result = SlotMachineDialog::ResultOfSegment(segment);
            LogicMgr& rules = Rules();
            // Result 3 is recorded as 1: two segments of the wheel lead to the same magic hat.
            EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mSlotMachineResult1, result == 3 ? 1 : result);
            EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mMagicHatTurns[0],
                      result == 1 || result == 3 ? 1 : 0)
                << "handed over once";
            EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mScoreTriplerTurns[0], result == 2 ? 1 : 0)
                << "handed over once";
            EXPECT_EQ(mWheel->mSpeed, 0.0f);

            // Touches are tried at every 15th angle only, which gives 24 angles, 3 run lengths and
            // 5 moments, or 360 further spins.
            if (degrees % 15 != 0)
                continue;
            // 0 and 20 fall inside the wait of 40 steps and 40 at its end. 41 + fullSpeed is about
            // where braking begins, and the last value lies deeper in it. The loop also ends if
            // the pointer stops earlier.
            for (int touchAt : {0, 20, 40, 41 + fullSpeed, 60 + fullSpeed * 2})
            {
                StartSpin(degrees, fullSpeed);
                for (int i = 0; i < touchAt && mWheel->mResultTimer == 0; ++i)
                    mWheel->Update();
                const int dings = Dings();
                mWheel->MouseDown(10, 10, 1);
                // The angles are compared exactly, so a touch has to end on the very same float as
                // the untouched spin and not merely in the same segment.
                EXPECT_EQ(mWheel->mAngle, angle) << degrees << " " << fullSpeed << " " << touchAt;
                EXPECT_EQ(mWheel->mCurSlot, segment);
                EXPECT_EQ(mWheel->mResultTimer, 1);
                EXPECT_LE(Dings() - dings, 1) << degrees << " " << fullSpeed << " " << touchAt;
                EXPECT_TRUE(AllDark());
                // StartSpin cleared both counters, so their sum is 1 for results 1, 2 and 3 and 0
                // for result 0. A result handed over twice would show as 2.
                EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mMagicHatTurns[0] +
                              Vask::LogicMgrTestAccess::Of(Rules()).mScoreTriplerTurns[0],
                          result == 0 ? 0 : 1);

                // After the stop a touch does nothing.
                mWheel->MouseDown(10, 10, 1);
                EXPECT_EQ(mWheel->mResultTimer, 1);
                EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mMagicHatTurns[0] +
                              Vask::LogicMgrTestAccess::Of(Rules()).mScoreTriplerTurns[0],
                          result == 0 ? 0 : 1);
            }
        }
}

TEST_F(SlotMachineTest, BrakingDingsOnEachFirstStepOnADingLight)
{
    // From light 9 at full speed: lights 8, 7, 6 (ding) ...
    StartSpin(81, 0);
    // Skips the wait, and with a full-speed count of 0 the pointer brakes from the first step.
    mWheel->mStartDelay = 0;
    int dings = 0;
    float lastSpeed = mWheel->mSpeed;
    for (int step = 0; step < 60 && mWheel->mResultTimer == 0; ++step)
    {
        const int before = Dings();
        const int lastLight = mWheel->mCurLight;
        // The pointer is stepped without the application, so the update count that the scheduler's
        // repeat memory goes by has to be advanced by hand.
        ++mApp.mUpdateCount;
        mWheel->UpdatePointer(false);
        const int light = mWheel->mCurLight;
        const bool ding = Dings() > before;
        // The speed lost in this one step. lastSpeed is renewed before the border check, so a
        // border step does not add to the next difference.
        const float braked = lastSpeed - mWheel->mSpeed;
        lastSpeed = mWheel->mSpeed;
        // On a border light the pointer keeps its speed, which carries it over the line between
        // two segments.
        if (SlotMachineDialog::IsBorderLight(light))
        {
            EXPECT_FLOAT_EQ(braked, 0.0f) << "no braking on border light " << light;
            continue;
        }
        // The ding lights are 6, 16, 26 and 36, the last ones before a border as the pointer runs
        // down. Comparing with lastLight matters once the pointer is slow and spends several steps
        // on one light: only the first of them dings and brakes twice as hard.
        const bool firstOnDingLight = (light + 4) % 10 == 0 && light != lastLight;
        EXPECT_EQ(ding, firstOnDingLight) << step << " light " << light;
        EXPECT_NEAR(braked, firstOnDingLight ? 0.0016f : 0.0008f, 1e-6) << step;
        dings += ding ? 1 : 0;
    }
    // A full round passes four ding lights, so five dings prove that the count has wrapped at
    // least once, as the check below needs.
    EXPECT_GE(dings, 5) << "more than one round";
    EXPECT_EQ(mWheel->mDingCount, dings % 4);
}

TEST_F(SlotMachineTest, ResultBlinksSlidesOffAndFinishesOnce)
{
    // A spin that stops in the top segment: the score tripler.
    for (int degrees = 0; degrees < 360; degrees += 10)
    {
        StartSpin(degrees, 0);
        RunToStop();
        if (mWheel->mCurSlot == 0)
            break;
    }
    ASSERT_EQ(mWheel->mResultTimer, 1);
    const int segment = mWheel->mCurSlot;
    ASSERT_EQ(segment, 0);
    // Ends the slide-in at once. The update after it brings the timer from 1 to 2, which is why
    // the loop starts at 3.
    mWheel->FinishScroll();
    mWheel->Update(); // the slide-in ends
    const int restY = mWheel->mY;
    for (int timer = 3; timer <= 140; ++timer)
    {
        mWheel->Update();
        ASSERT_EQ(mWheel->mResultTimer, timer);
        // The lights change every 20 steps: dark up to 19, lit from 20 to 39, dark from 40 to 59,
        // and so on. 120 to 139 is dark, and 140 / 20 = 7 is odd, so the last step is lit.
        const bool lit = (timer / 20) % 2 == 1;
        EXPECT_EQ(SegmentLit(segment), lit) << timer;
        EXPECT_EQ(AllDark(), !lit) << timer;
        if (timer < 120)
        {
            EXPECT_EQ(mWheel->mY, restY) << timer;
            EXPECT_FALSE(mWheel->IsScrolling()) << timer;
        }
        // The slide-off gets its target at 120, and from 121 on the wheel must be below its
        // resting place.
        if (timer == 120)
        {
            EXPECT_EQ(mWheel->mSlideTargetY, 600);
        }
        if (timer > 120)
        {
            EXPECT_GT(mWheel->mY, restY) << timer;
        }
        EXPECT_TRUE(mBoard->SlotMachineShown()) << timer;
    }
    EXPECT_TRUE(SegmentLit(segment)) << "lit again at 140";
    // The turn was handed over when the pointer stopped, and the blinking must not add another.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mScoreTriplerTurns[0], 1);
    // Removes earlier texts so that the one counted below can only come from the finish.
    Vask::BoardTestAccess::Of(mBoard)->mFloatingTextMgr->mTexts.clear();

    mWheel->Update(); // 141
    EXPECT_FALSE(mBoard->SlotMachineShown());
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mSoundMgr->IsMusicPaused());
    const size_t texts = Vask::BoardTestAccess::Of(mBoard)->mFloatingTextMgr->mTexts.size();
    EXPECT_EQ(texts, 1u) << "the result's text";
    // One more update after the end must not run the finish again, which would add a second text.
    mWheel->Update();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mFloatingTextMgr->mTexts.size(), texts)
        << "finished exactly once";
}

TEST_F(SlotMachineTest, APausedBoardFreezesTheWheelAndATouchResumesOneLevel)
{
    StartSpin(100, 20);
    // 40 waiting steps, 20 at full speed and about 10 of braking, so the pause catches the pointer
    // in motion.
    for (int i = 0; i < 70; ++i)
        mWheel->Update();
    // Two nested pauses, so that one touch can be seen to take off a single level.
    Vask::BoardTestAccess::Of(mBoard)->mPause.mCount = 2;
    const float angle = mWheel->mAngle;
    const int delay = mWheel->mFullSpeedCount;
    const int light = mWheel->mLights[mWheel->mCurLight];
    const int y = mWheel->mY;
    for (int i = 0; i < 10; ++i)
        mWheel->Update();
    EXPECT_EQ(mWheel->mAngle, angle);
    EXPECT_EQ(mWheel->mFullSpeedCount, delay);
    EXPECT_EQ(mWheel->mLights[mWheel->mCurLight], light);
    EXPECT_EQ(mWheel->mY, y);

    mWheel->MouseDown(5, 5, 1);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mPause.mCount, 1);
    EXPECT_EQ(mWheel->mResultTimer, 0) << "the touch only resumed";
    EXPECT_EQ(mWheel->mAngle, angle);
    // The second touch lifts the last pause and still does not stop the spin. The pointer then
    // turns on from where it stood.
    mWheel->MouseDown(5, 5, 1);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mPause.mCount, 0);
    mWheel->Update();
    EXPECT_NE(mWheel->mAngle, angle);
}

// A game saved while the pointer brakes comes back with the same record and the wheel shown,
// and the resumed spin ends as the unsaved one does.
TEST_F(SlotMachineTest, AGameSavedMidBrakingResumesTheSameSpin)
{
    StartSpin(200, 30);
    // The sum is the wait, the full-speed run and 25 steps of braking. The three asserts below
    // confirm that the save really falls within the braking.
    for (int i = 0; i < 40 + 30 + 25; ++i)
        mWheel->Update();
    ASSERT_EQ(mWheel->mFullSpeedCount, 0);
    ASSERT_LT(mWheel->mSpeed, 0.15f);
    ASSERT_GT(mWheel->mSpeed, 0.0f);
    const std::vector<uint8_t> saved = Snapshot();
    // Kept now, because loading replaces the object mRir points to.
    const int rirClass = mRir->GetClass();

    RunToStop();
    const float stopAngle = mWheel->mAngle;

    mBoard->RemoveSlotMachineDialog();
    // Spoils the angle and a light, so that a matching snapshot after the load can only come from
    // the record.
    mWheel->mAngle = 1.0f;
    mWheel->mLights[3] = 7;
    Buffer buffer;
    SetBuffer(buffer, saved);
    ASSERT_TRUE(mBoard->Record().LoadGame(buffer));
    EXPECT_TRUE(mBoard->SlotMachineShown());
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mSoundMgr->IsMusicPaused());
    EXPECT_EQ(Diff(Snapshot(), saved), "same");
    ASSERT_TRUE(mWheel->mBall.get() != nullptr);
    // The wheel's ball must be the one in the loaded field and not the object from before the
    // load.
    EXPECT_EQ(mWheel->mBall.get(), Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.front());
    ASSERT_TRUE(mWheel->mRir.get() != nullptr);
    EXPECT_EQ(mWheel->mRir->GetClass(), rirClass);
    mBall = Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.front(); // the loaded game's objects
    mRir = static_cast<Ball*>(mWheel->mRir.get());

    RunToStop();
    // Exact equality holds only if angle, speed and counters came back from the record without
    // rounding.
    EXPECT_EQ(mWheel->mAngle, stopAngle);

    // A record without the wheel takes it away again.
    mBoard->RemoveSlotMachineDialog();
    const std::vector<uint8_t> without = Snapshot();
    // Shows the wheel and pauses the music again, so the load has something to undo.
    mBoard->DoSlotMachineDialog(mBall, mRir);
    SetBuffer(buffer, without);
    ASSERT_TRUE(mBoard->Record().LoadGame(buffer));
    EXPECT_FALSE(mBoard->SlotMachineShown());
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mSoundMgr->IsMusicPaused());
}

// A record written at another display size (or before the art was loaded) comes back centred on
// this board: a slide-in keeps its distance to the new centre, a slide-off stays where it was.
TEST_F(SlotMachineTest, ALoadedWheelStandsCentredOnThisBoard)
{
    constexpr int kSize = 260;
    const int centreX = mBoard->mX + (mBoard->mWidth - kSize) / 2;
    const int centreY = (mBoard->mHeight - kSize) / 2;
    constexpr int kNoSlide = SkelvDialog::NO_SLIDE;
    struct Case
    {
        const char* name;
        // The stored target and height go into the record, and y and target are expected after
        // reading. Sliding in, the wheel is 50 above its target of 650, so it must come back 50
        // above the new centre. Sliding off, 430 and 600 are kept.
        int resultTimer, storedTarget, storedY, y, target;
    } const cases[] = {
        {"settled", 0, kNoSlide, 700, centreY, kNoSlide},
        {"sliding in", 0, 650, 600, centreY - 50, centreY},
        {"blinking", 60, kNoSlide, 700, centreY, kNoSlide},
        {"sliding off", SlotMachineDialog::kSlideOffAt + 3, 600, 430, 430, 600},
    };
    for (const Case& c : cases)
    {
        StartSpin(30, 10);
        mWheel->mResultTimer = c.resultTimer;
        mWheel->mSlideTargetY = c.storedTarget;
        mWheel->mSlideDir = 1;
        // The x of 900 is off centre in each case, and reading must put it back in the middle,
        // even during a slide-off.
        mWheel->Resize(900, c.storedY, kSize, kSize);
        DataSync writeSync;
        writeSync.StartWriteMemory(256);
        mWheel->SyncState(writeSync);
        DataWriter* writer = writeSync.GetWriter();

        // Wipes position and size, so the checks below cannot pass on values left from before the
        // write. The reader works on the writer's memory, so writeSync has to live until the read
        // is done.
        mWheel->Resize(0, 0, 1, 1);
        DataSync readSync;
        readSync.StartReadMemory(writer->GetDataPtr(), writer->GetDataLen(), false);
        ASSERT_NO_THROW(mWheel->SyncState(readSync)) << c.name;
        EXPECT_EQ(mWheel->mX, centreX) << c.name;
        EXPECT_EQ(mWheel->mY, c.y) << c.name;
        EXPECT_EQ(mWheel->mWidth, kSize) << c.name;
        EXPECT_EQ(mWheel->mSlideTargetY, c.target) << c.name;
    }
}

TEST_F(SlotMachineTest, ARecordWithAnIndexOutOfRangeIsRefused)
{
    struct Case
    {
        const char* name;
        // Damages at most one field of a valid spin. Values on both sides of a limit, such as a
        // counter of 30 and one of 31, show exactly where the reader draws the line.
        std::function<void(SlotMachineDialog&)> spoil;
        bool refused;
    } const cases[] = {
        {"as written", [](SlotMachineDialog&) {}, false},
        {"segment 4", [](SlotMachineDialog& w) { w.mCurSlot = 4; }, true},
        {"segment -1", [](SlotMachineDialog& w) { w.mCurSlot = -1; }, true},
        {"icon 10", [](SlotMachineDialog& w) { w.mPowerupCel = 10; }, true},
        {"icon 9", [](SlotMachineDialog& w) { w.mPowerupCel = 9; }, false},
        {"light 40", [](SlotMachineDialog& w) { w.mCurLight = 40; }, true},
        {"light -1", [](SlotMachineDialog& w) { w.mCurLight = -1; }, true},
        {"counter 31", [](SlotMachineDialog& w) { w.mLights[39] = 31; }, true},
        {"counter -1", [](SlotMachineDialog& w) { w.mLights[0] = -1; }, true},
        {"counter 30", [](SlotMachineDialog& w) { w.mLights[0] = 30; }, false},
        {"speed not a number", [](SlotMachineDialog& w) { w.mSpeed = std::nanf(""); }, true},
        {"speed too high", [](SlotMachineDialog& w) { w.mSpeed = 1e30f; }, true},
        {"angle huge", [](SlotMachineDialog& w) { w.mAngle = 1e12f; }, true},
        {"full speed huge", [](SlotMachineDialog& w) { w.mFullSpeedCount = 1 << 30; }, true},
    };
    for (const Case& c : cases)
    {
        StartSpin(30, 10);
        // The damage is done before writing: SyncState writes the fields as they stand and checks
        // them when reading.
        c.spoil(*mWheel);
        DataSync writeSync;
        writeSync.StartWriteMemory(256);
        mWheel->SyncState(writeSync);
        DataWriter* writer = writeSync.GetWriter();

        DataSync readSync;
        readSync.StartReadMemory(writer->GetDataPtr(), writer->GetDataLen(), false);
        if (c.refused)
            EXPECT_THROW(mWheel->SyncState(readSync), DataReaderException) << c.name;
        else
            EXPECT_NO_THROW(mWheel->SyncState(readSync)) << c.name;
    }

    // In a saved game the bad record fails the load, and the application reports it.
    StartSpin(30, 10);
    mWheel->mCurLight = 77;
    const std::vector<uint8_t> bad = Snapshot();
    Buffer buffer;
    SetBuffer(buffer, bad);
    // Here the exception does not reach the caller: LoadGame turns the refused record into a false
    // return.
    EXPECT_FALSE(mBoard->Record().LoadGame(buffer));
}

} // namespace
