/*
 * Exercises a game board from construction to teardown: which shared services it installs, how its
 * field takes in and drops objects, and how clearing, hiding the background, tips, game ids and
 * the aiming wheel behave. The first test builds its own application and board so that it can look
 * at the state after the board is destroyed; the others use the fixture's board and application,
 * which GoogleTest creates afresh for each test. State is set and read mostly through
 * BoardTestAccess, while the board is driven by its own calls. Field objects are made with new and
 * handed to the field, so tests that remove one read what they need from it first. Tests that lend
 * the application a local profile take it back before they end.
 */
#include "game/BoardFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/FieldView.h"
#include "game/Field/Gun.h"
#include "game/Field/Hole.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/RirSparks.h"
#include "game/play/DialWidget.h"
#include "game/play/Effect.h"
#include "game/play/EffectMgr.h"
#include "game/play/EndLevelDialog.h"
#include "game/play/FloatingTextView.h"
#include "game/play/LightningSparkEffect.h"
#include "game/records/PlayerInfo.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LightningOrbBoard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

using Vask::Ball;
using Vask::Board;
using Vask::PhysObj;
using VaskTest::BoardFixture;
using VaskTest::BoardLog;

namespace
{

using BoardTest = BoardFixture;

TEST(BoardLifecycleTest, TheBoardSwapsTheResourceGroupsAndInstallsItselfForTheFieldObjects)
{
    // Declared outside the inner block because its log is read again after the board's destructor
    // has run at the closing brace.
    VaskTest::BoardTestApp app;
    {
        Board board(&app);
        // Compares the whole log, so an extra, missing or reordered group fails. Only the
        // constructor has run at this point.
        EXPECT_EQ(app.mLog,
                  (BoardLog{"unload loading bar", "unload main menu", "unload quick play", "load game"}));
        EXPECT_NE(Vask::FieldEffects::Get(), nullptr);
        // An ASSERT rather than an EXPECT, because the next lines call through this pointer.
        ASSERT_NE(Vask::LightningOrbBoard::Get(), nullptr);
        // The orb's crackles go to the board's effects, each living 60 to 99 steps.
        ASSERT_TRUE(Vask::LightningOrbBoard::Get()->ShowsEffects());
        Vask::LightningOrbBoard::Get()->Crackle(400, 500, 0x9AD0FF);
        std::vector<Vask::Effect*> crackles;
        Vask::BoardTestAccess::Of(board).mEffectMgr->GetEffectsByType(crackles,
                                                                      Vask::EffectType::LightningCrackle);
        ASSERT_EQ(crackles.size(), 1u);
        EXPECT_EQ(crackles[0]->mX, 400.0f);
        EXPECT_EQ(crackles[0]->mY, 500.0f);
        EXPECT_EQ(crackles[0]->mColor, 0x9AD0FF);
        EXPECT_GE(crackles[0]->mDuration, 60);
        EXPECT_LT(crackles[0]->mDuration, 100);
        // Electrified pegs get the drawn sparks; floating texts the application's patterns.
        std::unique_ptr<Vask::RirSparks> sparks(Vask::RirSparks::Create());
        EXPECT_NE(dynamic_cast<Vask::LightningSparkEffect*>(sparks.get()), nullptr);
        ASSERT_NE(Vask::BoardTestAccess::Of(board).mTextMetrics, nullptr);
        // Compares addresses, so the board must use the application's own pattern manager and not
        // a copy of it.
        EXPECT_EQ(Vask::BoardTestAccess::Of(board).mTextMetrics->GetPatterns(), &app.mFloatingTextPatMgr);
        EXPECT_EQ(Vask::BoardTestAccess::Of(board).mFloatingTextMgr->GetMetrics(),
                  Vask::BoardTestAccess::Of(board).mTextMetrics.get());

        // A field object asking for a hat gets it on this board.
        auto* ball = new Ball(false);
        Vask::BoardTestAccess::Of(board).mField.AddObj(ball);
        ball->SetHat(true, true);
        // The two objects are the ball and the hat ball that SetHat put on the field beside it;
        // the test itself added only one.
        EXPECT_EQ(Vask::BoardTestAccess::Of(board).mField.mObjects.size(), 2u);
        EXPECT_EQ(Vask::BoardTestAccess::Of(board).mField.mBalls.size(), 1u)
            << "a hat ball is no ball in play";
    }
    EXPECT_EQ(app.mLog.back(), "unload game");
    // These accessors are global, so a board that left its pointers behind would leave later
    // callers with dangling ones. Null here proves that the destructor took them out.
    EXPECT_EQ(Vask::FieldEffects::Get(), nullptr);
    EXPECT_EQ(Vask::LightningOrbBoard::Get(), nullptr);
    EXPECT_EQ(Vask::FieldView::Get(), nullptr);
    std::unique_ptr<Vask::RirSparks> sparks(Vask::RirSparks::Create());
    EXPECT_EQ(dynamic_cast<Vask::LightningSparkEffect*>(sparks.get()), nullptr) << "the default again";
}

TEST_F(BoardTest, TheLauncherStandsAtTheTopOfTheFieldAndTurnsWithTheBoardsUpdate)
{
    Vask::Gun& gun = *Vask::BoardTestAccess::Of(mBoard)->mField.mGun.get();
    EXPECT_FLOAT_EQ(gun.GetXPos(), 325);
    EXPECT_FLOAT_EQ(gun.GetYPos(), 30);
    ASSERT_NE(Vask::FieldView::Get(), nullptr);
    EXPECT_EQ(Vask::FieldView::Get()->GetCollisionMgr(),
              Vask::BoardTestAccess::Of(mBoard)->mField.mCollisionMgr.get());
    EXPECT_EQ(Vask::FieldView::Get()->GetFieldHeight(), 560);

    const float start = gun.mAngle;
    // With false as the second argument the launcher does not jump to the new angle. One Update
    // covers 0.2 of the 0.5 asked for, so the angle read afterwards is start + 0.2.
    gun.SetAngle(start + 0.5f, false);
    mBoard->Update();
    EXPECT_NEAR(gun.mAngle, start + 0.2f, 1e-5);

    EXPECT_FALSE(mBoard->IsLightningBallActive());
    auto* loaded = new Ball(false);
    gun.Reload(loaded);
    // Set after the ball was loaded, so the board has to look at the ball's present state and not
    // at what it was on loading.
    loaded->mElectrified = true;
    EXPECT_TRUE(mBoard->IsLightningBallActive()) << "the loaded ball counts";
    // Switched off again so that the next check can pass only through the ball in play.
    loaded->mElectrified = false;
    AddBall(100, 100)->mElectrified = true;
    EXPECT_TRUE(mBoard->IsLightningBallActive()) << "and every ball in play";
    mBoard->Clear(false);
    EXPECT_EQ(gun.mBall.get(), nullptr) << "Clear empties the launcher";
}

TEST_F(BoardTest, BallsInPlayTakeTheFreeNumbersZeroAndOneAndAThirdKeepsItsOwn)
{
    Ball* first = AddBall(10, 10);
    Ball* second = AddBall(20, 10);
    Ball* third = AddBall(30, 10);
    EXPECT_EQ(first->mBallId, 0);
    EXPECT_EQ(second->mBallId, 1);
    // With 0 and 1 both taken, the third ball falls back to its mSortId.
    EXPECT_EQ(third->mBallId, third->mSortId);
    // Frees number 0 while the second ball still holds 1, so the next ball must find the gap and
    // not count on from the last number. The pointer is not used after this.
    Vask::BoardTestAccess::Of(mBoard)->mField.RemoveObj(first);
    Ball* fourth = AddBall(40, 10);
    EXPECT_EQ(fourth->mBallId, 0) << "a freed number is reused";
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.size(), 3u);
    // Reusing number 0 does not give the ball its old place back: new balls go to the end of the
    // list.
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.back().get(), fourth);
}

