#pragma once

#include <string>

namespace Vask
{

// Device model, system version and network reachability.
class VaskDevice
{
  public:
    enum
    {
        MODEL_OTHER = 12,
        VERSION_OTHER = 11
    };

    static VaskDevice* sharedInstance();

    // Whether the default route is reachable. Where a probe page is configured (a content or
    // services server), that page is requested too and must have been asked for.
    static bool connectedToNetwork();
    // The model code of the machine identifier, computed once and cached.
    static int getDeviceModel();
    // The code of the system version string, looked up on every call.
    static int getSystemVersion();
    // A device identifier; empty when the device offers none (always, on this port).
    static std::string getDeviceUDID();

    // The table lookups: 12 and 11 for identifiers and versions not in the tables.
    static int DeviceModelCode(const std::string& machineIdentifier);
    static int SystemVersionCode(const std::string& version);
    // Compares two dotted versions field by field as numbers (a missing field is 0): <0, 0, >0.
    static int CompareVersions(const std::string& a, const std::string& b);
    // Forgets the cached model code (after the machine identifier was changed).
    static void ResetDeviceModelCache();
};

} // namespace Vask
