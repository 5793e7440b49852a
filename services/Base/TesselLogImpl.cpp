/*
 * Takes formatted lines, holds them in a bounded queue until a core connects, then cuts them to
 * the length limit and sends them to the console and, if configured, a log file. connectToCore()
 * stores the core, applies the configuration and flushes the queue, in that order. One recursive
 * lock covers the log's own state, since configuring, writing and the size check call each other;
 * a separate global lock covers the console sink, level and backlog and is taken second. A
 * main-loop timer keeps the file's size in check.
 */
#include "services/Base/TesselLogImpl.h"

#include "platform/AtomicFile.h"
#include "platform/PlatformEnvironment.h"
#include "platform/Unicode.h"
#include "platform/services/RunLoop.h"
#include "platform/services/RunLoopTimer.h"
#include "services/Base/TesselDateFormatter.h"
#include "services/Base/TesselJson.h"
#include "services/Base/TesselLogCore.h"
#include "services/Base/TesselUtility.h"

#include <cstdio>
#include <cxxabi.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vask
{

namespace
{

// Not recursive, and held while a sink runs, so a sink must not write log lines or change the
// console settings itself.
std::mutex gSinkLock;

std::function<void(const std::string&)>& Sink()
{
    // Never destroyed, like the log that writes through it.
    static auto* sink = new std::function<void(const std::string&)>;
    return *sink;
}

// While `set` is false, lines below `level` go to the backlog; afterwards they are dropped.
struct ConsoleState
{
    int level = TesselLogImpl::kDefaultConsoleLevel;
    bool set = false;
    std::deque<std::pair<int, std::string>> backlog;
};

ConsoleState& Console()
{
    static auto* state = new ConsoleState;
    return *state;
}

void WriteToStderr(const std::string& line)
{
    std::string text = line + "\n";
    // Line and newline go out in one call, so other stdio output to stderr can't land between
    // them.
    fwrite(text.data(), 1, text.size(), stderr);
    fflush(stderr);
}

// An absent file, invalid JSON and a root that isn't an object all give none, so configure()
// treats them alike.
std::optional<TesselValue> ReadConfiguration()
{
    std::ifstream in(PlatformEnvironment::BundleDir() + "/" + TesselLogImpl::kConfigurationFile);
    if (!in)
        return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    std::optional<TesselValue> configuration = TesselJson::parse(text.str());
    if (!configuration || !configuration->isDictionary())
        return std::nullopt;
    return configuration;
}

} // namespace

TesselLog& TesselLog::getComponent()
{
    // Never destroyed: lines may be written during static destruction.
    static auto* log = new TesselLogImpl;
    return *log;
}

std::string TesselLog::levelName(int level)
{
    switch (level)
    {
    case TESSEL_LOG_VERBOSE:
        return "TSL_VERBOSE";
    case TESSEL_LOG_DEBUG:
        return "TSL_DEBUG";
    case TESSEL_LOG_INFO:
        return "TSL_INFO";
    case TESSEL_LOG_WARN:
        return "TSL_WARN";
    case TESSEL_LOG_ERROR:
        return "TSL_ERROR";
    case TESSEL_LOG_FATAL:
        return "TSL_FATAL";
    default:
        return "TSL(" + std::to_string(level) + ")";
    }
}

std::string TesselLog::className(const std::type_info& type)
{
    int status = 0;
    // The demangled name is allocated with malloc and must be freed here; when demangling fails
    // the raw name is used and free() gets null.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    free(demangled);
    // Drops the namespace: "Vask::TesselLogImpl" gives "TesselLogImpl".
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// A present but empty queue means "hold lines back"; an absent one means lines are written at
// once.
TesselLogImpl::TesselLogImpl() : mCache(std::deque<TesselLogRecord>{}) {}

TesselLogImpl::~TesselLogImpl()
{
    // The timer's callback holds a raw pointer to this object, so it is stopped first.
    stopGuardTimer();
    closeFile();
}

void TesselLogImpl::setConsoleSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> guard(gSinkLock);
    Sink() = std::move(sink);
}

void TesselLogImpl::setConsoleLevel(int level)
{
    std::lock_guard<std::mutex> guard(gSinkLock);
    ConsoleState& state = Console();
    state.level = level;
    // The backlog is replayed on the first call alone; later calls just change the level.
    if (state.set)
        return;
    state.set = true;
    // With level 100, a held line of level 300 is printed now; with level 400 it is discarded by
    // the clear below.
    for (const auto& [lineLevel, line] : state.backlog)
        if (lineLevel >= level)
            WriteToStderr(line);
    state.backlog.clear();
}

void TesselLogImpl::console(const std::string& line, int level)
{
    std::lock_guard<std::mutex> guard(gSinkLock);
    // A sink bypasses both the level and the backlog.
    if (Sink())
    {
        Sink()(line);
        return;
    }
    ConsoleState& state = Console();
    // Before any level is set, a line of level 300 is under the default of 500 and is kept for
    // setConsoleLevel().
    if (level >= state.level)
        WriteToStderr(line);
    else if (!state.set)
    {
        state.backlog.emplace_back(level, line);
        if (state.backlog.size() > kMaxConsoleBacklog)
            state.backlog.pop_front();
    }
}

int TesselLogImpl::thresholdLevel() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mLevel;
}

