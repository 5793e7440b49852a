// The master's power count, blink and waiting ball on a board with recording managers; then
// headless frames at 960 x 640 with the bundle's masters: the pupils, the yin-yang eyes, the
// launcher and the count. The last frame is written to build/master_frame.png.

#include "TarnLib/DataSync.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "game/BoardFixture.h"
#include "game/BoardFrameFixture.h"
#include "game/Field/Gun.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/EndLevelDialog.h"
#include "platform/host/GlApi.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Vask;
using VaskTest::BoardFixture;

namespace
{

using MasterCountTest = BoardFixture;

// During a shot the use being spent is already taken off for the guide, chain lightning and zen
// ball: 3 left shows 2, and 0 stays 0. Flippers, pyramid and spooky ball show what is stored, and
// -1 stands for a power without a count. The lucky spin shows the smallest count above zero: in a
// shot, guide 1 becomes 0 and is passed over, so pyramid 3 shows; guide 3 becomes 2, and flippers
// 1 wins.
TEST_F(MasterCountTest, TheCountFollowsThePowerTheShotAndTheLuckySpinsSmallestCharge)
{
    struct Case
    {
        PowerupType power;
        LogicState state;
        int guide, flippers, pyramid, own; // uses left; own: of the master's power itself
        int count;
    };
    const Case cases[] = {
        {POWERUP_GUIDE, LOGIC_PRESHOT, 3, 0, 0, 3, 3},
        {POWERUP_GUIDE, LOGIC_SHOT, 3, 0, 0, 3, 2},
        {POWERUP_GUIDE, LOGIC_POSTSHOT, 0, 0, 0, 0, 0},
        {POWERUP_CHAINLIGHTNING, LOGIC_SHOT, 0, 0, 0, 2, 1},
        {POWERUP_ZENBALL, LOGIC_TOTALMISS, 0, 0, 0, 1, 0},
        {POWERUP_FIREBALL, LOGIC_PRESHOT, 0, 0, 0, 4, 4},
        {POWERUP_FLIPPERS, LOGIC_SHOT, 0, 2, 0, 2, 2},
        {POWERUP_PYRAMID, LOGIC_SHOT, 0, 0, 3, 3, 3},
        {POWERUP_SPOOKYBALL, LOGIC_SHOT, 0, 0, 0, 5, 5},
        {POWERUP_MULTIBALL, LOGIC_PRESHOT, 0, 0, 0, 2, -1},
        {POWERUP_SPACEBLAST, LOGIC_SHOT, 0, 0, 0, 2, -1},
        {POWERUP_LUCKYSPIN, LOGIC_SHOT, 1, 0, 3, 0, 3},
        {POWERUP_LUCKYSPIN, LOGIC_SHOT, 1, 0, 0, 0, 0},
        {POWERUP_LUCKYSPIN, LOGIC_PRESHOT, 3, 4, 5, 0, 3},
        {POWERUP_LUCKYSPIN, LOGIC_SHOT, 3, 1, 0, 0, 1},
        {POWERUP_LUCKYSPIN, LOGIC_PRESHOT, 0, 0, 0, 0, 0},
    };
    LogicMgr& rules = Rules();
    // Every row runs for both players, so a count that read a fixed player's entry would fail in
    // one of the two rounds.
    for (int player : {0, 1})
        for (const Case& c : cases)
        {
            Vask::LogicMgrTestAccess::Of(rules).mCurPlayer = player;
            Vask::LogicMgrTestAccess::Of(rules).mState = c.state;
            // The turns of all powers are cleared first, since the charges of the previous row
            // would otherwise add to what the lucky spin looks through.
            for (auto& turns : Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns)
                turns[0] = turns[1] = 0;
            Vask::LogicMgrTestAccess::Of(rules).mPowerupType[player] = c.power;
            Vask::LogicMgrTestAccess::Of(rules).mPowerupType[1 - player] = POWERUP_GUIDE;
            Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[POWERUP_GUIDE][player] = c.guide;
            Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[POWERUP_FLIPPERS][player] = c.flippers;
            Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[POWERUP_PYRAMID][player] = c.pyramid;
            // Written after the three named charges and so replaces one of them when the power is
            // the guide, flippers or pyramid; those rows give the same number in both columns. The
            // lucky spin has no charges of its own here.
            if (c.power != POWERUP_LUCKYSPIN)
                Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[c.power][player] = c.own;
            // No row expects 7, nor the 6 it would become during a shot, so a count taken from the
            // wrong player cannot pass by chance.
            Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[POWERUP_GUIDE][1 - player] =
                7; // the other player's charges
            EXPECT_EQ(CharacterMgr::CalcPowerupCount(*mBoard, player), c.count)
                << "player " << player << ", power " << c.power << ", state " << c.state;
        }
}

// CalcPowerupActive compares the new count with the one last shown for the current player and
// starts the blink when they differ. The first count after Clear, after a restored game or for the
// other player has nothing to differ from and must be shown without a blink.
TEST_F(MasterCountTest, TheFirstCountOfAGameShowsAtOnceAndALaterChangeBlinks)
{
    CharacterMgr& masters = *Vask::BoardTestAccess::Of(mBoard)->mCharacterMgr;
    LogicMgr& rules = Rules();
    Vask::LogicMgrTestAccess::Of(rules).mState = LOGIC_PRESHOT;
    Vask::LogicMgrTestAccess::Of(rules).mPowerupType[0] = POWERUP_GUIDE;
    Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[POWERUP_GUIDE][0] = 3;
    masters.Clear(false);
    masters.CalcPowerupActive(mBoard.get());
    EXPECT_EQ(masters.mShownCount[0], 3);
    EXPECT_EQ(masters.mCountBlink, 0) << "the first count after Clear does not blink";
    // A value that is neither 0 nor the start value 239, so both a restart and a reset of the
    // running blink would be seen.
    masters.mCountBlink = 5;
    masters.CalcPowerupActive(mBoard.get());
    EXPECT_EQ(masters.mCountBlink, 5) << "an unchanged count restarts nothing";

    // Going from waiting to shooting lowers the guide's count from 3 to 2 with no change to the
    // stored charges; that alone must start the blink.
    Vask::LogicMgrTestAccess::Of(rules).mState = LOGIC_SHOT;
    masters.CalcPowerupActive(mBoard.get());
    EXPECT_EQ(masters.mShownCount[0], 2);
    EXPECT_EQ(masters.mCountBlink, 239);

    // The second player's first count does not blink either.
    masters.mCountBlink = 0;
    // The shown counts are kept for each player. The second player's power has no count, and its
    // -1 must be taken as a first value, not as a change from the first player's 2.
    Vask::LogicMgrTestAccess::Of(rules).mCurPlayer = 1;
    Vask::LogicMgrTestAccess::Of(rules).mPowerupType[1] = POWERUP_MULTIBALL;
    masters.CalcPowerupActive(mBoard.get());
    EXPECT_EQ(masters.mShownCount[1], -1);
    EXPECT_EQ(masters.mCountBlink, 0);

    // A restored game starts over: its first count does not blink.
    masters.mShownCount[1] = 4;
    // The shown count was just set to 4 while the next calculation gives -1. Unless reading the
    // saved state forgets the 4, that difference would start a blink.
    masters.mCountBlink = 0;
    std::vector<uint8_t> bytes;
    {
        DataSync sync;
        DataWriter* writer = sync.StartWriteMemory(64);
        sync.SetVersion(87);
        masters.SyncState(sync);
        const auto* data = static_cast<const uint8_t*>(writer->GetDataPtr());
        // The bytes are copied out while the writing DataSync still exists, because the data
        // pointer belongs to its writer; the reading one below works on the copy.
        bytes.assign(data, data + writer->GetDataLen());
    }
    DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    // Reading uses the same version number as writing, so both passes of SyncState go through the
    // same layout.
    sync.SetVersion(87);
    masters.SyncState(sync);
    masters.CalcPowerupActive(mBoard.get());
    EXPECT_EQ(masters.mCountBlink, 0);
}

TEST(MasterCountBlink, ShownAndHiddenHalfSecondsThenSteadyAndNever99)
{
    CharacterMgr masters;
    // Shown where trunc(countdown / 30) is odd, and steadily at 0.
    const std::array<std::pair<int, int>, 5> shown = {{{239, 210}, {179, 150}, {119, 90}, {59, 30}, {0, 0}}};
    // Tries every value of the countdown. 239 / 30 is 7, odd, so the blink begins with the number
    // showing; 209 / 30 is 6 and hides it. From 29 to 1 it is hidden a last time, and at 0 it
    // stays on.
    for (int blink = 239; blink >= 0; --blink)
    {
        bool expected = false;
        for (const auto& [high, low] : shown)
            expected = expected || (blink <= high && blink >= low);
        masters.mCountBlink = blink;
        EXPECT_EQ(masters.PowerupCountVisible(5), expected) << blink;
    }
    // The countdown the updates run: one step each.
    masters.mCountBlink = 0;
    // The blink starts at 239 and each Update takes one off, so 239 updates bring it to 0. The
    // further Update after that must leave it at 0 and not go below.
    masters.DoPowerupCountBlink();
    for (int step = 0; step < 239; ++step)
        masters.Update();
    EXPECT_EQ(masters.mCountBlink, 0);
    masters.Update();
    EXPECT_EQ(masters.mCountBlink, 0);

    struct Count
    {
        int count;
        bool visible;
    };
    // The countdown is at 0 here, so only the number decides: 98 is still written, while 99, 0 and
    // negative counts are not.
    for (const Count& c :
         {Count{98, true}, Count{99, false}, Count{1, true}, Count{0, false}, Count{-1, false}})
        EXPECT_EQ(masters.PowerupCountVisible(c.count), c.visible) << c.count;
}

// While the pre-shot counter runs from 30 down to 26 the ball is drawn sliding in towards the
// pivot, two units for each count: 86 at 30, 82 at 28, 78 at 26. From 25 to 1 nothing is drawn,
// and at 0 the ball shows at its own position.
TEST_F(MasterCountTest, TheWaitingBallSlidesAlongTheBarrelAndHidesWhileTheTubeLoads)
{
    Gun& gun = *Vask::BoardTestAccess::Of(mBoard)->mField.mGun.get();
    // At 0.7 the sine and the cosine differ and neither is zero, so swapped axes or a wrong sign
    // would move the expected point.
    gun.SetAngle(0.7f, true);
    Vask::BoardTestAccess::Of(mBoard)->mLogicMgr->LoadBall();
    ASSERT_NE(gun.mBall.get(), nullptr);
    const float radius = gun.mBall->mRadius;
    const VaskVector2 pivot(gun.mCenterX, gun.mCenterY);
    // Angles turn counter-clockwise on the screen, y growing downward.
    const VaskVector2 along(std::cos(0.7f), -std::sin(0.7f));

    struct Case
    {
        int counter;
        bool drawn;
        float distance; // from the pivot along the barrel, less the radius
    };
    for (const Case& c :
         {Case{30, true, 86}, Case{26, true, 78}, Case{28, true, 82}, Case{25, false, 0}, Case{1, false, 0}})
    {
        // Only the counter changes between the cases; gun, angle and ball stay as they are, so the
        // position must follow from the counter.
        Vask::LogicMgrTestAccess::Of(Rules()).mPreShotCounter = c.counter;
        VaskVector2 pos;
        ASSERT_EQ(CharacterMgr::WaitingBallPos(*mBoard, pos), c.drawn) << c.counter;
        if (!c.drawn)
            continue;
        const VaskVector2 expected = pivot + along * (radius + c.distance);
        EXPECT_NEAR(pos.x, expected.x, 1e-3f) << c.counter;
        EXPECT_NEAR(pos.y, expected.y, 1e-3f) << c.counter;
    }
    Vask::LogicMgrTestAccess::Of(Rules()).mPreShotCounter = 0;
    VaskVector2 rest;
    ASSERT_TRUE(CharacterMgr::WaitingBallPos(*mBoard, rest));
    // Compared exactly, since at rest the ball's own coordinates are passed on without any
    // calculation along the barrel.
    EXPECT_EQ(rest, VaskVector2(gun.mBall->GetX(), gun.mBall->GetY())) << "at rest it is drawn where it is";

    // Clearing the gun takes its ball away. The counter is still 0, so the false result comes from
    // the missing ball alone.
    gun.Clear();
    EXPECT_FALSE(CharacterMgr::WaitingBallPos(*mBoard, rest)) << "no ball loaded";
}

// Once play has begun the figure is drawn unless a dialog is up. While the level is being set up
// it is drawn if the masters are fixed, in the screen saver, or in an adventure from the second
// attempt on, except at stage 10 of the first adventure mode. A quick play's second attempt does
// not count.
TEST_F(MasterCountTest, TheFigureShowsAtTheLevelsStartOnlyWhenItsMasterIsAlreadyKnown)
{
    struct Case
    {
        LogicState state;
        bool fixed;
        GameMode mode;
        int stage, attempt;
        bool inDialog;
        bool drawn;
    };
    const Case cases[] = {
        {LOGIC_PRESHOT, false, GAMEMODE_QUICKPLAY, 0, 1, false, true},
        {LOGIC_PRESHOT, false, GAMEMODE_QUICKPLAY, 0, 1, true, false},
        {LOGIC_INITLEVEL, true, GAMEMODE_QUICKPLAY, 0, 1, false, true},
        {LOGIC_INITLEVEL, false, GAMEMODE_QUICKPLAY, 0, 2, false, false},
        {LOGIC_INITLEVEL, false, GAMEMODE_SCREENSAVER, 0, 1, false, true},
        {LOGIC_INITLEVEL, false, GAMEMODE_ADVENTURE, 3, 2, false, true},
        {LOGIC_INITLEVEL, false, GAMEMODE_ADVENTURE, 3, 1, false, false},
        {LOGIC_INITLEVEL, false, GAMEMODE_ADVENTURE, 10, 2, false, false}, // the pack's last stage
        {LOGIC_INITLEVEL, false, GAMEMODE_ADVENTURE_DUSKLEN, 9, 3, false, true},
    };
    CharacterMgr& masters = *Vask::BoardTestAccess::Of(mBoard)->mCharacterMgr;
    Graphics g;
    for (const Case& c : cases)
    {
        Vask::LogicMgrTestAccess::Of(Rules()).mState = c.state;
        Vask::BoardTestAccess::Of(mBoard)->mCharactersFixed = c.fixed;
        Vask::BoardTestAccess::Of(mBoard)->mGameMode = c.mode;
        // The stage is read from the app, while the mode and the attempt belong to the board; a
        // case has to set both places.
        mApp.mCurStage = c.stage;
        Vask::BoardTestAccess::Of(mBoard)->mLevelAttempt = c.attempt;
        Vask::BoardTestAccess::Of(mBoard)->mInDialog = c.inDialog;
        // Set to the opposite of what is expected, so Draw has to write the flag itself; a value
        // left over from the case before cannot pass.
        masters.mDrewFigure = !c.drawn;
        masters.Draw(&g, mBoard.get());
        EXPECT_EQ(masters.mDrewFigure, c.drawn) << "state " << c.state << ", mode " << c.mode << ", stage "
                                                << c.stage << ", attempt " << c.attempt;
    }
}

// The clip rectangle is widened only when both conditions hold, a pushed transform and the 3-D
// path. Each is first tried without the other, and the rectangle must then come through untouched.
TEST_F(MasterCountTest, ClippingIsOffWhileATransformIsPushedOnThe3DPath)
{
    // Takes the rectangle apart into an array, so a single check compares all four numbers.
    const auto clipOf = [](Graphics& g)
    {
        const TRect<int>& r = g.mClipRect;
        return std::array<int, 4>{r.mX, r.mY, r.mWidth, r.mHeight};
    };
    Graphics g;
    g.mClipRect = TRect<int>(10, 20, 30, 40);
    TransformClipRect(&g);
    EXPECT_EQ(clipOf(g), (std::array<int, 4>{10, 20, 30, 40})) << "no transform";
    // The transforms are kept for the Graphics class as a whole and not for this g, so the push
    // has to be matched by the pop below or it would reach into later tests.
    Graphics::PushTransform(VaskMatrix3());
    mApp.m3D = false;
    TransformClipRect(&g);
    EXPECT_EQ(clipOf(g), (std::array<int, 4>{10, 20, 30, 40})) << "not the 3-D path";
    mApp.m3D = true;
    TransformClipRect(&g);
    Graphics::PopTransform();
    // The widened rectangle runs from -100000 to 100000 both ways, far beyond the screen on every
    // side, which amounts to no clipping while its edges still fit an int.
    EXPECT_EQ(clipOf(g), (std::array<int, 4>{-100000, -100000, 200000, 200000}));
}

// --- Headless frames ---

class MasterFrameTest : public VaskTest::BoardFrameFixture
{
  protected:
    // The order matters: the resources are opened first, then the masters loaded, and the board is
    // made last, when its figure can already be drawn.
    void SetUp() override
    {
        OpenBoard({"LoadingThread", "Game", "Interface", "Character", "IP_1"});
        // A skip or a fatal failure inside OpenBoard only returns from OpenBoard, so it has to be
        // asked about here before the app is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        mMasters = mApp->mCharacterMgr;
        ::testing::internal::CaptureStdout();
        mMasters->Load();
        // Loading must print nothing; any message it writes fails the set-up and shows in the
        // failure. Fetching the text also ends the capture.
        ASSERT_EQ(::testing::internal::GetCapturedStdout(), "");
        ASSERT_GE(mMasters->GetNumCharacters(), 1);
        MakeBoard();
        // Waiting for the shot is a state in which Draw shows the figure whatever the mode or
        // attempt, as long as no dialog is up.
        Vask::BoardTestAccess::Of(mBoard)->mLogicMgr->SetState(LOGIC_PRESHOT);
    }