TEST_F(BoardTest, AddObjAtAPositionAndFindObj)
{
    auto* a = new PhysObj();
    auto* b = new PhysObj();
    auto* c = new PhysObj();
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(a);
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(c);
    // With true as its second argument FindObj gives the position after the object found, and
    // AddObj inserts in front of that position. Added in the order a, c, b, the objects therefore
    // end up as a, b, c.
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(
        b, Vask::BoardTestAccess::Of(mBoard)->mField.FindObj(a, true));
    auto it = Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.begin();
    EXPECT_EQ((it++)->get(), a);
    EXPECT_EQ((it++)->get(), b);
    EXPECT_EQ((it++)->get(), c);
    // The position after the last object is end(), the same result as for an object that is not on
    // the board below, so end() alone does not tell the two cases apart.
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.FindObj(c, true),
              Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.end());
    PhysObj stranger;
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.FindObj(&stranger, true),
              Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.end());
}

TEST_F(BoardTest, RemovingAnObjectNotOnTheBoardChangesNothing)
{
    AddBall(10, 10);
    // Held by a smart pointer here because the board never takes this ball over.
    Vask::SmartPtr<Ball> stranger(new Ball(false));
    // The hat gives the last check its meaning: a ball on the board that leaves with a hat starts
    // a Hat effect, so finding none shows that this step was skipped as well.
    stranger->SetHat(true, false);
    Vask::BoardTestAccess::Of(mBoard)->mField.RemoveObj(stranger.get());
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.size(), 1u);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.size(), 1u);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mEffectMgr->GetEffectByType(Vask::EffectType::Hat), nullptr);
}