void TesselLogImpl::setThresholdLevel(int level)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mLevel = level;
}

std::string TesselLogImpl::getLogFilePath() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mFilePath;
}

unsigned TesselLogImpl::messageLengthLimit() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mMessageLengthLimit;
}

double TesselLogImpl::fileCheckInterval() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mInterval;
}

void TesselLogImpl::connectToCore(const TesselLogCore* core)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // Must precede configure(), because parseLevel() may ask the core for its configuration.
    mCore = core;
    configure();
    // Every held-back line was accepted against threshold 0: all of them are written.
    if (mCache)
    {
        // The queue is removed before writing, which ends the holding back; a later connect just
        // configures again. mLock stays held throughout, so new lines from other threads come
        // after the held ones.
        std::deque<TesselLogRecord> held = std::move(*mCache);
        mCache.reset();
        mCacheBytes = 0;
        // Written first, as the dropped lines were older than those still held.
        if (mDroppedLines > 0)
            writeLine(TESSEL_LOG_WARN,
                      TesselFormat::string("TSL LOG> %lu earlier lines dropped while no core was connected",
                                           (unsigned long)mDroppedLines));
        mDroppedLines = 0;
        for (const auto& record : held)
            writeLine(record.level, record.message);
    }
}

void TesselLogImpl::disconnectFromCore()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // Lines are not held back again; they go on being written with the level and file already in
    // force.
    mCore = nullptr;
}

int TesselLogImpl::parseLevel(const TesselValue* value) const
{
    // Numbers are taken as they are: 250 lets through levels 250 and up.
    if (value && value->isNumber())
        return value->intValue();
    if (value && value->isString())
    {
        static const char* kNames[] = {"verbose", "debug", "info", "warn", "error", "fatal"};
        // The position gives the level: "warn" is at index 3, so (3 + 1) * 100 = 400. An unknown
        // name falls through to the core's configuration.
        for (int i = 0; i < 6; ++i)
            if (strcasecmp(value->string()->c_str(), kNames[i]) == 0)
                return (i + 1) * 100;
    }
    // With no core this is 0, which gives the information level.
    int configuration = mCore ? mCore->configuration() : 0;
    return configuration == 1 || configuration == 2 ? TESSEL_LOG_VERBOSE : TESSEL_LOG_INFO;
}

