/*
 * Drives the core through its life and checks the state number, the log lines and the order in
 * which components and observers are called. Application events arrive as posted notifications,
 * while the game's own requests go through TesselBase; both act on the single core behind
 * TesselBaseCore::getInstance(). The core passes its stages on to a component manager, which two
 * tests also run alone, without any core. Journals shared by components and observers turn the
 * order of calls into a list that can be compared whole.
 */
#include "platform/services/ApplicationNotifications.h"
#include "platform/services/NotificationCenter.h"
#include "services/Base/QaBase.h"
#include "services/Base/TesselApplicationEnvironment.h"
#include "services/Base/TesselApplicationLifeCycle.h"
#include "services/Base/TesselBase.h"
#include "services/Base/TesselComponentManager.h"

#include "TesselTestEnvironment.h"

#include <filesystem>

using namespace Vask;

namespace
{

// A component that writes every stage operation into a shared journal.
struct JournalComponent : TesselComponent
{
    // The journal is borrowed, not owned: it has to outlive the component, which may still write
    // its cleanup and teardown lines when its owner lets it go.
    JournalComponent(std::string name, std::vector<std::string>* journal)
        : mName(std::move(name)), mJournal(journal)
    {
    }
    // Built from the name and independent of the id used at registration. A component registered
    // as "b" can answer "test.new", which shows which object sits behind an id.
    std::string getComponentId() const override { return "test." + mName; }
    void setup() override { mJournal->push_back(mName + " setup"); }
    void restore() override { mJournal->push_back(mName + " restore"); }
    void suspend() override { mJournal->push_back(mName + " suspend"); }
    void resume() override { mJournal->push_back(mName + " resume"); }
    void cleanup() override { mJournal->push_back(mName + " cleanup"); }
    void teardown() override { mJournal->push_back(mName + " teardown"); }

    std::string mName;
    std::vector<std::string>* mJournal;
};

// The states as reached here: 0 is a new core, 1 launched, 2 set up, 3 torn down, 4 set up when
// the application terminated, and 5 terminated without being set up. Tearing down in state 4 also
// leads to 5.
class TesselBaseCoreTest : public VaskTest::TesselTestEnvironment
{
  protected:
    static void Post(const char* name) { NotificationCenter::Default().Post(name); }

