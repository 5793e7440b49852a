#pragma once

#include "services/Base/TesselFormatArg.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Vask
{

// printf-like formatting of the SDK's messages: "%@" and "%s" take any argument's text, the
// numeric conversions (d i u x X o c f e g a, with flags, width, precision and length
// modifiers) take numbers, "%%" is a percent sign. Arguments carry their types, so a mismatch
// or a missing argument never reads memory it should not; text in the arguments is never read
// as a format.
class TesselFormat
{
  public:
    static std::string format(const char* pattern, const std::vector<TesselFormatArg>& args);

    template <class... A> static std::string string(const char* pattern, const A&... args)
    {
        return format(pattern, std::vector<TesselFormatArg>{TesselFormatArg(args)...});
    }
};

} // namespace Vask
