/*
 * Keeps achievement percentages in one JSON object on disk, with no copy in memory between calls.
 * A report reads the whole file, changes one entry and writes everything back; a reset writes an
 * empty object without reading. The public methods take gMutex and then call Load and Save, which
 * do no locking themselves.
 */
#include "platform/LocalGameCenter.h"

#include "platform/AtomicFile.h"
#include "platform/PlatformEnvironment.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <mutex>

namespace Vask
{

namespace
{

// Held from Load to Save in a report, so that two threads cannot both read the old file and one
// lose the other's entry. It is not recursive: a method holding it must not call another public
// one.
std::mutex gMutex;

std::optional<std::map<std::string, double>> Load(const std::string& path)
{
    std::string text;
    std::string error;
    const FileRead read = ReadExistingFile(path, LocalGameCenter::kMaxFileSize, text, &error);
    if (read == FileRead::Missing)
        return std::map<std::string, double>();
    if (read != FileRead::Done)
    {
        // Kept as it is: nothing is saved over a file that was not read.
        std::printf("%s\n", error.c_str());
        return std::nullopt;
    }
    // The false turns exceptions off; a syntax error gives a discarded value instead.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        std::printf("Damaged achievements file %s\n", path.c_str());
        return std::nullopt;
    }
    std::map<std::string, double> result;
    for (auto it = doc.begin(); it != doc.end(); ++it)
    {
        // One bad entry refuses the whole file, since a later Save of the remaining entries would
        // erase it.
        if (!it.value().is_number())
        {
            std::printf("Damaged achievements file %s: \"%s\" is not a number\n", path.c_str(),
                        it.key().c_str());
            return std::nullopt;
        }
        result[it.key()] = it.value().get<double>();
    }
    return result;
}

bool Save(const std::string& path, const std::map<std::string, double>& achievements)
{
    // Starts as an object, so that an empty map is written as {} and not as null, which Load would
    // call damaged.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [identifier, percent] : achievements)
        doc[identifier] = percent;
    std::string text = doc.dump(1);
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && !MakeDirectories(path.substr(0, slash)))
        return false;
    std::string error;
    if (!WriteFileAtomically(path, text.data(), text.size(), &error))
    {
        std::printf("%s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string LocalGameCenter::AchievementsPath()
{
    return PlatformEnvironment::DocumentsDir() + "/GameCenterAchievements.json";
}

std::optional<std::map<std::string, double>> LocalGameCenter::LoadAchievements()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return Load(AchievementsPath());
}

bool LocalGameCenter::ReportAchievement(const std::string& identifier, double percentComplete)
{
    std::lock_guard<std::mutex> lock(gMutex);
    std::string path = AchievementsPath();
    // The new percentage replaces the stored one without a comparison: 50 reported after 80 leaves
    // 50.
    auto achievements = Load(path);
    if (!achievements)
        return false;
    (*achievements)[identifier] = percentComplete;
    return Save(path, *achievements);
}

bool LocalGameCenter::ResetAchievements()
{
    std::lock_guard<std::mutex> lock(gMutex);
    // As nothing is loaded, this also replaces a damaged file, after which reports work again.
    return Save(AchievementsPath(), {});
}

} // namespace Vask
