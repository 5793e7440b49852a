#pragma once

#include "framework/graphics/FontImageLoader.h"

namespace Vask
{

// Loads glyph sheets through the application's shared-image table as RGBA 4444 textures; each
// reference keeps its shared-image handle.
class SharedFontImageLoader : public FontImageLoader
{
  public:
    FontImageRef GetSharedImage(VaskAppBase* app, const std::string& path) override;
    std::string GetResourceDir() override;
};

} // namespace Vask
