/*
 * Builds a real board on a test application and swaps several of its managers for recorders, so
 * tests can check what a board update calls and in what order. The recorders share one log, which
 * keeps the order visible across managers. Some only write an entry and so silence the real work,
 * while others write it and then run the real method. The fixture installs them in a fixed order,
 * because later ones are built from parts already on the board, and Frame returns the entries of a
 * single update. Tests compare the entry texts, so changing one here changes what they must
 * expect.
 */
#pragma once

#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/SkelvanderApp.h"
#include "game/play/Board.h"
#include "game/play/BoardRulesListener.h"
#include "game/play/CharacterMgr.h"
#include "game/play/EffectMgr.h"
#include "game/play/FloatingTextView.h"
#include "game/play/InterfaceMgr.h"
#include "game/rules/AIMgr.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/SoundMgr.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VaskTest
{

using BoardLog = std::vector<std::string>;

// The application as the board sees it, writing down the resource groups it is asked for.
struct BoardTestApp : Vask::SkelvanderApp
{
    // The resource overrides only write an entry and leave out the base method, so no resource
    // group is loaded or released.
    void UnloadLoadingBarResources() override { mLog.push_back("unload loading bar"); }
    void UnloadMainMenuResources() override { mLog.push_back("unload main menu"); }
    void UnloadQuickplayResources() override { mLog.push_back("unload quick play"); }
    void LoadGameResources() override { mLog.push_back("load game"); }
    void UnloadGameResources() override { mLog.push_back("unload game"); }
    // Answers from m3D, which lets a test choose the path without a graphics device.
    bool Is3DAccelerated() override { return m3D; }
    BoardLog mLog;
    bool m3D = true;
};

// Stands in for the masters without running them; the three entries tell normal, slow-motion and
// paused updates apart.
struct WatchedMasters : Vask::CharacterMgr
{
    explicit WatchedMasters(BoardLog* log) : mLog(log) {}
    void Update() override { mLog->push_back("masters"); }
    void UpdateSlowMo() override { mLog->push_back("masters slow"); }
    void UpdatePaused() override { mLog->push_back("masters paused"); }
    BoardLog* mLog;
};

// Built on the board's own field and rules context, but its update only leaves an entry, so the
// opponent never acts by itself during a frame.
struct WatchedOpponent : Vask::AIMgr
{
    WatchedOpponent(Vask::Board* board, BoardLog* log)
        : AIMgr(Vask::BoardTestAccess::Of(board)->mField, Vask::BoardTestAccess::Of(board)->mRulesContext),
          mLog(log)
    {
    }
    void Update() override { mLog->push_back("opponent"); }
    BoardLog* mLog;
};

// Silences the regular rules update and the missed fever, while contacts and the fever slowdown
// still run the real code after their entry.
struct WatchedRules : Vask::LogicMgr
{
    // The base takes the listener and the text manager by dereferencing the board's pointers, so
    // both must be set before this is built.
    WatchedRules(Vask::Board* board, BoardLog* log)
        : LogicMgr(Vask::BoardTestAccess::Of(board)->mField, Vask::BoardTestAccess::Of(board)->mRulesContext,
                   *Vask::BoardTestAccess::Of(board)->mRulesListener,
                   *Vask::BoardTestAccess::Of(board)->mFloatingTextMgr),
          mLog(log)
    {
        // Connects the board's listener to this replacement instead of the rules manager it takes
        // over from.
        Vask::BoardTestAccess::Of(board)->mRulesListener->Follow(*this);
    }
    void Update() override { mLog->push_back("rules"); }
    void CheckCollisions() override
    {
        // Written before the real check, so entries caused by a contact come after it.
        mLog->push_back("contacts");
        LogicMgr::CheckCollisions();
    }
    void DoFeverSlow() override
    {
        mLog->push_back("fever slow");
        LogicMgr::DoFeverSlow();
    }
    void DoFeverMissed() override { mLog->push_back("fever missed"); }
    bool MouseWheel(float delta) override
    {
        // The delta is cut toward zero: 2.7 is logged as "wheel 2" and -0.5 as "wheel 0".
        // Returning true reports the wheel as handled.
        mLog->push_back("wheel " + std::to_string(static_cast<int>(delta)));
        return true;
    }
    BoardLog* mLog;
};

// The real effects, with each update written down next to the sound scheduler's tick.
struct WatchedEffects : Vask::EffectMgr
{
    WatchedEffects(Vask::Board* board, BoardLog* log) : mBoard(board), mLog(log) {}
    void Update(bool inSlowMo) override
    {
        // The tick is read before the real update, giving for example "effects tick 5", or
        // "effects in slow motion tick 5".
        mLog->push_back(std::string(inSlowMo ? "effects in slow motion" : "effects") + " tick " +
                        std::to_string(Vask::BoardTestAccess::Of(mBoard)->mSoundMgr->GetTick()));
        EffectMgr::Update(inSlowMo);
    }
    void UpdateSlowMo(float rate) override
    {
        // Logged in thousandths as a whole number, so a rate of 0.25 becomes "effects rate 250".
        mLog->push_back("effects rate " + std::to_string(static_cast<int>(rate * 1000)));
        EffectMgr::UpdateSlowMo(rate);
    }
    Vask::Board* mBoard;
    BoardLog* mLog;
};

struct WatchedTexts : Vask::FloatingTextMgr
{
    // Borrows the board's text metrics, which the board goes on owning.
    WatchedTexts(Vask::Board* board, BoardLog* log)
        : FloatingTextMgr(Vask::BoardTestAccess::Of(board)->mTextMetrics.get()), mBoard(board), mLog(log)
    {
    }
    void Update() override
    {
        // Carries the same tick as the effects entry, so a test can see whether both ran before or
        // after the scheduler moved on.
        mLog->push_back("texts tick " +
                        std::to_string(Vask::BoardTestAccess::Of(mBoard)->mSoundMgr->GetTick()));
        FloatingTextMgr::Update();
    }
    Vask::Board* mBoard;
    BoardLog* mLog;
};

// Records normal and paused updates of the frame without running either.
struct WatchedFrame : Vask::InterfaceMgr
{
    WatchedFrame(Vask::Board* board, BoardLog* log) : InterfaceMgr(board), mLog(log) {}
    void Update() override { mLog->push_back("frame"); }
    void UpdatePaused() override { mLog->push_back("frame paused"); }
    BoardLog* mLog;
};

// A plain field object that writes down its steps; optionally runs an action in its update.
struct WatchedObj : Vask::PhysObj
{
    // Not collidable, so it can sit among real balls without taking part in contacts.
    WatchedObj(BoardLog* log, std::string name) : mLog(log), mName(std::move(name)) { mCollidable = false; }
    void Update() override
    {
        // The name goes in before the action runs, so whatever the action logs follows it.
        mLog->push_back(mName);
        if (mAction)
            mAction();
    }
    void UpdateSlowMo(float fraction) override
    {
        // A fraction of 0.5 is logged as the name followed by " slow 500"; the action is not run
        // on slow steps.
        mLog->push_back(mName + " slow " + std::to_string(static_cast<int>(fraction * 1000)));
    }
    BoardLog* mLog;
    std::string mName;
    std::function<void()> mAction;
};

// A board on a bare application with recording managers in place of the rules, frame,
// opponent, effects, texts and masters; the collision manager, sound scheduler and balls are
// the real ones. Gravity is the default.
class BoardFixture : public ::testing::Test
{
  protected:
    BoardFixture()
    {
        // Plain images for the side buttons, as the interface atlas would give.
        for (Vask::Image* image : {&mMenuImage, &mReplayImage})
        {
            // Set by hand because the images are never loaded and would otherwise give the buttons
            // no useful size.
            image->mWidth = 60;
            image->mHeight = 80;
        }
        Vask::IMAGE_IP_MENU = &mMenuImage;
        Vask::IMAGE_IP_INSTANTREPLAY = &mReplayImage;
        // The application already holds a manager behind a plain pointer, so it is freed before
        // being overwritten. This happens ahead of the board's construction, so the board meets
        // the recorder from the start.
        delete mApp.mCharacterMgr;
        mApp.mCharacterMgr = new WatchedMasters(&mLog);
        mBoard = std::make_unique<Vask::Board>(&mApp);
        // The texts before the rules, which keep them.
        Vask::BoardTestAccess::Of(mBoard)->mFloatingTextMgr =
            std::make_unique<WatchedTexts>(mBoard.get(), &mLog);
        Vask::BoardTestAccess::Of(mBoard)->mLogicMgr = std::make_unique<WatchedRules>(mBoard.get(), &mLog);
        // The opponent belongs to the rules manager, so it can be placed only after the recording
        // rules are in.
        Vask::LogicMgrTestAccess::Of(Vask::BoardTestAccess::Of(mBoard)->mLogicMgr)->mAIMgr =
            std::make_unique<WatchedOpponent>(mBoard.get(), &mLog);
        Vask::BoardTestAccess::Of(mBoard)->mEffectMgr = std::make_unique<WatchedEffects>(mBoard.get(), &mLog);
        Vask::BoardTestAccess::Of(mBoard)->mInterfaceMgr =
            std::make_unique<WatchedFrame>(mBoard.get(), &mLog);
        // Gravity is static and outlives a test; it is reset here and again in the destructor, so
        // a test may change it freely.
        Vask::PhysObj::mGravity = Vask::PhysObj::mDefaultGravity;
    }
    ~BoardFixture() override
    {
        // The board goes first, while the application, the log and the button images it was built
        // on still exist.
        mBoard.reset();
        Vask::PhysObj::mGravity = Vask::PhysObj::mDefaultGravity;
        Vask::IMAGE_IP_MENU = nullptr;
        Vask::IMAGE_IP_INSTANTREPLAY = nullptr;
    }

    // Looks the manager up on each call, so it also finds one that a test has put in later.
    Vask::LogicMgr& Rules() { return *Vask::BoardTestAccess::Of(mBoard)->mLogicMgr; }

    // A ball in play at (x, y) in field coordinates, added to the board.
    Vask::Ball* AddBall(float x, float y, float vx = 0, float vy = 0)
    {
        // Handed to the field as a plain pointer; the fixture keeps no copy and does not delete
        // it.
        auto* ball = new Vask::Ball(false);
        ball->SetPos(x, y);
        ball->SetVelocity(vx, vy);
        Vask::BoardTestAccess::Of(mBoard)->mField.AddObj(ball);
        return ball;
    }

    // The log of one board update.
    BoardLog Frame()
    {
        // Drops entries left by the setup or earlier steps. The log is returned by value, so a
        // result kept by a test is not changed by later frames.
        mLog.clear();
        mBoard->Update();
        return mLog;
    }

    Vask::Image mMenuImage, mReplayImage;
    BoardTestApp mApp;
    BoardLog mLog;
    // Declared last, after the application and the log that it and its recorders point to.
    std::unique_ptr<Vask::Board> mBoard;
};

} // namespace VaskTest
