#include "platform/host/HostSupport.h"

#include <cstring>

namespace Vask
{

bool ListHasExtension(const char* list, const char* name)
{
    if (list == nullptr)
        return false;
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name))
    {
        if ((p == list || p[-1] == ' ') && (p[length] == '\0' || p[length] == ' '))
            return true;
    }
    return false;
}

void SetHostError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

} // namespace Vask
