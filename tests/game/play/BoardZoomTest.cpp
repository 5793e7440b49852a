/*
 * Checks how the board's zoom state develops and what the renderer makes of it. Most tests set the
 * zoom, ball and slow-motion fields by hand and call UpdateZoom() directly, one call being one
 * step, with no full board update around it. The zoom amount and the fade of the camera's frame
 * are followed as two separate values, which DoZoom() then turns into a drawing transform and the
 * visibility of the score pods. The remaining tests cover the sorting of objects into draw layers
 * and what becomes of the end-of-level dialog when the board leaves the widget tree.
 */
#include "game/BoardFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/RirInfo.h"
#include "game/play/BoardRenderer.h"
#include "game/play/EndLevelDialog.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/MarqueeWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

using BoardZoomTest = VaskTest::BoardFixture;

TEST_F(BoardZoomTest, LayersSortByYKeepTiesInListOrderAndLightEveryLitPeg)
{
    // Adds a peg at the given height and returns its pointer, so that a layer can be compared by
    // identity and order.
    const auto add = [this](float y, bool drawSort)
    {
        auto* obj = new Vask::Ball(true);
        obj->SetPos(10.0f, y);
        obj->mDrawSort = drawSort;
        Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(obj);
        return obj;
    };
    // The order of adding matters: low goes in before the two pegs at 100 but must be drawn after
    // them, and highA and highB tie, so they have to keep the order in which they were added. The
    // unsorted one stays ahead of the sorted ones.
    Vask::PhysObj* plain = add(0, false);
    Vask::PhysObj* low = add(300, true);
    Vask::PhysObj* highA = add(100, true);
    Vask::PhysObj* highB = add(100, true);
    Vask::PhysObj* back = add(0, false);
    back->mBackground = true;
    Vask::PhysObj* front = add(0, false);
    front->mForeground = true;
    Vask::PhysObj* top = add(0, false);
    // With both flags set the object belongs in layer 3 alone; layer 2 must not list it a second
    // time.
    top->mForeground = top->mForeground2 = true;
    AddBall(50, 50);
    auto* peg = new Vask::Ball(true);
    // Has to come before the next line, which already writes through mRirInfo.
    peg->SetIsRir(true);
    peg->mRirInfo->mHitCnt = 3;
    // Invisible, so it must be missing from layer 1 and yet appear among the lights of layer 4.
    peg->mVisible = false;
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(peg);

    // The layers are built from the field as it is now, so this comes after all objects and their
    // flags are in place.
    mBoard->Renderer().CreateLayers();
    using Layer = std::vector<Vask::PhysObj*>;
    EXPECT_EQ(mBoard->Renderer().Layer(0), Layer{back});
    EXPECT_EQ(mBoard->Renderer().Layer(1), (Layer{plain, highA, highB, low}))
        << "balls are drawn on their own";
    EXPECT_EQ(mBoard->Renderer().Layer(2), Layer{front});
    EXPECT_EQ(mBoard->Renderer().Layer(3), Layer{top});
    EXPECT_EQ(mBoard->Renderer().Layer(4), Layer{peg}) << "an invisible peg with a hit counter still lights";
}