    // A new core brought to `state` the way the application or the game gets it there.
    TesselBaseCore* CoreInState(int state)
    {
        // Fetched before any event is posted, for two reasons: the core has to exist to react to a
        // notification, and after the events of state 5 getInstance() would answer null.
        TesselBaseCore* core = TesselBaseCore::getInstance();
        // State 0 has no case because a new core is already in it; the check below still confirms
        // that.
        switch (state)
        {
        case 1:
            Post(ApplicationNotifications::kDidFinishLaunching);
            break;
        case 2:
            TesselBase::setupTessel();
            break;
        case 3:
            TesselBase::setupTessel();
            TesselBase::teardownTessel();
            break;
        case 4:
            TesselBase::setupTessel();
            Post(ApplicationNotifications::kWillTerminate);
            break;
        case 5:
            Post(ApplicationNotifications::kDidFinishLaunching);
            Post(ApplicationNotifications::kWillTerminate);
            break;
        }
        EXPECT_EQ(core->state(), state);
        return core;
    }
};

TEST_F(TesselBaseCoreTest, EventsMoveTheStateMachineOrLogTheirFatalLine)
{
    // Each letter stands for one fatal text, which keeps the table below readable. The texts must
    // match the logged ones exactly.
    const char* A = "Multiple setupTessel() calls without teardownTessel().";
    const char* B = "Cannot teardownTessel() before setupTessel().";
    const char* C = "Multiple teardownTessel() calls without setupTessel().";
    const char* D = "No app start before app quit, something must be wrong.";
    const char* E = "Double app quit, something must be wrong.";
    const char* F = "Should not happen, getInstance should ensure active instance";
    const char* G = "Cannot restart Tessel when app is quiting";
    struct Outcome
    {
        int state;
        const char* fatal;
    };
    // The order is part of the table: an event's value is its row index, so a new event needs a
    // row in the same place and the loop's upper bound moved.
    enum Event
    {
        kLaunch,
        kSetup,
        kTeardown,
        kBackground,
        kForeground,
        kTerminate,
        kRestart
    };
    // Rows: events; columns: the state before, 0 to 5.
    const Outcome table[7][6] = {
        {{1, nullptr}, {1, nullptr}, {2, nullptr}, {3, nullptr}, {4, nullptr}, {5, nullptr}},
        {{2, nullptr}, {2, nullptr}, {2, A}, {2, nullptr}, {4, A}, {5, A}},
        {{0, B}, {1, B}, {3, nullptr}, {3, C}, {5, nullptr}, {5, C}},
        {{0, nullptr}, {1, nullptr}, {2, nullptr}, {3, nullptr}, {4, nullptr}, {5, nullptr}},
        {{0, nullptr}, {1, nullptr}, {2, nullptr}, {3, nullptr}, {4, nullptr}, {5, nullptr}},
        {{0, D}, {5, nullptr}, {4, nullptr}, {3, nullptr}, {4, E}, {5, E}},
        {{0, F}, {1, nullptr}, {2, nullptr}, {3, F}, {4, G}, {5, F}},
    };
    // Runs all 42 pairs of 7 events and 6 states. For example, setup in state 3 leads back to 2
    // without a fatal line, whereas setup in state 4 stays in 4 and logs text A.
    for (int event = kLaunch; event <= kRestart; ++event)
        for (int state = 0; state <= 5; ++state)
        {
            SCOPED_TRACE("event " + std::to_string(event) + " in state " + std::to_string(state));
            // Every pair needs its own core, since an event changes the state and nothing in the
            // table leads out of state 5.
            TesselBaseCore::resetForTesting();
            TesselBaseCore* core = CoreInState(state);
            // Drops whatever was logged on the way to the state, so that the counts below belong
            // to the one event under test.
            ClearLines();
            switch (event)
            {
            case kLaunch:
                // The events are called directly on the held pointer instead of being posted, so
                // they reach the core in state 5 too, when getInstance() no longer returns it.
                core->onApplicationLaunchWithOptions(nullptr);
                break;
            case kSetup:
                core->setup();
                break;
            case kTeardown:
                core->teardown();
                break;
            case kBackground:
                core->onApplicationBackground();
                break;
            case kForeground:
                core->onApplicationForeground();
                break;
            case kTerminate:
                core->onApplicationTerminate();
                break;
            case kRestart:
                core->restartWithConfiguration(2);
                break;
            }
            const Outcome& expected = table[event][state];
            EXPECT_EQ(core->state(), expected.state);
            // Counts fatal lines of any text first, then the expected text. Together they prove
            // that the right line appeared and no other fatal line came with it.
            EXPECT_EQ(CountLines("TSL_FATAL>"), expected.fatal ? 1 : 0);
            if (expected.fatal)
            {
                EXPECT_EQ(CountLines(expected.fatal), 1);
            }
        }
}

// Termination in state 1 removes the core and its components at once. getInstance() does not
// quietly build another one; it answers null until reviveApp(), after which a new core begins in
// state 0.
TEST_F(TesselBaseCoreTest, TerminateWhileStartedDestroysTheCoreUntilRevived)
{
    CoreInState(1);
    EXPECT_NE(TesselApplicationEnvironment::getComponent(), nullptr);
    Post(ApplicationNotifications::kWillTerminate);
    EXPECT_EQ(TesselBaseCore::getInstance(), nullptr);
    EXPECT_EQ(TesselApplicationEnvironment::getComponent(), nullptr);
    EXPECT_EQ(TesselBase::getComponent("com.qv.tessel.log"), nullptr);
    EXPECT_EQ(CountLines("TESSEL DESTROY"), 1);
    QaBase::reviveApp();
    ASSERT_NE(TesselBaseCore::getInstance(), nullptr);
    EXPECT_EQ(TesselBaseCore::getInstance()->state(), 0);
}

TEST_F(TesselBaseCoreTest, ActiveCoreHandsOutComponentsAndInactiveOnesLogWhy)
{
    // Asked before set-up, the lookup answers null and logs the reason instead of setting the core
    // up by itself.
    EXPECT_EQ(TesselBase::getComponent("com.qv.tessel.log"), nullptr);
    EXPECT_EQ(CountLines("Accessing component before setup, call setupTessel() explicitly to activate it."),
              1);
    TesselBase::setupTessel();
    EXPECT_EQ(TesselBase::getComponent("com.qv.tessel.log"), &TesselLog::getComponent());
    // The argument is a prefix of the registered ids, and the list keeps a fixed order with the
    // application environment at its head. A component added under this prefix changes the count.
    ASSERT_EQ(TesselBase::getComponentList("com.qv.tessel.").size(), 8u);
    EXPECT_EQ(TesselBase::getComponentList("com.qv.tessel.")[0]->getComponentId(),
              "com.qv.tessel.environment.appication");
    TesselBase::teardownTessel();
    // An empty prefix would match every id, so an empty list here means that a core that has been
    // torn down hands out nothing.
    EXPECT_TRUE(TesselBase::getComponentList("").empty());
    EXPECT_EQ(CountLines("Accessing comopnent after tear down"), 1);
}

TEST_F(TesselBaseCoreTest, ConfigurationFromTheBundle)
{
    struct Case
    {
        const char* info;
        int configuration;
        int warnings;
    };
    // Only exact lower-case names count, so "Stage" is refused like a missing or empty entry.
    // "custom" is refused here as well, although configurationToName() knows it as 4. Each refusal
    // ends in configuration 3, live, with one warning.
    const Case cases[] = {{R"({})", 3, 1},
                          {R"({"TesselConfiguration": ""})", 3, 1},
                          {R"({"TesselConfiguration": "custom"})", 3, 1},
                          {R"({"TesselConfiguration": "Stage"})", 3, 1},
                          {R"({"TesselConfiguration": "stage"})", 2, 0},
                          {R"({"TesselConfiguration": "int"})", 1, 0}};
    for (const Case& c : cases)
    {
        // A fresh core for each row, so that the configuration found for the previous row cannot
        // answer for this one.
        TesselBaseCore::resetForTesting();
        WriteInfo(c.info);
        ClearLines();
        EXPECT_EQ(TesselBase::getConfiguration(), c.configuration) << c.info;
        EXPECT_EQ(CountLines("TSL_WARN>"), c.warnings) << c.info;
        EXPECT_EQ(CountLines("Cannot find valid TesselConfiguration from main info plist"), c.warnings);
    }
    EXPECT_EQ(TesselBase::configurationToName(4), "custom");
    EXPECT_EQ(TesselBase::configurationToName(9), "unknown");
    EXPECT_EQ(TesselBase::configurationFromName("live"), 3);
    // An unknown name gives 0, which is no configuration; the fallback to 3 belongs to reading the
    // bundle, not to this lookup.
    EXPECT_EQ(TesselBase::configurationFromName("LIVE"), 0);
}

TEST_F(TesselBaseCoreTest, RestartMovesTheFoldersToTheNewConfiguration)
{
    CoreInState(1);
    // The same pointer is used after the restart: the component object stays and only its paths
    // move from live to stage.
    TesselApplicationEnvironment* environment = TesselApplicationEnvironment::getComponent();
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->getDocumentPath(), mHome / "documents/Tessel/live");
    ClearLines();
    TesselBase::restartWithConfiguration(2);
    EXPECT_EQ(TesselBase::getConfiguration(), 2);
    EXPECT_EQ(CountLines("restartWithConfiguration should not be used in an integration."), 1);
    // CountLines is given 70 angle brackets, so the two lines found are the ones framing the
    // restart message in the log.
    EXPECT_EQ(CountLines(std::string(70, '>')), 2);
    EXPECT_EQ(environment->getDocumentPath(), mHome / "documents/Tessel/stage");
    EXPECT_TRUE(std::filesystem::is_directory(mHome / "documents/Tessel/stage"));
    EXPECT_TRUE(std::filesystem::is_directory(mHome / "caches/Tessel/stage/temp"));
    // A restart returns to the state it started from, here launched but not set up.
    EXPECT_EQ(TesselBaseCore::getInstance()->state(), 1);
}

