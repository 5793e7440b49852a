#include "game/BoardFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "TarnLib/DataWriter.h"
#include "framework/audio/SoundInstance.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/CollisionMgr.h"
#include "game/model/DialogId.h"
#include "game/play/ReplayDialog.h"
#include "game/ui/MarqueeWidget.h"
#include "game/ui/SkelvButton.h"

#include <gtest/gtest.h>

#include <algorithm>

using Vask::DialogId;

using Vask::Ball;
using Vask::Board;
using VaskTest::BoardFixture;
using VaskTest::BoardLog;
using VaskTest::WatchedObj;

namespace
{

// A voice whose volume the sound scheduler's fade lowers step by step.
struct FadingVoice : Vask::SoundInstance
{
    // Apart from the volume pair the overrides do nothing or give fixed answers: the voice reports
    // itself as playing and not dormant whatever was called on it before.
    void Release() override {}
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double) override {}
    // Keeps the last volume set, which GetVolume() hands back and FadeSteps() turns into a number
    // of steps.
    void SetVolume(double volume) override { mVolume = volume; }
    void SetPan(int) override {}
    bool Play(bool) override { return true; }
    bool Play(bool, bool) override { return true; }
    void Stop() override {}
    bool IsPlaying() override { return true; }
    bool IsDormant() override { return false; }
    double GetVolume() override { return mVolume; }
    double mVolume = 1.0;
};

class BoardUpdateTest : public BoardFixture
{
  protected:
    // Puts one logging object into the field, which is why "object" turns up in the expected logs,
    // and registers the fade that later updates advance. The sound manager gets the address of a
    // member of this fixture, so the destructor has to undo that.
    BoardUpdateTest()
    {
        Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(new WatchedObj(&mLog, "object"));
        Vask::BoardTestAccess::Of(mBoard)->mSoundMgr->AddFadeSound(&mVoice);
    }
    // The body of a derived destructor runs before the members and the base are destroyed. The
    // voice therefore still exists while the sounds are killed, and the board, which belongs to
    // the base, is not left with a pointer to a dead voice.
    ~BoardUpdateTest() override { Vask::BoardTestAccess::Of(mBoard)->mSoundMgr->KillAllSounds(); }

    // The steps of a fade so far, from the voice's volume.
    int FadeSteps() const { return static_cast<int>((1.0 - mVoice.mVolume) / 0.05 + 0.5); }

    // Starts at full volume 1.0, so a fresh fixture counts 0 fade steps.
    FadingVoice mVoice;
};

// Compares the whole log, so a part that is added, dropped or moved in the step fails here.
// Objects update before the contacts are handled.
TEST_F(BoardUpdateTest, AStepRunsTheManagersInOrderThenTheObjects)
{
    EXPECT_EQ(Frame(), (BoardLog{"opponent", "rules", "masters", "effects tick 0", "texts tick 1", "frame",
                                 "object", "contacts"}));
    // One fade step lowers the volume from 1.0 to 0.95; 0.05 / 0.05 + 0.5 is about 1.5, which
    // truncates to 1. The added half keeps a small floating-point shortfall from losing a step.
    EXPECT_EQ(FadeSteps(), 1);
}

TEST_F(BoardUpdateTest, ASlowMotionStepRunsTheSlowPartsMovesNothingAndConsumesTheContacts)
{
    // Speeds are in thousandths of full speed. At 250 the clock gains a quarter of a step per
    // update, so three updates are skipped and the fourth runs.
    Vask::BoardTestAccess::Of(mBoard)->mField.SetSlowMo(true, 250);
    // A skipped step still calls the rules, the effects and the object, but with their slow
    // variants, and the contacts are still handled at the end.
    const BoardLog skipped{"opponent",     "rules", "masters slow",    "effects rate 250",
                           "texts tick 0", "frame", "object slow 250", "contacts"};
    EXPECT_EQ(Frame(), skipped);
    EXPECT_EQ(FadeSteps(), 1) << "the sounds' fades still run";
    // The second and third updates are skipped like the first; their logs are dropped to get to
    // the fourth, where 4 * 250 reaches 1000.
    Frame();
    Frame();
    // In the step that runs, the effects tick on top of their slow rate and the object logs both
    // its normal update and a slow one with 0, whereas a skipped step passed it 250.
    EXPECT_EQ(Frame(),
              (BoardLog{"opponent", "rules", "masters", "effects in slow motion tick 0", "effects rate 250",
                        "texts tick 1", "frame", "object", "object slow 0", "contacts"}));
    // Four updates give four fade steps although the field moved once: the volume is down to about
    // 0.8, and 0.2 / 0.05 + 0.5 truncates to 4.
    EXPECT_EQ(FadeSteps(), 4);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mLevelUpdateCount, 1)
        << "skipped steps are not counted";
}