    // Clears the screen to the background, runs draw on a context translated to the board and
    // reads the screen back.
    std::vector<uint8_t> Frame(const std::function<void(Graphics&, Graphics&)>& draw)
    {
        // Two contexts are prepared: g has its origin at the board's corner, and field, copied
        // from it, at the corner of the scaled playing field within the board. DrawBack and
        // DrawFront take both, the field first.
        Graphics g;
        g.SetColor(mBackground);
        g.FillRect(0, 0, kWidth, kHeight);
        // The background colour is replaced before field is copied, so both contexts start drawing
        // with white.
        g.SetColor(Color::White);
        g.Translate(mBoard->mX, mBoard->mY);
        Graphics field(g);
        const TRect<int> clip = mBoard->ScaledFieldRect();
        field.Translate(clip.mX, clip.mY);
        draw(g, field);
        // The same file name is used for each frame, so the picture left on disk is that of the
        // latest call.
        return ReadScreen("master_frame.png");
    }
    std::vector<uint8_t> FigureFrame()
    {
        // Draws without a board, so the figure appears regardless of the game's state and only the
        // master's own data decides the picture.
        return Frame([&](Graphics& g, Graphics&) { mMasters->Draw(&g, nullptr); });
    }
    // A pixel of a frame in board pixels.
    Pixel At(const std::vector<uint8_t>& pixels, int x, int y) const
    {
        // A frame covers the whole screen, so the board's position is added to get from board
        // pixels to screen pixels.
        return PixelAt(pixels, x + mBoard->mX, y + mBoard->mY);
    }

