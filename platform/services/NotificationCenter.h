#pragma once

#include "platform/services/Notification.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Vask
{

// Publish and subscribe by name within the process. Observers are called synchronously on the
// posting thread, in the order they were added, from a copy of the observer list taken when the
// post starts; an observer removed meanwhile is not called any more. Thread-safe.
class NotificationCenter
{
  public:
    using Token = uint64_t;
    using Handler = std::function<void(const Notification&)>;

    // The process's centre; usable during static initialisation and destruction.
    static NotificationCenter& Default();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Calls `handler` for notifications named `name` (every name when empty) posted by `sender`
    // (any sender when null). The token removes the observer; 0 is never a token.
    Token AddObserver(const std::string& name, const void* sender, Handler handler);
    void RemoveObserver(Token token);

    void Post(const std::string& name, const void* sender = nullptr, std::any userInfo = {});
    void Post(const Notification& notification);

    size_t ObserverCount() const;

  private:
    struct Observer
    {
        Token token;
        std::string name;
        const void* sender;
        Handler handler;
        bool removed = false; // guarded by the centre's lock
    };

    mutable std::mutex mLock;
    std::vector<std::shared_ptr<Observer>> mObservers;
    Token mNextToken = 1;
};

} // namespace Vask
