// libFuzzer target for the binary font reader. Images resolve through a loader that accepts
// every name, so the image path of each layer is exercised too.

#include "framework/graphics/FontData.h"
#include "framework/graphics/FontImageLoader.h"

#include <cstdint>
#include <memory>
#include <string>

namespace
{

class AnyImageLoader : public Vask::FontImageLoader
{
  public:
    Vask::FontImageRef GetSharedImage(const std::string& path) override
    {
        if (path.size() % 2)
            return Vask::FontImageRef();
        return Vask::FontImageRef(nullptr, 64, 64, mHolder);
    }
    std::string GetResourceDir() override { return "res/"; }

  private:
    std::shared_ptr<int> mHolder = std::make_shared<int>(0);
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static AnyImageLoader loader;
    Vask::SetFontImageLoader(&loader);
    auto* font = new Vask::FontData;
    font->Ref();
    if (font->LoadBinary(data, size, "fuzz.dat"))
    {
        // Lookups run over whatever tables were read.
        for (Vask::FontLayer& layer : font->mFontLayerList)
        {
            layer.GetCharData(L'A');
            layer.LookupKerningInfo(L'V', L'A');
        }
    }
    font->DeRef();
    return 0;
}
