/*
 * Checks how a master's head and pupils follow a look point. One group of tests calls the static
 * steps directly: the capped approach of a pupil to its target, and the walk over an eye mask that
 * finds this target. Another builds a master by hand and counts update calls to time its head
 * turns. The last sets up a board and its rules state and reads the look point computed from them.
 * State is written straight into the manager's fields, so they have to be set before the update
 * that reads them.
 */
#include "framework/graphics/ImageLib.h"
#include "game/Field/FieldView.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/BoardCoords.h"
#include "game/play/CharacterMgr.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Vask::CharacterImage;
using Vask::CharacterInfo;
using Vask::CharacterMgr;
using Vask::VaskVector2;

namespace
{

TEST(CharacterMgrEyes, DrawnPupilsConvergeByHalfTheDistanceWithinHalfAPixelAndThree)
{
    struct Case
    {
        float distance;
        float moved;
    };
    // Half of 10 is 5 and is capped at 3; half of 4 is 2. Half of 0.9 would be 0.45, less than
    // half a pixel, so the pupil covers the whole rest at once instead of creeping. At 1.2 the
    // half is 0.6 and applies again.
    for (const Case& c : {Case{10, 3}, Case{4, 2}, Case{0.9f, 0.9f}, Case{0.6f, 0.6f}, Case{1.2f, 0.6f}})
    {
        VaskVector2 current(5, 5);
        // (0.6, 0.8) has length 1, so the target lies c.distance away and the length of the move
        // can be compared directly.
        const VaskVector2 target(5 + c.distance * 0.6f, 5 + c.distance * 0.8f);
        CharacterMgr::ConvergeVectors(current, target);
        EXPECT_NEAR((current - VaskVector2(5, 5)).Magnitude(), c.moved, 1e-4f) << c.distance;
    }
}

// An eye-region piece 20 x 20 whose eye white is the clear disc of radius 6 about (10, 10).
class EyePiece : public ::testing::Test
{
  protected:
    EyePiece() : mMask(std::make_unique<ImageLib::Image>(20, 20, new uint32_t[400]))
    {
        // A clear pixel has alpha 0, a dark one 255. Through the centre the white spans 4 to 16 on
        // both axes, so the first dark pixel is 7 steps away.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                mMask->mBits[y * 20 + x] =
                    (x - 10) * (x - 10) + (y - 10) * (y - 10) <= 36 ? 0x00FFFFFFu : 0xFF000000u;
    }

    VaskVector2 Find(const VaskVector2& look, bool centred)
    {
        return CharacterMgr::FindEyePos(mMask.get(), nullptr, mEye, mMid, mBase, look, mPrevious, centred,
                                        Vask::TRect<int>(0, 0, 20, 20), Vask::TPoint<int>(0, 0));
    }

    std::unique_ptr<ImageLib::Image> mMask;
    const VaskVector2 mEye{10, 10};
    const VaskVector2 mMid{16, 10};
    const VaskVector2 mBase{100, 200};
    // Far from base plus eye, (110, 210), so a result of (1, 2) can only be the old target handed
    // back.
    const VaskVector2 mPrevious{1, 2};
};

TEST_F(EyePiece, ThePupilWalksTowardTheLookPointToTheEdgeOfTheWhite)
{
    // Looking straight left: the walk meets the dark at x = 3 (k = 7), minus 0 and 1 pixel.
    EXPECT_EQ(Find(mBase + mMid + VaskVector2(-100, 0), false), mBase + mEye + VaskVector2(-6, 0));
    // Straight down: dark at y = 17.
    EXPECT_EQ(Find(mBase + mMid + VaskVector2(0, 100), false), mBase + mEye + VaskVector2(0, 6));
}

TEST_F(EyePiece, ALookPointOnTheMidpointKeepsTheTargetAndTheFixCentresIt)
{
    // The look point minus the midpoint is zero: there is no direction to walk in, so the old
    // target stands.
    EXPECT_EQ(Find(mBase + mMid, false), mPrevious);
    EXPECT_EQ(Find(mBase + mMid + VaskVector2(-100, 30), true), mBase + mEye);
    EXPECT_EQ(CharacterMgr::FindEyePos(nullptr, nullptr, mEye, mMid, mBase,
                                       mBase + mMid + VaskVector2(-100, 0), mPrevious, false,
                                       Vask::TRect<int>(0, 0, 20, 20), Vask::TPoint<int>(0, 0)),
              mBase + mEye)
        << "no eye-region piece: the pupil stays centred";
}

// A master of n frames on a 600-pixel display (board units are pixels), settled on frame 0.
class TurningMaster : public ::testing::Test
{
  protected:
    void Make(int frames, int tweenSpeed)
    {
        // The board height is shared by all tests. Only the first call saves it, since a second
        // Make would save the 600 set below and the destructor would then restore that. Zero means
        // Make never ran.
        if (mSavedHeight == 0)
            mSavedHeight = Vask::FieldView::BoardHeight();
        Vask::FieldView::SetBoardHeight(600);
        CharacterInfo info;
        info.mPos = VaskVector2(400, 70);
        info.mTweenSpeed = tweenSpeed;
        info.mTurnLine = 50;
        for (int i = 0; i < frames; ++i)
        {
            CharacterImage frame;
            frame.mRect = Vask::TRect<int>(52 * i, 0, 52, 49);
            frame.mEye1 = VaskVector2(18, 20);
            frame.mEye2 = VaskVector2(34, 20);
            info.mImages.push_back(frame);
        }
        mMgr.mCharacters.assign(1, info);
        mMgr.mCurCharacter = 0;
        mMgr.mLookPos = VaskVector2(100, 300);
        mMgr.CalcEyePos(true);
    }
    ~TurningMaster() override
    {
        if (mSavedHeight)
            Vask::FieldView::SetBoardHeight(mSavedHeight);
    }

