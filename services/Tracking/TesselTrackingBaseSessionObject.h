#pragma once

#include "services/Base/TesselArchivable.h"
#include "services/Base/TesselValue.h"

#include <memory>
#include <mutex>

namespace Vask
{

// One batch of tracking records posted together: the records in logging order, the session
// data stamped when the batch is closed and the number of post attempts. Archived under
// "m_events", "m_sessionData" and "m_repostCount". Locked; the lock is open to callers that
// change several fields at once (lock()).
class TesselTrackingBaseSessionObject : public TesselArchivable
{
  public:
    static constexpr const char* kArchiveClassName = "TesselTrackingBaseSessionObject";

    TesselTrackingBaseSessionObject();
    // Adds the class to the archiver's allowlist (once).
    static void registerArchiveClass();
    // The batch of an encoded value: the three fields from the archive alone (a missing key
    // leaves its field empty or 0); none when the value is not a dictionary.
    static std::shared_ptr<TesselTrackingBaseSessionObject> decode(const TesselValue& encoded);

    std::string archiveClassName() const override { return kArchiveClassName; }
    TesselValue encodeWithCoder() const override;

    std::recursive_mutex& lock() const { return mLock; }
    TesselValue::Array events() const;
    void setEvents(TesselValue::Array events);
    void addEvent(TesselValue record);
    size_t countOfEvents() const;
    TesselValue::Dictionary sessionData() const;
    void setSessionData(TesselValue::Dictionary data);
    int repostCount() const;
    void setRepostCount(int count);

  private:
    mutable std::recursive_mutex mLock;
    TesselValue::Array mEvents;
    TesselValue::Dictionary mSessionData;
    int mRepostCount = 0;
};

using TesselTrackingSessionPtr = std::shared_ptr<TesselTrackingBaseSessionObject>;

} // namespace Vask