TEST_F(BoardUpdateTest, AtQuarterSpeedTheFieldMovesEveryFourthStepAndEffectsAQuarterEachStep)
{
    // Gravity is shared by all objects. It is switched off so that the ball keeps its speed of 2
    // and its position can be predicted exactly.
    Vask::PhysObj::mGravity = 0;
    Ball* ball = AddBall(100, 100, 2, 0);
    Vask::Effect* effect =
        Vask::BoardTestAccess::Of(mBoard)->mEffectMgr->AddEffect(Vask::EffectType::Sparkle, 0, 0, 0, false);
    // One unit per full step, hence 0.25 per update at this speed.
    effect->mVelX = 1;
    effect->mDuration = 0;
    Vask::BoardTestAccess::Of(mBoard)->mField.SetSlowMo(true, 250);
    // Eight updates cover two full cycles. At step 5 the effect is at 1.25 with frame 1 and the
    // ball at 102; at step 8 they are at 2.0, frame 2 and 104. The integer division step / 4 is
    // what makes the ball and the frame jump on every fourth update.
    for (int step = 1; step <= 8; ++step)
    {
        mBoard->Update();
        SCOPED_TRACE(step);
        EXPECT_FLOAT_EQ(effect->mX, 0.25f * step);
        EXPECT_EQ(effect->mFrame, step / 4);
        EXPECT_FLOAT_EQ(ball->GetX(), 100.0f + 2.0f * (step / 4));
    }
    // Slow motion started without a timer or a target speed has neither ended nor changed speed
    // after the eight updates.
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMo);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMoSpeed, 250);
}

// One row of the step table: the situation to set up, then how many steps and collision passes a
// single update must make.
struct StepsCase
{
    const char* name;
    Vask::LogicState state;
    bool fastForwardHeld;
    bool fastShot;
    // Stands for two conditions that the loop sets together: the rules are in a replay, and the
    // button is held with the pointer over the board.
    bool fastReplay;
    // Checked against both the "rules" and the "object" entries, so rules and field have to
    // advance together.
    int steps;
    // Counted separately from the steps, since outside a shot several steps share one collision
    // pass.
    int collisionPasses;
};

TEST_F(BoardUpdateTest, StepsPerFrameFollowFastForwardAndTheCollisionPassRunsLastOutsideAShot)
{
    // Holding fast-forward gives 8 steps outside a shot and changes nothing in a shot, unless the
    // fast-shot option makes it 4. That row is also the one with a collision pass for each step: a
    // ball in flight must not travel four steps between passes, while the other rows make do with
    // one per update.
    const StepsCase cases[] = {
        {"normal", Vask::LOGIC_PRESHOT, false, false, false, 1, 1},
        {"fast-forward outside a shot", Vask::LOGIC_PRESHOT, true, false, false, 8, 1},
        {"fast-forward after a shot", Vask::LOGIC_POSTSHOT, true, false, false, 8, 1},
        {"fast-forward in a shot", Vask::LOGIC_SHOT, true, false, false, 1, 1},
        {"fast-forward in a shot with the fast-shot option", Vask::LOGIC_SHOT, true, true, false, 4, 4},
        {"fast replay", Vask::LOGIC_PRESHOT, false, false, true, 4, 1},
    };
    for (const StepsCase& c : cases)
    {
        // Every input is written anew for each row, including those that are false or null, so
        // nothing carries over from the row before.
        SCOPED_TRACE(c.name);
        Vask::LogicMgrTestAccess::Of(Rules()).mState = c.state;
        Vask::LogicMgrTestAccess::Of(Rules()).mReplay = c.fastReplay;
        // Fast replay: the secondary button held over the board.
        mApp.mWidgetManager->mOverWidget = c.fastReplay ? mBoard.get() : nullptr;
        mApp.mWidgetManager->mHeldButtons = c.fastReplay ? 2 : 0;
        Vask::BoardTestAccess::Of(mBoard)->mFastForward.mHeld = c.fastForwardHeld;
        Vask::BoardTestAccess::Of(mBoard)->mFastForward.mFastShot = c.fastShot;
        const BoardLog log = Frame();
        EXPECT_EQ(std::count(log.begin(), log.end(), "rules"), c.steps);
        EXPECT_EQ(std::count(log.begin(), log.end(), "object"), c.steps);
        EXPECT_EQ(std::count(log.begin(), log.end(), "contacts"), c.collisionPasses);
    }
}

