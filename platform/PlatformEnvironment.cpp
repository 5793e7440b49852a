/*
 * Keeps one process-wide set of platform settings and answers queries from it, falling back to
 * environment variables, uname or the system clock where nothing was set. The settings sit in a
 * single State behind gMutex: setters store under the lock, and getters copy a value out under it,
 * so callers hold no reference into the state. Defaults for folders, languages and device strings
 * are worked out afresh on each call, after the lock is released. Reachability comes either from
 * fixed flags or from the routing state under a root. Observers and the URL opener are copied
 * first and called without the lock.
 */
#include "platform/PlatformEnvironment.h"

#include "platform/DefaultRoute.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#ifndef VASK_BUILD_BUNDLE_DIR
#define VASK_BUILD_BUNDLE_DIR ""
#endif

namespace Vask
{

namespace
{

// An unset value is marked in one of two ways. For the folders and the language list, empty means
// "use the default"; for the optional members only nullopt does, so an empty string stored there
// is a real answer.
struct State
{
    std::string bundleDir;
    std::string documentsDir;
    std::string cachesDir;
    std::vector<std::string> languages;
    int displayWidth = 320;
    int displayHeight = 480;
    int startupOrientation = 3;
    std::optional<std::string> machineIdentifier;
    std::optional<std::string> systemVersion;
    std::string contentServer;
    // The outer optional tells whether the flags can be read at all, the inner flags what they
    // say. The initial value is therefore "readable, not reachable", which differs from nullopt.
    std::optional<PlatformEnvironment::ReachabilityFlags> reachability =
        PlatformEnvironment::ReachabilityFlags{};
    // Set: the answer comes from the routing state under this root instead.
    std::optional<std::string> routingRoot;
    std::string networkProbePage;
    // Pairs of id and callback in the order they were added, which is also the order they are
    // called in.
    std::vector<std::pair<uint64_t, std::function<void()>>> reachabilityObservers;
    uint64_t lastReachabilityObserver = 0;
    std::function<bool(const std::string&)> urlOpener;
    bool idleTimerDisabled = false;
    bool localPlayerSignedIn = true;
    std::optional<std::tm> localTime;
};

// Guards everything TheState returns. It is not recursive, so code holding it must not call a
// public method of PlatformEnvironment or any callback.
std::mutex gMutex;

// The caller must hold gMutex for as long as it uses the reference. A static inside the function
// is built on first use, so a static initialiser elsewhere can already call a setter.
State& TheState()
{
    static State state;
    return state;
}

// An unset variable and one set to nothing both give an empty string, so callers test only for
// empty.
std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool IsDirectory(const std::string& path)
{
    // stat follows symbolic links, so a link to a folder counts as a folder.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ExecutableDir()
{
    char buffer[4096];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return std::string();
    std::string path(buffer, size_t(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string DropTrailingSlashes(std::string path)
{
    // The size test keeps the root folder: "/data//" becomes "/data", while "/" stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Tries the candidates from most to least explicit. The folder from the environment is taken
// without checking that it exists, so a mistyped one shows up as a missing bundle rather than
// being replaced silently by another.
std::string DefaultBundleDir()
{
    std::string fromEnv = Env("VASK_BUNDLE_DIR");
    if (!fromEnv.empty())
        return DropTrailingSlashes(fromEnv);
    std::string exeDir = ExecutableDir();
    if (exeDir.empty())
        return std::string();
    // An installed program: its prefix's data folder (the prefix may have moved since).
    const std::string installed = exeDir + "/" VASK_INSTALLED_BUNDLE_DIR;
    if (IsDirectory(installed))
        return installed;
    if (IsDirectory(exeDir + "/../bundle"))
        return exeDir + "/../bundle";
    // The build's bundle only for a program inside that build folder: an installed or moved
    // program never reads a build folder that happens to be at the compiled-in place.
    const std::string build = VASK_BUILD_BUNDLE_DIR;
    // The build root is the parent of the bundle folder. With "/b/out/bundle" it is "/b/out": a
    // program in "/b/out" or "/b/out/bin" matches, but one in "/b/output" does not, because the
    // prefix is compared with its closing slash.
    const size_t slash = build.rfind('/');
    const std::string buildRoot = slash == std::string::npos ? std::string() : build.substr(0, slash);
    if (!buildRoot.empty() &&
        (exeDir == buildRoot || exeDir.compare(0, buildRoot.size() + 1, buildRoot + "/") == 0))
        return build;
    return installed;
}

// A folder set by a flag, else its default.
std::string SetOrDefault(std::string State::*field, const std::string& fallback)
{
    {
        // `field` picks the member of State to read, so the documents and caches folders share
        // this code. The fallback has already been worked out by the caller, outside the lock.
        std::lock_guard<std::mutex> lock(gMutex);
        if (!(TheState().*field).empty())
            return TheState().*field;
    }
    return fallback;
}

void SetFolder(std::string State::*field, const std::string& folder)
{
    std::lock_guard<std::mutex> lock(gMutex);
    TheState().*field = folder.empty() ? folder : DropTrailingSlashes(folder);
}

std::vector<std::string> LanguagesFromEnvironment()
{
    // The first non-empty variable decides alone. If LC_ALL is "C", LANG is not consulted even
    // when it names a language.
    std::string locale = Env("LC_ALL");
    if (locale.empty())
        locale = Env("LC_MESSAGES");
    if (locale.empty())
        locale = Env("LANG");
    std::string localeLanguage = PlatformEnvironment::LanguageOfLocale(locale);

    std::vector<std::string> result;
    // Keeps the first place of a language and drops repeats and entries that name none. LANGUAGE
    // "fr:de_AT:de" under LANG "de_DE.UTF-8" gives "fr", "de".
    auto add = [&result](const std::string& language)
    {
        if (!language.empty() && std::find(result.begin(), result.end(), language) == result.end())
            result.push_back(language);
    };
    // As with message catalogues, the list in LANGUAGE counts only under a real locale.
    if (!localeLanguage.empty())
    {
        std::stringstream list(Env("LANGUAGE"));
        std::string entry;
        while (std::getline(list, entry, ':'))
            add(PlatformEnvironment::LanguageOfLocale(entry));
    }
    // The locale's own language comes last, as the fallback behind the LANGUAGE list; if that list
    // already holds it, it keeps its earlier place.
    add(localeLanguage);
    if (result.empty())
        result.push_back("en");
    return result;
}

utsname Uname()
{
    // A failed call leaves zeroed fields, so the callers read empty strings instead of undefined
    // bytes.
    utsname info{};
    if (uname(&info) != 0)
        info = utsname{};
    return info;
}

} // namespace

std::string PlatformEnvironment::LanguageOfLocale(const std::string& locale)
{
    // Cuts at the first territory, charset, modifier or hyphen mark; without one, `end` is npos
    // and the whole name is taken. "pt-BR" gives "pt". "C.UTF-8" is cut to "C", and that fails the
    // length test, as does "POSIX" with five letters.
    size_t end = locale.find_first_of("_.@-");
    std::string language = locale.substr(0, end);
    if (language.size() < 2 || language.size() > 3)
        return std::string();
    for (char& c : language)
    {
        // Compares against ASCII ranges instead of using the C library's character functions, so
        // the result does not depend on the process's current locale.
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        else if (c < 'a' || c > 'z')
            return std::string();
    }
    return language;
}

std::string PlatformEnvironment::XdgFolder(const char* variable, const char* underHome)
{
    std::string xdg = Env(variable);
    // The base directory rules ignore a relative value.
    if (!xdg.empty() && xdg[0] == '/')
        return DropTrailingSlashes(xdg) + "/skelvander";
    std::string home = Env("HOME");
    // Without HOME the path is relative to the working directory, for example
    // "./.cache/skelvander".
    return (home.empty() ? std::string(".") : DropTrailingSlashes(home)) + "/" + underHome + "/skelvander";
}

std::string PlatformEnvironment::BundleDir()
{
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (!TheState().bundleDir.empty())
            return TheState().bundleDir;
    }
    return DefaultBundleDir();
}

void PlatformEnvironment::SetBundleDir(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(gMutex);
    TheState().bundleDir = folder.empty() ? folder : DropTrailingSlashes(folder);
}

std::string PlatformEnvironment::DocumentsDir()
{
    return SetOrDefault(&State::documentsDir, XdgFolder("XDG_DATA_HOME", ".local/share"));
}

void PlatformEnvironment::SetDocumentsDir(const std::string& folder)
{
    SetFolder(&State::documentsDir, folder);
}

std::string PlatformEnvironment::CachesDir()
{
    return SetOrDefault(&State::cachesDir, XdgFolder("XDG_CACHE_HOME", ".cache"));
}

void PlatformEnvironment::SetCachesDir(const std::string& folder)
{
    SetFolder(&State::cachesDir, folder);
}

std::vector<std::string> PlatformEnvironment::PreferredLanguages()
{
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (!TheState().languages.empty())
            return TheState().languages;
    }
    return LanguagesFromEnvironment();
}

void PlatformEnvironment::SetPreferredLanguages(const std::vector<std::string>& languages)
{
    // Entries are reduced to language codes before they are stored, and those that name none are
    // dropped. If nothing is left, the stored list is empty and the environment decides again.
    // Unlike the environment's list, repeats are kept.
    std::vector<std::string> clean;
    for (const auto& language : languages)
    {
        std::string code = LanguageOfLocale(language);
        if (!code.empty())
            clean.push_back(code);
    }
    std::lock_guard<std::mutex> lock(gMutex);
    TheState().languages = clean;
}

bool PlatformEnvironment::SetDisplaySize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    std::lock_guard<std::mutex> lock(gMutex);
    // Sorting the two sides makes the stored form portrait whichever way round they come: 1024 x
    // 768 is kept as width 768, height 1024.
    TheState().displayWidth = std::min(width, height);
    TheState().displayHeight = std::max(width, height);
    return true;
}

int PlatformEnvironment::DisplayWidth()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return TheState().displayWidth;
}

int PlatformEnvironment::DisplayHeight()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return TheState().displayHeight;
}

void PlatformEnvironment::SetStartupOrientation(int orientation)
{
    std::lock_guard<std::mutex> lock(gMutex);
    TheState().startupOrientation = orientation;
}

int PlatformEnvironment::StartupOrientation()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return TheState().startupOrientation;
}

