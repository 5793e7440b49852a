/*
 * Helpers for the EGL and GL code: an exact search in extension lists, an optional error message,
 * and a way to pin driver libraries in sanitizer builds.
 */
#include "platform/host/HostSupport.h"

#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <string_view>
#include <vector>

namespace Vask
{

bool ListHasExtension(const char* list, const char* name)
{
    if (list == nullptr)
        return false;
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name))
    {
        // A hit counts only as a whole word. Looking for "EGL_KHR_image" in "EGL_KHR_image_base
        // EGL_KHR_image", the first hit is followed by '_' and skipped, the second matches.
        // Testing p == list first keeps p[-1] inside the string.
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

void KeepGlDriverLoaded()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    std::vector<std::string> drivers;
    // The lambda captures nothing, so that it converts to a C callback; the vector travels through
    // the void pointer. Returning 0 continues the iteration.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found)
        {
            const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.find("/dri/") != std::string_view::npos ||
                name.find("libgallium") != std::string_view::npos)
                static_cast<std::vector<std::string>*>(found)->emplace_back(name);
            return 0;
        },
        &drivers);
    // Opened again outside the iteration; never closed, and marked never to be unloaded.
    for (const std::string& driver : drivers)
        dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

} // namespace Vask
