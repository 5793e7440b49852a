#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/Gun.h"
#include "game/Field/Hole.h"
#include "game/Field/PlayField.h"
#include "game/model/RulesContext.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/QuietRulesListener.h"
#include "tests/game/rules/FakeTextMetrics.h"
#include "tools/levelgen/LevelDesigns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Vask::Ball;
using Vask::LogicMgr;
using Vask::PhysObj;

// Writes down what the rules report, one line an event.
class RecordingListener : public Vask::QuietRulesListener
{
  public:
    void Sound(const Vask::SoundCue& cue) override { Note("sound " + std::to_string(cue.mId)); }
    void MusicDucked(int updates) override { Note("music ducked " + std::to_string(updates)); }
    void MusicIntensityRose(int intensity) override { Note("music " + std::to_string(intensity)); }
    void ScoreChanged(int player, int amount, bool) override
    {
        Note("score " + std::to_string(player) + " +" + std::to_string(amount));
    }
    void ExtraBallMark(int shotScore) override { Note("extra ball mark " + std::to_string(shotScore)); }
    void BallsEarned(int count, int, bool fromBottom) override
    {
        Note("balls +" + std::to_string(count) + (fromBottom ? " bottom" : " top"));
    }
    void MultiplierRose() override { Note("multiplier"); }
    void FeverZoom() override { Note("fever zoom"); }
    void FeverStarted(int player, bool counted) override
    {
        Note("fever " + std::to_string(player) + (counted ? " counted" : ""));
    }
    void FeverMusic() override { Note("fever music"); }
    void Shake(int updates) override { Note("shake " + std::to_string(updates)); }

    std::vector<std::string> mHeard;

  private:
    void Note(const std::string& line) { mHeard.push_back(line); }
};

std::string Sound(int id)
{
    return "sound " + std::to_string(id);
}

// A play field with the base level's walls and bucket, the rules' context and texts, and every
// sound global holding its resource number so the events name the sounds.
class RulesEventsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Vask::PhysObj::mFastLoad = true;
        NumberSounds(true);
        for (PhysObj* obj : Vask::BuildBaseLevel())
        {
            obj->mBaseObj = true;
            mField.AddObj(obj);
        }
        mField.mGun = new Vask::Gun();
        mField.mGun->SetPos(Vask::Gun::kPivotX, Vask::Gun::kPivotY);
    }
    void TearDown() override
    {
        mField.ClearObjects();
        mField.mGun = nullptr;
        NumberSounds(false);
        Vask::PhysObj::mFastLoad = false;
    }

    static void NumberSounds(bool on)
    {
        for (int id = 0; id < Vask::NUM_RESOURCE_IDS; ++id)
            if (Vask::GetResourceKindById(id) == Vask::ResourceKind::Sound)
                Vask::SetSoundById(id, on ? id : 0);
    }
    // A round peg of a type on the field and in these rules' peg containers.
    PhysObj* AddPegTo(LogicMgr& rules, Vask::RirType type, float x, float y)
    {
        auto* peg = new Ball(true);
        peg->SetPos(x, y);
        peg->SetIsRir(true);
        peg->SetRirType(type);
        mField.AddObj(peg);
        rules.mPegs.emplace_back(peg);
        if (type == Vask::RirType_Orange)
            rules.mGoalPegs.emplace(peg);
        else
            rules.mOtherPegs.emplace(peg);
        return peg;
    }
    // A ball in play at (x, y) with the given id.
    Ball* AddBall(float x, float y, int id = 0)
    {
        auto* ball = new Ball(false);
        ball->SetPos(x, y);
        mField.AddObj(ball);
        ball->mBallId = id;
        return ball;
    }
    // Queues a contact for the next CheckCollisions.
    void Touch(Ball* ball, PhysObj* obj) { mField.mCollisionMgr->mCollisions.emplace_back(ball, obj); }
    Vask::Hole* Bucket() { return mField.GetBucket(); }

    Vask::PlayField mField;
    Vask::RulesContext mContext;
    VaskTest::FakeTextMetrics mMetrics;
    Vask::FloatingTextMgr mTexts{&mMetrics};
};

// Rules on a play field with a recording listener: one shot hits a blue and an orange peg, falls
// into the bucket, and a second ball hits the last orange peg.
TEST_F(RulesEventsTest, AShotHittingPegsAFreeBallAndTheFeverIsHeardInOrder)
{
    RecordingListener heard;
    LogicMgr rules(mField, mContext, heard, mTexts);
    rules.mNumBalls[0] = 5;
    rules.mFeverSlowMoArmed = true;
    PhysObj* blue = AddPegTo(rules, Vask::RirType_Blue, 200, 200);
    PhysObj* orange = AddPegTo(rules, Vask::RirType_Orange, 250, 250);
    PhysObj* lastOrange = AddPegTo(rules, Vask::RirType_Orange, 400, 250);
    rules.mScoreMult = rules.CalcScoreMult(2);
    rules.SetState(Vask::LOGIC_SHOT);

    Ball* ball = AddBall(210, 190);
    const Vask::SmartPtr<Ball> kept = ball; // the bucket takes the ball off the field
    Touch(ball, blue);
    Touch(ball, orange);
    rules.CheckCollisions();

    ball->SetPos(Bucket()->GetXPos(), Bucket()->GetYPos());
    rules.mStateFrame += 60; // long after the hits: a plain free ball, no skill shot
    Touch(ball, Bucket());
    rules.CheckCollisions();

    Ball* second = AddBall(400, 240, 1);
    Touch(second, lastOrange);
    rules.CheckCollisions();

    using Vask::SOUND_CYMBAL, Vask::SOUND_FREEBALL, Vask::SOUND_PEGHIT, Vask::SOUND_SKILLSHOT;
    const std::vector<std::string> expected = {
        // The blue peg; the orange one, which leaves one orange peg: the music grows.
        Sound(SOUND_PEGHIT), "music 6", Sound(SOUND_PEGHIT),
        // The bucket.
        Sound(SOUND_FREEBALL), "balls +1 top",
        // The last peg: the cool-clear award's two lines, the peg, the cymbal, then the fever.
        Sound(SOUND_SKILLSHOT), Sound(SOUND_SKILLSHOT), Sound(SOUND_PEGHIT), Sound(SOUND_CYMBAL), "fever 0",
        "fever zoom", "fever music"};
    EXPECT_EQ(heard.mHeard, expected);
    EXPECT_TRUE(rules.mFever);
    EXPECT_EQ(rules.mNumBalls[0], 6);
}

} // namespace
