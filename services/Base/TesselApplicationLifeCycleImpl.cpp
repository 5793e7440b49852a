/*
 * Turns platform notifications into calls on the core and the registered observers, while URL
 * opens and push notifications come in by direct call. The platform handlers capture this object,
 * so their tokens are kept and must be removed before it goes away. Observers are plain pointers
 * that are not owned. The active flag, switched by the active and inactive events, is read when a
 * push notification is passed on.
 */
#include "services/Base/TesselApplicationLifeCycleImpl.h"

#include "platform/services/ApplicationNotifications.h"
#include "services/Base/TesselApplicationLifecycleObserver.h"
#include "services/Base/TesselBaseCore.h"
#include "services/Base/TesselConstants.h"
#include "services/Base/TesselLog.h"

#include <algorithm>
#include <map>

namespace Vask
{

// getInstance() may build the core on this call. While that core is still initialising, its
// life-cycle member may not be set yet, and null comes back.
TesselApplicationLifeCycle* TesselApplicationLifeCycle::getComponent()
{
    TesselBaseCore* core = TesselBaseCore::getInstance();
    return core ? core->applicationLifecycle() : nullptr;
}

TesselApplicationLifeCycleImpl::TesselApplicationLifeCycleImpl(TesselBaseCore* core) : mCore(core)
{
    // Observing begins before setup() because the launch notification itself can drive the core's
    // first setup.
    if (mUseOSNotification)
        startObserving();
}

TesselApplicationLifeCycleImpl::~TesselApplicationLifeCycleImpl()
{
    stopObserving();
}

void TesselApplicationLifeCycleImpl::startObserving()
{
    namespace N = ApplicationNotifications;
    NotificationCenter& center = NotificationCenter::Default();
    auto observe = [&](const char* name, void (TesselApplicationLifeCycleImpl::*handler)())
    {
        mTokens.push_back(
            center.AddObserver(name, nullptr, [this, handler](const Notification&) { (this->*handler)(); }));
    };
    // Launch has its own handler because it carries options. An empty userInfo gives null, a
    // string map gives a dictionary with its entries, and a userInfo of another type gives an
    // empty dictionary. The value lives only for this call, so receivers must copy what they keep.
    mTokens.push_back(center.AddObserver(
        N::kDidFinishLaunching, nullptr,
        [this](const Notification& notification)
        {
            TesselValue::Dictionary options;
            if (auto* given = std::any_cast<std::map<std::string, std::string>>(&notification.userInfo))
                for (const auto& [key, value] : *given)
                    options[key] = value;
            TesselValue value(std::move(options));
            notifyApplicationLaunch(notification.userInfo.has_value() ? &value : nullptr);
        }));
    observe(N::kDidEnterBackground, &TesselApplicationLifeCycleImpl::notifyApplicationBackground);
    observe(N::kWillEnterForeground, &TesselApplicationLifeCycleImpl::notifyApplicationForeground);
    observe(N::kWillResignActive, &TesselApplicationLifeCycleImpl::notifyApplicationInactive);
    observe(N::kDidBecomeActive, &TesselApplicationLifeCycleImpl::notifyApplicationActive);
    observe(N::kWillTerminate, &TesselApplicationLifeCycleImpl::notifyApplicationTerminate);
}

void TesselApplicationLifeCycleImpl::stopObserving()
{
    for (NotificationCenter::Token token : mTokens)
        NotificationCenter::Default().RemoveObserver(token);
    mTokens.clear();
}

void TesselApplicationLifeCycleImpl::setup()
{
    // The constructor may already be observing; dropping those tokens first avoids handling an
    // event twice. This also applies a flag changed through setUseOSNotification(), which starts
    // and stops nothing itself.
    stopObserving();
    if (mUseOSNotification)
        startObserving();
}

void TesselApplicationLifeCycleImpl::teardown()
{
    // Observers do not survive a teardown and must register again afterwards.
    mObservers.clear();
    if (mUseOSNotification)
        stopObserving();
}

void TesselApplicationLifeCycleImpl::useOSNotification(bool use)
{
    // Without this return, a repeated true would add a second set of handlers.
    if (use == mUseOSNotification)
        return;
    mUseOSNotification = use;
    if (use)
        startObserving();
    else
        stopObserving();
}

void TesselApplicationLifeCycleImpl::registerApplicationLifecycleObserver(
    TesselApplicationLifecycleObserver* observer)
{
    // Duplicates are kept: an observer registered twice is called twice per event until it
    // unregisters.
    if (observer)
        mObservers.push_back(observer);
}

void TesselApplicationLifeCycleImpl::unregisterApplicationLifecycleObserver(
    TesselApplicationLifecycleObserver* observer)
{
    mObservers.erase(std::remove(mObservers.begin(), mObservers.end(), observer), mObservers.end());
}

// An observer that leaves during a round is still called in it, so it must stay alive until the
// round ends. One that joins is first called in the next round.
template <class F> void TesselApplicationLifeCycleImpl::forEachObserver(F call)
{
    // A copy: observers may register or leave while they are called.
    std::vector<TesselApplicationLifecycleObserver*> observers = mObservers;
    for (TesselApplicationLifecycleObserver* observer : observers)
        call(*observer);
}

void TesselApplicationLifeCycleImpl::notifyApplicationLaunch(const TesselValue* options)
{
    // The observer list is copied only after the core returns, so observers that register during
    // the core's setup also receive the launch.
    if (mCore)
        mCore->onApplicationLaunchWithOptions(options);
    forEachObserver([&](auto& observer) { observer.onApplicationLaunchWithOptions(options); });
}

void TesselApplicationLifeCycleImpl::notifyApplicationForeground()
{
    if (mCore)
        mCore->onApplicationForeground();
    forEachObserver([](auto& observer) { observer.onApplicationForeground(); });
}

void TesselApplicationLifeCycleImpl::notifyApplicationBackground()
{
    forEachObserver([](auto& observer) { observer.onApplicationBackground(); });
    if (mCore)
        mCore->onApplicationBackground();
}

void TesselApplicationLifeCycleImpl::notifyApplicationTerminate()
{
    // Observers go first because the core may tear its components down here, and this component's
    // teardown() empties mObservers.
    forEachObserver([](auto& observer) { observer.onApplicationTerminate(); });
    if (mCore)
        mCore->onApplicationTerminate();
}

void TesselApplicationLifeCycleImpl::notifyApplicationActive()
{
    // Set before the round, so a push notification forwarded by an observer during it already sees
    // the new state.
    mApplicationActive = true;
    forEachObserver([](auto& observer) { observer.onApplicationActive(); });
}

void TesselApplicationLifeCycleImpl::notifyApplicationInactive()
{
    mApplicationActive = false;
    forEachObserver([](auto& observer) { observer.onApplicationInactive(); });
}

bool TesselApplicationLifeCycleImpl::notifyApplicationOpenedByUrl(const std::string& url,
                                                                  const std::string& sourceApplication,
                                                                  const TesselValue& annotation)
{
    TesselLog::getComponent().writeSource(
        TESSEL_LOG_DEBUG, this,
        "notifyApplicationOpenedByUrlWithApplication(%@) url(%@) sourceApp(%@) annotation(%@)", "application",
        url, sourceApplication, annotation);
    forEachObserver([&](auto& observer)
                    { observer.onApplicationOpenedByUrl(url, sourceApplication, annotation); });
    // A second pass, over a fresh copy, asks in registration order who handles the URL. With
    // observers A, B and C where B accepts, all three were told above, but only A and B are asked
    // here.
    std::vector<TesselApplicationLifecycleObserver*> observers = mObservers;
    for (TesselApplicationLifecycleObserver* observer : observers)
        if (observer->handleApplicationOpenedByUrl(url, sourceApplication, annotation))
            return true;
    return false;
}

void TesselApplicationLifeCycleImpl::notifyPushNotificationReceived(const TesselValue& userInfo)
{
    TesselLog::getComponent().writeSource(TESSEL_LOG_DEBUG, this,
                                          "notifyPushNotificationReceivedWithApplication(%@) userInfo(%@)",
                                          "application", userInfo);
    TesselValue::Dictionary copy;
    // The caller's dictionary stays unchanged. A userInfo that is not a dictionary yields one
    // holding only the key below.
    if (const TesselValue::Dictionary* given = userInfo.dictionary())
        copy = *given;
    // Replaces an entry already under this key. The flag starts false, so a notification before
    // the first active event is marked "TRUE".
    copy[TESSEL_DICTIONARY_KEY_APPRESUME_FROM_PN] = mApplicationActive ? "FALSE" : "TRUE";
    TesselValue info(std::move(copy));
    forEachObserver([&](auto& observer) { observer.onPushNotificationReceivedWithUserInfo(info); });
}

} // namespace Vask
