#include "platform/PlatformEnvironment.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>

// The bundle information reader lives apart from the rest of the environment, so the programs
// that only need the folders (the bundle tools) build without the JSON library.

namespace Vask
{

std::optional<std::string> PlatformEnvironment::BundleInfoString(const std::string& key)
{
    std::string path = BundleDir() + "/Info.json";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json info = nlohmann::json::parse(text.str(), nullptr, false);
    if (info.is_discarded() || !info.is_object())
    {
        std::printf("Unable to read the bundle information file %s: not a JSON object\n", path.c_str());
        return std::nullopt;
    }
    auto it = info.find(key);
    if (it == info.end())
        return std::nullopt;
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_number())
        return it->dump();
    return std::nullopt;
}

} // namespace Vask