    // The current master's frame and its top-left corner in board pixels, as Draw places it.
    CharacterImage& CurFrame()
    {
        return *mMasters->GetCharacterInfo(mMasters->GetCurCharacter())->GetCurImage();
    }
    // Master positions are given for a board 600 high. The position is scaled first, then half the
    // frame is taken off and the offsets are added unscaled. With a height of 640, x = 400 becomes
    // 426.67; a frame 100 wide without offsets then starts at 376.67, cut to 376. The casts must
    // stay as in Draw, or the corner may be a pixel off.
    TPoint<int> FrameCorner()
    {
        const CharacterInfo& info = *mMasters->GetCharacterInfo(mMasters->GetCurCharacter());
        const CharacterImage& frame = CurFrame();
        const double h = mBoard->Display().boardHeight;
        return TPoint<int>(
            static_cast<int>(static_cast<float>(info.mPos.x * h / 600 - frame.mRect.mWidth / 2 +
                                                frame.mCharOffX + CHAR_MGR_CHAR_IMG_OFFSET_X)),
            static_cast<int>(static_cast<float>(info.mPos.y * h / 600 - frame.mRect.mHeight / 2 +
                                                frame.mCharOffY + CHAR_MGR_CHAR_IMG_OFFSET_Y)));
    }
    // Looks at a board point at once.
    void LookAt(float x, float y)
    {
        // The target is set before CalcEyePos, which works from it. Passing true puts the eyes
        // there in this call, so a frame can be drawn without running updates.
        mMasters->mLookPos = VaskVector2(x, y);
        mMasters->mCrossEyeFix = false;
        mMasters->CalcEyePos(true);
    }