// One row of the hat test: the label for the trace, the flag passed to SetHat, and the mParam2
// value the resulting effect must carry.
struct HatCase
{
    const char* name;
    bool magic;
    int hatParam;
};

TEST_F(BoardTest, ABallWearingAHatLeavesWithItsHatBallAndStartsTheHatEffect)
{
    for (const HatCase& c : {HatCase{"magic hat", true, 1}, HatCase{"plain hat", false, 0}})
    {
        SCOPED_TRACE(c.name);
        Ball* ball = AddBall(100, 200, 1.5f, -2);
        ball->SetHat(true, c.magic);
        // The drawn position is set apart from the ball's own, +1 in x and -1 in y. The effect
        // must start with the same shift from the hat's position, at hatX + 1 and hatY - 1, which
        // is where the hat was last drawn.
        ball->mDrawX = 101;
        ball->mDrawY = 199;
        // Copied now because the ball may be gone once RemoveObj returns.
        const float hatX = ball->mHatX, hatY = ball->mHatY;
        Vask::BoardTestAccess::Of(mBoard)->mField.RemoveObj(ball);
        EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.empty())
            << "the hat ball goes with the ball";
        EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.empty());
        Vask::Effect* hat =
            Vask::BoardTestAccess::Of(mBoard)->mEffectMgr->GetEffectByType(Vask::EffectType::Hat);
        ASSERT_NE(hat, nullptr);
        EXPECT_EQ(hat->GetPriority(), 0);
        EXPECT_FLOAT_EQ(hat->mX, hatX + 1);
        EXPECT_FLOAT_EQ(hat->mY, hatY - 1);
        // The hat flies on with the speed the ball had when it left.
        EXPECT_FLOAT_EQ(hat->mVelX, 1.5f);
        EXPECT_FLOAT_EQ(hat->mVelY, -2);
        EXPECT_FLOAT_EQ(hat->mGravity, PhysObj::mGravity);
        EXPECT_EQ(hat->mDuration, 0);
        EXPECT_EQ(hat->mParam2, c.hatParam);
        // Both cases share one board, so without this the second lookup could return the first
        // case's hat.
        Vask::BoardTestAccess::Of(mBoard)->mEffectMgr->Clear();
    }
}

