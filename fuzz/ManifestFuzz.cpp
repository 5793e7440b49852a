// libFuzzer target for the manifest scanner: the input is an index body; every address it
// queues must be one the downloader allows, saved inside its folder.

#include "content/ContentDownloader.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Vask::DynamicContent::ContentDownloader;
    ContentDownloader::Options options;
    options.allowedOrigin = "http://127.0.0.1:8765";
    ContentDownloader downloader("http://127.0.0.1:8765/Borrin/", "manifest.xml", "/tmp", options);
    downloader.ScanIndex(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& [path, url] : downloader.queue())
    {
        if (!ContentDownloader::IsAllowedURI(url, options.allowedOrigin) || path.rfind("/tmp/", 0) != 0 ||
            path.find('/', 5) != std::string::npos)
            std::abort();
    }
    return 0;
}
