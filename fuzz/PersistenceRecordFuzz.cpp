// libFuzzer target for the services SDK's persistence records: the bytes are loaded by a store
// as its record, then read back value by value; archives that decode must archive and decode
// again.

#include "services/Base/TesselArchiver.h"
#include "services/Base/TesselLogImpl.h"
#include "services/Base/TesselPersistenceImpl.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

struct Setup
{
    Setup()
    {
        Vask::TesselLogImpl::setConsoleSink([](const std::string&) {});
    }
};

} // namespace

// The decoders recurse through nested arrays, maps and tags: nearly every new shape of nesting
// gives allocation stacks AddressSanitizer has not seen, and it keeps each one for the rest of
// the run. Ten frames name the place of a fault and keep that store from growing past the run's
// memory limit.
extern "C" const char* __asan_default_options()
{
    return "malloc_context_size=10";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    std::vector<uint8_t> bytes(data, data + size);

    if (std::optional<Vask::TesselValue> value = Vask::TesselArchiver::unarchive(bytes))
    {
        std::optional<std::vector<uint8_t>> again = Vask::TesselArchiver::archive(*value);
        if (!again || !Vask::TesselArchiver::unarchive(*again))
            std::abort();
    }

    auto store = std::make_shared<Vask::TesselPersistenceImpl>("record", Vask::TesselPersistence::kKeychain,
                                                               nullptr, "");
    store->restoreFromRecord(bytes);
    for (const char* key : {"a", "n", "m", "o"})
        store->getValue(key);
    return 0;
}
