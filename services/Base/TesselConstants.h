/*
 * Gives the services code one spelling for the names, keys and log levels it shares; being inline
 * constexpr, they can be included in many translation units without clashing definitions. The
 * texts are plain char pointers, so compare them by content (through std::string, for example),
 * since == between two of them compares addresses.
 */
#pragma once

// The SDK's process-wide constants: ids, versions, notification names and dictionary keys.
namespace Vask
{

inline constexpr const char* TESSEL_ID = "Tessel";
inline constexpr const char* TESSEL_SDK_VERSION = "1.9.5.0620";
// A literal of its own with the same text as TESSEL_SDK_VERSION: changing one leaves the other as
// it was.
inline constexpr const char* TESSEL_RELEASE_VERSION = "1.9.5.0620";
inline constexpr const char* TESSEL_NOTIFICATION_NETWORK_STATUS_CHANGE =
    "tessel.notification.networkStatusChange";
inline constexpr const char* TESSEL_NOTIFICATION_LANGUAGE_CHANGE = "tessel.notification.languageChange";
inline constexpr const char* TESSEL_NOTIFICATION_COMPONENT_INDEPENDENT_SETUP_FINISHED =
    "tessel.notification.componentIndependentSetupFinished";
inline constexpr const char* TESSEL_DICTIONARY_KEY_REASON_STRING = "reason";
inline constexpr const char* TESSEL_DICTIONARY_KEY_CAUSE_ERROR = "cause";
inline constexpr const char* TESSEL_DICTIONARY_KEY_RESULT_BOOLEAN = "result";
inline constexpr const char* TESSEL_DICTIONARY_KEY_ERROR_OBJECT = "error";
// The result values are the texts "1" and "0", not booleans, although the key's name says boolean.
inline constexpr const char* TESSEL_DICTIONARY_VALUE_RESULT_SUCCESS = "1";
inline constexpr const char* TESSEL_DICTIONARY_VALUE_RESULT_FAILURE = "0";
inline constexpr const char* TESSEL_DICTIONARY_KEY_APPRESUME_FROM_PN = "app.resume.pn";
inline constexpr const char* TESSEL_NOTIFICATION_IDENTITY_PID_INFO_UPDATE =
    "tessel.notification.identity.authenticator.pid.info.update";
inline constexpr const char* TESSEL_NOTIFICATION_IDENTITY_MAIN_AUTHENTICATIOR_CHANGE =
    "tessel.notification.identity.main.authenticator.change";
inline constexpr const char* TESSEL_IDENTITY_DICTIONARY_KEY_PIDMAP_ID = "pidMapId";
inline constexpr const char* TESSEL_HTTP_ERROR_DOMAIN = "HttpError";
inline constexpr const char* TESSEL_OMBRANT_SERVER_ERROR_DOMAIN = "OmbrantServerError";

// Levels of TesselLog.
inline constexpr int TESSEL_LOG_VERBOSE = 100;
inline constexpr int TESSEL_LOG_DEBUG = 200;
inline constexpr int TESSEL_LOG_INFO = 300;
inline constexpr int TESSEL_LOG_WARN = 400;
inline constexpr int TESSEL_LOG_ERROR = 500;
// The highest level, yet not an exit by itself: the component manager logs a refused registration
// with it and then returns to its caller.
inline constexpr int TESSEL_LOG_FATAL = 600;

} // namespace Vask
