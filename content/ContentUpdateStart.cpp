/*
 * Reads the content properties and hands an update check over to the driver. The parser fills a
 * local property set, the two values used from it are turned into UTF-8, and the driver receives
 * the version before it is asked to check. Failures are written to the driver's log, so the driver
 * has to be valid even when the file can't be parsed.
 */
#include "content/ContentUpdateStart.h"

#include "content/ContentUpdateDriver.h"
#include "framework/core/VaskCommon.h"
#include "framework/resources/AppProperties.h"
#include "framework/resources/PropertiesParser.h"

namespace Vask::DynamicContent
{

bool StartContentUpdateCheck(ContentUpdateDriver* driver, const std::string& propertiesPath,
                             const std::string& productName)
{
    AppProperties properties;
    PropertiesParser parser(&properties);
    if (!parser.ParsePropertiesFile(propertiesPath))
    {
        driver->Log("Content Update: Failed to parse properties file: %s\n",
                    VaskCommon::WStringToUTF8String(parser.GetErrorText()).c_str());
        return false;
    }
    const std::string prefix =
        VaskCommon::WStringToUTF8String(properties.GetString("ContentUpdateSitePrefix", L""));
    if (prefix.empty())
    {
        driver->Log("Content Update: Failed to find property 'ContentUpdateSitePrefix'.\n");
        return false;
    }
    driver->Log("Content Update: URL=%s\n", prefix.c_str());
    const std::string version =
        VaskCommon::WStringToUTF8String(properties.GetString("ContentCurrentVersion", L""));
    // A missing version property reads as the empty default; the driver then keeps whatever
    // version it already has.
    if (!version.empty())
        driver->SetContentVersion(version);
    driver->CheckForUpdates(prefix, productName, "en-us");
    return true;
}

} // namespace Vask::DynamicContent
