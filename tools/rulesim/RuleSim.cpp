#include "tools/rulesim/RuleSim.h"

#include "framework/audio/NullSoundManager.h"
#include "framework/core/MTRand.h"
#include "game/Board.h"
#include "game/Catalogue/Resources.h"
#include "game/Effect.h"
#include "game/EffectMgr.h"
#include "game/Field/Ball.h"
#include "game/Field/CollisionInfo.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/RirInfo.h"
#include "game/SkelvCommon.h"
#include "game/SkelvanderApp.h"
#include "game/play/BoardRulesListener.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "tools/levelgen/LevelDesigns.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Vask
{

// The application's sound manager: writes down every sound asked for; plays none.
class RuleSim::Sounds : public NullSoundManager
{
  public:
    SoundInstance* GetSoundInstance(unsigned int id) override
    {
        mStarted.push_back(static_cast<int>(id));
        return nullptr;
    }
    std::vector<int> mStarted;
};

// The real rules; the script's contacts join the queue the collision pass filled before the
// rules consume it, and the trace counts what they consumed.
class RuleSim::Rules : public LogicMgr
{
  public:
    using LogicMgr::LogicMgr;
    void CheckCollisions() override
    {
        std::vector<CollisionInfo>& queue = mField.mCollisionMgr->mCollisions;
        queue.insert(queue.end(), mInjected.begin(), mInjected.end());
        mInjected.clear();
        mConsumed += static_cast<int>(queue.size());
        LogicMgr::CheckCollisions();
    }
    std::vector<CollisionInfo> mInjected;
    int mConsumed = 0; // contacts taken in this step
};

// The application, whose renderer counts as hardware accelerated as the script says.
class RuleSim::App : public SkelvanderApp
{
  public:
    explicit App(bool accelerated) : mAccelerated(accelerated) {}
    bool Is3DAccelerated() override { return mAccelerated; }

  private:
    bool mAccelerated;
};

namespace
{

// Every sound global named after its resource number (on), or back to 0 as before loading (off),
// so that the trace names the sounds the rules start.
void NumberSounds(bool on)
{
    for (int id = 0; id < NUM_RESOURCE_IDS; ++id)
        if (GetResourceKindById(id) == ResourceKind::Sound)
            SetSoundById(id, on ? id : 0);
}

// The portrait display of each landscape height.
int DisplayLongSide(int height)
{
    return height == 768 ? 1024 : height * 3 / 2;
}

std::string Fixed(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

Ball* FindBall(Board& board, int id)
{
    for (Ball* ball : board.mField.mBalls)
        if (ball->mBallId == id)
            return ball;
    return nullptr;
}

} // namespace

RuleSim::RuleSim(const RuleScript& script) : mScript(script)
{
    ResetLayoutConstantsForTesting();
    SelectDisplayClass(mScript.mDisplayHeight, DisplayLongSide(mScript.mDisplayHeight));
    PhysObj::mFastLoad = true;
    PhysObj::mGravity = PhysObj::mDefaultGravity;
    gCommonMTRand.SRand(mScript.mSeed);

    mApp = std::make_unique<App>(mScript.mAccelerated);
    // After the application's construction, which marks one sound as not loaded.
    NumberSounds(true);
    mSounds = new Sounds();
    mApp->mSoundManager = mSounds;
    mBoard = std::make_unique<Board>(mApp.get());
    mApp->mBoard = mBoard.get();
    SetBoard(mBoard.get());
    auto rules = std::make_unique<Rules>(mBoard->mField, mBoard->mRulesContext, *mBoard->mRulesListener,
                                         *mBoard->mFloatingTextMgr);
    mRules = rules.get();
    mBoard->mLogicMgr = std::move(rules);
    SetUpField();
}

RuleSim::~RuleSim()
{
    // The application's slot lets go of the board first: its shutdown cleans up the screens.
    mApp->mBoard = nullptr;
    SetBoard(nullptr);
    mBoard.reset();
    mApp.reset();
    PhysObj::mFastLoad = false;
    PhysObj::mGravity = PhysObj::mDefaultGravity;
    ResetLayoutConstantsForTesting();
    NumberSounds(false);
    gCommonMTRand.SRand(4357);
}

void RuleSim::SetUpField()
{
    if (mScript.mEmptyField)
        return;
    LevelFile::ObjectList base = BuildBaseLevel();
    for (PhysObj* obj : base)
    {
        obj->mBaseObj = true;
        mBoard->mField.AddObj(obj);
    }
    const std::string name =
        "rulesim_" + std::to_string(mScript.mStage) + "_" + std::to_string(mScript.mLevel);
    for (PhysObj* obj : BuildStageLevel(name, mScript.mStage, mScript.mLevel))
        mBoard->mField.AddObj(obj);

    // The fixed colouring (see the class comment).
    int index = 0;
    for (PhysObj* obj : mBoard->mField.mObjects)
    {
        if (!obj->mRirInfo.get() || obj->mBaseObj)
            continue;
        mRules->mPegs.emplace_back(obj);
        if (index++ % 4 == 1)
        {
            obj->SetRirType(RirType_Orange);
            mRules->mGoalPegs.emplace(obj);
        }
        else
            mRules->mOtherPegs.emplace(obj);
    }
    mRules->mNumBalls[0] = 10;
}

bool RuleSim::Apply(const RuleScript::Action& action, std::string* error)
{
    const auto number = [&](size_t i) { return std::strtod(action.mArgs[i].c_str(), nullptr); };
    const auto integer = [&](size_t i)
    { return static_cast<int>(std::strtol(action.mArgs[i].c_str(), nullptr, 10)); };
    const auto fail = [&](const std::string& what)
    {
        if (error)
            *error = "line " + std::to_string(action.mLine) + ": " + what;
        return false;
    };
    LogicMgr& rules = *mRules;
    const std::string& verb = action.mVerb;
    if (verb == "aim")
        rules.MouseMove(integer(0), integer(1));
    else if (verb == "drag")
        rules.MouseDrag(integer(0), integer(1));
    else if (verb == "wheel")
        rules.MouseWheel(static_cast<float>(number(0)));
    else if (verb == "press")
        rules.MouseDown(0, 0, 1, false, false);
    else if (verb == "release")
        rules.MouseUp(0, 0, 1, false);
    else if (verb == "turn")
        rules.BeginTurn(false);
    else if (verb == "key")
    {
        const char c = action.mArgs[0][0];
        rules.KeyChar(static_cast<wchar_t>(static_cast<unsigned char>(c)));
        for (TypingCheck& check : mBoard->mTypingChecks)
            check.Check(c);
    }
    else if (verb == "ball")
    {
        auto* ball = new Ball(false);
        ball->SetPos(static_cast<float>(number(0)), static_cast<float>(number(1)));
        ball->SetVelocity(static_cast<float>(number(2)), static_cast<float>(number(3)));
        mBoard->mField.AddObj(ball);
    }
    else if (verb == "remove")
    {
        Ball* ball = FindBall(*mBoard, integer(0));
        if (!ball)
            return fail("no ball " + action.mArgs[0]);
        mBoard->mField.RemoveObj(ball);
    }
    else if (verb == "power" || verb == "master")
    {
        const int type = integer(0);
        if (type < 1 || type >= NUM_POWERUP_TYPES)
            return fail("no power " + action.mArgs[0]);
        if (verb == "master")
            rules.mPowerupType[rules.mCurPlayer] = static_cast<PowerupType>(type);
        else
            rules.mPowerupTurns[type][rules.mCurPlayer] = integer(1);
    }
    else if (verb == "green")
    {
        const int index = integer(0);
        if (index < 0 || index >= static_cast<int>(rules.mPegs.size()))
            return fail("no peg " + action.mArgs[0]);
        PhysObj* peg = std::next(rules.mPegs.begin(), index)->get();
        rules.mGoalPegs.erase(peg);
        rules.mOtherPegs.insert(peg);
        peg->SetRirType(RirType_Green);
    }
    else if (verb == "contact" || verb == "peg")
    {
        Ball* ball = FindBall(*mBoard, integer(0));
        if (!ball)
            return fail("no ball " + action.mArgs[0]);
        const int index = integer(1);
        const auto& list = verb == "contact" ? mBoard->mField.mObjects : rules.mPegs;
        if (index < 0 || index >= static_cast<int>(list.size()))
            return fail("no " + std::string(verb == "contact" ? "object " : "peg ") + action.mArgs[1]);
        mRules->mInjected.emplace_back(ball, std::next(list.begin(), index)->get());
    }
    return true;
}

void RuleSim::Step()
{
    ++mApp->mUpdateCount;
    if (mScript.mPhysics)
    {
        mBoard->Update();
        return;
    }
    mBoard->UpdateMgrs();
    mRules->CheckCollisions();
}

std::string RuleSim::TraceLine(int step, const std::string& actions)
{
    const LogicMgr& rules = *mRules;
    std::ostringstream line;
    char stepText[16];
    std::snprintf(stepText, sizeof stepText, "%05d", step);
    line << stepText;
    if (!actions.empty())
        line << " >" << actions;
    line << " | state " << static_cast<int>(rules.mState) << "/" << rules.mStateFrame;
    line << " score " << rules.mScore[0] << "," << rules.mScore[1];
    line << " balls " << rules.mNumBalls[0] << "," << rules.mNumBalls[1];
    line << " shot " << rules.mShotScore;
    line << " rand " << gCommonMTRand.GetDrawCount();
    line << " | play";
    for (Ball* ball : mBoard->mField.mBalls)
        line << " " << ball->mBallId << "@" << Fixed(ball->GetX()) << "," << Fixed(ball->GetY());
    line << " | contacts " << mRules->mConsumed;
    line << " | texts";
    for (const FloatingText& text : mBoard->mFloatingTextMgr->mTexts)
    {
        line << " " << text.mId << ":\"";
        bool first = true;
        for (const std::string& textLine : text.mLines)
        {
            line << (first ? "" : "/") << textLine;
            first = false;
        }
        line << "\"";
    }
    line << " | fx";
    for (int list = 0; list < EffectMgr::kNumLists; ++list)
    {
        line << " " << list + EffectMgr::kMinPriority << ":";
        bool first = true;
        for (const Effect& effect : mBoard->mEffectMgr->mEffects[list])
        {
            line << (first ? "" : ",") << static_cast<int>(effect.mType);
            first = false;
        }
    }
    line << " | snd";
    for (int id : mSounds->mStarted)
        line << " " << id;
    return line.str();
}

bool RuleSim::Run(std::vector<std::string>& trace, std::string* error)
{
    int last = mScript.mEndStep;
    if (last < 0)
        last = mScript.mActions.empty() ? 0 : mScript.mActions.back().mStep;
    auto next = mScript.mActions.begin();
    for (int step = 0; step <= last; ++step)
    {
        std::string actions;
        mSounds->mStarted.clear();
        mRules->mConsumed = 0;
        for (; next != mScript.mActions.end() && next->mStep == step; ++next)
        {
            if (!Apply(*next, error))
                return false;
            actions += " " + RuleScript::Describe(*next);
        }
        Step();
        trace.push_back(TraceLine(step, actions));
    }
    return true;
}

bool RunRuleScriptFile(const std::string& path, std::vector<std::string>& trace, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        if (error)
            *error = path + ": cannot be read";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    RuleScript script;
    std::string why;
    if (!script.Parse(text, &why))
    {
        if (error)
            *error = path + ": " + why;
        return false;
    }
    RuleSim sim(script);
    if (!sim.Run(trace, &why))
    {
        if (error)
            *error = path + ": " + why;
        return false;
    }
    return true;
}

} // namespace Vask
