#pragma once

#include <string>

namespace Vask::Bundle
{

inline const char* kInfoName = "Info.json";

// The build number that goes with a version "major.minor.patch": major * 10000 + minor * 100 +
// patch, so later versions get larger numbers. Missing parts count as 0; throws
// std::runtime_error for a version that is not one to three numbers of which minor and patch
// are below 100.
int BuildNumberOfVersion(const std::string& version);

// The bundle's information file: a JSON object with the short version string
// ("CFBundleShortVersionString"), the build number as a string of decimal digits
// ("CFBundleVersion"), the display name and the bundle identifier.
std::string BuildInfoJson(const std::string& version, int buildNumber);

} // namespace Vask::Bundle
