// Feeds arbitrary bytes to the host's script reader, and to the text field as typed text.

#include "framework/app/HostScript.h"
#include "platform/Unicode.h"
#include "platform/host/HostTextField.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// Each input goes through two independent checks, script parsing and then UTF-8 decoding, and any
// broken rule aborts, which libFuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The explicit size keeps embedded NUL bytes in the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    Vask::HostScript script;
    std::string error;
    if (script.Parse(text, &error))
    {
        for (const Vask::HostScriptCommand& command : script.Commands())
        {
            if (command.frame < 0)
                std::abort();
        }
    }
    else if (error.empty() || !script.Empty())
    {
        // A refused script must give a message and leave no commands behind.
        std::abort();
    }

    const std::u32string decoded = Vask::HostTextField::DecodeUtf8(text);
    // Every decoded character must account for at least one input byte: 3 bytes may give 3
    // characters, never 4.
    if (decoded.size() > size)
        std::abort();
    for (char32_t c : decoded)
    {
        // Surrogates (U+D800 to U+DFFF) and values above U+10FFFF must not come out, even from
        // malformed bytes.
        if (!Vask::Unicode::IsScalarValue(c))
            std::abort();
    }
    return 0;
}