// Slow motion survives the first update, where fast-forward is held during a shot and yields a
// single step. The same button outside a shot yields 8 steps and switches slow motion off.
TEST_F(BoardUpdateTest, FastForwardEndsSlowMotionUnlessItRunsOneStep)
{
    Vask::BoardTestAccess::Of(mBoard)->mFastForward.mHeld = true;
    Vask::LogicMgrTestAccess::Of(Rules()).mState = Vask::LOGIC_SHOT;
    Vask::BoardTestAccess::Of(mBoard)->mField.SetSlowMo(true, 250);
    mBoard->Update();
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMo);
    Vask::LogicMgrTestAccess::Of(Rules()).mState = Vask::LOGIC_PRESHOT;
    mBoard->Update();
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMo);
}

// Compared with an ordinary step the opponent, the object and the contacts are missing, while the
// rules, the masters, the effects and the texts go on.
TEST_F(BoardUpdateTest, ZenShotStepsLeaveTheFieldAlone)
{
    // Both the state and the flag are set to put the rules into the zen shot.
    Vask::LogicMgrTestAccess::Of(Rules()).mState = Vask::LOGIC_ZENSHOT;
    Vask::LogicMgrTestAccess::Of(Rules()).mZenShotFlag = true;
    EXPECT_EQ(Frame(), (BoardLog{"rules", "masters", "effects tick 0", "texts tick 1", "frame"}));
}

// Each update takes one off the delay, so a delay of 2 costs two updates in which nothing but the
// paused master animation is logged. The third update is the first to run a step.
TEST_F(BoardUpdateTest, AReplayStartDelayOnlyAnimatesTheMasterOneStepAtATime)
{
    Vask::LogicMgrTestAccess::Of(Rules()).mReplay = true;
    Vask::BoardTestAccess::Of(mBoard)->mReplay.mStartDelay = 2;
    EXPECT_EQ(Frame(), (BoardLog{"masters paused"}));
    EXPECT_EQ(Frame(), (BoardLog{"masters paused"}));
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mReplay.mStartDelay, 0);
    // Seven entries, one fewer than the eight that an ordinary step logs when no replay is
    // running.
    EXPECT_EQ(Frame().size(), 7u) << "then the steps run in full";
}

TEST_F(BoardUpdateTest, ArrowKeysHeldTurnTheLauncherEveryStep)
{
    // The board is put into the widget manager for the test, with the key state written directly
    // into the manager's table.
    mApp.mWidgetManager->AddWidget(mBoard.get());
    mApp.mWidgetManager->mKeyDown[38] = true;
    BoardLog log = Frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "wheel -5"), 1);
    mApp.mWidgetManager->mKeyDown[38] = false;
    mApp.mWidgetManager->mKeyDown[40] = true;
    // Fast-forward makes 8 steps of this one update, and the held key turns the launcher in each
    // of them, so turning keeps pace with the game instead of with the updates.
    Vask::BoardTestAccess::Of(mBoard)->mFastForward.mHeld = true;
    log = Frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "wheel 5"), 8);
    // The fixture still owns the board, so it is taken out again rather than left in the manager
    // beyond the test.
    mApp.mWidgetManager->RemoveWidget(mBoard.get());
}

