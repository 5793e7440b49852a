// libFuzzer target for the XML pull parser and the properties reader on top of it.
// The first byte picks the path: a string source, a file (encoding detection and decoders),
// or a property buffer.

#include "FuzzScratch.h"
#include "framework/resources/AppProperties.h"
#include "framework/resources/PropertiesParser.h"
#include "framework/resources/XMLParser.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace
{

void ReadAll(Vask::XMLParser& parser)
{
    Vask::XMLElement element;
    // Every item consumes input or pushes back a finite end tag, so this ends; the cap is a
    // guard against a regression hanging the fuzzer.
    for (int i = 0; i < 1000000 && parser.NextElement(&element); ++i)
    {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3)
    {
    case 0:
    {
        Vask::XMLParser parser;
        parser.SetPassComments(data[0] & 0x80);
        parser.SetStringSource(bytes);
        ReadAll(parser);
        break;
    }
    case 1:
    {
        static const std::string path = VaskFuzz::ScratchFolder() + "input.xml";
        FILE* file = fopen(path.c_str(), "wb");
        if (!file)
            return 0;
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
        Vask::XMLParser parser;
        if (data[0] & 0x80)
            parser.SetEncodingType(Vask::EncodingParser::EncodingType((data[0] >> 3) % 5));
        if (parser.OpenFile(path))
            ReadAll(parser);
        break;
    }
    default:
    {
        Vask::AppProperties app;
        Vask::PropertiesParser parser(&app);
        parser.ParsePropertiesBuffer(bytes);
        break;
    }
    }
    return 0;
}
