#pragma once

#include "platform/AtomicFile.h"

#include <string>

namespace Vask::DynamicContent
{

// The installed content version and the hours between update checks, as read from a version
// file ("latest.txt" on the server, "current.txt" locally). Only the first line counts, e.g.
// "1.0.2.0, 24": a dotted decimal version, separators (blank, tab, comma, CR, LF) holding at
// least one comma, the interval in hours, then the end of the line or a separator.
class VersionFile
{
  public:
    static constexpr size_t kMaxLine = 255;

    VersionFile(const std::string& version, int updateIntervalHours);
    virtual ~VersionFile() = default;

    // Reads and parses the file's first line, then marks a check as needed when the file is older
    // than the interval. A missing file changes nothing (Missing); so does one that cannot be read,
    // is no regular file or is larger than kMaxPlayerFolderFileSize (Failed, `error` saying why),
    // which is never waited on (a pipe).
    FileRead load(const std::string& path, std::string* error = nullptr);
    // True, and both fields replaced, when the line parses; false and nothing changed otherwise.
    bool parseVersionInfo(const std::string& line);
    // A well-formed version replaces the current one (the interval stays); others change nothing.
    void setVersion(const std::string& version);

    const std::string& getVersion() const { return mVersion; }
    int getUpdateInterval() const { return mUpdateInterval; }
    bool updateCheckNeeded() const { return mUpdateCheckNeeded; }

    // Field-by-field numeric order: 1.10 > 1.9, 1.0.0 > 1.0; equal texts are never greater.
    bool operator>(const VersionFile& other) const;

  private:
    std::string mVersion;
    int mUpdateInterval;
    bool mUpdateCheckNeeded = true;
};

} // namespace Vask::DynamicContent
