#pragma once

#include <string>

namespace Vask::DynamicContent
{

class ContentUpdateDriver;

// What the application does once loading has finished: reads the content properties file
// ("properties/content.xml" of the bundle), sets the shipped content version from
// "ContentCurrentVersion" when it is given and checks the server named by
// "ContentUpdateSitePrefix" for the product's content in locale "en-us". An unreadable file or
// an empty prefix makes no check. True when the check was handed to the driver.
bool StartContentUpdateCheck(ContentUpdateDriver* driver, const std::string& propertiesPath,
                             const std::string& productName);

} // namespace Vask::DynamicContent
