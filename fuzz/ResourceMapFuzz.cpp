// libFuzzer target for the binary resource map reader. The first byte picks the map the rest is
// read into; with its high bit set, the next two bytes split the rest into an atlas map and an
// atlas-image map read one after the other, so entries find (or miss) their parents. The
// records are then dumped, written back and released, which walks every link the reader made.

#include "FuzzScratch.h"
#include "framework/resources/ResourceManager.h"
#include "tools/mkmaps/ResourceDump.h"
#include "tools/mkmaps/ResourceMapWriter.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace
{

std::string WriteTemp(const char* tag, const std::string& bytes)
{
    std::string path = VaskFuzz::ScratchFolder() + tag;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr)
    {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    // The reader reports damage on standard output; keep the run quiet.
    static bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;

    Vask::ResourceManager manager(nullptr);
    std::string rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    if (data[0] & 0x80)
    {
        size_t split = (size_t(data[1]) | size_t(data[2]) << 8) % (rest.size() + 1);
        std::string atlas = WriteTemp("atlas.dat", rest.substr(0, split));
        std::string entries = WriteTemp("entries.dat", rest.substr(split));
        manager.ReadRes(manager.mAtlasMap, atlas);
        manager.ReadRes(manager.mAtlasImageMap, entries);
        std::remove(atlas.c_str());
        std::remove(entries.c_str());
    }
    else
    {
        std::string path =
            WriteTemp("map.dat", std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
        manager.ReadRes(manager.*Vask::ResourceManager::kMapFiles[data[0] % 5].mMap, path);
        std::remove(path.c_str());
    }

    Vask::ResourceMaps::DumpRecords(manager);
    for (const Vask::ResourceManager::MapFile& file : Vask::ResourceManager::kMapFiles)
    {
        std::string bytes, error;
        Vask::ResourceMaps::EncodeMap(manager, manager.*file.mMap, &bytes, &error);
    }
    manager.DeleteResources(manager.mAtlasMap, "");
    return 0;
}