// Pauses are counted: two Pause(true) calls need two Pause(false) calls before the game moves
// again.
TEST_F(BoardUpdateTest, APausedBoardOnlyRunsTheIdleAnimationsAndPausesNest)
{
    mBoard->Pause(true);
    mBoard->Pause(true);
    // Neither rules, objects nor contacts appear, so the game state stands still while the masters
    // and the frame keep animating.
    const BoardLog paused{"masters paused", "frame paused"};
    EXPECT_EQ(Frame(), paused);
    mBoard->Pause(false);
    EXPECT_EQ(Frame(), paused) << "one Pause(false) of two";
    // The resume is flagged when the count gets back to 0, not by an earlier Pause(false).
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mPause.mResumePending);
    mBoard->Pause(false);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mPause.mResumePending);
    // The resume is stamped with the board's current update count, so later code can tell how long
    // ago it happened.
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mPause.mResumeUpdate, mBoard->mUpdateCount);
    // "contacts" closes a full step, so finding it last shows that the game runs again in the very
    // next update.
    EXPECT_EQ(Frame().back(), "contacts");
    // A count allowed to go to -1 would make the next Pause(true) bring it to 0 and so not pause
    // at all.
    mBoard->Pause(false);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mPause.mCount, 0)
        << "extra Pause(false) calls keep the count at 0";
    EXPECT_EQ(Frame().back(), "contacts");
}

TEST_F(BoardUpdateTest, PauseDimsStepByStepWhileNoDialogIsOpen)
{
    mBoard->Pause(true);
    // Twelve updates end at 10, so the dimming stops there instead of following the number of
    // updates.
    for (int i = 0; i < 12; ++i)
        mBoard->Update();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mPause.mFade, 10);
    mBoard->Pause(false);
    // The dimming is not dropped on resume but goes back one step per update, here from 10 to 9.
    mBoard->Update();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mPause.mFade, 9);
}

TEST_F(BoardUpdateTest, PausingPausesTheMusicOfTrackZeroUnlessTheEndOfLevelDialogIsUp)
{
    mApp.mCurMusicTrack = 0;
    mBoard->Pause(true);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mSoundMgr->IsMusicPaused());
    mBoard->Pause(false);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mSoundMgr->IsMusicPaused());

    // The dialog is a plain one that carries the end-of-level id, which is enough for the pause to
    // recognise it.
    auto* endLevel = new Vask::Dialog(nullptr, nullptr, int(DialogId::EndLevel), false, L"", L"", L"", 0);
    mApp.AddDialog(DialogId::EndLevel, endLevel);
    // The pause itself still takes effect, as the count and the menu button show; just the music
    // is left playing.
    mBoard->Pause(true);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mSoundMgr->IsMusicPaused());
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mPause.mCount, 1);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mMenuButton->mMouseVisible);
    // KillDialog() takes the dialog out of the app; the test created the object and deletes it
    // afterwards.
    mApp.KillDialog(DialogId::EndLevel, true, false);
    delete endLevel;

    mApp.mCurMusicTrack = 3;
    mBoard->Pause(true);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mSoundMgr->IsMusicPaused()) << "only track 0 pauses";
}

TEST_F(BoardUpdateTest, TheReplayButtonIsOfferedWithASnapshotWhileWaitingForAShot)
{
    Vask::ButtonWidget& replay = *Vask::BoardTestAccess::Of(mBoard)->mReplayButton;
    mBoard->Update();
    EXPECT_TRUE(replay.mDisabled) << "no snapshot yet";
    // An empty writer will do: the button depends on there being an entry in the list, not on its
    // content.
    Vask::BoardTestAccess::Of(mBoard)->mReplay.mPoints.push_back(std::make_unique<Vask::DataWriter>());
    Vask::LogicMgrTestAccess::Of(Rules()).mState = Vask::LOGIC_SHOT;
    mBoard->Update();
    EXPECT_TRUE(replay.mDisabled) << "not during a shot";
    Vask::LogicMgrTestAccess::Of(Rules()).mState = Vask::LOGIC_PRESHOT;
    mBoard->Update();
    EXPECT_FALSE(replay.mDisabled);
    EXPECT_TRUE(replay.mMouseVisible);

    // While paused the button gives up its touches, which is tracked apart from mDisabled; after
    // the resume the next update has to hand the touches back to the button, the menu button and
    // the replay dialog.
    mBoard->Pause(true);
    mBoard->Update();
    EXPECT_FALSE(replay.mMouseVisible) << "no touches while paused";
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mMenuButton->mMouseVisible);
    mBoard->Pause(false);
    mBoard->Update();
    EXPECT_FALSE(replay.mDisabled);
    EXPECT_TRUE(replay.mMouseVisible);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mMenuButton->mMouseVisible)
        << "the side buttons take touches again";
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mReplayDialog->mMouseVisible);
}