void TesselLogImpl::configure()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    int oldLevel = mLevel;
    std::optional<TesselValue> configuration = ReadConfiguration();
    if (!configuration)
    {
        // Just the threshold is changed here; a file already open and the message length limit
        // stay as they were.
        mLevel = parseLevel(nullptr);
        if (mLevel != oldLevel)
            console(TesselFormat::string("TSL LOG> Default log level(%d) without log configuration file",
                                         mLevel));
        return;
    }
    int level = parseLevel(configuration->find("Level"));
    if (level != mLevel)
    {
        mLevel = level;
        console(TesselFormat::string("TSL LOG> Log level(%d)", mLevel));
    }
    if (mLevel > TESSEL_LOG_VERBOSE)
    {
        const TesselValue* limit = configuration->find("MessageLengthLimit");
        // Clamped to what an unsigned holds: -5 becomes 0, which means no limit, and 5000000000
        // becomes 4294967295.
        if (limit && limit->isNumber())
            mMessageLengthLimit = unsigned(std::max(0LL, std::min(limit->longLongValue(), 0xFFFFFFFFLL)));
        else
        {
            console(TesselFormat::string(
                "TSL LOG> Default message size limit %d without MessageLengthLimit configuration",
                kDefaultMessageLengthLimit));
            mMessageLengthLimit = kDefaultMessageLengthLimit;
        }
    }
    else
        mMessageLengthLimit = 0;

    const TesselValue* file = configuration->find("File");
    if (TesselUtility::validString(file))
    {
        std::string path = PlatformEnvironment::DocumentsDir() + "/" + *file->string();
        // An unchanged path keeps the open file, so configuring again doesn't reopen it.
        if (path != mFilePath)
        {
            closeFile();
            mFilePath = path;
            // O_APPEND puts each write at the current end, so after clearLog() the next line
            // starts at offset 0.
            mLogFile = OpenRegularFileForWriting(path, O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (mLogFile < 0)
            {
                console(TesselFormat::string("TSL LOG> Cannot create a log file at path %@", path));
                // Interval 0 keeps resume() from starting a timer when there is no file to check.
                mInterval = 0.0;
                return;
            }
            // The mode given at opening applies to newly created files alone; this also narrows
            // one that existed before.
            fchmod(mLogFile, 0600);
            console(TesselFormat::string("TSL LOG> Log file path: %@", path));
        }
        else if (mLogFile < 0)
        {
            // Opening this path failed earlier, and the same path isn't tried again.
            mInterval = 0.0;
            return;
        }
        const TesselValue* dateFormat = configuration->find("DateFormat");
        mFormatter = std::make_unique<TesselDateFormatter>(
            TesselUtility::validString(dateFormat) ? *dateFormat->string() : std::string(kDefaultDateFormat));
        const TesselValue* interval = configuration->find("FileCheckInterval");
        // A missing, zero or negative interval falls back to the default, so the timer never gets
        // an interval of 0 from here.
        mInterval = interval && interval->isNumber() && interval->longLongValue() > 0
                        ? double(interval->longLongValue())
                        : kDefaultFileCheckInterval;
        const TesselValue* maxSize = configuration->find("MaxFileSize");
        // Capped at the largest int before the narrowing cast.
        mSizeLimit = maxSize && maxSize->isNumber() && maxSize->longLongValue() >= 1
                         ? int(std::min(maxSize->longLongValue(), 0x7FFFFFFFLL))
                         : kDefaultMaxFileSize;
        startGuardTimer();
        return;
    }
    // True on the first configuration, when the level was still 0, or when a file was in use;
    // otherwise there is nothing to turn off or announce.
    if (oldLevel == 0 || mLogFile >= 0 || !mFilePath.empty())
    {
        closeFile();
        // Forgetting the path lets a later configuration open the same file again.
        mFilePath.clear();
        mInterval = 0.0;
        console("TSL LOG: Disable log to file since no filename provided");
    }
}

