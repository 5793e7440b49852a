/*
 * Keeps the environment the user started with, to be handed to child processes while this process
 * changes variables for itself. SetOwn captures the environment before its first change and notes
 * the user's value in a marker variable. Capture turns markers it finds, such as inherited ones,
 * back into the user's values. Get hands out the captured list, or the live environment before a
 * capture.
 */
#include "platform/ChildEnvironment.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

extern char** environ;

namespace Vask
{

namespace
{

const char kMarkerPrefix[] = "VASK_USER_";
// A marker's value: the user's value after this prefix, or kUnset when the user had none.
const char kSetPrefix[] = "set:";
// The prefix keeps an empty value, stored as "set:", apart from no value at all.
const char kUnset[] = "unset";

struct Recorded
{
    bool captured = false;
    std::vector<std::string> entries;
    std::vector<char*> pointers;
};

Recorded& TheRecord()
{
    static Recorded record;
    return record;
}

} // namespace

std::string ChildEnvironment::MarkerOf(const std::string& name)
{
    return kMarkerPrefix + name;
}

void ChildEnvironment::Capture()
{
    // The user's values kept by markers, by variable name (nullopt: the user had none).
    std::map<std::string, std::optional<std::string>> kept;
    std::vector<std::string> markers;
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
    {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        if (equals == std::string::npos)
            continue;
        if (text.compare(0, sizeof kMarkerPrefix - 1, kMarkerPrefix) != 0)
        {
            entries.push_back(text);
            continue;
        }
        markers.push_back(text.substr(0, equals));
        const std::string name = text.substr(sizeof kMarkerPrefix - 1, equals - (sizeof kMarkerPrefix - 1));
        const std::string value = text.substr(equals + 1);
        if (value.compare(0, sizeof kSetPrefix - 1, kSetPrefix) == 0)
            kept[name] = value.substr(sizeof kSetPrefix - 1);
        else
            kept[name] = std::nullopt;
    }

    // Variables with a marker are left out here and put back with the user's value. LANG=en beside
    // VASK_USER_LANG=set:de gives LANG=de; with "unset" LANG is absent.
    Recorded& record = TheRecord();
    record.entries.clear();
    for (const std::string& entry : entries)
        if (kept.count(entry.substr(0, entry.find('='))) == 0)
            record.entries.push_back(entry);
    for (const auto& [name, value] : kept)
        if (value)
            record.entries.push_back(name + "=" + *value);
    // The pointers lead into the strings of entries, so they are taken once that list is complete;
    // growing it could move the strings. The next Capture invalidates them.
    record.pointers.clear();
    for (std::string& entry : record.entries)
        record.pointers.push_back(entry.data());
    record.pointers.push_back(nullptr);
    record.captured = true;
    for (const std::string& marker : markers)
        unsetenv(marker.c_str());
}

void ChildEnvironment::SetOwn(const std::string& name, const std::string& value)
{
    if (!TheRecord().captured)
        Capture();
    const std::string marker = MarkerOf(name);
    // Only the first change notes the user's value; a later one would note this process's own.
    if (std::getenv(marker.c_str()) == nullptr)
    {
        const char* user = std::getenv(name.c_str());
        const std::string kept = user != nullptr ? kSetPrefix + std::string(user) : std::string(kUnset);
        setenv(marker.c_str(), kept.c_str(), 1);
    }
    setenv(name.c_str(), value.c_str(), 1);
}

char* const* ChildEnvironment::Get()
{
    const Recorded& record = TheRecord();
    return record.captured ? record.pointers.data() : environ;
}

} // namespace Vask
