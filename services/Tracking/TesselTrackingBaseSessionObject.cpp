/*
 * Holds a batch's three fields behind one recursive mutex and turns them to and from an archivable
 * dictionary. encodeWithCoder() and decode() share the same three string keys, so a key changed in
 * one must change in the other or that field comes back empty or 0. Getters hand out copies, so a
 * change reaches the batch only through a setter or addEvent().
 */
#include "services/Tracking/TesselTrackingBaseSessionObject.h"

#include "services/Base/TesselArchiver.h"

namespace Vask
{

TesselTrackingBaseSessionObject::TesselTrackingBaseSessionObject()
{
    registerArchiveClass();
}

// Runs from each constructor, decode()'s included, so the registered lambda must not build a batch
// while call_once is still running: that would re-enter the same flag.
void TesselTrackingBaseSessionObject::registerArchiveClass()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       TesselArchiver::registerClass(kArchiveClassName,
                                                     [](const TesselValue& encoded) -> TesselValue::ObjectPtr
                                                     { return decode(encoded); });
                   });
}

std::shared_ptr<TesselTrackingBaseSessionObject>
TesselTrackingBaseSessionObject::decode(const TesselValue& encoded)
{
    if (!encoded.dictionary())
        return nullptr;
    auto session = std::make_shared<TesselTrackingBaseSessionObject>();
    std::lock_guard<std::recursive_mutex> guard(session->mLock);
    const TesselValue* events = encoded.find("m_events");
    // A value of the wrong type counts as missing: a text "m_repostCount" gives 0 while the events
    // are still kept.
    session->mEvents = events && events->array() ? *events->array() : TesselValue::Array();
    const TesselValue* data = encoded.find("m_sessionData");
    session->mSessionData = data && data->dictionary() ? *data->dictionary() : TesselValue::Dictionary();
    const TesselValue* count = encoded.find("m_repostCount");
    session->mRepostCount = count && count->isNumber() ? count->intValue() : 0;
    return session;
}

TesselValue TesselTrackingBaseSessionObject::encodeWithCoder() const
{
    // One lock spans all three copies, so the encoded fields belong to the same moment.
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return TesselValue::Dictionary{
        {"m_events", mEvents}, {"m_sessionData", mSessionData}, {"m_repostCount", mRepostCount}};
}

TesselValue::Array TesselTrackingBaseSessionObject::events() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mEvents;
}

void TesselTrackingBaseSessionObject::setEvents(TesselValue::Array events)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mEvents = std::move(events);
}

void TesselTrackingBaseSessionObject::addEvent(TesselValue record)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mEvents.push_back(std::move(record));
}

size_t TesselTrackingBaseSessionObject::countOfEvents() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mEvents.size();
}

TesselValue::Dictionary TesselTrackingBaseSessionObject::sessionData() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mSessionData;
}

void TesselTrackingBaseSessionObject::setSessionData(TesselValue::Dictionary data)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mSessionData = std::move(data);
}

int TesselTrackingBaseSessionObject::repostCount() const
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    return mRepostCount;
}

// Raising the count takes a read and a write; hold lock() across both, or two threads that each
// read 2 both store 3. The recursive mutex lets the holder call these accessors.
void TesselTrackingBaseSessionObject::setRepostCount(int count)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mRepostCount = count;
}

} // namespace Vask