std::string PlatformEnvironment::MachineIdentifier()
{
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // Tests for a value and not for emptiness: an identifier set to "" is returned as "", and
        // only Reset brings the default back. SystemVersion works the same way.
        if (TheState().machineIdentifier)
            return *TheState().machineIdentifier;
    }
    return "linux-" + std::string(Uname().machine);
}

void PlatformEnvironment::SetMachineIdentifier(const std::string& identifier)
{
    std::lock_guard<std::mutex> lock(gMutex);
    TheState().machineIdentifier = identifier;
}

std::string PlatformEnvironment::ContentServer()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return TheState().contentServer;
}

void PlatformEnvironment::SetContentServer(const std::string& url)
{
    std::lock_guard<std::mutex> lock(gMutex);
    TheState().contentServer = url;
}

std::string PlatformEnvironment::SystemVersion()
{
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (TheState().systemVersion)
            return *TheState().systemVersion;
    }
    return std::string(Uname().release);
}

void PlatformEnvironment::SetSystemVersion(const std::string& version)
{
    std::lock_guard<std::mutex> lock(gMutex);
    TheState().systemVersion = version;
}

std::optional<PlatformEnvironment::ReachabilityFlags> PlatformEnvironment::Reachability()
{
    // The root is copied so that the routing state is read without the lock, and other threads'
    // getters need not wait for it.
    std::string root;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (!TheState().routingRoot)
            return TheState().reachability;
        root = *TheState().routingRoot;
    }
    std::optional<bool> up = DefaultRoute::IsUp(root);
    if (!up)
        return std::nullopt;
    // The routes tell only whether the default route is up, so the other two flags are false.
    return ReachabilityFlags{*up, false, false};
}

