#pragma once

namespace Vask
{

// Names of the application life-cycle notifications the host posts to the default
// NotificationCenter, in the order the events happen. The launch notification may carry the
// launch options (a std::map<std::string, std::string>) as its payload.
namespace ApplicationNotifications
{
inline constexpr const char* kDidFinishLaunching = "ApplicationDidFinishLaunchingNotification";
inline constexpr const char* kDidBecomeActive = "ApplicationDidBecomeActiveNotification";
inline constexpr const char* kWillResignActive = "ApplicationWillResignActiveNotification";
inline constexpr const char* kDidEnterBackground = "ApplicationDidEnterBackgroundNotification";
inline constexpr const char* kWillEnterForeground = "ApplicationWillEnterForegroundNotification";
inline constexpr const char* kWillTerminate = "ApplicationWillTerminateNotification";
} // namespace ApplicationNotifications

} // namespace Vask