TEST_F(BoardUpdateTest, TheScorePodMarqueesStopForAShotAndRestartWhenTheNextOneIsAwaited)
{
    Vask::MarqueeWidget& left = *Vask::BoardTestAccess::Of(mBoard)->mMarquees.mLeft;
    Vask::MarqueeWidget& right = *Vask::BoardTestAccess::Of(mBoard)->mMarquees.mRight;
    EXPECT_TRUE(left.mPaused);
    EXPECT_TRUE(right.mPaused);
    for (const Vask::MarqueeWidget* pod : {&left, &right})
    {
        // A pixel every 3 updates, 0.3 s at each line, 2.4 s at the first and the last.
        EXPECT_EQ(pod->mStartDelay, 240);
        EXPECT_EQ(pod->mScrollDelay, 3);
        // Thirty updates for 0.3 s means 100 updates a second, so the 240 of the start and end
        // pauses are the 2.4 s.
        EXPECT_EQ(pod->mLinePause, 30);
        EXPECT_EQ(pod->mEndPause, 240);
    }
    Vask::LogicMgrTestAccess::Of(Rules()).mState = Vask::LOGIC_PRESHOT;
    // Waiting for a shot is not enough to restart the pods: a score delay above 0 holds them back
    // until it has run out.
    Vask::BoardTestAccess::Of(mBoard)->mInterfaceMgr->mScoreUpdateDelay = 5;
    mBoard->Update();
    EXPECT_TRUE(left.mPaused) << "the score display is still rolling";
    Vask::BoardTestAccess::Of(mBoard)->mInterfaceMgr->mScoreUpdateDelay = 0;
    mBoard->Update();
    EXPECT_FALSE(left.mPaused);
    EXPECT_FALSE(right.mPaused);
    // The left pod has one repeat to go, while -1 lets the right one repeat without end.
    EXPECT_EQ(left.mRepeatsLeft, 1);
    EXPECT_EQ(right.mRepeatsLeft, -1);
    // The request is cleared once it has been served, so later updates do not start the pods from
    // the beginning again.
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mMarquees.mRestart);

    // The shot takes the repeats down to 0 on both pods; EndShot() and the next update then start
    // them again.
    mBoard->BeginShot();
    EXPECT_EQ(left.mRepeats, 0);
    EXPECT_EQ(right.mRepeats, 0);
    mBoard->EndShot();
    Vask::LogicMgrTestAccess::Of(Rules()).mTwoPlayer = true;
    mBoard->Update();
    EXPECT_EQ(left.mRepeatsLeft, -1) << "a duel's left pod repeats forever";
}

// A ball's starting place, in field units, and whether it is still in the field after one update.
struct EdgeCase
{
    const char* name;
    float x, y;
    bool stays;
};

// A ball may be its radius plus 10 beyond an edge and still stay. That puts the limits at 650 + 6
// + 10 = 666 across and 560 + 6 + 10 = 576 down, and at -16 on the two zero sides. The limit
// itself still counts as inside; 0.01 more does not.
TEST_F(BoardUpdateTest, ABallMoreThanTenUnitsPastAnEdgeLeavesInThatStep)
{
    // Without gravity a ball at rest stays where it was put, so the update judges exactly the
    // position in the table.
    Vask::PhysObj::mGravity = 0;
    // The field is 650 x 560; the ball's radius is 6.
    const EdgeCase cases[] = {
        {"top edge exactly 10 below", 300, 576, true},
        {"top edge 10.01 below", 300, 576.01f, false},
        {"left edge 10.01 right of the field", 666.01f, 300, false},
        {"left edge exactly 10 right", 666, 300, true},
        {"right edge 10.01 left of the field", -16.01f, 300, false},
        {"bottom edge 10.01 above the field", 300, -16.01f, false},
        {"bottom edge exactly 10 above", 300, -16, true},
    };
    for (const EdgeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ball* ball = AddBall(c.x, c.y);
        mBoard->Update();
        // A ball that left may no longer exist, so the test passes its address to the search and
        // reads nothing through it.
        EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.FindObj(ball, false) !=
                      Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.end(),
                  c.stays);
        // The field keeps balls in a second list as well, and both must agree on whether the ball
        // is there.
        EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.size(), c.stays ? 1u : 0u);
        // Empties the field of balls so that the next row counts its own one and no other.
        Vask::BoardTestAccess::Of(mBoard)->mField.KillAllBalls();
    }
}