namespace
{

// Changes the source of the reachability answer and tells the observers when it changed.
void SetReachabilitySource(std::optional<PlatformEnvironment::ReachabilityFlags> flags,
                           std::optional<std::string> routingRoot)
{
    std::vector<std::function<void()>> observers;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        State& state = TheState();
        // Compares the source, not the resulting answer. Setting the same flags or root twice is
        // silent, but going from fixed flags to routes notifies even if both say "not reachable".
        // A change in the routing state itself calls nobody; it is seen at the next Reachability
        // call.
        if (state.reachability == flags && state.routingRoot == routingRoot)
            return;
        state.reachability = flags;
        state.routingRoot = std::move(routingRoot);
        for (const auto& entry : state.reachabilityObservers)
            observers.push_back(entry.second);
    }
    // Runs on copies after the lock is released, so an observer may call Reachability or add and
    // remove observers without deadlock. One removed by another observer during this round is
    // still called from the copy.
    for (const auto& observer : observers)
        observer();
}

} // namespace

void PlatformEnvironment::SetReachability(std::optional<ReachabilityFlags> flags)
{
    SetReachabilitySource(flags, std::nullopt);
}

void PlatformEnvironment::ReadReachabilityFromRoutes(const std::string& root)
{
    // The fixed flags go back to their default here, so they compare equal when the same root is
    // set again.
    SetReachabilitySource(ReachabilityFlags{}, root.empty() ? std::string("/") : root);
}