    int Frame() { return mMgr.mCharacters[0].mCurImage; }

    CharacterMgr mMgr;
    int mSavedHeight = 0;
};

TEST_F(TurningMaster, FiveFramesWithTweenSpeed6ReachTheLastAfter20And6And6And6Steps)
{
    Make(5, 6);
    ASSERT_EQ(Frame(), 0);
    EXPECT_EQ(mMgr.mTurnDelay, 20);
    mMgr.mLookPos = VaskVector2(600, 300);
    // The first turn waits out the delay of 20, and each further frame takes the tween speed of 6:
    // 20, 26, 32, 38.
    const int arrivals[] = {20, 26, 32, 38};
    int step = 0;
    for (int target = 1; target <= 4; ++target)
    {
        // Stops one step short of the arrival, so the old frame is checked at the last possible
        // moment and the new one right after it.
        while (step < arrivals[target - 1] - 1)
        {
            mMgr.Update();
            ++step;
        }
        EXPECT_EQ(Frame(), target - 1) << "step " << step;
        mMgr.Update();
        ++step;
        EXPECT_EQ(Frame(), target) << "step " << step;
    }
    for (int i = 0; i < 30; ++i)
        mMgr.Update();
    EXPECT_EQ(Frame(), 4);
}

TEST_F(TurningMaster, OneFrameNeverTurnsAndTwoFramesWait20StepsAfterATurn)
{
    Make(1, 6);
    mMgr.mLookPos = VaskVector2(600, 300);
    for (int i = 0; i < 50; ++i)
        mMgr.Update();
    EXPECT_EQ(Frame(), 0);

    Make(2, 6);
    mMgr.mLookPos = VaskVector2(600, 300);
    for (int i = 0; i < 20; ++i)
        mMgr.Update();
    EXPECT_EQ(Frame(), 1);
    // Frame 1 is already an end frame, so the full delay of 20 applies and not the tween speed of
    // 6: 19 steps leave the head where it is, the 20th turns it back.
    EXPECT_EQ(mMgr.mTurnDelay, 20);
    mMgr.mLookPos = VaskVector2(100, 300);
    for (int i = 0; i < 19; ++i)
        mMgr.Update();
    EXPECT_EQ(Frame(), 1);
    mMgr.Update();
    EXPECT_EQ(Frame(), 0);
}

TEST_F(TurningMaster, APausedMiddleFrameSnapsToTheEndItLastTurnedToward)
{
    Make(5, 6);
    // A head caught between the ends 0 and 4. mTurnedLow alone picks the end, false for the last
    // frame and true for frame 0; below, frame 3 goes to 0 although 4 is nearer.
    mMgr.mCharacters[0].mCurImage = 2;
    mMgr.mCharacters[0].mTurnedLow = false;
    mMgr.mTurnDelay = 4;
    mMgr.UpdatePaused();
    EXPECT_EQ(Frame(), 4);
    EXPECT_EQ(mMgr.mTurnDelay, 0);
    mMgr.mCharacters[0].mCurImage = 3;
    mMgr.mCharacters[0].mTurnedLow = true;
    mMgr.UpdatePaused();
    EXPECT_EQ(Frame(), 0);
}

TEST_F(TurningMaster, ASkippedSlowMotionStepOnlyCountsTheTurnDelay)
{
    Make(5, 6);
    mMgr.mLookPos = VaskVector2(600, 300);
    for (int i = 0; i < 19; ++i)
        mMgr.UpdateSlowMo();
    EXPECT_EQ(mMgr.mTurnDelay, 1);
    EXPECT_EQ(Frame(), 0);
    mMgr.UpdateSlowMo();
    EXPECT_EQ(Frame(), 1) << "the eyes follow when the delay runs out";
}

TEST_F(TurningMaster, TheCrossEyeFixHoldsOnTheEyesAndJustAboveTheFiguresCorner)
{
    Make(3, 6);
    // The frame's top-left corner: (400 - 26, 70 - 24); the eye box spans x 380..420, y 54..76.
    struct Case
    {
        VaskVector2 look;
        bool fix;
    };
    // The eyes sit at (392, 66) and (408, 66) on the board. (390, 66) is inside their box. (380,
    // 40) is above it, but only 6 pixels right of and above the frame's corner (374, 46). (430,
    // 66) is at eye height, 10 pixels past the box.
    for (const Case& c :
         {Case{{390, 66}, true}, Case{{380, 40}, true}, Case{{300, 300}, false}, Case{{430, 66}, false}})
    {
        mMgr.mLookPos = c.look;
        mMgr.CheckCrossEyeFix();
        EXPECT_EQ(mMgr.mCrossEyeFix, c.fix) << c.look.x << ", " << c.look.y;
    }
}

} // namespace