TEST_F(BoardUpdateTest, TheFeverLookAheadStartsTheSlowMotionBeforeTheLastOrangePeg)
{
    auto* peg = new Ball(true);
    peg->SetPos(300, 300);
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(peg);
    // The set holds this one peg, which makes it the last goal peg.
    Vask::LogicMgrTestAccess::Of(Rules()).mGoalPegs.insert(peg);
    Vask::LogicMgrTestAccess::Of(Rules()).mState = Vask::LOGIC_SHOT;
    // The ball starts 30 units from the peg and heads straight for it at 3 a step, so the hit is
    // still some steps away when the look-ahead has to find it.
    AddBall(300, 270, 0, 3);

    // The same ball and peg without the armed flag must do nothing, which shows that the flag is
    // what matters in the second update.
    mBoard->Update();
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMo) << "not armed";
    Vask::LogicMgrTestAccess::Of(Rules()).mFeverSlowMoArmed = true;
    const BoardLog log = Frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "fever slow"), 1);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMo);
    // A tenth of full speed.
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMoSpeed, 100);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mZoom.mFever);
    // The collision callback is static and shared by all objects, so it must not stay set once the
    // update is over.
    EXPECT_EQ(Vask::PhysObj::mNotifyCollisionFunc, nullptr);
}

// Same set-up and armed as well, but the peg is 230 units away instead of 30, so distance alone
// keeps slow motion off.
TEST_F(BoardUpdateTest, TheFeverLookAheadIgnoresAPegOutOfReach)
{
    auto* peg = new Ball(true);
    peg->SetPos(300, 500);
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(peg);
    Vask::LogicMgrTestAccess::Of(Rules()).mGoalPegs.insert(peg);
    Vask::LogicMgrTestAccess::Of(Rules()).mState = Vask::LOGIC_SHOT;
    Vask::LogicMgrTestAccess::Of(Rules()).mFeverSlowMoArmed = true;
    AddBall(300, 270, 0, 3);
    mBoard->Update();
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMo);
}

TEST(BoardSlowMoTest, TheClockSkipsByTheAccumulatorAndRampsBackToFullSpeed)
{
    // Declared before the board and therefore destroyed after it, as the board holds a pointer to
    // the app.
    VaskTest::BoardTestApp app;
    Board board(&app);
    Vask::BoardTestAccess::Of(board).mField.SetSlowMo(true, 250);
    std::string skips;
    // UpdateSlowMo() is called without the rest of the update; the letters record for each call
    // whether the step is skipped (s) or runs (R).
    for (int i = 0; i < 8; ++i)
    {
        Vask::BoardTestAccess::Of(board).mField.UpdateSlowMo();
        skips += Vask::BoardTestAccess::Of(board).mField.mSlowMoSkip ? 's' : 'R';
    }
    // The accumulator gains 250 a call and lets a step run when it reaches 1000, then starts over:
    // three skips and a run, twice.
    EXPECT_EQ(skips, "sssRsssR");

    Vask::BoardTestAccess::Of(board).mField.SetSlowMo(true, 500);
    // The first call uses up one of the two and changes nothing else. The second brings the timer
    // to 0, begins the ending and already adds the first 20 to the speed: 500 becomes 520.
    Vask::BoardTestAccess::Of(board).mField.mSlowMoTimer = 2;
    Vask::BoardTestAccess::Of(board).mField.UpdateSlowMo();
    EXPECT_FALSE(Vask::BoardTestAccess::Of(board).mField.mSlowMoEnding);
    Vask::BoardTestAccess::Of(board).mField.UpdateSlowMo();
    EXPECT_TRUE(Vask::BoardTestAccess::Of(board).mField.mSlowMoEnding);
    EXPECT_EQ(Vask::BoardTestAccess::Of(board).mField.mSlowMoSpeed, 520);
    // At 20 a call, 24 calls take 520 to 1000, just enough to reach full speed and switch slow
    // motion off.
    for (int i = 0; i < 24 && Vask::BoardTestAccess::Of(board).mField.mSlowMo; ++i)
        Vask::BoardTestAccess::Of(board).mField.UpdateSlowMo();
    EXPECT_FALSE(Vask::BoardTestAccess::Of(board).mField.mSlowMo);
    EXPECT_EQ(Vask::BoardTestAccess::Of(board).mField.mSlowMoSpeed, 250)
        << "off leaves 250 for the next start";

    // A target speed ramps without ending slow motion: from 100 at 1 a call, 400 calls arrive at
    // 500, where the target is reset to 0 to mark the ramp as done.
    Vask::BoardTestAccess::Of(board).mField.SetSlowMo(true, 100);
    Vask::BoardTestAccess::Of(board).mField.mSlowMoTargetSpeed = 500;
    Vask::BoardTestAccess::Of(board).mField.mSlowMoSpeedStep = 1;
    for (int i = 0; i < 400; ++i)
        Vask::BoardTestAccess::Of(board).mField.UpdateSlowMo();
    EXPECT_EQ(Vask::BoardTestAccess::Of(board).mField.mSlowMoSpeed, 500);
    EXPECT_EQ(Vask::BoardTestAccess::Of(board).mField.mSlowMoTargetSpeed, 0);
}