    const Color mBackground{30, 60, 30};
    CharacterMgr* mMasters = nullptr;
};

// Finds the pupils by drawing the same figure with and without its eye images: the pixels that
// differ are the pupils. Each must lie inside the eye holes and left of the centre of the eye it
// is nearer to, because the look goes to the left.
TEST_F(MasterFrameTest, PupilsLookingLeftLieLeftOfTheirEyeCentresInsideTheEyeWhites)
{
    for (int master : {0, 5})
    {
        SCOPED_TRACE(master);
        mMasters->SetCurCharacter(master);
        CharacterInfo& info = *mMasters->GetCharacterInfo(master);
        info.mCurImage = 1;
        // Left of the figure and level with its eyes: the frame stays.
        LookAt(info.mPos.x - 200, info.mPos.y);
        // The delay keeps the head from turning towards the point, which would change the frame;
        // the assertion below makes sure frame 1 is still current.
        mMasters->mTurnDelay = 100;
        ASSERT_EQ(info.mCurImage, 1);
        const std::vector<uint8_t> with = FigureFrame();
        MemoryImage* eyes[2] = {info.mEyeImage1, info.mEyeImage2};
        // The images are only unhooked, with their pointers kept in eyes, and are hooked in again
        // after the second frame.
        info.mEyeImage1 = info.mEyeImage2 = nullptr;
        const std::vector<uint8_t> without = FigureFrame();
        info.mEyeImage1 = eyes[0];
        info.mEyeImage2 = eyes[1];
        // A frame without an eye-region piece draws no pupils either.
        ImageLib::Image* piece = CurFrame().mEyeMask;
        CurFrame().mEyeMask = nullptr;
        EXPECT_EQ(FigureFrame(), without);
        // The piece is put back because the frame belongs to the manager's data and its cut
        // rectangle is used further down with the figure as it was.
        CurFrame().mEyeMask = piece;

        const CharacterImage& frame = CurFrame();
        const TPoint<int> corner = FrameCorner();
        // The eye holes' box in board pixels: the frame's corner plus the cut piece's offset
        // within the frame.
        const TRect<int> eyeBox(corner.mX + frame.mCutOffset.mX, corner.mY + frame.mCutOffset.mY,
                                frame.mCutRect.mWidth, frame.mCutRect.mHeight);
        const float centres[2] = {corner.mX + frame.mEye1.x, corner.mX + frame.mEye2.x};
        int dark[2] = {0, 0};
        // The search goes 20 pixels beyond the box on each side, so a pupil that spills out of the
        // eye holes is found and reported.
        for (int y = eyeBox.mY - 20; y < eyeBox.mY + eyeBox.mHeight + 20; ++y)
            for (int x = eyeBox.mX - 20; x < eyeBox.mX + eyeBox.mWidth + 20; ++x)
            {
                if (Diff(At(with, x, y), At(without, x, y)) < 40)
                    continue;
                ASSERT_TRUE(eyeBox.Contains(x, y))
                    << "pupil pixel outside the eye holes at " << x << "," << y;
                // A pixel is counted for the eye whose centre is nearer across; height plays no
                // part, as the eyes stand side by side.
                const int eye = std::fabs(x - centres[0]) < std::fabs(x - centres[1]) ? 0 : 1;
                EXPECT_LT(static_cast<float>(x), centres[eye]) << "eye " << eye << " at " << x << "," << y;
                ++dark[eye];
            }
        // Without a least number of pixels for each eye, a figure with no pupils at all would
        // pass, since the loop would have nothing to check.
        EXPECT_GT(dark[0], 4);
        EXPECT_GT(dark[1], 4);
    }
}

// Takes three frames of the same look: only pupils, only yin-yang eyes, and the fade at 0.4. The
// last must be the mix of the first two, which shows that the yin-yang eye is laid over a pupil
// that is still drawn beneath it.
TEST_F(MasterFrameTest, YinYangEyesFadeInOverThePupilsAndAnAbsentEyeGetsNeither)
{
    mMasters->SetCurCharacter(0);
    CharacterInfo& info = *mMasters->GetCharacterInfo(0);
    LookAt(info.mPos.x - 200, info.mPos.y);
    ASSERT_NE(IMAGE_CHR_YINYANGEYE, nullptr);

    mMasters->mYinYangEye = false;
    mMasters->mYinYangFade = 0.0f;
    const std::vector<uint8_t> pupils = FigureFrame();
    mMasters->mYinYangEye = true;
    mMasters->mYinYangFade = 1.0f;
    const std::vector<uint8_t> yinYang = FigureFrame();
    mMasters->mYinYangFade = 0.4f;
    const std::vector<uint8_t> both = FigureFrame();

    // Around each pupil, where the two differ: 102/255 of the yin-yang eye over the pupil.
    const VaskVector2 offset(CHAR_MGR_CHAR_IMG_OFFSET_X, CHAR_MGR_EYE_OFFSET_Y);
    int compared = 0;
    for (const VaskVector2& pupil : {mMasters->mDrawEyePos1 + offset, mMasters->mDrawEyePos2 + offset})
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
            {
                const int x = static_cast<int>(pupil.x) + dx, y = static_cast<int>(pupil.y) + dy;
                const Pixel p = At(pupils, x, y), q = At(yinYang, x, y), b = At(both, x, y);
                // Where the two frames are nearly alike any mix would look right, so only pixels
                // that tell them apart are compared.
                if (Diff(p, q) < 60)
                    continue;
                ++compared;
                // A fade of 0.4 is 102 of 255, leaving 153 for the pupil. A channel of 200 in the
                // pupil and 50 in the yin-yang eye gives (50 * 102 + 200 * 153) / 255 = 140; the 4
                // allows for rounding.
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(b[c], (q[c] * 102 + p[c] * 153) / 255.0, 4)
                        << x << "," << y << " channel " << c;
            }
    EXPECT_GT(compared, 8);

    // Without its first eye the frame shows nothing there: not the pupil, not the yin-yang eye.
    CharacterImage& frame = CurFrame();
    const VaskVector2 eye1 = frame.mEye1;
    info.mEyeImage1 = nullptr;
    mMasters->mYinYangEye = false;
    mMasters->mYinYangFade = 0.0f;
    const std::vector<uint8_t> bare = FigureFrame();
    // An x of -1 marks the eye as absent from this frame. The value is put back after drawing
    // because the frame is shared with the manager.
    frame.mEye1.x = -1;
    mMasters->mYinYangEye = true;
    mMasters->mYinYangFade = 0.4f;
    const std::vector<uint8_t> absent = FigureFrame();
    frame.mEye1 = eye1;
    const VaskVector2 pupil = mMasters->mDrawEyePos1 + offset;
    // Only the surroundings of the first eye are compared. The second eye is still present and
    // rightly differs between the two frames.
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx)
        {
            const int x = static_cast<int>(pupil.x) + dx, y = static_cast<int>(pupil.y) + dy;
            EXPECT_LT(Diff(At(absent, x, y), At(bare, x, y)), 8) << x << "," << y;
        }
}

