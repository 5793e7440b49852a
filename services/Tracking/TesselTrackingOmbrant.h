#pragma once

#include <string>

namespace Vask
{

// The back end's tracking event numbers: which open and end a session, and their names.
class TesselTrackingOmbrant
{
  public:
    // 10000-10004, 10007, 10009, 10010 and 10012.
    static bool isSessionStartEventType(int eventType);
    // 20003.
    static bool isSessionEndEventType(int eventType);
    // The name of the number, "EVT_UNDEFINED" for -1, "UNDEFINED_ENUM" for numbers without one.
    static std::string getStringNameForOmbrantTrackingEventType(int eventType);
    // Number of named event numbers, -1 included.
    static int eventNameCount();
};

} // namespace Vask
