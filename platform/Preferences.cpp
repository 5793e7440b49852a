/*
 * Holds typed settings in a map in memory and saves them as one JSON file. The constructor loads
 * the file; after that Get, Set, Remove and Contains touch only the map, and changes reach the
 * disk when Synchronize is called. Each value is stored with its type name so that it comes back
 * as the same type. What the load found decides whether later writes are allowed, and write
 * failures are tracked so that they are logged and reported once. A separate mutex guards the slot
 * of the shared store.
 */
#include "platform/Preferences.h"

#include "platform/AtomicFile.h"
#include "platform/PlatformEnvironment.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Vask
{

namespace
{

using nlohmann::json;

// Takes lower-case digits only, the form ValueToJson writes; "c" gives 12 and "C" gives -1.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Wraps the value in an object whose single key names its type, such as {"int": 5}. A bare JSON
// number would not tell whether it was stored as an integer or a double.
json ValueToJson(const Preferences::Value& value)
{
    struct Visitor
    {
        json operator()(const std::string& s) const { return {{"string", s}}; }
        json operator()(int32_t i) const { return {{"int", i}}; }
        json operator()(double d) const { return {{"double", d}}; }
        json operator()(bool b) const { return {{"bool", b}}; }
        json operator()(const Preferences::Blob& b) const
        {
            static const char digits[] = "0123456789abcdef";
            std::string hex;
            for (uint8_t byte : b)
            {
                // High half first: byte 0xAF gives 10 and 15, written "af".
                hex += digits[byte >> 4];
                hex += digits[byte & 15];
            }
            return {{"data", hex}};
        }
    };
    return std::visit(Visitor{}, value);
}

// The reverse of ValueToJson. Anything of another shape gives nullopt, and Load then skips that
// entry and keeps the others.
std::optional<Preferences::Value> JsonToValue(const json& j)
{
    if (!j.is_object() || j.size() != 1)
        return std::nullopt;
    auto it = j.begin();
    const std::string& kind = it.key();
    const json& v = it.value();
    if (kind == "string" && v.is_string())
        return Preferences::Value(v.get<std::string>());
    if (kind == "int" && v.is_number_integer())
    {
        // Read in 64 bits first, so that 2147483648 is refused instead of being cut to a negative
        // number.
        auto n = v.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX)
            return std::nullopt;
        return Preferences::Value(int32_t(n));
    }
    if (kind == "double" && v.is_number())
        return Preferences::Value(v.get<double>());
    if (kind == "bool" && v.is_boolean())
        return Preferences::Value(v.get<bool>());
    if (kind == "data" && v.is_string())
    {
        const std::string& hex = v.get_ref<const std::string&>();
        // Each byte takes two digits, so an even length also keeps hex[i + 1] below inside the
        // string.
        if (hex.size() % 2 != 0)
            return std::nullopt;
        Preferences::Blob blob;
        for (size_t i = 0; i < hex.size(); i += 2)
        {
            int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            blob.push_back(uint8_t(hi * 16 + lo));
        }
        return Preferences::Value(std::move(blob));
    }
    return std::nullopt;
}

std::unique_ptr<Preferences>& SharedSlot()
{
    static std::unique_ptr<Preferences> shared;
    return shared;
}

std::mutex& SharedMutex()
{
    static std::mutex m;
    return m;
}

} // namespace

// Members are initialised in the order the class declares them, so mDirectory must stay declared
// before mPath, which is built from it; `directory` has been moved from by then.
Preferences::Preferences(std::string directory)
    : mDirectory(std::move(directory)), mPath(mDirectory + "/preferences.json")
{
    RemoveStaleTemporaries(mDirectory);
    Load();
}

std::string Preferences::DefaultDirectory()
{
    return PlatformEnvironment::XdgFolder("XDG_CONFIG_HOME", ".config");
}

Preferences& Preferences::Shared()
{
    std::lock_guard<std::mutex> lock(SharedMutex());
    auto& slot = SharedSlot();
    if (!slot)
        slot = std::make_unique<Preferences>(DefaultDirectory());
    return *slot;
}

