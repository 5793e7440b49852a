/*
 * Plays a parsed script against the rules on a field without a window and turns each step into one
 * line of text. RuleSimBase sets up the process-wide layout, gravity and random seed; its Run then
 * takes each step through StepBegins, Apply for the scripted actions, Step and TraceLine. RuleSim
 * supplies the field through Screen, which registers itself as the global services that field
 * objects call back into. ScriptedRules adds the script's contacts to the collision queue.
 * Constructors set the global state and destructors put it back, so the order of construction and
 * teardown matters throughout.
 */
#include "tools/rulesim/RuleSim.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "framework/core/MTRand.h"
#include "framework/core/VaskString.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/FieldEffects.h"
#include "game/Field/FieldView.h"
#include "game/Field/Gun.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/PlayField.h"
#include "game/Field/RirInfo.h"
#include "game/model/RulesContext.h"
#include "game/rules/AIMgr.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LightningOrbBoard.h"
#include "game/rules/TextMetrics.h"
#include "tools/levelgen/LevelDesigns.h"
#include "tools/rulesim/HeardRules.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <variant>

namespace Vask
{

namespace
{

// The portrait display of each landscape height.
int DisplayLongSide(int height)
{
    // 320 gives 480 and 640 gives 960, both 3:2. 768 is the exception: the formula would give
    // 1152, but that display is 4:3 and 1024 long.
    return height == 768 ? 1024 : height * 3 / 2;
}

// One decimal keeps trace lines short and hides position differences too small to change the
// rounded digit.
std::string Fixed(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

// Gives null when no ball in play has the id; Apply turns that into a "no ball" error. Scripts
// find the ids in the "play" column of the trace, where each ball is written as id@x,y.
Ball* FindBall(PlayField& field, int id)
{
    for (Ball* ball : field.mBalls)
        if (ball->mBallId == id)
            return ball;
    return nullptr;
}

// The field's size and place on the board, board units.
const TRect<int> kFieldRect{75, 40, 650, 560};

// Texts with no fonts loaded: shown as set, measured as nothing.
class NoFonts : public TextMetrics
{
  public:
    std::wstring LocalizeLine(const std::string& line, bool&) const override
    {
        return StringToVaskString(line);
    }
    bool LocalizeWhole(const std::string&, std::wstring&) const override { return false; }
    bool HasFont(int) const override { return false; }
    int LineWidth(int, const std::wstring&, bool) const override { return 0; }
    int FontHeight(int) const override { return 0; }
};

} // namespace

// --- What every harness shares ---

void NumberRulesSounds(bool on)
{
    // With its own number in each sound global, a sound played by the code under test can be told
    // apart in the trace, as in "field-sound 12". At 0 they would all look alike.
    for (int id = 0; id < NUM_RESOURCE_IDS; ++id)
        if (GetResourceKindById(id) == ResourceKind::Sound)
            SetSoundById(id, on ? id : 0);
}

// Needs rules that already exist, since it fills their peg lists directly. For an empty field it
// returns before anything is touched, so the first player's ball count is not set either.
void SetUpRulesField(const RuleScript& script, PlayField& field, LogicMgr& rules)
{
    if (script.mEmptyField)
        return;
    LevelFile::ObjectList base = BuildBaseLevel();
    for (PhysObj* obj : base)
    {
        // The mark keeps base objects out of the peg list below. They still take up places in
        // mObjects, so a contact INDEX counts them while a peg INDEX does not.
        obj->mBaseObj = true;
        field.AddObj(obj);
    }
    const std::string name = "rulesim_" + std::to_string(script.mStage) + "_" + std::to_string(script.mLevel);
    for (PhysObj* obj : BuildStageLevel(name, script.mStage, script.mLevel))
        field.AddObj(obj);

    // The fixed colouring (see RuleSimBase).
    int index = 0;
    for (PhysObj* obj : field.mObjects)
    {
        if (!obj->mRirInfo.get() || obj->mBaseObj)
            continue;
        LogicMgrTestAccess::Of(rules).mPegs.emplace_back(obj);
        // index counts pegs only, as the skipped objects never reach this line. Pegs 1, 5, 9 and
        // so on, counted from 0, turn orange, so ten pegs give three orange ones. Each peg also
        // enters either mGoalPegs or mOtherPegs, and its set must agree with its colour.
        if (index++ % 4 == 1)
        {
            obj->SetRirType(RirType_Orange);
            LogicMgrTestAccess::Of(rules).mGoalPegs.emplace(obj);
        }
        else
            LogicMgrTestAccess::Of(rules).mOtherPegs.emplace(obj);
    }
    LogicMgrTestAccess::Of(rules).mNumBalls[0] = 10;
}

// Script contacts go behind those the field found itself, so the rules meet the field's contacts
// first. mInjected is emptied so that each scripted contact is handed over once.
void ScriptedRules::CheckCollisions()
{
    std::vector<CollisionInfo>& queue = LogicMgrTestAccess::Of(*this).mField.mCollisionMgr->mCollisions;
    queue.insert(queue.end(), mInjected.begin(), mInjected.end());
    mInjected.clear();
    // Counted before the base call, which is free to change the queue. The sum grows with every
    // pass within a step, and Run sets it back to 0 when the next step begins.
    mConsumed += static_cast<int>(queue.size());
    LogicMgr::CheckCollisions();
}

// The layout is reset before the display class is chosen, so nothing is left over from an earlier
// harness. Seeding happens here, before a derived constructor builds its rules and level, so
// whatever those draw from the shared generator follows from the script's seed.
RuleSimBase::RuleSimBase(const RuleScript& script) : mScript(script)
{
    ResetLayoutConstantsForTesting();
    mDisplay = SelectDisplayClass(mScript.mDisplayHeight, DisplayLongSide(mScript.mDisplayHeight)).layout;
    PhysObj::mFastLoad = true;
    PhysObj::mGravity = PhysObj::mDefaultGravity;
    gCommonMTRand.SRand(mScript.mSeed);
}

// Runs after the derived harness has torn down its field and rules, so those still see the
// script's layout and sound numbers while they go. The generator returns to 4357, which is also
// the seed a script has by default.
RuleSimBase::~RuleSimBase()
{
    PhysObj::mFastLoad = false;
    PhysObj::mGravity = PhysObj::mDefaultGravity;
    ResetLayoutConstantsForTesting();
    NumberSounds(false);
    gCommonMTRand.SRand(4357);
}

// Runs one action right before the step's update. Parse has already checked the argument count and
// that arguments are numbers, so indexing and converting need no checks here; only ids, indices
// and power types are tested. A false result ends the run.
bool RuleSimBase::Apply(const RuleScript::Action& action, std::string* error)
{
    const auto number = [&](size_t i) { return std::strtod(action.mArgs[i].c_str(), nullptr); };
    // strtol stops at a decimal point, so an argument of "2.7" counts as 2 wherever a whole number
    // is wanted.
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
        TypeKey(action.mArgs[0][0]);
    else if (verb == "ball")
    {
        // The ball is handed to the field and no pointer to it is kept. Later actions look it up
        // again by id, so a ball that has left play gives an error instead of a stale pointer.
        auto* ball = new Ball(false);
        ball->SetPos(static_cast<float>(number(0)), static_cast<float>(number(1)));
        ball->SetVelocity(static_cast<float>(number(2)), static_cast<float>(number(3)));
        Field().AddObj(ball);
    }
    else if (verb == "remove")
    {
        Ball* ball = FindBall(Field(), integer(0));
        if (!ball)
            return fail("no ball " + action.mArgs[0]);
        Field().RemoveObj(ball);
    }
    else if (verb == "power" || verb == "master")
    {
        const int type = integer(0);
        // The type is used as an array index and cast to the enum below, so it is checked first. 0
        // is refused too: the lowest type a script can name is 1.
        if (type < 1 || type >= NUM_POWERUP_TYPES)
            return fail("no power " + action.mArgs[0]);
        // "power 3 2" sets mPowerupTurns[3] of the current player to 2. It replaces the number of
        // turns held and does not add to it.
        if (verb == "master")
            LogicMgrTestAccess::Of(rules).mPowerupType[LogicMgrTestAccess::Of(rules).mCurPlayer] =
                static_cast<PowerupType>(type);
        else
            LogicMgrTestAccess::Of(rules).mPowerupTurns[type][LogicMgrTestAccess::Of(rules).mCurPlayer] =
                integer(1);
    }
    else if (verb == "green")
    {
        const int index = integer(0);
        if (index < 0 || index >= static_cast<int>(LogicMgrTestAccess::Of(rules).mPegs.size()))
            return fail("no peg " + action.mArgs[0]);
        PhysObj* peg = std::next(LogicMgrTestAccess::Of(rules).mPegs.begin(), index)->get();
        // The peg moves from the goal set to the other set as its colour changes, so an orange peg
        // made green no longer counts among the goals. Its place in mPegs stays the same, and so
        // do the indices that later actions use.
        LogicMgrTestAccess::Of(rules).mGoalPegs.erase(peg);
        LogicMgrTestAccess::Of(rules).mOtherPegs.insert(peg);
        peg->SetRirType(RirType_Green);
    }
    else if (verb == "contact" || verb == "peg")
    {
        Ball* ball = FindBall(Field(), integer(0));
        if (!ball)
            return fail("no ball " + action.mArgs[0]);
        const int index = integer(1);
        // Both verbs end in the same kind of contact and differ only in the list that INDEX counts
        // through. The index is checked first because std::next must not go past the end.
        const auto& list = verb == "contact" ? Field().mObjects : LogicMgrTestAccess::Of(rules).mPegs;
        if (index < 0 || index >= static_cast<int>(list.size()))
            return fail("no " + std::string(verb == "contact" ? "object " : "peg ") + action.mArgs[1]);
        // The contact only waits here; it reaches the rules in the next CheckCollisions, after the
        // contacts already in the queue.
        mRules->mInjected.emplace_back(ball, std::next(list.begin(), index)->get());
    }
    return true;
}

// Golden files are compared as exact text, so any change to the order, spacing or number format
// here makes every stored trace differ. Call it once a step, after Step, since TraceScreen takes
// the step's records with it.
std::string RuleSimBase::TraceLine(int step, const std::string& actions)
{
    const LogicMgr& rules = *mRules;
    std::ostringstream line;
    char stepText[16];
    // The number is padded to at least five digits, so step 42 reads 00042; larger steps simply
    // grow wider.
    std::snprintf(stepText, sizeof stepText, "%05d", step);
    line << stepText;
    if (!actions.empty())
        line << " >" << actions;
    line << " | state " << static_cast<int>(LogicMgrTestAccess::Of(rules).mState) << "/"
         << LogicMgrTestAccess::Of(rules).mStateFrame;
    line << " score " << LogicMgrTestAccess::Of(rules).mScore[0] << ","
         << LogicMgrTestAccess::Of(rules).mScore[1];
    line << " balls " << LogicMgrTestAccess::Of(rules).mNumBalls[0] << ","
         << LogicMgrTestAccess::Of(rules).mNumBalls[1];
    line << " shot " << LogicMgrTestAccess::Of(rules).mShotScore;
    line << " rand " << gCommonMTRand.GetDrawCount();
    line << " | play";
    for (Ball* ball : Field().mBalls)
        line << " " << ball->mBallId << "@" << Fixed(ball->GetX()) << "," << Fixed(ball->GetY());
    line << " | contacts " << mRules->mConsumed;
    line << " | texts";
    // The lines of one text are joined with a slash: text 3 with the lines "A" and "B" is written
    // as 3:"A/B".
    for (const FloatingText& text : Texts().mTexts)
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
    TraceScreen(line);
    return line.str();
}

// A failing action returns before its step is traced, so trace then holds just the steps completed
// before it. Lines are appended, and what trace held on entry stays.
bool RuleSimBase::Run(std::vector<std::string>& trace, std::string* error)
{
    int last = mScript.mEndStep;
    // Without an end line the run stops at the last action's step. A script with no actions either
    // still runs step 0 and gives one line.
    if (last < 0)
        last = mScript.mActions.empty() ? 0 : mScript.mActions.back().mStep;
    auto next = mScript.mActions.begin();
    for (int step = 0; step <= last; ++step)
    {
        std::string actions;
        StepBegins();
        mRules->mConsumed = 0;
        // next moves forward only, which works because Parse refuses steps that go back. With
        // actions at steps 0, 3 and 3, the pass for step 3 runs both, and steps 1 and 2 run none.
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

// --- The bare field ---

// What stands around the rules on a bare field: the field, its context and texts, the heard
// events, and the services field objects ask of a play screen (sounds and crackles are heard,
// bubbles dropped, objects added to the field).
class RuleSim::Screen : public FieldEffects,
                        public FieldView,
                        public LightningOrbBoard,
                        public PlayFieldListener
{
  public:
    // Registers this object with three global services, so field objects can call it from here on.
    // The queries that read mRules need the rules in place, and RuleSim's constructor adds those
    // right after this one returns.
    Screen(bool accelerated, int boardHeight) : mTexts(&mFonts), mHeard(accelerated)
    {
        mContext.mFieldRect = kFieldRect;
        mContext.mDisplayHeight = boardHeight;
        FieldView::SetBoardHeight(boardHeight);
        mField.mGun = new Gun();
        mField.mGun->SetPos(Gun::kPivotX, Gun::kPivotY);
        mField.SetListener(this);
        FieldEffects::Set(this);
        FieldView::Set(this);
        LightningOrbBoard::Set(this);
    }
    ~Screen() override
    {
        // The objects go before the rules they may call.
        mField.ClearObjects();
        mField.mGun = nullptr;
        // mRules is still null if making the rules threw an exception. The opponent is dropped
        // while the rules that hold it still exist.
        if (mRules)
            LogicMgrTestAccess::Of(mRules)->mAIMgr.reset();
        mRules.reset();
        // The globals are cleared only once the objects and rules are gone, since either may still
        // call these services while being destroyed.
        FieldEffects::Set(nullptr);
        FieldView::Set(nullptr);
        FieldView::SetBoardHeight(DisplayLayout().boardHeight);
        LightningOrbBoard::Set(nullptr);
    }

    // FieldEffects
    void AddSound(int soundId, int) override { mHeard.Note("field-sound " + std::to_string(soundId)); }
    void AddBubble(float, float) override {}
    void SetBubbleFrame(int) override {}
    SoundInstance* GetSoundInstance(int) override { return nullptr; }
    void AddFadeSound(SoundInstance*) override {}
    bool IsSavingForBackground() override { return false; }
    void AddObj(PhysObj* obj) override { mField.AddObj(obj); }
    void RemoveObj(PhysObj* obj) override { mField.RemoveObj(obj); }

    // FieldView
    CollisionMgr* GetCollisionMgr() override { return mField.mCollisionMgr.get(); }
    int GetFieldHeight() override { return kFieldRect.mHeight; }
    int GetUpdateCount() override { return mHeard.UpdateCount(); }
    int GetLogicState() override { return LogicMgrTestAccess::Of(mRules)->mState; }
    int GetLogicStateCount() override { return LogicMgrTestAccess::Of(mRules)->mStateFrame; }
    int GetGuideReveal() override { return LogicMgrTestAccess::Of(mRules)->mPreShotCounter; }
    bool IsZenTurn() override { return LogicMgrTestAccess::Of(mRules)->mZenShot; }
    bool IsZoomedView() override { return false; }

    // LightningOrbBoard (and FieldView's question)
    bool IsSlowMo() override { return mField.mSlowMo; }
    Hole* GetBucket() override { return mField.GetBucket(); }
    bool IsLightningBallActive() override
    {
        // The ball waiting in the gun is looked at separately from mBalls, and the gun may hold
        // none.
        if (mField.mGun->mBall.get() && mField.mGun->mBall->mElectrified)
            return true;
        return std::any_of(mField.mBalls.begin(), mField.mBalls.end(),
                           [](const SmartPtr<Ball>& ball) { return ball->mElectrified; });
    }
    bool IsFeverActive() override { return LogicMgrTestAccess::Of(mRules)->mFever; }
    bool ShowsEffects() override { return false; }
    void Crackle(float, float, int) override { mHeard.Note("crackle"); }

    // PlayFieldListener
    void HatFallsOff(Ball&) override { mHeard.Note("hat-falls"); }
    void SlowMoStopped() override { mRules->SlowMoStopped(); }
    void SlowMoRecovering() override { mRules->SlowMoRecovering(); }

    // The order of these members matters. mTexts is built with the address of mFonts, and mRules
    // is built on the field, context, events and texts; as members are destroyed in reverse, each
    // goes before what it was given.
    PlayField mField;
    RulesContext mContext;
    NoFonts mFonts;
    FloatingTextMgr mTexts;
    HeardRules mHeard;
    std::unique_ptr<ScriptedRules> mRules;
};

// The order is fixed: sounds get their numbers first, then come the screen, the rules on top of
// it, the event handler, and last the level, whose pegs go into the rules.
RuleSim::RuleSim(const RuleScript& script) : RuleSimBase(script)
{
    NumberSounds(true);
    mScreen = std::make_unique<Screen>(mScript.mAccelerated, mDisplay.boardHeight);
    mScreen->mRules =
        std::make_unique<ScriptedRules>(mScreen->mField, mScreen->mContext, mScreen->mHeard, mScreen->mTexts);
    mRules = mScreen->mRules.get();
    // The handler holds a reference to mHeard and a plain pointer to the rules. Both live inside
    // mScreen on the heap, so their addresses stay the same for as long as the simulation does.
    mRules->Events().HandOverAtOnce(
        [&heard = mScreen->mHeard, rules = mRules](const RulesEvent& event)
        {
            heard.Hear(event);
            // A settled screen shows the turn's ball in the launcher at once.
            if (std::holds_alternative<RulesEvents::BallLoading>(event))
                rules->BallArrived();
        });
    // The counter is static and outlives a simulation. Restarting it before the level is built
    // gives a second run in the same process the same starting point as the first.
    PhysObj::mCurSortId = 0;
    SetUpField(mScreen->mField, *mRules);
}

RuleSim::~RuleSim()
{
    // The base class keeps a plain pointer to rules that mScreen owns, so it is cleared before
    // they are destroyed.
    mRules = nullptr;
    mScreen.reset();
}

PlayField& RuleSim::Field()
{
    return mScreen->mField;
}

const FloatingTextMgr& RuleSim::Texts() const
{
    return mScreen->mTexts;
}

void RuleSim::StepBegins()
{
    // The result is dropped on purpose. On the first step this discards what was noted while the
    // level was being built, which belongs to no step.
    mScreen->mHeard.TakeHeard();
}

// The board's step without its screen: the slow-motion clock, the opponent, the rules and the
// texts, then the field under the rules (with physics on).
void RuleSim::Step()
{
    PlayField& field = mScreen->mField;
    if (mScript.mPhysics)
    {
        mScreen->mHeard.CountUpdate();
        field.UpdateSlowMo();
        // A step that slow motion skips does not advance the level's own count, while CountUpdate
        // above has already counted it.
        if (!field.mSlowMoSkip)
            ++field.mLevelUpdateCount;
    }
    if (!LogicMgrTestAccess::Of(mRules)->mReplay && !LogicMgrTestAccess::Of(mRules)->mZenShotFlag)
        LogicMgrTestAccess::Of(mRules)->mAIMgr->Update();
    mRules->Update();
    mScreen->mTexts.Update();
    // With physics off nothing moves the field, so the collision pass is called directly to
    // deliver the script's contacts. With physics on, the state is read after Update, so a change
    // to or from LOGIC_ZENSHOT made in this step already decides whether the field moves.
    if (!mScript.mPhysics)
        mRules->CheckCollisions();
    else if (LogicMgrTestAccess::Of(mRules)->mState != LOGIC_ZENSHOT)
        mRules->StepField(false);
}

void RuleSim::TypeKey(char c)
{
    // The cast to unsigned char comes first because char may be signed: byte 0xE9 would otherwise
    // widen to a negative value instead of 233.
    mRules->KeyChar(static_cast<wchar_t>(static_cast<unsigned char>(c)));
}

void RuleSim::TraceScreen(std::ostream& line)
{
    line << " | heard";
    bool first = true;
    // Taking the events also empties the record, so a second call in the same step would list
    // none.
    for (const std::string& event : mScreen->mHeard.TakeHeard())
    {
        line << (first ? " " : ", ") << event;
        first = false;
    }
}

// --- Running scripts ---

bool RunRuleScriptFile(const std::string& path, const RuleSimMaker& make, std::vector<std::string>& trace,
                       std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        if (error)
            *error = path + ": cannot be read";
        return false;
    }
    // The file is opened as binary and read whole. Carriage returns at line ends do no harm,
    // because Parse splits on whitespace and they count as such.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    RuleScript script;
    std::string why;
    if (!script.Parse(text, &why))
    {
        if (error)
            *error = path + ": " + why;
        return false;
    }
    std::unique_ptr<RuleSimBase> sim = make(script);
    if (!sim->Run(trace, &why))
    {
        if (error)
            *error = path + ": " + why;
        return false;
    }
    return true;
}

} // namespace Vask
