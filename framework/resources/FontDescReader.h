#pragma once

#include "framework/resources/DescParser.h"

#include <string>
#include <vector>

namespace Vask
{

class Color;
class FontData;
class FontLayer;
class ImageFont;

// Reader of text font descriptions: runs each command of the file against a FontData. Messages
// go through FontData::PrintError with the file, the line and the text of the failing command.
class FontDescReader : public DescParser
{
  public:
    explicit FontDescReader(FontData& data);
    ~FontDescReader() override;

    // Reads the description at path into the FontData; true when every command succeeded.
    // The defines made (also by a failed reading) are kept in the FontData as text.
    bool Read(const std::string& path);

    // Reads a text description into data. False, with nothing changed, when data is already
    // loaded; otherwise true, and the outcome of the reading is in data.mInitialized.
    static bool Load(FontData& data, const std::string& path);
    // A new font, owned by the caller, over a ".txt" (text) or ".dat" (binary) description, by
    // the extension in any case; any other path reads nothing. Whether it loaded is
    // mFontData->mInitialized.
    static ImageFont* CreateImageFont(const std::string& path);
    // The glyph sheets a text description at path names with a quoted file name in its
    // LayerSetImage commands, as full paths, found by a quick scan of the file (a name made by a
    // define is not found); empty for any other file.
    static std::vector<std::string> ImageFiles(const std::string& path);

    bool Error(const std::wstring& message) override;
    bool HandleCommand(const ListDataElement& params) override;

    // The layer named by a single element, any letter case; defines are not consulted.
    bool DataToLayer(const DataElement* element, FontLayer** layer);
    // A packed 0xAARRGGBB word, or a list of at least four fractions red, green, blue, alpha.
    // The colour is unchanged on failure and nothing is printed.
    bool GetColorFromDataElement(const DataElement* element, Color& color);

  private:
    typedef bool (FontDescReader::*Handler)(const ListDataElement& params);
    struct Command
    {
        const wchar_t* mKeyword;
        size_t mElementCount;
        Handler mHandler;
    };
    static const Command kCommands[];

    bool TypeError();
    bool ReplaceDefine(const std::wstring& name, DataElement* value);

    bool DoDefine(const ListDataElement& params);
    bool DoCreateHorzSpanRectList(const ListDataElement& params);
    bool DoSetDefaultPointSize(const ListDataElement& params);
    bool DoSetCharMap(const ListDataElement& params);
    bool DoCreateLayer(const ListDataElement& params);
    bool DoCreateLayerFrom(const ListDataElement& params);
    bool DoLayerRequireTags(const ListDataElement& params);
    bool DoLayerExcludeTags(const ListDataElement& params);
    bool DoLayerPointRange(const ListDataElement& params);
    bool DoLayerSetPointSize(const ListDataElement& params);
    bool DoLayerSetHeight(const ListDataElement& params);
    bool DoLayerSetImage(const ListDataElement& params);
    bool DoLayerSetDrawMode(const ListDataElement& params);
    bool DoLayerSetColorMult(const ListDataElement& params);
    bool DoLayerSetColorAdd(const ListDataElement& params);
    bool DoLayerSetAscent(const ListDataElement& params);
    bool DoLayerSetAscentPadding(const ListDataElement& params);
    bool DoLayerSetLineSpacingOffset(const ListDataElement& params);
    bool DoLayerSetOffset(const ListDataElement& params);
    bool DoLayerSetCharWidths(const ListDataElement& params);
    bool DoLayerSetSpacing(const ListDataElement& params);
    bool DoLayerSetImageMap(const ListDataElement& params);
    bool DoLayerSetCharOffsets(const ListDataElement& params);
    bool DoLayerSetKerningPairs(const ListDataElement& params);
    bool DoLayerSetBaseOrder(const ListDataElement& params);
    bool DoLayerSetCharOrders(const ListDataElement& params);
    bool DoLayerSetExInfo(const ListDataElement& params);
    bool DoLayerSetAlphaCorrection(const ListDataElement& params);

    bool LayerIntCommand(const ListDataElement& params, int32_t FontLayer::*field);
    bool LayerTagsCommand(const ListDataElement& params, std::vector<std::string> FontLayer::*tags);
    bool LayerColorCommand(const ListDataElement& params, Color FontLayer::*color);
    bool CreateLayerCommand(const ListDataElement& params, bool fromLayer);

    enum class CharField
    {
        Width,
        Order,
        ImageRect,
        Offset,
    };
    bool PerCharacterCommand(const ListDataElement& params, CharField field);

    FontData& mData;
};

} // namespace Vask