// With the timer at 1 the first call starts the ending, and the speed goes 900, 920 and so on to
// 1000 on the sixth call. Several of these calls are past 900, yet the miss must be reported just
// once.
TEST_F(BoardUpdateTest, RecoveryPastNinetyPercentReportsAMissedFever)
{
    Vask::LogicMgrTestAccess::Of(Rules()).mFeverSlowMoArmed = true;
    Vask::BoardTestAccess::Of(mBoard)->mField.SetSlowMo(true, 880);
    Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMoTimer = 1;
    // Drops whatever was logged earlier, so the log can be compared as a whole.
    mLog.clear();
    for (int i = 0; i < 10; ++i)
        Vask::BoardTestAccess::Of(mBoard)->mField.UpdateSlowMo();
    EXPECT_EQ(mLog, (BoardLog{"fever missed"}));
}

TEST_F(BoardUpdateTest, ObjectWalksSurviveObjectsAddedOrRemovedDuringAnUpdate)
{
    auto* first = new WatchedObj(&mLog, "first");
    auto* second = new WatchedObj(&mLog, "second");
    auto* third = new WatchedObj(&mLog, "third");
    for (auto* obj : {first, second, third})
        Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(obj);
    // The first removes itself and the next one and adds a new one at the end.
    first->mAction = [&]
    {
        // This runs inside the first object's own update. The walk has to cope with losing both
        // the object it stands on and the one it would visit next.
        Vask::BoardTestAccess::Of(mBoard)->mField.RemoveObj(second);
        Vask::BoardTestAccess::Of(mBoard)->mField.RemoveObj(first);
        Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(new WatchedObj(&mLog, "added"));
    };
    BoardLog log = Frame();
    // Contact entries are left out here; the comparison is about which objects were updated and in
    // what order.
    log.erase(std::remove(log.begin(), log.end(), "contacts"), log.end());
    // "second" was removed before its turn and is missing, while "added" joined the end of the
    // list and still gets its update in the same walk.
    EXPECT_EQ(log, (BoardLog{"opponent", "rules", "masters", "effects tick 0", "texts tick 1", "frame",
                             "object", "first", "third", "added"}));

    // A ball removed by another ball's update is stepped over by the ball walk.
    Vask::PhysObj::mGravity = 0;
    Ball* a = AddBall(100, 100);
    Ball* b = AddBall(200, 100);
    auto* killer = new WatchedObj(&mLog, "killer");
    killer->mAction = [&] { Vask::BoardTestAccess::Of(mBoard)->mField.KillAllBalls(); };
    // The position argument puts the killer at the first ball's place in the list, so the balls
    // disappear while the walk is in progress.
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(
        killer, Vask::BoardTestAccess::Of(mBoard)->mField.FindObj(a, false));
    mBoard->Update();
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.empty());
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.FindObj(b, false),
              Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.end());
}

} // namespace
