/*
 * Computes an integer build number from a dotted version and formats the bundle's information JSON
 * by hand. The two steps share no state: the JSON writer takes the number as an argument. Bad
 * input throws std::runtime_error.
 */
#include "tools/mkbundle/BundleInfo.h"

#include <sstream>
#include <stdexcept>
#include <vector>

namespace Vask::Bundle
{

namespace
{

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        // The cast keeps UTF-8 bytes from 0x80 up, negative where char is signed, from counting as
        // control characters.
        if (static_cast<unsigned char>(c) < 0x20)
            throw std::runtime_error("bundle information: control character in \"" + text + "\"");
        out += c;
    }
    return out + "\"";
}

} // namespace

int BuildNumberOfVersion(const std::string& version)
{
    std::vector<int> parts;
    std::string part;
    std::stringstream in(version);
    while (std::getline(in, part, '.'))
    {
        // Four digits at most keep std::stoi and the final sum within int.
        if (part.empty() || part.size() > 4 || part.find_first_not_of("0123456789") != std::string::npos)
            throw std::runtime_error("not a version: \"" + version + "\"");
        parts.push_back(std::stoi(part));
    }
    // getline yields no empty last piece for "1.2.", so the trailing dot is tested here;
    // parts.empty() goes first because back() needs a non-empty string.
    if (parts.empty() || parts.size() > 3 || version.back() == '.')
        throw std::runtime_error("not a version: \"" + version + "\"");
    parts.resize(3, 0);
    // A part of 100 would spill over: 1.100.0 would give 20000, the same as 2.0.0.
    if (parts[1] >= 100 || parts[2] >= 100)
        throw std::runtime_error("version parts above 99 have no build number: \"" + version + "\"");
    return parts[0] * 10000 + parts[1] * 100 + parts[2];
}

std::string BuildInfoJson(const std::string& version, int buildNumber)
{
    if (version.empty())
        throw std::runtime_error("bundle information: empty version");
    if (buildNumber < 0)
        throw std::runtime_error("bundle information: negative build number");
    std::ostringstream json;
    json << "{\n"
         << "  \"CFBundleDisplayName\": " << JsonString("Skelvander") << ",\n"
         << "  \"CFBundleIdentifier\": " << JsonString("local.skelvander.game") << ",\n"
         << "  \"CFBundleShortVersionString\": " << JsonString(version) << ",\n"
         << "  \"CFBundleVersion\": " << JsonString(std::to_string(buildNumber)) << ",\n"
         << "  \"TesselConfiguration\": " << JsonString("live") << "\n"
         << "}\n";
    return json.str();
}

} // namespace Vask::Bundle
