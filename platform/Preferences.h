#pragma once

#include <cstddef>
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
// byte blobs. Every Synchronize writes the whole store at once and replaces the file atomically
// (temp file, fsync, rename, folder fsync): when it returns true the values are on disk, and a crash
// never leaves a half-written store. Thread-safe.
class Preferences
{
  public:
    using Blob = std::vector<uint8_t>;
    using Value = std::variant<std::string, int32_t, double, bool, Blob>;

    // The largest store read, far above any store written (a few kilobytes): a larger file is
    // taken for damaged without being read.
    static constexpr size_t kMaxFileSize = 16u << 20;

    // The store kept in `directory`/"preferences.json"; the file is read at once.
    explicit Preferences(std::string directory);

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

    // Writes the store to disk now; true once the file is synchronised, false (and the old file
    // kept) when that fails. A failure is logged in one line on stderr when the write before it
    // succeeded, so a store that cannot be written is logged once, not at every change.
    bool Synchronize();
    // Whether a write failed since the last call. A store kept as the load found it (see
    // LoadProblem) does not count: its load told of it.
    bool TakeWriteFailure();

    // What the load found wrong with the file: damaged or larger than kMaxFileSize (moved aside
    // to mKeptAs, empty when it could not be moved) or unreadable. A file that could not be read or moved
    // aside is kept as it is: Synchronize then writes nothing over it.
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
    bool WriteFailed(std::string error);

    std::string mDirectory;
    std::string mPath;
    mutable std::mutex mMutex;
    std::map<std::string, Value> mValues;
    std::string mLastError;
    bool mFailing = false;       // the last write failed
    bool mFailureUntold = false; // a write failed since the last TakeWriteFailure
    LoadProblem mLoadProblem;
    bool mKeepFile = false; // the file on disk is not to be replaced
};

} // namespace Vask