// Compares what DrawBack paints with and without the end-of-level dialog, then with the tube
// loading. The launcher must vanish under the dialog while the ball stays, and the ball must
// vanish during loading.
TEST_F(MasterFrameTest, TheEndOfLevelDialogHidesTheLauncherButNotTheWaitingBall)
{
    Board& board = *mBoard;
    Vask::BoardTestAccess::Of(board).mField.mGun->SetAngle(3 * 3.1415927f / 2, true); // aiming down
    Vask::BoardTestAccess::Of(board).mLogicMgr->LoadBall();
    // At 0 the waiting ball rests and is drawn at its own position, which is where the test later
    // looks for it.
    Vask::LogicMgrTestAccess::Of(Vask::BoardTestAccess::Of(board).mLogicMgr)->mPreShotCounter = 0;
    ASSERT_EQ(mMasters->mShooterImage, nullptr);
    auto back = [&](Graphics& g, Graphics& field) { mMasters->DrawBack(&field, &g, &board); };
    const std::vector<uint8_t> shown = Frame(back);
    ASSERT_NE(mMasters->mShooterImage, nullptr) << "built on first use";
    // A turned interface rebuilds it at the next drawing.
    mMasters->mShooterOrientation = gVaskAppBase->mOrientation + 1;
    // The orientation noted with the image no longer matches the app's, so this drawing has to
    // rebuild it; the result must equal the first frame pixel for pixel.
    EXPECT_EQ(Frame(back), shown);
    EXPECT_EQ(mMasters->mShooterOrientation, gVaskAppBase->mOrientation);

    EndLevelDialog* dialog = Vask::BoardTestAccess::Of(board).mEndLevelDialog.get();
    // The board owns this dialog. It is put into the widget manager only for one frame and taken
    // out again, so the manager is not left holding it.
    mApp->mWidgetManager->AddWidget(dialog);
    dialog->SetVisible(true);
    const std::vector<uint8_t> hidden = Frame(back);
    mApp->mWidgetManager->RemoveWidget(dialog);

    Ball& ball = *Vask::BoardTestAccess::Of(board).mField.mGun->mBall.get();
    const TRect<int> clip = board.ScaledFieldRect();
    const double h = mBoard->Display().boardHeight;
    // Ball coordinates count from the field's corner on a 600-high board, so they are scaled and
    // the scaled field's corner is added to reach board pixels.
    const int bx = clip.mX + static_cast<int>(ball.GetX() * h / 600);
    const int by = clip.mY + static_cast<int>(ball.GetY() * h / 600);
    EXPECT_GT(Diff(At(hidden, bx, by), {mBackground.mRed, mBackground.mGreen, mBackground.mBlue}), 60)
        << "the ball shows under the dialog";

    // The launcher: pixels around the pivot that only the first frame has.
    const int px = static_cast<int>((Vask::BoardTestAccess::Of(board).mField.mGun->mCenterX +
                                     Vask::BoardTestAccess::Of(board).mFieldRect.mX) *
                                    h / 600);
    // Here the field's offset is still in unscaled units, so it is added to the pivot before
    // scaling.
    const int py = static_cast<int>((Vask::BoardTestAccess::Of(board).mField.mGun->mCenterY +
                                     Vask::BoardTestAccess::Of(board).mFieldRect.mY) *
                                    h / 600);
    int launcher = 0;
    for (int y = py - 120; y < py + 120; ++y)
        for (int x = px - 120; x < px + 120; ++x)
            if (Diff(At(shown, x, y), At(hidden, x, y)) > 40)
                ++launcher;
    // The launcher is large, so several hundred changed pixels in the 240 by 240 square around the
    // pivot are required; a few stray ones do not count.
    EXPECT_GT(launcher, 400);

    // While the tube loads there is no ball at all.
    Vask::LogicMgrTestAccess::Of(Vask::BoardTestAccess::Of(board).mLogicMgr)->mPreShotCounter = 10;
    // A counter of 10 lies in the range from 25 to 1 in which no ball is drawn. The small square
    // around its resting place must therefore differ from the first frame.
    const std::vector<uint8_t> loading = Frame(back);
    int ballPixels = 0;
    for (int y = by - 10; y <= by + 10; ++y)
        for (int x = bx - 10; x <= bx + 10; ++x)
            if (Diff(At(loading, x, y), At(shown, x, y)) > 40)
                ++ballPixels;
    EXPECT_GT(ballPixels, 20);
}