TEST_F(BoardZoomTest, TheCentreFollowsTheFirstBallAndIsPushedDownBelow400)
{
    struct Case
    {
        float ballY;           // field coordinates
        std::vector<float> ys; // the centre after each step
    };
    // Field top is 40: a ball at 460 puts the centre at 500, pushed to 600.
    const Case cases[] = {{460.0f, {600.0f, 600.0f}}, {360.0f, {400.0f, 400.0f}}};
    for (const Case& c : cases)
    {
        // Removes the ball of the previous case; otherwise that one would still be the first ball
        // and the centre would follow it.
        mBoard->Clear(true);
        Vask::Ball* ball = AddBall(100.0f, c.ballY);
        // No board update runs here, so the drawn position is set by hand to match the ball's
        // place.
        ball->mDrawX = 100.0f;
        ball->mDrawY = c.ballY;
        // The second step must give the same centre as the first: it is worked out afresh from the
        // ball, so the push does not build up. A centre of 400 is not pushed at all.
        for (float expected : c.ys)
        {
            mBoard->UpdateZoom();
            // Field coordinates are shifted to the screen, across by 75: 100 + 75 = 175.
            EXPECT_FLOAT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mCenterX, 175.0f);
            EXPECT_FLOAT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mCenterY, expected)
                << "ball y " << c.ballY;
        }
    }
    // The tap zoom keeps its own centre and pushes it further each step, up to 610.
    mBoard->Clear(true);
    // With no ball to follow, the centre from the last step is the input of the next, so here the
    // push does build up: 500 to 600, then stopped at 610.
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mTap = true;
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mCenterY = 500.0f;
    mBoard->UpdateZoom();
    EXPECT_FLOAT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mCenterY, 600.0f);
    mBoard->UpdateZoom();
    EXPECT_FLOAT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mCenterY, 610.0f);
}

TEST_F(BoardZoomTest, TheZoomGrowsByItsKindIsHeldElevenStepsThenRecedes)
{
    struct Case
    {
        bool fever;
        float grow;
        // Counts the calls until mIn is cleared, which happens when the zoom is full. Sixteen
        // steps of 0.06 give 0.96, so the seventeenth fills it, and the amount is capped at 1.
        int stepsToFull;
    };
    // Fifty float steps of 0.02 stay just under 1: the fever zoom is full on the 51st.
    for (const Case& c : {Case{false, 0.06f, 17}, Case{true, 0.02f, 51}})
    {
        // Starts from an empty zoom again, since the previous case ends with an amount just below
        // 1.
        mBoard->ClearZoom();
        Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMo = true;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mIn = true;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mFever = c.fever;
        mBoard->UpdateZoom();
        EXPECT_NEAR(Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount, c.grow, 1e-6);
        // The call above was the first step, so counting begins at 1. The bound of 100 ends the
        // loop if the zoom never fills.
        int steps = 1;
        while (Vask::BoardTestAccess::Of(mBoard)->mZoom.mIn && steps < 100)
        {
            mBoard->UpdateZoom();
            ++steps;
        }
        EXPECT_EQ(steps, c.stepsToFull) << "fever " << c.fever;
        EXPECT_FLOAT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount, 1.0f);
        for (int i = 0; i < 11; ++i)
        {
            mBoard->UpdateZoom();
            EXPECT_FLOAT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount, 1.0f) << "held step " << i;
        }
        // The twelfth call after filling is the first to shrink the zoom. The tap zoom loses 0.06,
        // as much as it gained per step, while the fever zoom loses 0.01, half of its gain.
        mBoard->UpdateZoom();
        EXPECT_NEAR(Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount, c.fever ? 0.99f : 0.94f, 1e-5);
    }
    // During fever it recedes slowly; without slow motion by 0.01 and the hold is dropped.
    Vask::LogicMgrTestAccess::Of(Rules()).mFever = true;
    mBoard->UpdateZoom();
    EXPECT_NEAR(Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount, 0.987f, 1e-5);
    Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMo = false;
    // A hold of 5 would keep the zoom at its size during slow motion. Without slow motion it is
    // reset to 0 and the zoom shrinks in the same step.
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mHoldTimer = 5;
    mBoard->UpdateZoom();
    EXPECT_NEAR(Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount, 0.977f, 1e-5);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mHoldTimer, 0);
    // Less than one step of 0.01 is left, so a plain subtraction would go negative.
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount = 0.005f;
    mBoard->UpdateZoom();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount, 0.0f) << "never below 0";
}

// A second ball not only keeps the amount at 0 but also clears mIn, so the zoom is called off
// rather than put on hold.
TEST_F(BoardZoomTest, TwoBallsStopTheZoomGrowing)
{
    AddBall(100, 100);
    AddBall(200, 100);
    Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMo = true;
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mIn = true;
    mBoard->UpdateZoom();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount, 0.0f);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mZoom.mIn);
}