std::string PlatformEnvironment::NetworkProbePage()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return TheState().networkProbePage;
}

void PlatformEnvironment::SetNetworkProbePage(const std::string& url)
{
    std::lock_guard<std::mutex> lock(gMutex);
    TheState().networkProbePage = url;
}

uint64_t PlatformEnvironment::AddReachabilityObserver(std::function<void()> observer)
{
    std::lock_guard<std::mutex> lock(gMutex);
    State& state = TheState();
    // The counter is raised before use, so the first id is 1 and 0 can stand for "no observer".
    state.reachabilityObservers.emplace_back(++state.lastReachabilityObserver, std::move(observer));
    return state.lastReachabilityObserver;
}

void PlatformEnvironment::RemoveReachabilityObserver(uint64_t id)
{
    std::lock_guard<std::mutex> lock(gMutex);
    auto& observers = TheState().reachabilityObservers;
    // An unknown id matches nothing and leaves the list as it was.
    observers.erase(std::remove_if(observers.begin(), observers.end(),
                                   [id](const auto& entry) { return entry.first == id; }),
                    observers.end());
}

bool PlatformEnvironment::OpenURL(const std::string& url)
{
    // Copied out so that the opener runs without the lock: it may call back into this class, and a
    // slow one blocks nobody else.
    std::function<bool(const std::string&)> opener;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        opener = TheState().urlOpener;
    }
    return opener ? opener(url) : false;
}

void PlatformEnvironment::SetURLOpener(std::function<bool(const std::string&)> opener)
{
    std::lock_guard<std::mutex> lock(gMutex);
    TheState().urlOpener = std::move(opener);
}

void PlatformEnvironment::SetIdleTimerDisabled(bool disabled)
{
    std::lock_guard<std::mutex> lock(gMutex);
    TheState().idleTimerDisabled = disabled;
}

bool PlatformEnvironment::IsIdleTimerDisabled()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return TheState().idleTimerDisabled;
}

void PlatformEnvironment::SetLocalPlayerSignedIn(bool signedIn)
{
    std::lock_guard<std::mutex> lock(gMutex);
    TheState().localPlayerSignedIn = signedIn;
}

bool PlatformEnvironment::IsLocalPlayerSignedIn()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return TheState().localPlayerSignedIn;
}

std::tm PlatformEnvironment::LocalTime()
{
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (TheState().localTime)
            return *TheState().localTime;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // The _r form fills the caller's buffer, where localtime would use one shared by all threads.
    localtime_r(&now, &local);
    return local;
}

void PlatformEnvironment::SetLocalTime(std::optional<std::tm> time)
{
    std::lock_guard<std::mutex> lock(gMutex);
    TheState().localTime = time;
}

void PlatformEnvironment::Reset()
{
    std::lock_guard<std::mutex> lock(gMutex);
    // Replaces the whole state at once: observers and the URL opener are dropped too, observer ids
    // start again at 1, and no observer is told.
    TheState() = State{};
}

} // namespace Vask
