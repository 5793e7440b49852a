#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/Hole.h"
#include "game/rules/LogicMgr.h"
#include "tests/game/rules/LogicMgrTestAccess.h"
#include "tests/game/rules/RulesFieldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace
{

using Vask::Ball;
using Vask::LogicMgr;
using Vask::PhysObj;

// The line of an event the test follows; empty for the others.
struct EventLine
{
    std::string operator()(const Vask::SoundCue& cue) const { return "sound " + std::to_string(cue.mId); }
    std::string operator()(const Vask::RulesEvents::MusicDucked& e) const
    {
        return "music ducked " + std::to_string(e.mUpdates);
    }
    std::string operator()(const Vask::RulesEvents::MusicIntensityRose& e) const
    {
        return "music " + std::to_string(e.mIntensity);
    }
    std::string operator()(const Vask::RulesEvents::ScoreChanged& e) const
    {
        return "score " + std::to_string(e.mPlayer) + " +" + std::to_string(e.mAmount);
    }
    std::string operator()(const Vask::RulesEvents::ExtraBallMark& e) const
    {
        return "extra ball mark " + std::to_string(e.mShotScore);
    }
    std::string operator()(const Vask::RulesEvents::BallsEarned& e) const
    {
        return "balls +" + std::to_string(e.mCount) + (e.mFromBottom ? " bottom" : " top");
    }
    std::string operator()(const Vask::RulesEvents::MultiplierRose&) const { return "multiplier"; }
    std::string operator()(const Vask::RulesEvents::FeverZoom&) const { return "fever zoom"; }
    std::string operator()(const Vask::RulesEvents::FeverStarted& e) const
    {
        return "fever " + std::to_string(e.mPlayer) + (e.mCounted ? " counted" : "");
    }
    std::string operator()(const Vask::RulesEvents::FeverMusic&) const { return "fever music"; }
    std::string operator()(const Vask::RulesEvents::Shake& e) const
    {
        return "shake " + std::to_string(e.mUpdates);
    }
    template <class Other> std::string operator()(const Other&) const { return ""; }
};

// The lines of the events the rules queued that the test follows, in order.
std::vector<std::string> Heard(const std::vector<Vask::RulesEvent>& events)
{
    std::vector<std::string> lines;
    for (const Vask::RulesEvent& event : events)
        if (std::string line = std::visit(EventLine{}, event); !line.empty())
            lines.push_back(line);
    return lines;
}

std::string Sound(int id)
{
    return "sound " + std::to_string(id);
}

// Rules on a play field with the base level's walls and bucket, every sound global holding its
// resource number so the events name the sounds.
class RulesEventsTest : public VaskTest::RulesFieldFixture
{
  protected:
    void SetUp() override { StartOnBaseLevel(); }
};

// Rules on a play field, their events queued: one shot hits a blue and an orange peg, falls
// into the bucket, and a second ball hits the last orange peg.
TEST_F(RulesEventsTest, AShotHittingPegsAFreeBallAndTheFeverIsHeardInOrder)
{
    LogicMgr& rules = Rules();
    Vask::LogicMgrTestAccess::Of(rules).mNumBalls[0] = 5;
    Vask::LogicMgrTestAccess::Of(rules).mFeverSlowMoArmed = true;
    PhysObj* blue = AddPeg(Vask::RirType_Blue, 200, 200);
    PhysObj* orange = AddPeg(Vask::RirType_Orange, 250, 250);
    PhysObj* lastOrange = AddPeg(Vask::RirType_Orange, 400, 250);
    Vask::LogicMgrTestAccess::Of(rules).mScoreMult = rules.CalcScoreMult(2);
    rules.SetState(Vask::LOGIC_SHOT);

    Ball* ball = AddBall(210, 190);
    const Vask::SmartPtr<Ball> kept = ball; // the bucket takes the ball off the field
    Touch(ball, blue);
    Touch(ball, orange);
    rules.CheckCollisions();

    ball->SetPos(Bucket()->GetXPos(), Bucket()->GetYPos());
    Vask::LogicMgrTestAccess::Of(rules).mStateFrame +=
        60; // long after the hits: a plain free ball, no skill shot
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
    EXPECT_EQ(Heard(Events()), expected);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mFever);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mNumBalls[0], 6);
}

} // namespace