TEST_F(BoardZoomTest, TheCameraFrameComesInWithTheZoomAndLeavesWithIt)
{
    Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMo = true;
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mIn = true;
    mBoard->UpdateZoom();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade, 1) << "a growing zoom brings the frame at once";
    // With the first call that makes 41 steps. A zoom other than the fever's has then grown for
    // 17, held for 11 and shrunk for 13 steps of 0.06 to about 0.22. That is above the 0.1 at
    // which the frame starts to leave, so the fade is still at its limit of 20.
    for (int i = 0; i < 40; ++i)
        mBoard->UpdateZoom();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade, 20);
    // Switching the zoom off sends the frame away whatever the amount, one step per call.
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mEnabled = false;
    mBoard->UpdateZoom();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade, 19);
    // Clears the amount and the fade at once, without the gradual way out.
    mBoard->ClearZoom();
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount, 0.0f);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade, 0);
}

// The camera's frame starts to leave once the zoom is down to 0.1 and takes 20 steps; the zoom
// keeps its own pace all the while, and after the frame has left what is left of it runs out at
// the same pace (the fever's 0.003 a step takes 33 steps from 0.1).
TEST_F(BoardZoomTest, TheZoomRecedesAtItsOwnPaceWhileTheCameraFrameLeaves)
{
    struct Case
    {
        const char* name;
        bool fever, slowMo, feverZoom;
        float shrink;   // the zoom's own step down
        int stepsAfter; // steps the zoom still shows once the frame has left
    };
    // In the fever case 0.3 falls to 0.099 at step 67, where the frame starts to leave; it is gone
    // at step 86 with 0.042 left, which is 14 more steps of 0.003. The faster zooms are at 0
    // before the frame has left, so nothing remains for them afterwards.
    const Case cases[] = {{"fever", true, true, true, 0.003f, 14},
                          {"fever zoom, fever over", false, true, true, 0.01f, 0},
                          {"tap zoom", false, true, false, 0.06f, 0},
                          {"no slow motion", false, false, true, 0.01f, 0}};
    for (const Case& c : cases)
    {
        // Comes before the fields are set, as it would wipe the amount and the fade.
        mBoard->ClearZoom();
        Vask::LogicMgrTestAccess::Of(Rules()).mFever = c.fever;
        Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMo = c.slowMo;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mFever = c.feverZoom;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount = 0.3f;
        // No hold is pending, so the zoom shrinks from the first step on.
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mHoldTimer = -1;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade = 20;
        int leavingSteps = 0, stepsAfter = 0;
        // Runs until both the zoom and the frame are gone, whichever takes longer; the bound of
        // 500 stops a zoom that never ends.
        for (int step = 0; (Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount > 0.0f ||
                            Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade > 0) &&
                           step < 500;
             ++step)
        {
            const float zoom = Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount;
            const int fade = Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade;
            mBoard->UpdateZoom();
            if (Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade < fade)
                ++leavingSteps;
            // Counts a step if the frame was already gone before it, so the step in which the fade
            // reaches 0 is not included.
            if (fade == 0 && Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade == 0)
                ++stepsAfter;
            // The last step can take no more than what is left, and once the zoom is at 0 the
            // expected drop is 0 while the frame is still leaving.
            EXPECT_NEAR(zoom - Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount, std::min(zoom, c.shrink),
                        1e-5)
                << c.name << " step " << step;
        }
        EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount, 0.0f) << c.name;
        EXPECT_EQ(leavingSteps, 20) << c.name << ": the frame leaves over its 20 steps";
        EXPECT_EQ(stepsAfter, c.stepsAfter) << c.name;
    }
}

