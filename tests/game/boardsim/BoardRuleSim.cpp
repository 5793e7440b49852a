/*
 * Runs scripted rules on a real board and adds its effects and sounds to the trace. The
 * constructor builds the application, the recording sound manager and the board in that order,
 * then puts the scripted rules in the place of the board's own logic. For each step StepBegins
 * empties the sound list, Step advances the board, and TraceScreen writes out what the step left
 * behind. Application, board and rules point at one another, so the destructor takes them apart in
 * a fixed order.
 */
#include "tests/game/boardsim/BoardRuleSim.h"
#include "tests/game/play/BoardTestAccess.h"

#include "framework/audio/NullSoundManager.h"
#include "game/SkelvanderApp.h"
#include "game/play/Board.h"
#include "game/play/BoardRulesListener.h"
#include "game/play/Effect.h"
#include "game/play/EffectMgr.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/ui/CurrentBoard.h"

#include <string>
#include <vector>

namespace Vask
{

// The application's sound manager: writes down every sound asked for; plays none.
class BoardRuleSim::Sounds : public NullSoundManager
{
  public:
    SoundInstance* GetSoundInstance(unsigned int id) override
    {
        // Repeats are kept, in the order asked for. The null returned below means that the caller
        // gets no instance to play.
        mStarted.push_back(static_cast<int>(id));
        return nullptr;
    }
    std::vector<int> mStarted;
};

// The application, whose renderer counts as hardware accelerated as the script says. The board
// belongs to the harness: the screens the board asks for are only written down.
class BoardRuleSim::App : public SkelvanderApp
{
  public:
    explicit App(bool accelerated) : mAccelerated(accelerated) {}
    bool Is3DAccelerated() override { return mAccelerated; }
    void ShowStoryScreen(bool a, bool b) override
    {
        // The flags print as digits, so true and false give "story 10".
        mScreens.push_back("story " + std::to_string(a) + std::to_string(b));
    }
    void ShowTrophyScreen(bool a) override { mScreens.push_back("challenge picker " + std::to_string(a)); }

    std::vector<std::string> mScreens;

  private:
    bool mAccelerated;
};

BoardRuleSim::BoardRuleSim(const RuleScript& script) : RuleSimBase(script)
{
    mApp = std::make_unique<App>(mScript.mAccelerated);
    // After the application's construction, which marks one sound as not loaded.
    NumberSounds(true);
    mSounds = new Sounds();
    // In place before the board is built, so that sounds asked for during its construction are
    // recorded too.
    mApp->mSoundManager = mSounds;
    mBoard = std::make_unique<Board>(mApp.get());
    mApp->mBoard = mBoard.get();
    SetBoard(mBoard.get());
    // The rules work on the board's own field, context, listener and texts, so their effects show
    // on the board itself. mRules keeps a plain pointer, taken before the move leaves the local
    // one empty; the board owns the object from then on.
    auto rules = std::make_unique<ScriptedRules>(Vask::BoardTestAccess::Of(mBoard)->mField,
                                                 Vask::BoardTestAccess::Of(mBoard)->mRulesContext,
                                                 *Vask::BoardTestAccess::Of(mBoard)->mRulesListener,
                                                 *Vask::BoardTestAccess::Of(mBoard)->mFloatingTextMgr);
    mRules = rules.get();
    Vask::BoardTestAccess::Of(mBoard)->mRulesListener->Follow(*mRules);
    Vask::BoardTestAccess::Of(mBoard)->mLogicMgr = std::move(rules);
    SetUpField(Vask::BoardTestAccess::Of(mBoard)->mField, *mRules);
}

BoardRuleSim::~BoardRuleSim()
{
    // The application's slot lets go of the board first: its shutdown cleans up the screens.
    mApp->mBoard = nullptr;
    // The shared pointers are cleared before the board goes, and the rules go with it. The
    // application is last because the board was built on it.
    SetBoard(nullptr);
    mRules = nullptr;
    mBoard.reset();
    mApp.reset();
}

const std::vector<std::string>& BoardRuleSim::Screens() const
{
    return static_cast<const App&>(*mApp).mScreens;
}

PlayField& BoardRuleSim::Field()
{
    return Vask::BoardTestAccess::Of(mBoard)->mField;
}

const FloatingTextMgr& BoardRuleSim::Texts() const
{
    return *Vask::BoardTestAccess::Of(mBoard)->mFloatingTextMgr;
}

void BoardRuleSim::StepBegins()
{
    mSounds->mStarted.clear();
}

void BoardRuleSim::Step()
{
    // The count is advanced by hand, as the harness drives the board without the application's own
    // update.
    ++mApp->mUpdateCount;
    if (mScript.mPhysics)
    {
        mBoard->Update();
        return;
    }
    mBoard->UpdateMgrs();
    mRules->CheckCollisions();
}

void BoardRuleSim::TypeKey(char c)
{
    // Going through unsigned char keeps codes above 127 positive: where char is signed, 0xE9 would
    // otherwise widen from -23 instead of 233.
    mRules->KeyChar(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    for (TypingCheck& check : Vask::BoardTestAccess::Of(mBoard)->mTypingChecks)
        check.Check(c);
}

void BoardRuleSim::TraceScreen(std::ostream& line)
{
    line << " | fx";
    for (int list = 0; list < EffectMgr::kNumLists; ++list)
    {
        // Layers are labelled by priority, not by list index, and an empty one still prints its
        // label, so the columns stay the same from step to step.
        line << " " << list + EffectMgr::kMinPriority << ":";
        bool first = true;
        for (const Effect& effect : Vask::BoardTestAccess::Of(mBoard)->mEffectMgr->mEffects[list])
        {
            line << (first ? "" : ",") << static_cast<int>(effect.mType);
            first = false;
        }
    }
    line << " | snd";
    for (int id : mSounds->mStarted)
        line << " " << id;
}

} // namespace Vask
