/*
 * Finds the application's files and passes on what PlatformEnvironment and VaskDevice report about
 * language, versions, display and network. Resource lookups take the language from gVaskAppBase,
 * check the requested path, then test candidate files in the bundle with stat until one exists.
 * The functions keep no state of their own, so an answer reflects the environment at the time of
 * the call. Missing values become fixed fallbacks such as "en", "---" or -1, which callers can
 * test for.
 */
#include "framework/app/VaskPlatform.h"

#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskDevice.h"
#include "framework/core/PathUtil.h"
#include "framework/core/VaskCommon.h"
#include "platform/PlatformEnvironment.h"

#include <climits>
#include <cstdio>
#include <sys/stat.h>

namespace Vask
{

namespace
{

constexpr uint32_t kTextEncodingUTF8 = 0x08000100;

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// True when no "/"- or "\"-separated segment of the text is "..".
bool StaysInside(const std::string& path)
{
    // An empty last segment, as in "a/", still passes through the loop harmlessly, because start
    // may equal the size. Only a whole segment counts: "a/../b" is refused, while "a/..b" is
    // accepted.
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        start = end + 1;
    }
    return true;
}

// A language code usable as the name of a localisation folder.
bool IsLanguageName(const std::string& language)
{
    // The language becomes part of a path, so the length limit and the character set below keep it
    // to one folder name: no separator and no dot can get in.
    if (language.empty() || language.size() > 16)
        return false;
    for (char c : language)
    {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// The resource in one localisation folder ("" for the resources that are not localised).
std::string Lookup(const std::string& bundle, const std::string& localisation, const std::string& dir,
                   const std::string& name)
{
    // For bundle "B", localisation "de", folder "snd" and name "a.ogg" this builds
    // "B/de.lproj/snd/a.ogg". Empty parts are left out together with their slash.
    std::string path = bundle + "/";
    if (!localisation.empty())
        path += localisation + ".lproj/";
    if (!dir.empty())
        path += dir + "/";
    path += name;
    return Exists(path) ? path : std::string();
}

} // namespace

std::string GetResourceDir()
{
    return PlatformEnvironment::BundleDir() + "/";
}

std::string GetResourceDir(const std::string& relativePath)
{
    // Before the application object exists, "en" stands in for its language.
    std::string language = gVaskAppBase != nullptr ? gVaskAppBase->mLanguage : std::string("en");

    size_t backslash = relativePath.rfind('\\');
    size_t slash = relativePath.rfind('/');
    // npos is the largest size_t, so when only one kind of separator occurs, min picks that one:
    // "img/ui/a.png" gives folder "img/ui" and name "a.png".
    size_t pos = std::min(backslash, slash);
    std::string dir, name;
    if (pos == std::string::npos || pos == 0)
        name = relativePath;
    else
    {
        dir = relativePath.substr(0, pos);
        name = relativePath.substr(pos + 1);
    }
    if (name.empty() || !StaysInside(dir) || !StaysInside(name))
        return std::string();

    std::string bundle = PlatformEnvironment::BundleDir();
    std::string found;
    // A language that fails the check skips only this first lookup; the other two still run.
    if (IsLanguageName(language))
        found = Lookup(bundle, language, dir, name);
    if (found.empty())
        found = Lookup(bundle, "", dir, name);
    if (found.empty())
        found = Lookup(bundle, "en", dir, name);
    return found;
}

std::string GetDocumentsDir()
{
    std::string dir = PlatformEnvironment::DocumentsDir();
    if (!IsDirectory(dir))
        MkDir(dir);
    return dir + "/";
}

std::string GetPreferredOSLang()
{
    return PlatformEnvironment::PreferredLanguages().front();
}

std::string GetPreferredOSLocale()
{
    std::string bundle = PlatformEnvironment::BundleDir();
    for (const auto& language : PlatformEnvironment::PreferredLanguages())
    {
        // The match is exact: a preferred "de-AT" does not find "de.lproj", and the search moves
        // on to the next preferred language.
        if (IsDirectory(bundle + "/" + language + ".lproj"))
            return language;
    }
    return "en";
}

void SetIdleTimerDisabled(bool disabled)
{
    PlatformEnvironment::SetIdleTimerDisabled(disabled);
}

std::wstring GetBundleShortVersionString()
{
    auto version = PlatformEnvironment::BundleInfoString("CFBundleShortVersionString");
    return version ? VaskCommon::UTF8StringToWString(*version) : std::wstring(L"---");
}

int GetBundleVersionInteger()
{
    auto version = PlatformEnvironment::BundleInfoString("CFBundleVersion");
    if (!version)
        return -1;
    // The leading integer, saturated at the limits of int.
    const std::string& text = *version;
    // Parses by hand so that trailing text and long digit runs are harmless: "12.3" gives 12 and
    // "abc" gives 0.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
    {
        value = value * 10 + (text[i++] - '0');
        // Clamping after each digit keeps the next multiplication far from overflowing long long.
        // The limit is one above INT_MAX so that a negative text can still reach INT_MIN; a
        // positive one is cut to INT_MAX below.
        if (value > (long long)INT_MAX + 1)
            value = (long long)INT_MAX + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return int(value);
}

bool OpenURL(const char* url)
{
    // A null address is treated as an empty string, since std::string must not be built from null.
    std::string text = url != nullptr ? url : "";
    std::printf("openURL: %s\n", text.c_str());
    return PlatformEnvironment::OpenURL(text);
}

void* CreateAutoReleasePool()
{
    // The token is a heap int, so each handle has to go back to DestroyAutoReleasePool once.
    return new int(0);
}

void DestroyAutoReleasePool(void* pool)
{
    delete static_cast<int*>(pool);
}

void HideStatusBar() {}

UI_ORIENTATION GetStartupOrientation()
{
    return PlatformEnvironment::StartupOrientation();
}

namespace
{

// A first-generation tablet on a 3.x system reports its screen wrongly: use the phone size.
bool UsesOldTabletSize()
{
    return VaskDevice::getDeviceModel() == 6 && VaskDevice::getSystemVersion() < 4;
}

} // namespace

int GetPhysicalDisplayWidth()
{
    return UsesOldTabletSize() ? 320 : PlatformEnvironment::DisplayWidth();
}

int GetPhysicalDisplayHeight()
{
    return UsesOldTabletSize() ? 480 : PlatformEnvironment::DisplayHeight();
}

bool IsConnectedToNetwork()
{
    return VaskDevice::connectedToNetwork();
}

uint32_t GetApplicationTextEncoding()
{
    return kTextEncodingUTF8;
}

} // namespace Vask
