#pragma once

namespace Vask
{

// Something with notifications that must not run on the render thread (a buffer queue's
// finished buffers and running-state changes). An output device delivers them on its own
// notification thread, or when a test pumps it.
class AudioNotificationClient
{
  public:
    virtual ~AudioNotificationClient() = default;
    virtual void DeliverNotifications() = 0;
};

} // namespace Vask
