#pragma once

#include "framework/audio/NullSoundManager.h"
#include "framework/audio/SoundInstance.h"
#include "game/Field/Ball.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/Hole.h"
#include "game/Field/RirInfo.h"
#include "game/SkelvanderApp.h"
#include "game/play/Board.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "tests/game/boardsim/BoardRuleSim.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"
#include "tests/game/rules/RulesFieldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Vask::Testing
{

// Writes down every sound the board starts with its pitch; the harness numbers each sound by its
// resource.
class RulesSounds : public NullSoundManager
{
  public:
    struct Played
    {
        int mId = 0;
        double mPitch = 0;
    };
    SoundInstance* GetSoundInstance(unsigned int id) override
    {
        mStarted.push_back({static_cast<int>(id), 0.0});
        return &mVoice;
    }
    int Count(int id) const
    {
        return static_cast<int>(
            std::count_if(mStarted.begin(), mStarted.end(), [id](const Played& p) { return p.mId == id; }));
    }
    std::vector<Played> mStarted;

  private:
    // The one voice handed out: it notes the pitch of the sound just started.
    class Voice : public SoundInstance
    {
      public:
        explicit Voice(RulesSounds& owner) : mOwner(owner) {}
        void Release() override {}
        void SetBaseVolume(double) override {}
        void SetBasePan(int) override {}
        void AdjustPitch(double semitones) override { mOwner.mStarted.back().mPitch = semitones; }
        void SetVolume(double) override {}
        void SetPan(int) override {}
        bool Play(bool) override { return true; }
        bool Play(bool, bool) override { return true; }
        void Stop() override {}
        bool IsPlaying() override { return false; }
        bool IsDormant() override { return true; }
        double GetVolume() override { return 0; }

      private:
        RulesSounds& mOwner;
    };
    Voice mVoice{*this};
};

// A real board of the rules harness (layout, shared generator, the generated level with its
// bucket, launcher and physics) whose rules are driven directly.
class RulesFixture : public ::testing::Test
{
  protected:
    // A new simulation; one already running ends first.
    void Start(const std::string& options)
    {
        Stop();
        RuleScript script;
        std::string error;
        ASSERT_TRUE(script.Parse(options, &error)) << error;
        mSim = std::make_unique<BoardRuleSim>(script);
        mSounds.mStarted.clear();
        mOldSounds = App().mSoundManager;
        App().mSoundManager = &mSounds;
        Vask::BoardTestAccess::Of(GetBoard()).mLevelName = "levels/rulesim.dat";
    }
    void TearDown() override { Stop(); }
    void Stop()
    {
        if (!mSim)
            return;
        App().mSoundManager = mOldSounds;
        App().mPlayerInfo = nullptr;
        mSim.reset();
    }

    Board& GetBoard() { return mSim->GetBoard(); }
    AppRoles& App() { return *Vask::BoardTestAccess::Of(GetBoard()).mApp; }
    LogicMgr& Rules() { return *Vask::BoardTestAccess::Of(GetBoard()).mLogicMgr; }

    // Board updates, as the application runs them.
    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            ++App().mUpdateCount;
            GetBoard().Update();
        }
    }
    // The ids of the sounds started so far, in order.
    std::vector<int> SoundIds() const
    {
        std::vector<int> ids;
        for (const RulesSounds::Played& p : mSounds.mStarted)
            ids.push_back(p.mId);
        return ids;
    }

    // An empty level with five balls left and one ball at (300, 100), in the shot state when asked.
    Ball* StartWithBall(bool inShot)
    {
        Start("set level none\n");
        Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = 5;
        if (inShot)
            Rules().SetState(LOGIC_SHOT);
        return AddBall(300, 100);
    }
    // A ball in play at (x, y) with the given id.
    Ball* AddBall(float x, float y, int id = 0)
    {
        auto* ball = new Ball(false);
        ball->SetPos(x, y);
        Vask::BoardTestAccess::Of(GetBoard()).mField.AddObj(ball);
        ball->mBallId = id;
        return ball;
    }
    // A round peg of a type, on the board and in the rules' peg containers.
    PhysObj* AddPeg(RirType type, float x, float y)
    {
        auto* peg = new Ball(true);
        peg->SetPos(x, y);
        peg->SetIsRir(true);
        peg->SetRirType(type);
        Vask::BoardTestAccess::Of(GetBoard()).mField.AddObj(peg);
        Vask::LogicMgrTestAccess::Of(Rules()).mPegs.emplace_back(peg);
        if (type == RirType_Orange)
            Vask::LogicMgrTestAccess::Of(Rules()).mGoalPegs.emplace(peg);
        else
            Vask::LogicMgrTestAccess::Of(Rules()).mOtherPegs.emplace(peg);
        return peg;
    }
    // The board's objects with an identifier, in board order.
    std::vector<PhysObj*> Objects(const std::string& id)
    {
        std::vector<PhysObj*> found;
        for (PhysObj* obj : Vask::BoardTestAccess::Of(GetBoard()).mField.mObjects)
            if (obj->mId == id)
                found.push_back(obj);
        return found;
    }
    // The bucket's catch hole.
    Hole* Bucket() { return Vask::BoardTestAccess::Of(GetBoard()).mField.GetBucket(); }
    // Queues a contact for the next CheckCollisions.
    void Touch(Ball* ball, PhysObj* obj)
    {
        Vask::BoardTestAccess::Of(GetBoard()).mField.mCollisionMgr->mCollisions.emplace_back(ball, obj);
    }

    // A rules text; its id.
    int AddStandardTextId(const std::string& text)
    {
        return Rules().AddStandardText(text, 300, 100, -1)->mId;
    }
    // The lines of a text joined with '/'; "" when the text is gone.
    std::string TextOf(int id)
    {
        FloatingText* text =
            id != 0 ? Vask::BoardTestAccess::Of(GetBoard()).mFloatingTextMgr->GetTextById(id) : nullptr;
        return text != nullptr ? VaskTest::LinesOf(*text) : "";
    }
    // Whether any floating text shows these lines.
    bool HasText(const std::string& lines)
    {
        for (const FloatingText& text : Vask::BoardTestAccess::Of(GetBoard()).mFloatingTextMgr->mTexts)
            if (TextOf(text.mId) == lines)
                return true;
        return false;
    }

    std::unique_ptr<BoardRuleSim> mSim;
    RulesSounds mSounds;
    SoundManager* mOldSounds = nullptr;
};

} // namespace Vask::Testing
