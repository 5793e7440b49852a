#pragma once

#include "services/Base/TesselLog.h"
#include "services/Base/TesselLogRecord.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Vask
{

class RunLoopTimer;
class TesselDateFormatter;
class TesselValue;

// The log component ("com.qv.tessel.log"). Until the core connects it holds every line back;
// then it reads the bundle's log configuration "TesselLog.json" (Level, MessageLengthLimit,
// File, DateFormat, FileCheckInterval, MaxFileSize) and writes the held lines. A log file
// (owner-only, under the documents folder) is emptied by a repeating size check on the main
// run loop once it passes MaxFileSize KB.
class TesselLogImpl : public TesselLog
{
  public:
    static constexpr unsigned kDefaultMessageLengthLimit = 1000;
    static constexpr double kDefaultFileCheckInterval = 3600.0;
    static constexpr int kDefaultMaxFileSize = 1024;
    static constexpr const char* kDefaultDateFormat = "[yyyy-MM-dd HH:mm:ss.SSS]";
    static constexpr const char* kConfigurationFile = "TesselLog.json";
    // Lines held back before the core connects: at most this many, and this many bytes of text;
    // past either the oldest lines are dropped and counted.
    static constexpr size_t kMaxHeldLines = 2000;
    static constexpr size_t kMaxHeldBytes = 512 * 1024;

    TesselLogImpl();
    ~TesselLogImpl() override;

    std::string getComponentId() const override { return "com.qv.tessel.log"; }
    void setup() override { configure(); }
    void suspend() override { stopGuardTimer(); }
    void resume() override;
    void teardown() override { stopGuardTimer(); }

    int thresholdLevel() const override;
    void setThresholdLevel(int level) override;
    std::string getLogFilePath() const override;
    void connectToCore(const TesselLogCore* core) override;
    void disconnectFromCore() override;
    void clearLog() override;
    void writeTitled(int level, const std::string& title, const std::string& content) override;

    // Reads the configuration again and applies it.
    void configure();
    // The threshold a "Level" entry gives (none: by the core's configuration).
    int parseLevel(const TesselValue* value) const;
    unsigned messageLengthLimit() const;
    double fileCheckInterval() const;
    // The size check of the log file.
    void onTimer();

    // Where console lines go (stderr by default); tests capture them here.
    static void setConsoleSink(std::function<void(const std::string&)> sink);
    // Lines below the level are not written to stderr (a sink gets every line). Until a program
    // sets it the level is kDefaultConsoleLevel and the lower lines are held back (the newest
    // kMaxConsoleBacklog), so a lower level set later (a verbose run) still shows the lines of
    // the start; once set, lower lines are dropped.
    static void setConsoleLevel(int level);
    static constexpr int kDefaultConsoleLevel = TESSEL_LOG_ERROR;
    static constexpr size_t kMaxConsoleBacklog = 200;
    // Back to the state of a new log: threshold 0, lines held back, no file, no core.
    void resetForTesting();
    // The lines held back now, and those dropped from the front of the held lines.
    size_t heldLineCount() const;
    size_t droppedLineCount() const;

  private:
    void writeLine(int level, const std::string& text);
    // Lines of the log itself count as information.
    void console(const std::string& line, int level = TESSEL_LOG_INFO);
    void startGuardTimer();
    void stopGuardTimer();
    void closeFile();

    mutable std::recursive_mutex mLock;
    int mLevel = 0;
    std::string mFilePath;
    int mLogFile = -1;
    std::unique_ptr<TesselDateFormatter> mFormatter;
    std::shared_ptr<RunLoopTimer> mGuardTimer;
    double mInterval = 0.0;
    unsigned mMessageLengthLimit = 0;
    int mSizeLimit = kDefaultMaxFileSize;
    const TesselLogCore* mCore = nullptr;
    std::optional<std::deque<TesselLogRecord>> mCache;
    size_t mCacheBytes = 0;
    size_t mDroppedLines = 0;
};

} // namespace Vask
