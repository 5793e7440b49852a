// libFuzzer target for the SDK's JSON reader and writer and its lenient Base64 decoder. A
// parsed value that can be written must parse again to an equal value.

#include "services/Base/TesselJson.h"
#include "services/Base/TesselUtility.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<uint8_t> decoded = Vask::TesselUtility::base64DataFromString(text);
    if (decoded.size() > size)
        abort();

    std::optional<Vask::TesselValue> value = Vask::TesselJson::parse(text);
    if (value)
    {
        // Numbers too large for a double read as infinities, which JSON cannot write.
        std::optional<std::string> json = Vask::TesselJson::write(*value);
        if (!json)
            return 0;
        std::optional<Vask::TesselValue> again = Vask::TesselJson::parse(*json);
        if (!again || !(*again == *value))
            abort();
        (void)value->description();
    }
    return 0;
}