#include "game/BoardFixture.h"
#include "game/Field/Gun.h"

namespace
{

// The look point follows the game's state on a board.
class LookPoint : public VaskTest::BoardFixture
{
  protected:
    Vask::CharacterMgr mMasters;
};

TEST_F(LookPoint, FollowsTheBallTheLauncherAndFreezesInTheZenState)
{
    Vask::LogicMgr& logic = Rules();
    Vask::LogicMgrTestAccess::Of(logic).mState = Vask::LOGIC_SHOT;
    AddBall(100, 200);
    mMasters.mCrossEyeFix = true;
    mMasters.CalcLookPos(mBoard.get(), false);
    // Field positions are shifted by (75, 40): 100 + 75 = 175 and 200 + 40 = 240.
    EXPECT_EQ(mMasters.mLookPos, VaskVector2(175, 240)) << "the first ball, in board units";
    EXPECT_FALSE(mMasters.mCrossEyeFix);

    Vask::BoardTestAccess::Of(mBoard)->mField.KillAllBalls();
    Vask::LogicMgrTestAccess::Of(logic).mLastBallPos = VaskVector2(50, 60);
    mMasters.CalcLookPos(mBoard.get(), false);
    EXPECT_EQ(mMasters.mLookPos, VaskVector2(125, 100)) << "the last watched ball position";

    Vask::LogicMgrTestAccess::Of(logic).mState = Vask::LOGIC_ZENSHOT;
    // True forces the touch position in other states; here the frozen state wins over it.
    mMasters.CalcLookPos(mBoard.get(), true);
    EXPECT_EQ(mMasters.mLookPos, VaskVector2(125, 100)) << "frozen";

    Vask::LogicMgrTestAccess::Of(logic).mState = Vask::LOGIC_PRESHOT;
    Vask::Gun& gun = *Vask::BoardTestAccess::Of(mBoard)->mField.mGun.get();
    gun.Reload(new Vask::Ball(false));
    mMasters.CalcLookPos(mBoard.get(), false);
    // The look point lies on the line from pivot to muzzle, four times as far out as the muzzle,
    // and is then shifted by (75, 40).
    const VaskVector2 pivot(gun.mCenterX, gun.mCenterY);
    const VaskVector2 expected =
        pivot + (VaskVector2(gun.mMuzzleX, gun.mMuzzleY) - pivot) * 4 + VaskVector2(75, 40);
    EXPECT_EQ(mMasters.mLookPos, expected);
}

TEST_F(LookPoint, OnTheComputersTurnItWaitsForTheOpponentsTarget)
{
    Vask::LogicMgr& logic = Rules();
    Vask::LogicMgrTestAccess::Of(logic).mState = Vask::LOGIC_PRESHOT;
    Vask::LogicMgrTestAccess::Of(logic).mCurPlayer = 1;
    Vask::LogicMgrTestAccess::Of(logic).mIsComputer[1] = true;
    mMasters.mLookPos = VaskVector2(1, 2);
    mMasters.CalcLookPos(mBoard.get(), false);
    EXPECT_EQ(mMasters.mLookPos, VaskVector2(1, 2)) << "no target offered: nothing changes";
    // Player 1 stops being a computer here, so the replay flag alone has to hold the look point.
    Vask::LogicMgrTestAccess::Of(logic).mReplay = true;
    Vask::LogicMgrTestAccess::Of(logic).mIsComputer[1] = false;
    mMasters.CalcLookPos(mBoard.get(), false);
    EXPECT_EQ(mMasters.mLookPos, VaskVector2(1, 2)) << "a replay never follows the touch";
    mMasters.CalcLookPos(mBoard.get(), true);
    EXPECT_EQ(mMasters.mLookPos, VaskVector2(static_cast<float>(Vask::MouseToBoardX() + 75),
                                             static_cast<float>(Vask::MouseToBoardY() + 40)))
        << "the board's clear forces the touch position";
}

} // namespace