TEST_F(BoardZoomTest, TheZoomAppliesOnlyWith3DAndWhenEnabled)
{
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount = 0.5f;
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade = 20; // the camera's frame shows
    // The transform stack is static, so the test measures against its depth at the start instead
    // of assuming it empty.
    const size_t depth = Vask::Graphics::GetTransformStack().size();
    struct Case
    {
        bool accelerated, enabled, applies;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}})
    {
        mApp.m3D = c.accelerated;
        Vask::BoardTestAccess::Of(mBoard)->mZoom.mEnabled = c.enabled;
        // The return value says whether a transform was pushed. A caller that gets true has to pop
        // it; after false there is nothing of its own to pop.
        EXPECT_EQ(mBoard->Renderer().DoZoom(nullptr), c.applies);
        EXPECT_EQ(Vask::RirInfo::mFullSized, c.applies);
        // The camera's frame shows wherever it is drawn (3D), zoomed or not: the pods hide under it.
        EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mMarquees.mLeft->mVisible, !c.accelerated)
            << "the score pods hide under the frame";
        if (c.applies)
        {
            EXPECT_EQ(Vask::Graphics::GetTransformStack().size(), depth + 1);
            Vask::Graphics::PopTransform();
        }
        EXPECT_EQ(Vask::Graphics::GetTransformStack().size(), depth);
    }
    // The camera's frame has faded while the last of the zoom runs out: the pods stay hidden
    // until the zoom is gone, then show.
    mApp.m3D = true;
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mEnabled = true;
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mFade = 0;
    EXPECT_TRUE(mBoard->Renderer().DoZoom(nullptr));
    for (const Vask::MarqueeWidget* pod : {Vask::BoardTestAccess::Of(mBoard)->mMarquees.mLeft,
                                           Vask::BoardTestAccess::Of(mBoard)->mMarquees.mRight})
        EXPECT_FALSE(pod->mVisible) << "in the zoom's tail";
    // Balances the push of the successful DoZoom() above. The next call returns false and so needs
    // no pop.
    Vask::Graphics::PopTransform();
    Vask::BoardTestAccess::Of(mBoard)->mZoom.mAmount = 0.0f;
    EXPECT_FALSE(mBoard->Renderer().DoZoom(nullptr));
    for (const Vask::MarqueeWidget* pod : {Vask::BoardTestAccess::Of(mBoard)->mMarquees.mLeft,
                                           Vask::BoardTestAccess::Of(mBoard)->mMarquees.mRight})
        EXPECT_TRUE(pod->mVisible) << "the zoom has run out";
    // A static flag that would otherwise carry over into later tests.
    Vask::RirInfo::mFullSized = false;
}

TEST_F(BoardZoomTest, LeavingTheTreeSlidesAShownEndOfLevelDialogOffElseTakesItOut)
{
    Vask::WidgetManager& manager = *mApp.mWidgetManager;
    Vask::EndLevelDialog* dialog = Vask::BoardTestAccess::Of(mBoard)->mEndLevelDialog.get();
    for (bool boardInTree : {true, false})
    {
        // The first round has the board in the widget tree and the second does not; that alone
        // decides between sliding the dialog off and taking it out at once.
        if (boardInTree)
            manager.AddWidget(mBoard.get());
        manager.AddWidget(dialog);
        dialog->SetVisible(true);
        // Called directly, so the board itself is still in the manager afterwards and has to be
        // removed by hand below.
        mBoard->NotifyRemoving();
        if (boardInTree)
        {
            EXPECT_TRUE(dialog->mSlidingOff);
            EXPECT_TRUE(manager.HasWidget(dialog)) << "it leaves at the end of its slide";
            // The dialog is still on screen during its slide but must not take touches any more.
            EXPECT_FALSE(dialog->mMouseVisible);
            manager.RemoveWidget(dialog);
            manager.RemoveWidget(mBoard.get());
            // Stops the slide and clears its flag, so the second round begins with the dialog at
            // rest.
            dialog->CancelScroll();
            dialog->mSlidingOff = false;
        }
        else
            EXPECT_FALSE(manager.HasWidget(dialog));
    }
}

} // namespace