void Preferences::SetSharedDirectory(const std::string& directory)
{
    // The slot owns the store, so the one held before is destroyed here: a reference obtained from
    // Shared is valid only until this call.
    std::lock_guard<std::mutex> lock(SharedMutex());
    SharedSlot() = std::make_unique<Preferences>(directory);
}

// Called only by the constructor, before another thread can know the object, and so takes no lock.
void Preferences::Load()
{
    std::string text;
    const FileRead read = ReadExistingFile(mPath, kMaxFileSize, text, &mLastError);
    if (read == FileRead::Missing)
        return; // no store yet
    if (read == FileRead::Failed)
    {
        // Only a missing store starts afresh: this one is left for a later run to read.
        mLoadProblem.mKind = LoadProblem::UNREADABLE;
        mKeepFile = true;
        std::fprintf(stderr, "%s\n", mLastError.c_str());
        return;
    }
    // Stays null unless the read is Done. Parsing runs with exceptions off, so bad JSON gives a
    // discarded value that the test below catches.
    json doc;
    if (read == FileRead::Done)
        doc = json::parse(text, nullptr, false);
    else
        std::fprintf(stderr, "%s\n", mLastError.c_str()); // too large to be a store: damaged
    if (read != FileRead::Done || doc.is_discarded() || !doc.is_object())
    {
        // Keep the damaged file for inspection; the next write starts a fresh one beside it.
        mLoadProblem = {LoadProblem::DAMAGED, MoveDamagedFileAside(mPath)};
        // An empty mKeptAs means the damaged file is still in place, so Synchronize must not write
        // over it.
        mKeepFile = mLoadProblem.mKeptAs.empty();
        mLastError = mKeepFile ? "Damaged preferences file could not be moved aside: " + mPath
                               : "Damaged preferences file moved to " + mLoadProblem.mKeptAs;
        std::fprintf(stderr, "%s\n", mLastError.c_str());
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
    {
        if (auto value = JsonToValue(it.value()))
            mValues.emplace(it.key(), std::move(*value));
    }
}

Preferences::LoadProblem Preferences::GetLoadProblem() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLoadProblem;
}

std::optional<Preferences::Value> Preferences::Get(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mValues.find(key);
    if (it == mValues.end())
        return std::nullopt;
    return it->second;
}

void Preferences::Set(const std::string& key, Value value)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mValues[key] = std::move(value);
}

void Preferences::Remove(const std::string& key)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mValues.erase(key);
}

bool Preferences::Contains(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mValues.count(key) != 0;
}

std::string Preferences::GetLastError() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLastError;
}

bool Preferences::Synchronize()
{
    // Held during the whole write, so the file shows one state of the map and two saves cannot
    // overlap.
    std::lock_guard<std::mutex> lock(mMutex);
    if (mKeepFile)
    {
        mLastError = "Not saving over the settings file that could not be read: " + mPath;
        return false;
    }
    // Explicitly an object: an empty store is then written as {}, where a default json would give
    // null, which Load takes for damage.
    json doc = json::object();
    for (const auto& [key, value] : mValues)
        doc[key] = ValueToJson(value);
    std::string text = doc.dump(1);

    // The modes here and below give access to the owner alone.
    if (!MakeDirectories(mDirectory, 0700))
        return WriteFailed("Cannot create folder " + mDirectory);
    std::string error;
    if (!WriteFileAtomically(mPath, text.data(), text.size(), &error, 0600))
        return WriteFailed(error);
    mLastError.clear();
    // mFailureUntold is left set, so a failure followed by a success is still reported by
    // TakeWriteFailure.
    mFailing = false;
    return true;
}

// The caller must hold mMutex. Three failures in a row log one line; a successful write clears
// mFailing, and the next failure is logged again.
bool Preferences::WriteFailed(std::string error)
{
    mLastError = std::move(error);
    if (!mFailing)
        std::fprintf(stderr, "Settings not saved: %s\n", mLastError.c_str());
    mFailing = true;
    mFailureUntold = true;
    return false;
}

bool Preferences::TakeWriteFailure()
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Reads and clears the flag under one lock, so a failure is handed to one caller only.
    const bool failed = mFailureUntold;
    mFailureUntold = false;
    return failed;
}

} // namespace Vask