// The number is isolated by drawing each scene twice, once without DrawFront and once with it; the
// pixels that differ near the number's place are the writing.
TEST_F(MasterFrameTest, TheCount98IsWrittenAboveTheFigureAnd99IsNot)
{
    Board& board = *mBoard;
    Vask::LogicMgrTestAccess::Of(Vask::BoardTestAccess::Of(board).mLogicMgr)->mPowerupType[0] = POWERUP_GUIDE;
    // The number's place is given for a 600-high board. With a height of 640, 400 becomes 426 and
    // 32 becomes 34 after the cut.
    const int tx = static_cast<int>(mBoard->Display().boardHeight * 400 / 600);
    const int ty = static_cast<int>(mBoard->Display().boardHeight * 32 / 600);
    auto countAt = [&](int uses)
    {
        Vask::LogicMgrTestAccess::Of(Vask::BoardTestAccess::Of(board).mLogicMgr)
            ->mPowerupTurns[POWERUP_GUIDE][0] = uses;
        // Forgets the count shown before, so the new one is a first count and appears steadily
        // instead of blinking.
        mMasters->Clear(false);
        const std::vector<uint8_t> figure = Frame(
            [&](Graphics& g, Graphics& field)
            {
                mMasters->DrawBack(&field, &g, &board);
                mMasters->Draw(&g, &board);
            });
        const std::vector<uint8_t> after = Frame(
            [&](Graphics& g, Graphics& field)
            {
                mMasters->DrawBack(&field, &g, &board);
                mMasters->Draw(&g, &board);
                // DrawFront comes after Draw, which notes in mDrewFigure whether there is a figure
                // for the number to stand above.
                mMasters->DrawFront(&field, &g, &board);
            });
        int written = 0;
        for (int y = ty - 30; y < ty + 30; ++y)
            for (int x = tx - 30; x < tx + 30; ++x)
                if (Diff(At(after, x, y), At(figure, x, y)) > 60)
                    ++written;
        return written;
    };
    EXPECT_GT(countAt(98), 20);
    EXPECT_EQ(countAt(99), 0);
    EXPECT_EQ(countAt(0), 0);

    // No count in a frame whose figure was not drawn.
    Vask::BoardTestAccess::Of(board).mInDialog = true;
    Vask::LogicMgrTestAccess::Of(Vask::BoardTestAccess::Of(board).mLogicMgr)
        ->mPowerupTurns[POWERUP_GUIDE][0] = 5;
    // With the dialog flag set Draw returns without painting, so no graphics context is needed. It
    // must still clear mDrewFigure, which the frames before had left true.
    mMasters->Draw(nullptr, &board);
    EXPECT_FALSE(mMasters->mDrewFigure);
    Vask::BoardTestAccess::Of(board).mInDialog = false;
}

} // namespace
