// Three components registered by class name while the program loads, and one registrar that
// names no class. The SDK's folders go to a temporary home, set up while the program loads.
#include "platform/PlatformEnvironment.h"
#include "services/Base/ComponentRegistrar.h"
#include "services/Base/TesselClassRegistry.h"
#include "services/Base/TesselComponent.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

struct IsolatedHome
{
    IsolatedHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tesselreg.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
        std::filesystem::create_directories(path + "/bundle");
        std::ofstream(path + "/bundle/Info.json") << R"({"TesselConfiguration": "stage"})";
        Vask::PlatformEnvironment::SetBundleDir(path + "/bundle");
        Vask::PlatformEnvironment::SetDocumentsDir(path + "/documents");
        Vask::PlatformEnvironment::SetCachesDir(path + "/caches");
    }
    ~IsolatedHome()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::string path;
} gHome;

template <int N> struct Registered : Vask::TesselComponent
{
    std::string getComponentId() const override { return "test.registrar." + std::to_string(N); }
};

const Vask::TesselClassRegistry::Entry<Registered<1>> gFirstClass("RegisteredOne");
const Vask::TesselClassRegistry::Entry<Registered<2>> gSecondClass("RegisteredTwo");
const Vask::TesselClassRegistry::Entry<Registered<3>> gThirdClass("RegisteredThree");

const Vask::Tessel::BaseInternal::ComponentRegistrar gThird("test.registrar.c", "RegisteredThree");
const Vask::Tessel::BaseInternal::ComponentRegistrar gFirst("test.registrar.a", "RegisteredOne");
const Vask::Tessel::BaseInternal::ComponentRegistrar gMissing("test.registrar.x", "NoSuchClass");
const Vask::Tessel::BaseInternal::ComponentRegistrar gSecond("test.registrar.b", "RegisteredTwo");

} // namespace
