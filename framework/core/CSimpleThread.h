#pragma once

namespace Vask
{

// Relative thread priorities: 0 is the lowest priority of the scheduling policy, 1 the priority
// of the first thread that used the class, 2 the highest.
class CSimpleThread
{
  public:
    // Fills the statics from the calling thread when they are still unset (negative).
    static void StaticInit();
    static int PriorityConvert(float priority);
    // Sets the calling thread's priority, keeping its policy; answers the platform status.
    static int SetPriority(float priority);

    static int sInitialPriority;
    static int sMinPriority;
    static int sMaxPriority;
};

} // namespace Vask
