#pragma once

#include <any>
#include <string>

namespace Vask
{

// One posted notification: its name, the object that posted it (or none) and an optional
// payload whose type the poster and its observers agree on.
struct Notification
{
    std::string name;
    const void* sender = nullptr;
    std::any userInfo;
};

} // namespace Vask
