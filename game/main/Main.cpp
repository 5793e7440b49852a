#include "BuildVersion.h"
#include "framework/app/AppController.h"
#include "framework/app/AppEntryPoints.h"
#include "framework/app/AppServices.h"
#include "framework/app/HostOptions.h"
#include "game/AppEntry.h"
#include "platform/ChildEnvironment.h"
#include "platform/FolderLock.h"
#include "platform/PlatformEnvironment.h"
#include "platform/host/CrashSignals.h"
#include "platform/host/TerminationSignals.h"
#include "services/Base/TesselBaseCore.h"
#include "services/Base/TesselConstants.h"
#include "services/Base/TesselLogImpl.h"
#include "services/Base/TesselNetwork.h"
#include "services/Base/TesselNetworkImpl.h"
#include "services/Base/TesselOmbrantEnvironmentUpdater.h"
#include "services/Base/TesselOmbrantNetwork.h"
#include "services/Base/TesselOmbrantNetworkImpl.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace
{

// No request of the services SDK is running or held back for its environment.
bool ServicesIdle()
{
    if (!Vask::TesselBaseCore::exists())
        return true;
    auto* network = dynamic_cast<Vask::TesselNetworkImpl*>(Vask::TesselNetwork::getComponent());
    auto* ombrant = dynamic_cast<Vask::TesselOmbrantNetworkImpl*>(Vask::TesselOmbrantNetwork::getComponent());
    return (!network || network->queueSize() == 0) && (!ombrant || ombrant->pendingCount() == 0);
}

// Aims the SDK's director (every configuration) and its network probes at one server.
void AimServicesAt(const std::string& url)
{
    for (int configuration = 1; configuration <= 3; ++configuration)
        Vask::TesselOmbrantEnvironmentUpdater::setDirectorEndpoint(configuration, url);
    Vask::TesselNetworkImpl::setProbeUrls(url + "/", url + "/");
}

// The libraries write the game's log to stdout. It is a diagnostic: in a verbose run it goes to
// stderr a line at a time, else nowhere. The host's results (screenshots written, frames run)
// keep the program's own stdout, which is returned.
std::FILE* SeparateGameLog(bool verbose)
{
    std::fflush(stdout);
    const int results = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    const int log =
        verbose ? fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3) : open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::FILE* out = results >= 0 && log >= 0 ? fdopen(results, "w") : nullptr;
    if (out == nullptr || dup2(log, STDOUT_FILENO) < 0)
    {
        if (out != nullptr)
            std::fclose(out);
        else if (results >= 0)
            close(results);
        if (log >= 0)
            close(log);
        return stdout;
    }
    close(log);
    setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    setvbuf(out, nullptr, _IOLBF, BUFSIZ);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // The environment the user started the game with, for the programs it starts (a browser):
    // recorded before the game sets variables of its own (the window's class and app id, the
    // headless run's sound driver).
    Vask::ChildEnvironment::Capture();
    // No restart for huge pages (AppServices::RestartWithHugePages): a launch measured with the
    // restart cost more processor and wall time than one without it.
    setvbuf(stderr, nullptr, _IOLBF, BUFSIZ);
    // A crash writes a backtrace to stderr and still ends by its signal (a core where kept).
    Vask::CrashSignals::Install("skelvander");
    Vask::HostOptions options;
    std::string error;
    switch (Vask::HostOptions::FromCommandLine(argc, argv, options, error))
    {
    case Vask::HostOptions::Parse::Help:
        std::printf("Skelvander %s\n%s", VASK_BUILD_VERSION, Vask::HostOptions::Usage("skelvander").c_str());
        return 0;
    case Vask::HostOptions::Parse::Version:
        std::printf("Skelvander %s\n", VASK_BUILD_VERSION);
        return 0;
    case Vask::HostOptions::Parse::Error:
        std::fprintf(stderr, "skelvander: %s\n", error.c_str());
        return 2;
    case Vask::HostOptions::Parse::Run:
        break;
    }
    // One copy of the game a documents folder, decided before anything in the game's folders is
    // read, written or removed; held until main returns, after the controller has written
    // everything.
    const auto documents = Vask::AppController::LockDocuments();
    if (!documents.message.empty())
        std::fprintf(stderr, "skelvander: %s\n", documents.message.c_str());
    if (!documents.MayRun())
    {
        if (!options.headless)
            Vask::AppController::ShowDocumentsLockError(documents);
        return 1;
    }
    // The services SDK starts under the lock: its start makes its folders and empties its
    // temporary folder, which a running copy may be using. Without the bundle's folder the game
    // stops at its start and says why; the SDK, which reads the bundle's information at launch,
    // is not started for it.
    std::error_code noBundle;
    if (std::filesystem::is_directory(Vask::PlatformEnvironment::BundleDir(), noBundle))
        Vask::TesselBaseCore::getInstance();
    // The services SDK's lines of the start, held back until now, show in a verbose run only.
    Vask::TesselLogImpl::setConsoleLevel(options.verbose ? Vask::TESSEL_LOG_VERBOSE : Vask::TESSEL_LOG_ERROR);
    std::FILE* results = SeparateGameLog(options.verbose);
    if (options.headless)
    {
        // No sound device either: SDL's silent driver, unless one was asked for.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (!options.servicesServer.empty())
        AimServicesAt(options.servicesServer);
    // Before SDL starts, so its audio and video leave SIGINT and SIGTERM to the host's loop.
    Vask::TerminationSignals::Install();
    // Before the display opens (VASK_KEEP_DRIVER_MEMORY=1 keeps the driver's per-frame memory).
    Vask::AppServices::PrepareProcess();
    Vask::AppController controller(
        options, Vask::AppEntryPoints{Vask::AppMain, Vask::AppExit, ServicesIdle, Vask::AppReadyToStart});
    controller.SetResultStream(results);
    return controller.Run();
}
