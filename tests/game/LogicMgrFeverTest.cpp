#include "game/Catalogue/Resources.h"
#include "game/play/Effect.h"
#include "game/play/EffectMgr.h"
#include "tests/game/LogicMgrFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using Vask::Effect;
using Vask::EffectType;

// The fever on a real board: the letters it lays out by its zoom and the tally's panel it runs out.
class FeverOnBoard : public Vask::Testing::RulesFixture
{
  protected:
    void Begin(const std::string& options, Vask::LogicState state)
    {
        Start(options);
        Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = 5;
        Rules().SetState(state);
    }
    void BeginTally(const std::string& options, int score)
    {
        Begin(options, Vask::LOGIC_POSTSHOT);
        Vask::LogicMgrTestAccess::Of(Rules()).mFever = true;
        Vask::LogicMgrTestAccess::Of(Rules()).mShotScore = score;
    }
    int CountEffects(EffectType type) { return static_cast<int>(Effects(type).size()); }
    std::vector<Effect*> Effects(EffectType type)
    {
        std::vector<Effect*> found;
        Vask::BoardTestAccess::Of(GetBoard()).mEffectMgr->GetEffectsByType(found, type);
        return found;
    }
};

TEST_F(FeverOnBoard, ExtremeFeverLettersFollowTheZoomAndTheClearedField)
{
    struct Case
    {
        bool accelerated, zoom, pegsLeft;
        float y;
    } const cases[] = {{true, true, false, 50}, {true, false, true, 100}, {false, true, true, 100}};
    for (const Case& c : cases)
    {
        Begin(c.accelerated ? "set level none\n" : "set level none\nset accelerated off\n", Vask::LOGIC_NONE);
        Vask::BoardTestAccess::Of(GetBoard()).mZoom.mEnabled = c.zoom;
        if (c.pegsLeft)
            AddPeg(Vask::RirType_Blue, 100, 100);
        Vask::BoardTestAccess::Of(GetBoard()).mEffectMgr->AddEffect(EffectType::Ember, 1, 1, 0, false);
        Rules().AddExtremeFeverEffect(10);
        Rules().AddExtremeFeverEffect(10);
        EXPECT_EQ(CountEffects(EffectType::Ember), 0);
        const std::vector<Effect*> letters = Effects(EffectType::ExtremeFever);
        ASSERT_FALSE(letters.empty());
        // Each call replaces the letters; "ultra" joins when the field is clear.
        const size_t expected =
            c.pegsLeft ? std::string("extremefever").size() : std::string("ultraextremefever").size();
        EXPECT_EQ(letters.size(), expected) << c.accelerated << c.zoom << c.pegsLeft;
        // The letters keep their line in pixels, 70 units below the top asked for.
        float top = 1e9f;
        for (const Effect* letter : letters)
            top = std::min(top, letter->mY);
        EXPECT_EQ(top,
                  static_cast<float>(GetBoard().Display().boardHeight * (static_cast<int>(c.y) + 70) / 600));
    }
}

// The fever shot closes when its tally is done: the panel runs out over the 60 steps from there,
// upright for the first 40, swinging out over the last 20, however long the score still waits to
// fly to its pod.
TEST_F(FeverOnBoard, TheScorePanelLeavesSixtyStepsAfterTheFeverShotCloses)
{
    BeginTally("", 2000);
    for (int i = 0; i < 2000 && Vask::LogicMgrTestAccess::Of(Rules()).mState == Vask::LOGIC_POSTSHOT; ++i)
        Step();
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mState, Vask::LOGIC_POSTPOSTSHOT);
    const Vask::FloatingText* score =
        Vask::BoardTestAccess::Of(GetBoard())
            .mFloatingTextMgr->GetTextById(Vask::LogicMgrTestAccess::Of(Rules()).mShotScoreTextId);
    ASSERT_NE(score, nullptr);
    EXPECT_GT(score->mDuration - score->mFrame, 60) << "the score flies later, without its panel";

    // The step that closed the shot is the first of the 60; on the 60th the panel stands edge on,
    // a quarter turn out, and the next takes it away.
    std::vector<Effect*> panels = Effects(EffectType::FeverScoreText);
    for (int step = 1; step <= 61; ++step)
    {
        if (step > 1)
        {
            Step();
            panels = Effects(EffectType::FeverScoreText);
        }
        if (step == 61)
            break;
        ASSERT_EQ(panels.size(), 1u) << "step " << step;
        const float angle = Effect::FeverPanelAngle(panels.front()->mFrame, panels.front()->mDuration);
        EXPECT_EQ(angle == 0.0f, step <= 40) << "step " << step << ": upright until its last 20";
        if (step == 60)
        {
            EXPECT_FLOAT_EQ(std::fabs(angle), 3.14159265f / 2.0f);
        }
    }
    EXPECT_TRUE(panels.empty()) << "gone 60 steps after the shot closed";
}

} // namespace
