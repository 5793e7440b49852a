/*
 * Answers questions about the application and device, and prepares the SDK's folders. The factory
 * builds the component, makes its folders and empties the temporary one before handing it out.
 * Paths are worked out on each call from the core's configuration, whereas the language and bundle
 * id are kept under the instance lock. The carrier provider is shared by the whole process and has
 * a lock of its own. A language change is announced through the notification center after the
 * instance lock is released.
 */
#include "services/Base/TesselApplicationEnvironmentImpl.h"

#include "platform/AtomicFile.h"
#include "platform/PlatformEnvironment.h"
#include "platform/Preferences.h"
#include "platform/services/NotificationCenter.h"
#include "services/Base/TesselBaseCore.h"
#include "services/Base/TesselConstants.h"
#include "services/Base/TesselLog.h"
#include "services/Base/TesselUtility.h"

#include <arpa/inet.h>
#include <cstring>
#include <filesystem>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/utsname.h>
#include <unicode/uloc.h>

namespace Vask
{

namespace
{

constexpr const char* kVendorIdKey = "TesselIdentifierForVendor";

std::mutex gProviderLock;

// Allocated once and never deleted, so it stays usable while static objects are destroyed at exit.
// Callers hold gProviderLock while touching the reference.
TesselCarrierProvider& Provider()
{
    static auto* provider = new TesselCarrierProvider;
    return *provider;
}

// Walks ICU's null-terminated list and compares exactly, so case matters: "en" is found but "EN"
// is not.
bool IsIsoLanguage(const std::string& code)
{
    for (const char* const* language = uloc_getISOLanguages(); language && *language; ++language)
        if (code == *language)
            return true;
    return false;
}

// Pads with zeros to three characters: "1" becomes "001" and an empty code "000". Longer codes
// pass unchanged.
std::string PadLeft(const std::string& code)
{
    std::string padded = code;
    while (padded.size() < 3)
        padded = "0" + padded;
    return padded;
}

// Treats a missing and an empty value alike, so callers get either a non-empty string or none. The
// log line names the property, not the bundle key.
std::optional<std::string> BundleString(const char* key, const char* property, const TesselLogSource* source)
{
    std::optional<std::string> value = PlatformEnvironment::BundleInfoString(key);
    if (!value || value->empty())
    {
        TesselLog::getComponent().writeSource(TESSEL_LOG_FATAL, source,
                                              "Expected non-empty string for plist property %@.", property);
        return std::nullopt;
    }
    return value;
}

} // namespace

TesselApplicationEnvironment* TesselApplicationEnvironment::getComponent()
{
    TesselBaseCore* core = TesselBaseCore::getInstance();
    return core ? core->applicationEnvironment() : nullptr;
}

// Starts with the first preferred language, or "en" when the platform lists none. The core is held
// as a bare pointer and is not owned.
TesselApplicationEnvironmentImpl::TesselApplicationEnvironmentImpl(const TesselBaseCore* core) : mCore(core)
{
    std::vector<std::string> languages = PlatformEnvironment::PreferredLanguages();
    mLanguage = languages.empty() ? std::string("en") : languages.front();
}

std::shared_ptr<TesselApplicationEnvironmentImpl>
TesselApplicationEnvironmentImpl::initWithCore(const TesselBaseCore* core)
{
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<TesselApplicationEnvironmentImpl> environment(new TesselApplicationEnvironmentImpl(core));
    if (!environment->makeFolders())
        return nullptr;
    // The folders must exist first, since wipeFolder refuses a path that is not a directory. Its
    // result is ignored, so a failed wipe does not fail the start.
    wipeFolder(environment->getTempPath(), environment.get());
    return environment;
}

// Stops at the first failure, so the documents folder may already exist when false is returned.
// Mode 0700 limits access to the owner.
bool TesselApplicationEnvironmentImpl::makeFolders()
{
    for (const std::string& folder : {getDocumentPath(), getTempPath()})
    {
        if (!MakeDirectories(folder, 0700))
        {
            TesselLog::getComponent().writeSource(TESSEL_LOG_FATAL, this,
                                                  "Cannot create necessary folder for error %@",
                                                  folder + ": " + std::strerror(errno));
            return false;
        }
    }
    return true;
}

// Unlike the factory, this neither empties the temporary folder nor passes on a failure, which
// shows only in the log.
void TesselApplicationEnvironmentImpl::setup()
{
    makeFolders();
}

bool TesselApplicationEnvironmentImpl::wipeFolder(const std::string& folder, const TesselLogSource* source)
{
    namespace fs = std::filesystem;
    if (folder.empty() || folder.front() != '/')
        return false;
    std::error_code error;
    // symlink_status looks at the path itself, so a link that points to a directory is refused as
    // well.
    if (!fs::is_directory(fs::symlink_status(folder, error)))
        return false;
    // The listing is taken first; links are removed as links, never followed.
    std::vector<fs::path> entries;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::none, error), end;
         !error && it != end; it.increment(error))
        entries.push_back(it->path());
    // The iterator lists a directory before its contents, and fs::remove deletes only empty
    // directories, so the list is walked backwards. With "a" and "a/b" listed, "a/b" goes first
    // and then "a".
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    {
        TesselLog::getComponent().writeSource(TESSEL_LOG_VERBOSE, source, "Delete temp file %@",
                                              it->lexically_relative(folder).string());
        fs::remove(*it, error);
    }
    return true;
}

