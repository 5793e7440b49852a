#pragma once

#include "services/Base/TesselComponent.h"
#include "services/Base/TesselConstants.h"
#include "services/Base/TesselFormat.h"
#include "services/Base/TesselLogSource.h"

#include <string>
#include <type_traits>
#include <typeinfo>

namespace Vask
{

class TesselLogCore;

// The SDK's log: levels 100 verbose to 600 fatal and a threshold; lines go to the console and
// optionally to a file. Formats are printf-like ("%@" for any argument) and always literal
// patterns: received text goes in as an argument, never as the format.
class TesselLog : public TesselComponent
{
  public:
    // The one log, made on first use and never replaced.
    static TesselLog& getComponent();

    // A line with no title.
    template <class... A> void write(int level, const char* format, const A&... args)
    {
        if (accepts(level, format))
            writeTitled(level, std::string(), TesselFormat::string(format, args...));
    }
    // A line under `title`.
    template <class... A>
    void writeTitle(int level, const std::string& title, const char* format, const A&... args)
    {
        if (accepts(level, format))
            writeTitled(level, title, TesselFormat::string(format, args...));
    }
    // A line under the source's title: its log title when it has one, else its class name
    // while the threshold is verbose, else none.
    template <class S, class... A>
    void writeSource(int level, const S* source, const char* format, const A&... args)
    {
        if (accepts(level, format))
            writeTitled(level, sourceTitle(source), TesselFormat::string(format, args...));
    }

    virtual int thresholdLevel() const = 0;
    virtual void setThresholdLevel(int level) = 0;
    virtual std::string getLogFilePath() const = 0;
    virtual void connectToCore(const TesselLogCore* core) = 0;
    virtual void disconnectFromCore() = 0;
    virtual void clearLog() = 0;
    // Composes and writes (or holds back) one formatted line.
    virtual void writeTitled(int level, const std::string& title, const std::string& content) = 0;

    // "TSL_VERBOSE" ... "TSL_FATAL", "TSL(n)" for other levels.
    static std::string levelName(int level);
    // The class name of a type's run-time name.
    static std::string className(const std::type_info& type);

  private:
    bool accepts(int level, const char* format) const
    {
        return format && *format && level >= thresholdLevel();
    }

    template <class S> std::string sourceTitle(const S* source) const
    {
        if constexpr (std::is_base_of_v<TesselLogSource, S>)
        {
            if (source)
                return source->getLogSourceTitle();
        }
        else if constexpr (std::is_polymorphic_v<S>)
        {
            if (auto* titled = dynamic_cast<const TesselLogSource*>(source))
                return titled->getLogSourceTitle();
        }
        if (!source || thresholdLevel() > TESSEL_LOG_VERBOSE)
            return std::string();
        if constexpr (std::is_polymorphic_v<S>)
            return className(typeid(*source));
        else
            return className(typeid(S));
    }
};

} // namespace Vask
