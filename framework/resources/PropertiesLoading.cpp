/*
 * Runs one short-lived parser over the buffer and, on failure, copies its error text out when the
 * caller gave a place for it.
 */
#include "framework/resources/PropertiesLoading.h"

#include "framework/resources/AppProperties.h"
#include "framework/resources/PropertiesParser.h"

namespace Vask
{

bool ParsePropertiesInto(AppProperties* app, const Buffer& buffer, std::wstring* errorText)
{
    PropertiesParser parser(app);
    bool ok = parser.ParsePropertiesBuffer(buffer);
    if (!ok && errorText != nullptr)
        *errorText = parser.GetErrorText();
    return ok;
}

} // namespace Vask