TEST_F(BoardTest, KillAllBallsKeepsFixedBalls)
{
    AddBall(10, 10);
    // The fixed ball stands between two loose ones, so the removal has to step over it and still
    // reach the ball behind.
    Ball* fixed = AddBall(20, 10);
    fixed->mFixed = true;
    AddBall(30, 10);
    Vask::BoardTestAccess::Of(mBoard)->mField.KillAllBalls();
    // Stops the test if the list is empty, since front() needs an element.
    ASSERT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.size(), 1u);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.front().get(), fixed);
}

TEST_F(BoardTest, TheBucketIsTheFirstBaseObjectHoleNamedFreeball)
{
    // Two near misses go in first: this one has the right name but is no base object, the next is
    // a base object with another name. Neither may count as the bucket.
    auto* loose = new Vask::Hole();
    loose->mId = "freeball";
    auto* other = new Vask::Hole();
    other->mId = "fever";
    other->mBaseObj = true;
    auto* bucket = new Vask::Hole();
    bucket->mId = "freeball";
    bucket->mBaseObj = true;
    for (PhysObj* obj : {static_cast<PhysObj*>(loose), static_cast<PhysObj*>(other)})
        Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(obj);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.GetBucket(), nullptr);
    Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(bucket);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mField.GetBucket(), bucket);
}

TEST_F(BoardTest, GameIdPacksPlayerModeAndGameNumber)
{
    Vask::BoardTestAccess::Of(mBoard)->mGameMode = Vask::GAMEMODE_QUICKPLAY;
    Vask::BoardTestAccess::Of(mBoard)->mGameNum = 3;
    // The mode sits above the low 16 bits, which hold the game number: 2 * 65536 + 3 = 131075. The
    // player id goes in from bit 32 up.
    EXPECT_EQ(mBoard->GameID(), (int64_t(2) << 16) + 3) << "no profile: player id 0";
    Vask::PlayerInfo profile;
    // Uses both the lowest and the highest bit of the 32-bit id, so a player part cut short at
    // either end would show.
    profile.mId = 0x80000001u;
    mApp.mPlayerInfo = &profile;
    const int64_t first = mBoard->GameID();
    EXPECT_EQ(first, (int64_t(0x80000001u) << 32) + (int64_t(2) << 16) + 3);
    ++Vask::BoardTestAccess::Of(mBoard)->mGameNum;
    EXPECT_GT(mBoard->GameID(), first) << "a restart gives a new id";
    // The profile is local and ends with this test body, while the fixture's application lives on
    // a little longer and must not keep the pointer.
    mApp.mPlayerInfo = nullptr;
}

TEST_F(BoardTest, HasShotFollowsTheFirstPlayersShotCount)
{
    EXPECT_FALSE(mBoard->HasShot());
    Vask::LogicMgrTestAccess::Of(Rules()).mShotStats[0].mNumShots = 1;
    EXPECT_TRUE(mBoard->HasShot());
}

// Clear(false) drops the objects, the level name, the freeze count and slow motion but keeps
// mCharactersFixed; Clear(true) resets that flag too.
TEST_F(BoardTest, ClearEmptiesTheFieldAndOnlyAFullClearForgetsTheFixedMasters)
{
    AddBall(10, 10);
    Vask::BoardTestAccess::Of(mBoard)->mLevelName = "level";
    Vask::BoardTestAccess::Of(mBoard)->mFreezeSteps = 5;
    Vask::BoardTestAccess::Of(mBoard)->mCharactersFixed = true;
    Vask::BoardTestAccess::Of(mBoard)->mField.SetSlowMo(true, 400);
    mBoard->Clear(false);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.empty());
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.empty());
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mLevelName.empty());
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mFreezeSteps, 0);
    // A static counter shared by all field objects, so numbering starts over after a clear.
    EXPECT_EQ(PhysObj::mCurSortId, 0);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mField.mSlowMo);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mCharactersFixed);
    mBoard->Clear(true);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mCharactersFixed);
}