std::optional<std::string> TesselApplicationEnvironmentImpl::getApplicationBundleId()
{
    std::lock_guard<std::mutex> guard(mLock);
    // A failed lookup is not remembered, so the next call reads the bundle and logs again.
    if (!mBundleId)
        mBundleId = BundleString("CFBundleIdentifier", "BundleIdentifier", this);
    return mBundleId;
}

void TesselApplicationEnvironmentImpl::setApplicationBundleId(const std::string& bundleId)
{
    std::lock_guard<std::mutex> guard(mLock);
    // From now on this value hides the bundle's own; even an empty string counts as set.
    mBundleId = bundleId;
}

std::optional<std::string> TesselApplicationEnvironmentImpl::getApplicationName()
{
    return BundleString("CFBundleDisplayName", "BundleDisplayName", this);
}

std::optional<std::string> TesselApplicationEnvironmentImpl::getApplicationVersion()
{
    return BundleString("CFBundleVersion", "BundleVersion", this);
}

std::string TesselApplicationEnvironmentImpl::getApplicationLanguageCode()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mLanguage;
}

void TesselApplicationEnvironmentImpl::setApplicationLanguageCode(const std::string& code)
{
    TesselLog& log = TesselLog::getComponent();
    std::string given = code;
    if (given.empty())
    {
        log.writeSource(TESSEL_LOG_INFO, this,
                        "Set language to device default when parameter is nil or empty string.");
        std::vector<std::string> languages = PlatformEnvironment::PreferredLanguages();
        given = languages.empty() ? std::string("en") : languages.front();
    }
    // Drops region and script: "pt_BR" becomes "pt", and "zh-Hans_CN" becomes "zh-Hans" and then
    // "zh". Without a separator find returns npos and the whole string stays.
    std::string cut = given.substr(0, given.find('_'));
    cut = cut.substr(0, cut.find('-'));
    {
        // The lock ends with this block, before the post. The mutex is not recursive, so an
        // observer reading the language during the post would otherwise deadlock.
        std::lock_guard<std::mutex> guard(mLock);
        // Leaving here also skips the notification, so observers hear only of real changes.
        if (cut == mLanguage)
        {
            log.writeSource(TESSEL_LOG_DEBUG, this, "Setting the same language code %@, skipping assignment",
                            cut);
            return;
        }
        // An unknown code leaves the previous language in force.
        if (!IsIsoLanguage(cut))
        {
            log.writeSource(TESSEL_LOG_FATAL, this, "Unknown language code %@", given);
            return;
        }
        mLanguage = cut;
    }
    NotificationCenter::Default().Post(TESSEL_NOTIFICATION_LANGUAGE_CHANGE, this);
}

std::string TesselApplicationEnvironmentImpl::getDocumentPath()
{
    // Reads the configuration on each call, so the path follows a change of it; without a core,
    // configuration 0 is used.
    return PlatformEnvironment::DocumentsDir() + "/" + TESSEL_ID + "/" +
           TesselBaseCore::configurationToName(mCore ? mCore->configuration() : 0);
}

