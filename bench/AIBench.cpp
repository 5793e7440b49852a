// The computer opponent's search on the densest generated level (the most pegs), on a bare play
// field with no board or application: the whole search of the opponent at skill 10 (copy,
// candidates, 500 frames and the decision), and one frame of the zen helper's 241 balls. Goal: the
// whole search within 33 ms.
// One peg in four is orange, the way a level is set up with 25 of about 100.

#include "tests/game/rules/AIRulesFake.h"

#include "game/Field/Gun.h"
#include "game/Field/LevelFile.h"
#include "game/Field/PlayField.h"
#include "game/model/RulesContext.h"
#include "game/rules/AIMgr.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

// The stage level with the most pegs.
std::string DensestLevel()
{
    const std::filesystem::path dir = std::filesystem::path(VASK_BUNDLE_DIR) / "levels";
    std::error_code error;
    std::string best;
    size_t bestPegs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
    {
        if (entry.path().extension() != ".dat" || entry.path().filename().string()[0] != 's')
            continue;
        LevelFile::ObjectList objects;
        if (!LevelFile::ReadFile(entry.path().string(), objects))
            continue;
        const size_t pegs = static_cast<size_t>(std::count_if(objects.begin(), objects.end(),
                                                              [](const SmartPtr<PhysObj>& obj)
                                                              { return obj->mRirInfo.get(); }));
        if (pegs > bestPegs || (pegs == bestPegs && entry.path().string() < best))
        {
            best = entry.path().string();
            bestPegs = pegs;
        }
    }
    return best;
}

// A play field with the densest level on its base objects, the launcher at its pivot, and rules
// that see its pegs.
class SearchSetup
{
  public:
    SearchSetup()
    {
        mPath = DensestLevel();
        LevelFile::ObjectList base;
        LevelFile::ObjectList level;
        if (mPath.empty() || !LevelFile::ReadFile(std::string(VASK_BUNDLE_DIR) + "/levels/_base.dat", base) ||
            !LevelFile::ReadFile(mPath, level))
            return;
        for (const SmartPtr<PhysObj>& obj : base)
        {
            obj->mBaseObj = true;
            mField.AddObj(obj.get());
        }
        for (const SmartPtr<PhysObj>& obj : level)
            mField.AddObj(obj.get());
        mField.mGun = new Gun();
        mField.mGun->SetPos(Gun::kPivotX, Gun::kPivotY);
        int n = 0;
        for (const SmartPtr<PhysObj>& obj : mField.mObjects)
            if (obj->mRirInfo.get())
            {
                obj->SetRirType(n++ % 4 == 0 ? RirType_Orange : RirType_Blue);
                mRules.AddPeg(obj.get());
            }
        mAI = std::make_unique<AIMgr>(mField, mContext);
        mAI->SetRules(&mRules);
        mLoaded = true;
    }

    PlayField mField;
    RulesContext mContext;
    VaskTest::FakeRules mRules;
    std::unique_ptr<AIMgr> mAI;
    std::string mPath;
    bool mLoaded = false;
};

void BM_OpponentSearchSkill10(benchmark::State& state)
{
    SearchSetup setup;
    if (!setup.mLoaded)
    {
        state.SkipWithError("the bundle's levels are missing; build the bundle first");
        return;
    }
    AIMgr& ai = *setup.mAI;
    for (auto _ : state)
    {
        AIMgr::mSkillLevel = 10;
        ai.mFramesPerUpdate = 1;
        ai.mAimFrames = 100;
        ai.BeginThinking(false, 0, AIMgr::MODE_OPPONENT, -1);
        for (int i = 0; i < 500; ++i)
            ai.Update();
        benchmark::DoNotOptimize(ai.GetBestBall());
        ai.Clear();
    }
    state.SetLabel(std::filesystem::path(setup.mPath).filename().string() + ", " +
                   std::to_string(setup.mRules.mPegs.size()) + " pegs");
}
BENCHMARK(BM_OpponentSearchSkill10)->Unit(benchmark::kMillisecond);

void BM_ZenHelperFrame(benchmark::State& state)
{
    SearchSetup setup;
    if (!setup.mLoaded)
    {
        state.SkipWithError("the bundle's levels are missing; build the bundle first");
        return;
    }
    AIMgr& ai = *setup.mAI;
    auto begin = [&]
    {
        AIMgr::mSkillLevel = 10;
        ai.mFramesPerUpdate = 1;
        ai.mAimFrames = 0;
        setup.mRules.mZenShotFlag = true;
        ai.BeginThinking(false, 4.3f, AIMgr::MODE_ZEN, -1);
    };
    begin();
    for (auto _ : state)
    {
        if (ai.mFrame >= 499)
        {
            state.PauseTiming();
            begin();
            state.ResumeTiming();
        }
        ai.UpdateOneFrame();
    }
    state.counters["balls"] = static_cast<double>(ai.mBalls.size());
}
BENCHMARK(BM_ZenHelperFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