void TesselLogImpl::writeTitled(int level, const std::string& title, const std::string& content)
{
    // The level is put in front later: "TSL_INFO> text" without a title, "TSL_INFO>Network> text"
    // with one.
    std::string text = title.empty() ? " " + content : title + "> " + content;
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (mCache)
    {
        // The size must be added before the text is moved into the queue.
        mCacheBytes += text.size();
        mCache->push_back(TesselLogRecord{level, std::move(text)});
        // Drops from the front until both limits hold. A single line larger than the byte limit
        // empties the queue, itself included, and each removal is counted.
        while (mCache->size() > kMaxHeldLines || (mCacheBytes > kMaxHeldBytes && !mCache->empty()))
        {
            mCacheBytes -= mCache->front().message.size();
            mCache->pop_front();
            ++mDroppedLines;
        }
        return;
    }
    writeLine(level, text);
}

void TesselLogImpl::writeLine(int level, const std::string& text)
{
    std::string line = levelName(level) + ">" + text;
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (mMessageLengthLimit > 0)
    {
        // The limit counts characters, level prefix included, and the cut falls on a character
        // boundary. With limit 1000, a line of 1200 keeps its first 1000 and gains "... and 200
        // chars more".
        size_t characters = Unicode::Utf8CharacterCount(line);
        if (characters > mMessageLengthLimit)
        {
            line.resize(Unicode::Utf8CharacterOffset(line, mMessageLengthLimit));
            line += TesselFormat::string("... and %lu chars more", characters - mMessageLengthLimit);
        }
    }
    console(line, level);
    if (mLogFile >= 0)
    {
        // Stamped when written, so lines held back carry the time of the connection. The console
        // gets no stamp.
        std::string stamp = mFormatter ? mFormatter->formatNow() : std::string();
        std::string text = stamp + " " + line + "\n";
        WriteAllBytes(mLogFile, text.data(), text.size());
        // Waits until the line has reached storage, with mLock held, so other writers wait as
        // well.
        fdatasync(mLogFile);
    }
}

void TesselLogImpl::clearLog()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (mLogFile >= 0 && ftruncate(mLogFile, 0) == 0)
        lseek(mLogFile, 0, SEEK_SET);
}

void TesselLogImpl::onTimer()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (mLogFile < 0)
        return;
    struct stat info = {};
    // The limit is in KB and widened before multiplying, which would overflow an int for large
    // limits. With 1024, a file of 1048576 bytes is kept and one byte more empties it.
    if (fstat(mLogFile, &info) == 0 && info.st_size > off_t(mSizeLimit) * 1024)
        clearLog();
}

void TesselLogImpl::resume()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // The interval is above 0 only while a log file is configured and open.
    if (mInterval > 0.0)
        startGuardTimer();
}

void TesselLogImpl::startGuardTimer()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // Stops the previous timer, so configuring repeatedly leaves one running and a new interval
    // takes effect.
    stopGuardTimer();
    // Checks at once; otherwise a file already too large would stay so for a whole interval.
    onTimer();
    mGuardTimer =
        RunLoopTimer::Schedule(RunLoop::Main(), mInterval, true, [this](RunLoopTimer&) { onTimer(); });
}

void TesselLogImpl::stopGuardTimer()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (mGuardTimer)
        mGuardTimer->Invalidate();
    mGuardTimer.reset();
}

// Takes no lock itself: callers hold mLock, apart from the destructor. Resetting to -1 makes a
// second call harmless.
void TesselLogImpl::closeFile()
{
    if (mLogFile >= 0)
        close(mLogFile);
    mLogFile = -1;
}

void TesselLogImpl::resetForTesting()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    stopGuardTimer();
    closeFile();
    mFilePath.clear();
    mFormatter.reset();
    mLevel = 0;
    mInterval = 0.0;
    mMessageLengthLimit = 0;
    mSizeLimit = kDefaultMaxFileSize;
    mCore = nullptr;
    // A fresh queue makes the log hold lines back again until the next connectToCore().
    mCache = std::deque<TesselLogRecord>{};
    mCacheBytes = 0;
    mDroppedLines = 0;
}

size_t TesselLogImpl::heldLineCount() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    // 0 after connecting, when the queue no longer exists.
    return mCache ? mCache->size() : 0;
}

size_t TesselLogImpl::droppedLineCount() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mDroppedLines;
}

} // namespace Vask
