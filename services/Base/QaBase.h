#pragma once

namespace Vask
{

// QA hooks of the services core.
class QaBase
{
  public:
    // Lets getInstance make a new core after the old one was destroyed.
    static void reviveApp();
};

} // namespace Vask
