#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Vask
{

// A persistent key/value store of one application: the stand-in for the platform's application
// preferences and user defaults. Values are UTF-8 strings, 32-bit integers, doubles, booleans or
// byte blobs. Every write replaces the file atomically (temp file, fsync, rename), so a crash never
// leaves a half-written store. Synchronize writes at once unless writes are deferred: then it only
// marks the store, and the owner writes each batch of changes with Flush. Thread-safe.
class Preferences
{
  public:
    using Blob = std::vector<uint8_t>;
    using Value = std::variant<std::string, int32_t, double, bool, Blob>;

    // The store kept in `directory`/"preferences.json"; the file is read at once.
    explicit Preferences(std::string directory);
    // Writes what a deferred Synchronize left unwritten.
    ~Preferences();

    // The application's store, in DefaultDirectory() unless SetSharedDirectory was called first.
    static Preferences& Shared();
    // Moves the shared store to another folder (tests, command-line flags); reloads it.
    static void SetSharedDirectory(const std::string& directory);
    // $XDG_CONFIG_HOME/skelvander, else $HOME/.config/skelvander.
    static std::string DefaultDirectory();

    std::optional<Value> Get(const std::string& key) const;
    void Set(const std::string& key, Value value);
    void Remove(const std::string& key);
    bool Contains(const std::string& key) const;

    // Writes the store to disk; false (and the old file kept) when that fails. While writes are
    // deferred it only marks the store for the next Flush and answers whether the last write
    // succeeded.
    bool Synchronize();
    // Deferred writes: Synchronize marks, Flush writes. Turning deferral off flushes.
    void SetDeferredWrites(bool deferred);
    // Whether a deferred Synchronize is waiting for Flush.
    bool HasUnsavedChanges() const;
    // Writes the store when a deferred Synchronize is waiting; true when nothing failed.
    bool Flush();

    // What the load found wrong with the file: damaged (moved aside to mKeptAs, empty when it
    // could not be moved) or unreadable. A file that could not be read or moved aside is kept
    // as it is: Synchronize then writes nothing over it.
    struct LoadProblem
    {
        enum Kind
        {
            NONE,
            DAMAGED,
            UNREADABLE,
        };
        Kind mKind = NONE;
        std::string mKeptAs;
    };
    LoadProblem GetLoadProblem() const;

    // Text of the last load or write error, empty when there was none.
    std::string GetLastError() const;
    const std::string& GetPath() const { return mPath; }

  private:
    void Load();
    bool WriteLocked();

    std::string mDirectory;
    std::string mPath;
    mutable std::mutex mMutex;
    std::map<std::string, Value> mValues;
    std::string mLastError;
    bool mDeferred = false;
    bool mUnsaved = false;
    bool mWriteFailed = false;
    LoadProblem mLoadProblem;
    bool mKeepFile = false; // the file on disk is not to be replaced
};

} // namespace Vask
