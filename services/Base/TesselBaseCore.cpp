/*
 * Builds the built-in components, registers them and drives the component manager through a state
 * machine. A launch takes the core from kCreated to kStarted, and an explicit setup takes it to
 * kActive. Teardown leads to kTornDown, from which setup can start again. Termination ends a
 * started core at once but moves an active one to kQuitting, where teardown finishes it. The state
 * decides whether components may be looked up, so the order of state changes and manager calls
 * matters.
 */
#include "services/Base/TesselBaseCore.h"

#include "platform/PlatformEnvironment.h"
#include "platform/services/NotificationCenter.h"
#include "services/Base/TesselApplicationEnvironmentImpl.h"
#include "services/Base/TesselApplicationLifeCycleImpl.h"
#include "services/Base/TesselComponentManager.h"
#include "services/Base/TesselConstants.h"
#include "services/Base/TesselLog.h"
#include "services/Base/TesselNetworkImpl.h"
#include "services/Base/TesselOmbrantEnvironmentImpl.h"
#include "services/Base/TesselOmbrantIdManagerImpl.h"
#include "services/Base/TesselOmbrantNetworkImpl.h"
#include "services/Base/TesselPersistenceServiceImpl.h"

#include <utility>
#include <vector>

namespace Vask
{

namespace
{

struct Singleton
{
    TesselBaseCore* core = nullptr;
    // While true, getInstance() returns null instead of building a new core; revive() and
    // injectMock() clear it.
    bool destroyed = false;
    // Cores made here live to the end of the process: components handed out stay valid objects.
    std::vector<std::unique_ptr<TesselBaseCore>> made;
    // (class name, component id) of the registrars that ran while there was no core.
    std::vector<std::pair<std::string, std::string>> waiting;
};

Singleton& TheSingleton()
{
    // Built on first use, so registrars running during static initialisation find it whatever
    // their order, and never deleted, so calls during process exit still work.
    static auto* singleton = new Singleton;
    return *singleton;
}

// Shares the log singleton with the registry without handing over its ownership.
std::shared_ptr<TesselComponent> LogComponent()
{
    return std::shared_ptr<TesselComponent>(&TesselLog::getComponent(), [](TesselComponent*) {});
}

} // namespace

TesselBaseCore* TesselBaseCore::getInstance()
{
    Singleton& singleton = TheSingleton();
    if (singleton.core)
        return singleton.core;
    if (singleton.destroyed)
        return nullptr;
    TesselLog& log = TesselLog::getComponent();
    log.writeTitle(TESSEL_LOG_INFO, "TESSEL", "VERSION %@ (Build %@)", TESSEL_RELEASE_VERSION,
                   TESSEL_SDK_VERSION);
    log.writeTitle(TESSEL_LOG_INFO, "TESSEL", "BUILD DATE: %s, %s", __DATE__, __TIME__);
    singleton.made.emplace_back(new TesselBaseCore);
    singleton.core = singleton.made.back().get();
    // Stored first, so that calls made while the core initialises already find it.
    singleton.core->initialize();
    return singleton.core;
}

// Unlike getInstance(), this never creates a core.
bool TesselBaseCore::exists()
{
    return TheSingleton().core != nullptr;
}

void TesselBaseCore::registerClassWithCore(const std::string& className, const std::string& componentId)
{
    Singleton& singleton = TheSingleton();
    // Does not call getInstance(), so a registrar cannot start the core too early. Without a core
    // the pair waits for initialize(); after destruction it is dropped.
    if (singleton.core)
        singleton.core->componentManager()->registerComponentClass(className, componentId);
    else if (!singleton.destroyed)
        singleton.waiting.emplace_back(className, componentId);
}

void TesselBaseCore::injectMock(TesselBaseCore* core)
{
    // The injected core is not added to made, so its owner must keep it alive while it is in use.
    // Passing null lets the next getInstance() build a new core.
    TheSingleton().core = core;
    TheSingleton().destroyed = false;
}

void TesselBaseCore::revive()
{
    TheSingleton().destroyed = false;
}

void TesselBaseCore::resetForTesting()
{
    for (const auto& core : TheSingleton().made)
    {
        // Cores in made are never freed, so an old one would keep reacting to platform
        // notifications beside its successor. The null checks cover a core whose initialisation
        // did not finish.
        if (core->mApplicationLifecycle)
            core->mApplicationLifecycle->useOSNotification(false);
        if (core->mNetwork)
            core->mNetwork->retire();
        if (core->mOmbrantEnvironment)
            core->mOmbrantEnvironment->retire();
        if (core->mOmbrantNetwork)
            core->mOmbrantNetwork->retire();
        if (core->mOmbrantIdManager)
            core->mOmbrantIdManager->retire();
    }
    TheSingleton().waiting.clear();
    injectMock(nullptr);
}

TesselBaseCore::TesselBaseCore() = default;

TesselBaseCore::~TesselBaseCore() = default;

TesselApplicationEnvironment* TesselBaseCore::applicationEnvironment() const
{
    return mApplicationEnvironment.get();
}

TesselApplicationLifeCycle* TesselBaseCore::applicationLifecycle() const
{
    return mApplicationLifecycle.get();
}

TesselPersistenceService* TesselBaseCore::persistenceService() const
{
    return mPersistenceService.get();
}

std::string TesselBaseCore::configurationToName(int configuration)
{
    switch (configuration)
    {
    case 1:
        return "int";
    case 2:
        return "stage";
    case 3:
        return "live";
    case 4:
        return "custom";
    default:
        return "unknown";
    }
}

int TesselBaseCore::configurationFromName(const std::string& name)
{
    static const char* kNames[] = {"int", "stage", "live", "custom"};
    for (int i = 0; i < 4; ++i)
        if (name == kNames[i])
            return i + 1;
    return 0;
}

void TesselBaseCore::initialize()
{
    mState = kCreated;
    loadConfiguration();
    mComponentManager = std::make_unique<TesselComponentManager>();
    TesselLog::getComponent().connectToCore(this);

    // This constructor already subscribes to platform notifications and keeps the core pointer, so
    // the manager must exist by now: a launch event would use it.
    mApplicationLifecycle = std::make_shared<TesselApplicationLifeCycleImpl>(this);
    mApplicationEnvironment = TesselApplicationEnvironmentImpl::initWithCore(this);
    mPersistenceService = std::make_shared<TesselPersistenceServiceImpl>();
    mNetwork = std::make_shared<TesselNetworkImpl>();
    mOmbrantEnvironment = std::make_shared<TesselOmbrantEnvironmentImpl>(this);
    mOmbrantNetwork = std::make_shared<TesselOmbrantNetworkImpl>();
    mOmbrantIdManager = std::make_shared<TesselOmbrantIdManagerImpl>();

    mComponentManager->registerComponent(mApplicationEnvironment, "com.qv.tessel.environment.appication");
    mComponentManager->registerComponent(LogComponent(), "com.qv.tessel.log");
    mComponentManager->registerComponent(mApplicationLifecycle, "com.qv.tessel.applicationlifecycle");
    mComponentManager->registerComponent(mPersistenceService, "com.qv.tessel.persistence");
    mComponentManager->registerComponent(mNetwork, "com.qv.tessel.network");
    mComponentManager->registerComponent(mOmbrantIdManager, TesselOmbrantIdManager::kComponentId);
    mComponentManager->registerComponent(mOmbrantEnvironment, TesselOmbrantEnvironment::kComponentId);
    mComponentManager->registerComponent(mOmbrantNetwork, TesselOmbrantNetwork::kComponentId);
    // Takes the list out before working through it. A moved-from vector has no guaranteed content,
    // so clear() makes sure it is empty.
    std::vector<std::pair<std::string, std::string>> waiting = std::move(TheSingleton().waiting);
    TheSingleton().waiting.clear();
    for (const auto& [className, componentId] : waiting)
        mComponentManager->registerComponentClass(className, componentId);
}

void TesselBaseCore::loadConfiguration()
{
    std::optional<std::string> name = PlatformEnvironment::BundleInfoString("TesselConfiguration");
    if (name && !name->empty())
    {
        mConfiguration = configurationFromName(*name);
        // Only 1 to 3 are accepted from the bundle: "stage" gives 2 and is kept, while "custom"
        // gives 4 and falls through to the warning and 3, "live". Configuration 4 can be set
        // through restartWithConfiguration().
        if (mConfiguration >= 1 && mConfiguration <= 3)
            return;
    }
    TesselLog::getComponent().writeSource(TESSEL_LOG_WARN, this,
                                          "Cannot find valid TesselConfiguration from main info plist");
    mConfiguration = 3;
}

// Callers do not rely on this to stop execution; they follow it with a return or a break.
void TesselBaseCore::fatal(const char* message)
{
    TesselLog::getComponent().writeSource(TESSEL_LOG_FATAL, this, "%@", message);
}

void TesselBaseCore::setupAndRestore(int state)
{
    int before = mState;
    mComponentManager->setup();
    // Changed after the manager's setup and before restore, so lookups through activeValidate()
    // are refused during setup but work for the notification's receivers and during restore. If
    // setup throws, the state is still the old one.
    mState = state;
    NotificationCenter::Default().Post(TESSEL_NOTIFICATION_COMPONENT_INDEPENDENT_SETUP_FINISHED);
    try
    {
        mComponentManager->restore();
    }
    catch (...)
    {
        // Going back to the earlier state lets setup be tried again: a failed restore from
        // kTornDown ends in kTornDown, not kActive.
        mState = before;
        throw;
    }
}

TesselBaseCore* TesselBaseCore::activeValidate()
{
    switch (mState)
    {
    case kStarted:
    case kActive:
    // Lookups still work while quitting, because the components have not been torn down yet.
    case kQuitting:
        return this;
    case kCreated:
        fatal("Accessing component before setup, call setupTessel() explicitly to activate it.");
        return nullptr;
    case kTornDown:
        fatal("Accessing comopnent after tear down, call setupTessel() explicitly again to activate it.");
        return nullptr;
    // kFinished arrives here, including lookups made while a terminated core tears its components
    // down.
    default:
        fatal("Accessing component when it is being tore down,uninitialization code need reference other "
              "component should be in cleanup instead of teardown.");
        return nullptr;
    }
}

void TesselBaseCore::setup()
{
    switch (mState)
    {
    case kCreated:
    case kTornDown:
        setupAndRestore(kActive);
        break;
    // The launch has already set up and restored the components, so only the state changes. It
    // matters at termination: a started core shuts itself down, while an active one waits for
    // teardown().
    case kStarted:
        mState = kActive;
        break;
    default:
        fatal("Multiple setupTessel() calls without teardownTessel().");
        break;
    }
}

void TesselBaseCore::teardown()
{
    switch (mState)
    {
    case kCreated:
    case kStarted:
        fatal("Cannot teardownTessel() before setupTessel().");
        break;
    case kActive:
        // Cleanup runs while the state is still kActive, so components can reach each other. The
        // state changes before the manager's teardown, where lookups are refused.
        mComponentManager->cleanup();
        mState = kTornDown;
        mComponentManager->teardown();
        break;
    case kQuitting:
        mState = kFinished;
        destroy();
        break;
    default:
        fatal("Multiple teardownTessel() calls without setupTessel().");
        break;
    }
}

void TesselBaseCore::restartWithConfiguration(int configuration)
{
    // Unlike the bundle setting, 4 ("custom") is allowed here. Other numbers are ignored without a
    // log entry.
    if (configuration < 1 || configuration > 4)
        return;
    if (mState == kQuitting)
    {
        fatal("Cannot restart Tessel when app is quiting");
        return;
    }
    if (mState != kStarted && mState != kActive)
    {
        fatal("Should not happen, getInstance should ensure active instance");
        return;
    }
    mComponentManager->cleanup();
    mComponentManager->teardown();
    // Switched between teardown and setup, so components stop under the old configuration and
    // start under the new one. mState is untouched throughout, so lookups stay allowed during the
    // restart.
    mConfiguration = configuration;
    mComponentManager->setup();
    NotificationCenter::Default().Post(TESSEL_NOTIFICATION_COMPONENT_INDEPENDENT_SETUP_FINISHED);
    mComponentManager->restore();
}

void TesselBaseCore::onApplicationLaunchWithOptions(const TesselValue*)
{
    // If setupTessel() ran before the launch event, the components are already up and nothing
    // happens here.
    if (mState == kCreated)
        setupAndRestore(kStarted);
}

void TesselBaseCore::onApplicationBackground()
{
    if (mState == kStarted || mState == kActive)
        mComponentManager->suspend();
}

void TesselBaseCore::onApplicationForeground()
{
    if (mState == kStarted || mState == kActive)
        mComponentManager->resume();
}

void TesselBaseCore::onApplicationTerminate()
{
    switch (mState)
    {
    case kCreated:
        fatal("No app start before app quit, something must be wrong.");
        break;
    case kStarted:
        mComponentManager->cleanup();
        // Set after cleanup and before teardown, the same order as in teardown(), so lookups end
        // once components start going down.
        mState = kFinished;
        mComponentManager->teardown();
        destroy();
        break;
    case kActive:
        // The components stay up until teardownTessel() is called, which then destroys the core.
        mState = kQuitting;
        break;
    case kQuitting:
    case kFinished:
        fatal("Double app quit, something must be wrong.");
        break;
    // A core that was torn down has nothing left to stop.
    default:
        break;
    }
}

void TesselBaseCore::destroy()
{
    TesselLog& log = TesselLog::getComponent();
    log.writeSource(TESSEL_LOG_INFO, this, "TESSEL DESTROY");
    Singleton& singleton = TheSingleton();
    // Only the pointer is dropped, not the object, so the method that called destroy() can still
    // return through it. The comparison leaves another core, such as an injected one, in place.
    if (singleton.core == this)
        singleton.core = nullptr;
    singleton.destroyed = true;
    // Comes last, so the entry above is still written while the log is connected to the core.
    log.disconnectFromCore();
}

} // namespace Vask
