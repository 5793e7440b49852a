/*
 * Keeps observers in a list under a lock and calls their handlers outside it. Post first collects
 * the matching observers, then checks each one's removed flag just before its call. Handlers may
 * therefore add or remove observers or post again without a deadlock.
 */
#include "platform/services/NotificationCenter.h"

#include <algorithm>

namespace Vask
{

NotificationCenter& NotificationCenter::Default()
{
    static auto* center = new NotificationCenter;
    return *center;
}

NotificationCenter::Token NotificationCenter::AddObserver(const std::string& name, const void* sender,
                                                          Handler handler)
{
    if (!handler)
        return 0;
    std::lock_guard<std::mutex> guard(mLock);
    Token token = mNextToken++;
    mObservers.push_back(std::make_shared<Observer>(Observer{token, name, sender, std::move(handler)}));
    return token;
}

void NotificationCenter::RemoveObserver(Token token)
{
    // Erasing alone would not reach a Post under way, whose own list still holds the observer; the
    // flag does.
    std::lock_guard<std::mutex> guard(mLock);
    auto it = std::find_if(mObservers.begin(), mObservers.end(),
                           [token](const auto& observer) { return observer->token == token; });
    if (it == mObservers.end())
        return;
    (*it)->removed = true;
    mObservers.erase(it);
}

void NotificationCenter::Post(const std::string& name, const void* sender, std::any userInfo)
{
    Post(Notification{name, sender, std::move(userInfo)});
}

void NotificationCenter::Post(const Notification& notification)
{
    // Shared pointers keep a handler alive while it runs, even if it removes itself. Observers
    // added from now on miss this notification.
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard<std::mutex> guard(mLock);
        for (const auto& observer : mObservers)
            if ((observer->name.empty() || observer->name == notification.name) &&
                (!observer->sender || observer->sender == notification.sender))
                matching.push_back(observer);
    }
    for (const auto& observer : matching)
    {
        {
            std::lock_guard<std::mutex> guard(mLock);
            if (observer->removed)
                continue;
        }
        observer->handler(notification);
    }
}

size_t NotificationCenter::ObserverCount() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mObservers.size();
}

} // namespace Vask