std::string TesselApplicationEnvironmentImpl::getCachePath()
{
    return PlatformEnvironment::CachesDir() + "/" + TESSEL_ID + "/" +
           TesselBaseCore::configurationToName(mCore ? mCore->configuration() : 0);
}

std::string TesselApplicationEnvironmentImpl::getTempPath()
{
    return getCachePath() + "/temp";
}

void TesselApplicationEnvironmentImpl::setCarrierProvider(TesselCarrierProvider provider)
{
    std::lock_guard<std::mutex> guard(gProviderLock);
    // Replaces the provider for all instances; an empty function removes it.
    Provider() = std::move(provider);
}

// Joins country and network codes, three digits each at least: "262" and "1" give "262001". A
// missing part counts as "000".
std::string TesselApplicationEnvironmentImpl::carrierIdentifier(const std::optional<TesselCarrierInfo>& info)
{
    std::string country = info && info->mobileCountryCode ? PadLeft(*info->mobileCountryCode) : "000";
    std::string network;
    bool noNetwork = !info || !info->mobileNetworkCode || info->mobileNetworkCode->empty();
    // This one carrier name gets a fixed network code when its own is missing or empty. Other
    // carriers with an empty code reach PadLeft and get "000".
    if (noNetwork && info && info->carrierName == std::string("Verizon"))
        network = "012";
    else if (!info || !info->mobileNetworkCode)
        network = "000";
    else
        network = PadLeft(*info->mobileNetworkCode);
    return country + network;
}

std::string TesselApplicationEnvironmentImpl::getCarrier()
{
    TesselCarrierProvider provider;
    {
        std::lock_guard<std::mutex> guard(gProviderLock);
        // The provider is copied so that it runs outside the lock; it may then be slow or install
        // another provider without blocking itself.
        provider = Provider();
    }
    std::string carrier = carrierIdentifier(provider ? provider() : std::nullopt);
    TesselLog::getComponent().writeSource(TESSEL_LOG_DEBUG, this, "Carrier identifier [mccCode][mncCode]: %@",
                                          carrier);
    return carrier;
}

std::string TesselApplicationEnvironmentImpl::getDeviceString()
{
    struct utsname names = {};
    // A failed uname gives an empty string rather than a placeholder model.
    if (uname(&names) != 0)
        return std::string();
    return names.machine;
}

std::string TesselApplicationEnvironmentImpl::getIPAddress()
{
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return "127.0.0.1";
    std::string address;
    for (struct ifaddrs* entry = list; entry; entry = entry->ifa_next)
    {
        // An interface may have no address, so the null test has to come before the family is
        // read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        auto* ipv4 = reinterpret_cast<const struct sockaddr_in*>(entry->ifa_addr);
        if (!inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text))
            continue;
        if (std::strcmp(text, "0.0.0.0") == 0 || std::strcmp(text, "127.0.0.1") == 0)
            continue;
        // Later addresses overwrite earlier ones until en0 ends the search. If en0 has no usable
        // address, the last usable one in the list wins.
        address = text;
        if (entry->ifa_name && std::strcmp(entry->ifa_name, "en0") == 0)
            break;
    }
    freeifaddrs(list);
    return address.empty() ? std::string("127.0.0.1") : address;
}

std::optional<std::string> TesselApplicationEnvironmentImpl::getIdentifierForVendor()
{
    // Held from the lookup to the write, so two threads using this instance cannot create
    // different ids.
    std::lock_guard<std::mutex> guard(mLock);
    Preferences& preferences = Preferences::Shared();
    std::optional<Preferences::Value> stored = preferences.Get(kVendorIdKey);
    // A stored value that is not a string, or is empty, is passed over and replaced by a new id.
    if (stored)
        if (const std::string* text = std::get_if<std::string>(&*stored); text && !text->empty())
            return *text;
    std::string fresh = TesselUtility::createUUIDString();
    // Nothing is stored in this case, so a later call tries again.
    if (fresh.empty())
        return std::nullopt;
    preferences.Set(kVendorIdKey, fresh);
    preferences.Synchronize();
    return fresh;
}

} // namespace Vask
