#pragma once

namespace Vask
{

// The tracking module's five components, registered by class name when the program loads (the
// module is linked whole for that), in this order: the tracking component, the back-end
// tracking, the cross-promotion tags, the event wrangler, the S2S tracking.
class TesselTrackingRegistration
{
  public:
    // Registers the five with the current core, or with the next one made while there is none
    // (again after a test replaced the core).
    static void registerComponents();
};

} // namespace Vask
