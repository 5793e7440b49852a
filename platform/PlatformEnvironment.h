#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vask
{

// The answers of the platform's bundle, folder, locale, screen, device and reachability
// services on this port. Each answer has a default taken from the environment or a fixed
// stand-in value, and a setter the host calls from its command-line flags (tests call them
// too). Thread-safe.
class PlatformEnvironment
{
  public:
    struct ReachabilityFlags
    {
        bool reachable = false;
        bool connectionRequired = false;
        bool transient = false;

        bool operator==(const ReachabilityFlags&) const = default;
    };

    // $<variable>/skelvander when the variable names an absolute folder (a relative value is
    // ignored), else $HOME/<underHome>/skelvander: XdgFolder("XDG_DATA_HOME", ".local/share").
    static std::string XdgFolder(const char* variable, const char* underHome);

    // The application bundle (resources): the folder set with SetBundleDir, else $VASK_BUNDLE_DIR,
    // else the installed data folder beside the executable ("<bin>/../share/skelvander") when it
    // exists, else "<folder of the executable>/../bundle" when it exists, else the build tree's
    // bundle folder for a program inside that build tree, else the installed data folder (which a
    // missing-bundle error then names). No trailing "/". An empty argument restores the default.
    static std::string BundleDir();
    static void SetBundleDir(const std::string& folder);

    // The documents folder: the folder set with SetDocumentsDir, else $XDG_DATA_HOME/skelvander,
    // else $HOME/.local/share/skelvander. No trailing "/". An empty argument restores the default.
    static std::string DocumentsDir();
    static void SetDocumentsDir(const std::string& folder);

    // The caches folder: the folder set with SetCachesDir, else $XDG_CACHE_HOME/skelvander, else
    // $HOME/.cache/skelvander. No trailing "/". An empty argument restores the default.
    static std::string CachesDir();
    static void SetCachesDir(const std::string& folder);

    // The user's preferred languages, most preferred first, as lower-case language codes ("de",
    // "fr"): the entries of $LANGUAGE, then the language of the locale named by $LC_ALL, else
    // $LC_MESSAGES, else $LANG. The "C" and "POSIX" locales name no language; the list is never
    // empty ("en" when nothing names a language). SetPreferredLanguages overrides the
    // environment; an empty list restores it.
    static std::vector<std::string> PreferredLanguages();
    static void SetPreferredLanguages(const std::vector<std::string>& languages);
    // The language code of a locale or language name ("de_DE.UTF-8" gives "de"); empty when it
    // names none.
    static std::string LanguageOfLocale(const std::string& locale);

    // A string entry of the bundle's information file "Info.json" (a JSON object; a number
    // entry is given as its text); none when the file, the entry or a usable value is missing.
    static std::optional<std::string> BundleInfoString(const std::string& key);

    // The physical display in pixels as seen in portrait (width the shorter side). Default
    // 320 x 480; a size given in landscape (480 x 320) is stored as its portrait form.
    // Non-positive sizes are refused.
    static bool SetDisplaySize(int width, int height);
    static int DisplayWidth();
    static int DisplayHeight();

    // The status-bar orientation at start-up (1..4). Default 3, a landscape orientation.
    static void SetStartupOrientation(int orientation);
    static int StartupOrientation();

    // The machine identifier. Default "linux-" followed by the machine name of uname.
    static std::string MachineIdentifier();
    static void SetMachineIdentifier(const std::string& identifier);

    // The content server the game's update check asks (--content-server); empty: the bundle's
    // configuration names it, and a bundle that names none makes no check.
    static std::string ContentServer();
    static void SetContentServer(const std::string& url);

    // The system version string. Default the release of uname.
    static std::string SystemVersion();
    static void SetSystemVersion(const std::string& version);

    // The reachability flags of the default route. No network traffic is made: the answer is
    // the fixed one last set with SetReachability (by default readable flags that say "not
    // reachable"), or, after ReadReachabilityFromRoutes, read from the machine's routing state on
    // every call (DefaultRoute: reachable over a default route whose interface is up; a routing
    // table that cannot be read gives none). None means the flags cannot be read.
    static std::optional<ReachabilityFlags> Reachability();
    // Fixes the answer. A change of the answer calls every observer, on the caller's thread, after
    // the answer is set.
    static void SetReachability(std::optional<ReachabilityFlags> flags);
    // Answers from the routing state under `root` ("/" when empty) from now on.
    static void ReadReachabilityFromRoutes(const std::string& root);
    // The page the network test requests to confirm a connection (the configured content or
    // services server); empty, the default: no request is made.
    static std::string NetworkProbePage();
    static void SetNetworkProbePage(const std::string& url);
    // Observers of reachability changes; the id (never 0) removes one.
    static uint64_t AddReachabilityObserver(std::function<void()> observer);
    static void RemoveReachabilityObserver(uint64_t id);

    // Opening a URL is handed to the installed opener; without one nothing opens it and the
    // answer is false. No command is ever run.
    static bool OpenURL(const std::string& url);
    static void SetURLOpener(std::function<bool(const std::string&)> opener);

    static void SetIdleTimerDisabled(bool disabled);
    static bool IsIdleTimerDisabled();

    // Whether the local Game Center player is signed in. Default true.
    static void SetLocalPlayerSignedIn(bool signedIn);
    static bool IsLocalPlayerSignedIn();

    // The local calendar time: the pinned time when one is set (the host's --local-time), else
    // the system's local time now.
    static std::tm LocalTime();
    // Pins the local time; an empty value restores the system's clock.
    static void SetLocalTime(std::optional<std::tm> time);

    // Every setting back to its default (tests).
    static void Reset();
};

} // namespace Vask