// Replacing a component under a known id takes the old one down in full before the new one is
// brought up to the manager's stage.
TEST(TesselComponentManagerTest, ReplacingAComponentBringsTheNewOneToTheCurrentStage)
{
    struct Case
    {
        bool suspended;
        std::vector<std::string> journal;
    };
    // A suspended component is resumed before its cleanup, so it goes through the same way down as
    // an active one; its successor is then suspended to match the others. The lists are complete:
    // "first" and "last" must not be called at all.
    const Case cases[] = {
        {false, {"old cleanup", "old teardown", "new setup", "new restore"}},
        {true, {"old resume", "old cleanup", "old teardown", "new setup", "new restore", "new suspend"}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> journal;
        TesselComponentManager manager;
        manager.registerComponent(std::make_shared<JournalComponent>("first", &journal), "a");
        manager.registerComponent(std::make_shared<JournalComponent>("old", &journal), "b");
        manager.registerComponent(std::make_shared<JournalComponent>("last", &journal), "c");
        manager.setup();
        manager.restore();
        if (c.suspended)
            manager.suspend();
        // Forgets the stages all three components went through so far, leaving just the calls
        // caused by the replacement.
        journal.clear();
        manager.registerComponent(std::make_shared<JournalComponent>("new", &journal), "b");
        EXPECT_EQ(journal, c.journal);
        std::vector<TesselComponent*> list = manager.getComponentList("");
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[1]->getComponentId(), "test.new") << "the id keeps its place";
    }
}

