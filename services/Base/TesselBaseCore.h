#pragma once

#include "services/Base/TesselApplicationLifecycleObserver.h"
#include "services/Base/TesselLogCore.h"

#include <memory>
#include <string>

namespace Vask
{

class TesselApplicationEnvironment;
class TesselApplicationLifeCycle;
class TesselApplicationLifeCycleImpl;
class TesselComponentManager;
class TesselPersistenceService;
class TesselPersistenceServiceImpl;
class TesselNetworkImpl;
class TesselOmbrantEnvironmentImpl;
class TesselOmbrantIdManagerImpl;
class TesselOmbrantNetworkImpl;

// The services core, one per process: made by the first getInstance (the program's main makes it,
// never a static initialiser), it registers the built-in components, then those the static
// registrars named before it was made, and drives them through set-up, restore, suspend, resume,
// clean-up and tear-down with the application's life cycle. Misuse is reported by level-600
// lines only. Used from the main thread.
class TesselBaseCore : public TesselLogCore, public TesselApplicationLifecycleObserver
{
  public:
    enum State
    {
        kCreated = 0,
        kStarted = 1,
        kActive = 2,
        kTornDown = 3,
        kQuitting = 4,
        kFinished = 5
    };

    // The core, made on the first call; null once it has been destroyed.
    static TesselBaseCore* getInstance();
    // Whether a core has been made (without making one).
    static bool exists();
    // Registers a component by class name with the core, or, while there is none, with the core
    // the next getInstance makes (a static registrar's call: the core is never made for it).
    static void registerClassWithCore(const std::string& className, const std::string& componentId);
    // Makes `core` the singleton (or none) and clears the destroyed flag.
    static void injectMock(TesselBaseCore* core);
    // Clears the destroyed flag, so that the next getInstance makes a new core.
    static void revive();
    // Tests: every core made so far stops observing the platform and its network thread, and the
    // next getInstance makes a new one; registrations waiting for a core are dropped.
    static void resetForTesting();

    ~TesselBaseCore() override;

    TesselComponentManager* componentManager() const { return mComponentManager.get(); }
    int configuration() const override { return mConfiguration; }
    TesselApplicationEnvironment* applicationEnvironment() const;
    TesselApplicationLifeCycle* applicationLifecycle() const;
    TesselPersistenceService* persistenceService() const;
    int state() const { return mState; }

    // This core when it is started, active or quitting; else null after a level-600 line.
    TesselBaseCore* activeValidate();
    void setup();
    void teardown();
    // QA only: tears the components down and sets them up again under configuration 1-4.
    void restartWithConfiguration(int configuration);

    void onApplicationLaunchWithOptions(const TesselValue* options) override;
    void onApplicationBackground() override;
    void onApplicationForeground() override;
    void onApplicationTerminate() override;

    static std::string configurationToName(int configuration);
    static int configurationFromName(const std::string& name);

  protected:
    TesselBaseCore();

  private:
    void initialize();
    void loadConfiguration();
    void setupAndRestore(int state);
    void fatal(const char* message);
    void destroy();

    int mState = kCreated;
    int mConfiguration = 3;
    std::unique_ptr<TesselComponentManager> mComponentManager;
    std::shared_ptr<TesselApplicationEnvironment> mApplicationEnvironment;
    std::shared_ptr<TesselApplicationLifeCycleImpl> mApplicationLifecycle;
    std::shared_ptr<TesselPersistenceServiceImpl> mPersistenceService;
    std::shared_ptr<TesselNetworkImpl> mNetwork;
    std::shared_ptr<TesselOmbrantEnvironmentImpl> mOmbrantEnvironment;
    std::shared_ptr<TesselOmbrantNetworkImpl> mOmbrantNetwork;
    std::shared_ptr<TesselOmbrantIdManagerImpl> mOmbrantIdManager;
};

} // namespace Vask
