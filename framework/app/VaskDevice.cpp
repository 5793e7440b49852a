/*
 * Answers questions about the device from what PlatformEnvironment reports: a code for the model,
 * a code for the system version, the order of two versions and the state of the network. A code is
 * the position of a string in one of two tables. The only shared state that changes is the cached
 * model code, which must be reset when the machine identifier changes.
 */
#include "framework/app/VaskDevice.h"

#include "platform/NetworkProbe.h"
#include "platform/PlatformEnvironment.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace Vask
{

namespace
{

// The index is the model code, so order matters: VaskGameCenter tests for codes from 3 ("iPod2,1")
// up. MODEL_OTHER must stay equal to the number of entries.
const char* const kModels[] = {"iPod1,1", "iPhone1,1", "iPhone1,2", "iPod2,1",   "iPod3,1", "iPhone2,1",
                               "iPad1,1", "iPhone3,1", "iPod4,1",   "iPhone4,1", "iPad2,1", "i386"};
// The index is the version code, as "4.1" gives 7; VERSION_OTHER must equal the number of entries.
const char* const kVersions[] = {"3.1.3", "3.2", "3.2.1", "3.2.2", "4.0", "4.0.1",
                                 "4.0.2", "4.1", "4.2",   "4.3",   "5.0"};

// -1 means not looked up yet; real codes run from 0 to 12.
std::atomic<int> gDeviceModel{-1};

// The next number field of a dotted version; false when there is none left.
bool NextField(const std::string& text, size_t& pos, long long& value)
{
    if (pos >= text.size())
        return false;
    value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
    {
        // Stops adding digits at ten significant ones, so the value stays below 10,000,000,000 and
        // cannot overflow; further digits are skipped.
        if (value < 1000000000)
            value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    // Skip to the next field.
    while (pos < text.size() && text[pos] != '.')
        ++pos;
    // Steps over the dot. A trailing dot adds no field, so "4." reads like "4".
    if (pos < text.size())
        ++pos;
    return true;
}

} // namespace

VaskDevice* VaskDevice::sharedInstance()
{
    static VaskDevice instance;
    return &instance;
}

bool VaskDevice::connectedToNetwork()
{
    auto flags = PlatformEnvironment::Reachability();
    if (!flags)
    {
        std::printf("Error. Could not recover network reachability flags\n");
        return false;
    }
    bool reachable = flags->reachable;
    bool needsConnection = flags->connectionRequired;
    bool transient = flags->transient;
    // A transient connection is enough by itself; otherwise the route must be reachable without a
    // connection having to be made first.
    const bool routed = (reachable && !needsConnection) || transient;
    // The page is requested only where a server is configured, so a plain start sends nothing;
    // without it the routing state alone answers.
    const std::string page = PlatformEnvironment::NetworkProbePage();
    if (page.empty())
        return routed;
    // Called before the test below, so the page is requested even when routed is false.
    const bool requested = NetworkProbe::Start(page);
    return routed && requested;
}

int VaskDevice::DeviceModelCode(const std::string& machineIdentifier)
{
    for (int i = 0; i < int(std::size(kModels)); ++i)
    {
        if (machineIdentifier == kModels[i])
            return i;
    }
    // Matches are exact, so "iPad2,2" lands here. The code is above the table's, so an unlisted
    // model passes a "from this model on" test.
    return MODEL_OTHER;
}

int VaskDevice::SystemVersionCode(const std::string& version)
{
    for (int i = 0; i < int(std::size(kVersions)); ++i)
    {
        if (version == kVersions[i])
            return i;
    }
    return VERSION_OTHER;
}

int VaskDevice::CompareVersions(const std::string& a, const std::string& b)
{
    size_t pa = 0, pb = 0;
    // Runs until both strings are used up: "4.10" against "4.9" gives 1, "4.2" against "4.2.1"
    // gives -1, and "4.1" equals "4.1.0".
    while (pa < a.size() || pb < b.size())
    {
        long long fa = 0, fb = 0;
        if (!NextField(a, pa, fa))
            fa = 0;
        if (!NextField(b, pb, fb))
            fb = 0;
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    return 0;
}

int VaskDevice::getDeviceModel()
{
    int model = gDeviceModel.load();
    // Two threads may both get here and look the model up; each stores a complete code, so no lock
    // is needed.
    if (model < 0)
    {
        model = DeviceModelCode(PlatformEnvironment::MachineIdentifier());
        gDeviceModel.store(model);
    }
    return model;
}

int VaskDevice::getSystemVersion()
{
    return SystemVersionCode(PlatformEnvironment::SystemVersion());
}

std::string VaskDevice::getDeviceUDID()
{
    // Before 6.0 the device's unique identifier, later the vendor identifier: this port's
    // device answers neither.
    return std::string();
}

void VaskDevice::ResetDeviceModelCache()
{
    gDeviceModel.store(-1);
}

} // namespace Vask
