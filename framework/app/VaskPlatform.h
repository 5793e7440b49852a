#pragma once

#include "framework/core/TouchTypes.h"

#include <cstdint>
#include <string>

namespace Vask
{

// Where the application's files are, the user's language, the bundle's versions, the display,
// and a few platform services. The answers come from PlatformEnvironment (platform/), whose
// setters the host calls from its flags.

// The bundle's resource folder with a trailing "/".
std::string GetResourceDir();
// The full path of a resource of the bundle, localised, or empty when it does not exist. The
// path is split at its last separator into a folder and a name; the name is looked for as
//   <bundle>/<language>.lproj/<folder>/<name>   the application's language (mLanguage)
//   <bundle>/<folder>/<name>                    resources that are not localised
//   <bundle>/en.lproj/<folder>/<name>           the development language
// and the first that exists is returned. Lookups never leave the bundle: a path with a ".."
// segment gives empty.
std::string GetResourceDir(const std::string& relativePath);
// The documents folder with a trailing "/"; created when missing.
std::string GetDocumentsDir();
// The user's most preferred language ("en", "de", ...).
std::string GetPreferredOSLang();
// The first of the user's preferred languages that the bundle has a localisation folder
// ("<language>.lproj") for; "en" when there is none.
std::string GetPreferredOSLocale();
void SetIdleTimerDisabled(bool disabled);
// The bundle's "CFBundleShortVersionString", or "---" when missing.
std::wstring GetBundleShortVersionString();
// The leading integer of the bundle's "CFBundleVersion" (0 when it has none), or -1 when missing.
int GetBundleVersionInteger();
// Logs "openURL: <url>" and hands the address to the platform's opener; false when nothing
// opened it (this port opens addresses only through an opener the host installs).
bool OpenURL(const char* url);
// Threads bracket platform work with a pool; this port needs none, the handle is a token.
void* CreateAutoReleasePool();
void DestroyAutoReleasePool(void* pool);
// There is no status bar on this port.
void HideStatusBar();
UI_ORIENTATION GetStartupOrientation();
// The display in physical pixels as seen in portrait.
int GetPhysicalDisplayWidth();
int GetPhysicalDisplayHeight();
bool IsConnectedToNetwork();
// The identifier of UTF-8, the text encoding of setting keys and string values.
uint32_t GetApplicationTextEncoding();

} // namespace Vask
