/*
 * Passes tracking calls on to the implementations found in the component list.
 * refreshTrackingComponentList rebuilds the cached pointers and trackingComponents hands out a
 * copy; mLock covers just the swap and the copy, so it is not held while an implementation runs.
 * addCustomSessionValue and clearCustomSessionData use the list as last refreshed and reach nobody
 * before the first refresh.
 */
#include "services/Tracking/TesselTrackingWrangler.h"

#include "services/Base/TesselBase.h"
#include "services/Base/TesselLog.h"

namespace Vask
{

void TesselTrackingWrangler::refreshTrackingComponentList() const
{
    std::vector<TesselTracking*> list;
    // A component under the prefix that is not a TesselTracking is passed over.
    for (TesselComponent* component : TesselBase::getComponentList(kImplementationPrefix))
        if (auto* tracking = dynamic_cast<TesselTracking*>(component))
            list.push_back(tracking);
    std::lock_guard<std::mutex> guard(mLock);
    mTrackingComponents = std::move(list);
}

std::vector<TesselTracking*> TesselTrackingWrangler::trackingComponents() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mTrackingComponents;
}

void TesselTrackingWrangler::logEvent(const std::string& eventType, const TesselValue* parameters)
{
    TesselLog::getComponent().writeSource(TESSEL_LOG_DEBUG, this, "logEvent type(%@) parameters(%@)",
                                          eventType, parameters ? *parameters : TesselValue());
    refreshTrackingComponentList();
    for (TesselTracking* tracking : trackingComponents())
        tracking->logEvent(eventType, parameters);
}

void TesselTrackingWrangler::addCustomSessionValue(const TesselValue& value, const std::string& key)
{
    for (TesselTracking* tracking : trackingComponents())
        tracking->addCustomSessionValue(value, key);
}

void TesselTrackingWrangler::clearCustomSessionData()
{
    for (TesselTracking* tracking : trackingComponents())
        tracking->clearCustomSessionData();
}

// One enabled implementation is enough for true; an empty list gives false.
bool TesselTrackingWrangler::enable() const
{
    refreshTrackingComponentList();
    for (TesselTracking* tracking : trackingComponents())
        if (tracking->enable())
            return true;
    return false;
}

void TesselTrackingWrangler::setEnable(bool enable)
{
    TesselLog& log = TesselLog::getComponent();
    const char* word = enable ? "ENABLE" : "DISABLE";
    log.writeSource(TESSEL_LOG_DEBUG, this, "TRACK: %@ tracking", word);
    refreshTrackingComponentList();
    for (TesselTracking* tracking : trackingComponents())
    {
        tracking->setEnable(enable);
        // The state is read back because an implementation may not take the change; a mismatch is
        // logged and the loop goes on with the others.
        if (tracking->enable() != enable)
            log.writeSource(TESSEL_LOG_ERROR, this, "TRACK: %@ failed for tracking component, %@!", word,
                            TesselLog::className(typeid(*tracking)));
    }
}

} // namespace Vask