TEST_F(BoardTest, SetShowBackgroundHidesOnlyLargeBackgroundPictures)
{
    // Sizes on both sides of the limit: 281 by 281 is hidden, while 281 by 280 stays visible, so
    // being wide is not enough. The foreground object reuses the large picture to show that size
    // alone does not hide it either.
    Vask::Image large, small;
    large.mWidth = large.mHeight = 281;
    small.mWidth = 281;
    small.mHeight = 280;
    auto* backdrop = new PhysObj();
    backdrop->mBackground = true;
    backdrop->mImage = &large;
    auto* decoration = new PhysObj();
    decoration->mBackground = true;
    decoration->mImage = &small;
    auto* foreground = new PhysObj();
    foreground->mImage = &large;
    for (PhysObj* obj : {backdrop, decoration, foreground})
        Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(obj);
    mBoard->SetShowBackground(false);
    EXPECT_FALSE(backdrop->IsVisible());
    EXPECT_TRUE(decoration->IsVisible());
    EXPECT_TRUE(foreground->IsVisible());
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mShowBackground);
    mBoard->SetShowBackground(true);
    EXPECT_TRUE(backdrop->IsVisible());
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mHasBackgroundObj);
    // Empties the field while the two local images its objects point to still exist.
    mBoard->Clear(true);
}

TEST_F(BoardTest, CheckIncTipCountsTheShownTipOnce)
{
    Vask::PlayerInfo profile;
    mApp.mPlayerInfo = &profile;
    // The tip character is the index into the profile's mTipCounts.
    Vask::BoardTestAccess::Of(mBoard)->mEndLevelDialog->mTipCharacter = 4;
    Vask::BoardTestAccess::Of(mBoard)->mTipPending = true;
    const uint32_t before = profile.mTipCounts[4];
    mBoard->CheckIncTip();
    // The first call clears mTipPending, so this second one must leave the count alone.
    mBoard->CheckIncTip();
    EXPECT_EQ(profile.mTipCounts[4], before + 1);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mTipPending);
    mApp.mPlayerInfo = nullptr;
}

TEST_F(BoardTest, TheAimingWheelJoinsAndLeavesTheWidgetTreeWithTheBoard)
{
    Vask::PlayerInfo profile;
    profile.mLeftHanded = true;
    // Set before the board joins the manager, because the layout checked right afterwards depends
    // on the profile's left-handed setting.
    mApp.mPlayerInfo = &profile;
    Vask::WidgetManager& manager = *mApp.mWidgetManager;
    manager.AddWidget(mBoard.get());
    // Only the board was added, so the wheel can be here only because the board brought it along.
    EXPECT_TRUE(manager.HasWidget(Vask::BoardTestAccess::Of(mBoard)->mDialWidget.get()));
    // Left-handed: the wheel on the left, the board and its fast-forward area on the right.
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mDialWidget->mX, mBoard->Display().gutterWidth);
    EXPECT_EQ(mBoard->mX, Vask::SCREEN_WIDTH - Vask::BOARD_W + mBoard->Display().gutterWidth);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mFastForward.mRect.mX,
              Vask::BOARD_W - Vask::BOARD_FFWD_RECT_W);

    const int dialX = Vask::BoardTestAccess::Of(mBoard)->mDialWidget->mX;
    // The wheel is a separate widget in the manager, so the board has to pass its own moves and
    // visibility on to it: 5 further in x, and the same y of 7.
    mBoard->Move(mBoard->mX + 5, 7);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mDialWidget->mX, dialX + 5);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mDialWidget->mY, 7);
    mBoard->SetVisible(false);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mDialWidget->mVisible);

    // Paused first so that the check after the removal can see the music start again.
    Vask::BoardTestAccess::Of(mBoard)->mSoundMgr->PauseMusic(true);
    manager.RemoveWidget(mBoard.get());
    EXPECT_FALSE(manager.HasWidget(Vask::BoardTestAccess::Of(mBoard)->mDialWidget.get()));
    EXPECT_FALSE(Vask::BoardTestAccess::Of(mBoard)->mSoundMgr->IsMusicPaused())
        << "leaving resumes the music";
    mApp.mPlayerInfo = nullptr;
}

} // namespace