TEST(TesselComponentManagerTest, StagePassesRunForwardAndBackward)
{
    std::vector<std::string> journal;
    TesselComponentManager manager;
    manager.registerComponent(std::make_shared<JournalComponent>("a", &journal), "x.a");
    manager.registerComponent(std::make_shared<JournalComponent>("b", &journal), "x.b");
    EXPECT_TRUE(journal.empty()) << "registered before set-up: only stored";
    // Neither a null component nor an unknown class name takes a place: four registrations leave
    // two entries in the list checked below.
    manager.registerComponent(nullptr, "x.c");
    manager.registerComponentClass("NoSuchClass", "x.d");
    manager.setup();
    manager.restore();
    manager.suspend();
    manager.resume();
    manager.cleanup();
    manager.teardown();
    // Setup, restore and resume run in the order of registration; suspend, cleanup and teardown
    // run in reverse. A component can thus rely on those registered before it, both while it
    // starts and while it stops.
    const std::vector<std::string> expected = {"a setup",   "b setup",   "a restore",  "b restore",
                                               "b suspend", "a suspend", "a resume",   "b resume",
                                               "b cleanup", "a cleanup", "b teardown", "a teardown"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(manager.getComponentList("x.").size(), 2u);
    // After teardown the manager is back at stage 0, the one it had before setup.
    EXPECT_EQ(manager.stage(), 0);
}

TEST_F(TesselBaseCoreTest, ObserversSeeBackgroundBeforeSuspendAndForegroundAfterResume)
{
    // Declared before the component and the observers, which all keep a plain pointer to it.
    std::vector<std::string> journal;
    struct Observer : TesselApplicationLifecycleObserver
    {
        explicit Observer(std::vector<std::string>* journal) : mJournal(journal) {}
        void onApplicationLaunchWithOptions(const TesselValue*) override
        {
            mJournal->push_back("observer launch");
        }
        void onApplicationBackground() override { mJournal->push_back("observer background"); }
        void onApplicationForeground() override { mJournal->push_back("observer foreground"); }
        void onApplicationTerminate() override { mJournal->push_back("observer terminate"); }
        std::vector<std::string>* mJournal;
    } observer(&journal), twice(&journal);

    TesselBaseCore::getInstance();
    TesselBase::registerComponent(std::make_shared<JournalComponent>("component", &journal),
                                  "test.component");
    TesselApplicationLifeCycle* lifeCycle = TesselApplicationLifeCycle::getComponent();
    ASSERT_NE(lifeCycle, nullptr);
    lifeCycle->registerApplicationLifecycleObserver(&observer);
    // Registered twice and removed once. Any journal line from this observer would show up as a
    // repeated entry, so a single removal has to be enough.
    lifeCycle->registerApplicationLifecycleObserver(&twice);
    lifeCycle->registerApplicationLifecycleObserver(&twice);
    lifeCycle->unregisterApplicationLifecycleObserver(&twice);

    // One whole run of an application in its natural order. Becoming active and resigning active
    // leave no trace in the journal.
    for (const char* name :
         {ApplicationNotifications::kDidFinishLaunching, ApplicationNotifications::kDidBecomeActive,
          ApplicationNotifications::kWillResignActive, ApplicationNotifications::kDidEnterBackground,
          ApplicationNotifications::kWillEnterForeground, ApplicationNotifications::kWillTerminate})
        Post(name);
    // Observers hear of the background while components still work, and of the foreground once
    // they work again. Likewise launch comes after restore, and terminate before cleanup.
    const std::vector<std::string> expected = {
        "component setup",   "component restore", "observer launch",     "observer background",
        "component suspend", "component resume",  "observer foreground", "observer terminate",
        "component cleanup", "component teardown"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(TesselBaseCore::getInstance(), nullptr);
}

} // namespace
