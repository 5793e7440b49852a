/*
 * Turns a text font description into the contents of a FontData by running its commands one after
 * another. Load prepares the FontData and starts Read; the base parser passes each command to
 * HandleCommand, which finds it in kCommands, checks its length and calls the matching handler.
 * Handlers share two stores: the FontData with its layers, and the parser's mDefines, whose values
 * this class owns. Order matters in a description: a layer must be created before a command names
 * it, and its image must be set before its image map. Failures go through Error, which adds the
 * file, line and command text. ImageFiles stands apart and only scans the raw text for image
 * names.
 */
#include "framework/resources/FontDescReader.h"

#include "framework/core/PathUtil.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/ImageFont.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <strings.h>

namespace Vask
{

namespace
{

const wchar_t* const kWrongType = L"Invalid Paramater Type";
// Reported when two lists that are paired by position, such as characters and their widths, differ
// in length.
const wchar_t* const kSizeMismatch = L"List Size Mismatch";

// A word: one element that is not a list, taken as written.
const std::wstring* Word(const DataElement* element)
{
    if (element->mIsList)
        return nullptr;
    // An element whose mIsList is false is a SingleDataElement, which makes this cast valid. The
    // pointer refers into the element, so it must not be kept longer than the element itself.
    return &static_cast<const SingleDataElement*>(element)->mString;
}

// Fails for a list as well as for a word that StringToInt refuses. Defines are not looked up here,
// so commands that use it need the number written out.
bool WordToInt(const DataElement* element, int32_t* value)
{
    const std::wstring* text = Word(element);
    return text && StringToInt(*text, value);
}

// Layer names and tags: upper case, narrowed.
std::string NarrowUpper(const std::wstring& text)
{
    return WStringToString(StringToUpper(text));
}

} // namespace

// Each row holds the keyword, the exact number of elements including the keyword, and the handler.
// "LayerSetOffset" has 3, for instance: keyword, layer and offset. Handlers index mElements
// without checking its size, so the count must cover the highest index they use. Keywords are
// compared whole, so LayerSetImage and LayerSetImageMap do not clash and the order of rows does
// not matter.
const FontDescReader::Command FontDescReader::kCommands[] = {
    {L"Define", 3, &FontDescReader::DoDefine},
    {L"CreateHorzSpanRectList", 4, &FontDescReader::DoCreateHorzSpanRectList},
    {L"SetDefaultPointSize", 2, &FontDescReader::DoSetDefaultPointSize},
    {L"SetCharMap", 3, &FontDescReader::DoSetCharMap},
    {L"CreateLayer", 2, &FontDescReader::DoCreateLayer},
    {L"CreateLayerFrom", 3, &FontDescReader::DoCreateLayerFrom},
    {L"LayerRequireTags", 3, &FontDescReader::DoLayerRequireTags},
    {L"LayerExcludeTags", 3, &FontDescReader::DoLayerExcludeTags},
    {L"LayerPointRange", 4, &FontDescReader::DoLayerPointRange},
    {L"LayerSetPointSize", 3, &FontDescReader::DoLayerSetPointSize},
    {L"LayerSetHeight", 3, &FontDescReader::DoLayerSetHeight},
    {L"LayerSetImage", 3, &FontDescReader::DoLayerSetImage},
    {L"LayerSetDrawMode", 3, &FontDescReader::DoLayerSetDrawMode},
    {L"LayerSetColorMult", 3, &FontDescReader::DoLayerSetColorMult},
    {L"LayerSetColorAdd", 3, &FontDescReader::DoLayerSetColorAdd},
    {L"LayerSetAscent", 3, &FontDescReader::DoLayerSetAscent},
    {L"LayerSetAscentPadding", 3, &FontDescReader::DoLayerSetAscentPadding},
    {L"LayerSetLineSpacingOffset", 3, &FontDescReader::DoLayerSetLineSpacingOffset},
    {L"LayerSetOffset", 3, &FontDescReader::DoLayerSetOffset},
    {L"LayerSetCharWidths", 4, &FontDescReader::DoLayerSetCharWidths},
    {L"LayerSetSpacing", 3, &FontDescReader::DoLayerSetSpacing},
    {L"LayerSetImageMap", 4, &FontDescReader::DoLayerSetImageMap},
    {L"LayerSetCharOffsets", 4, &FontDescReader::DoLayerSetCharOffsets},
    {L"LayerSetKerningPairs", 4, &FontDescReader::DoLayerSetKerningPairs},
    {L"LayerSetBaseOrder", 3, &FontDescReader::DoLayerSetBaseOrder},
    {L"LayerSetCharOrders", 4, &FontDescReader::DoLayerSetCharOrders},
    {L"LayerSetExInfo", 4, &FontDescReader::DoLayerSetExInfo},
    {L"LayerSetAlphaCorrection", 3, &FontDescReader::DoLayerSetAlphaCorrection},
};

// Only a reference is kept, so the FontData must outlive the reader.
FontDescReader::FontDescReader(FontData& data) : mData(data) {}

FontDescReader::~FontDescReader()
{
    // The define values are raw pointers owned by the map; ReplaceDefine is where they enter it.
    for (auto& define : mDefines)
        delete define.second;
}

bool FontDescReader::Read(const std::string& path)
{
    bool ok = LoadDescriptor(path);
    mData.mDefineText.clear();
    // The elements are deleted together with the reader, so the defines are saved as text now. The
    // clear above drops text left from an earlier reading.
    for (const auto& define : mDefines)
        mData.mDefineText[define.first] = DataElementToString(define.second, true);
    return ok;
}

bool FontDescReader::Load(FontData& data, const std::string& path)
{
    if (data.mInitialized)
        return false;
    // The header and source path must be set before reading: Error starts every message with the
    // header, and DoLayerSetImage resolves image names against the folder of mSourceFile.
    data.mFontErrorHeader = L"Font Descriptor Error in " + StringToWString(path) + L"\r\n";
    data.mSourceFile = path;
    FontDescReader reader(data);
    data.mInitialized = reader.Read(path);
    return true;
}

ImageFont* FontDescReader::CreateImageFont(const std::string& path)
{
    FontData* data = new FontData();
    // The last dot in the whole path is used, even one in a folder name: "a.b/font" gives
    // ".b/font", which matches neither extension, so the font is built over an unread FontData.
    const size_t dot = path.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : path.substr(dot);
    if (strcasecmp(ext.c_str(), ".txt") == 0)
        Load(*data, path);
    else if (strcasecmp(ext.c_str(), ".dat") == 0)
        data->LoadBinary(path);
    return new ImageFont(data);
}

// Walks the raw bytes without the parser, so nothing is executed and no FontData is needed. For
// each command it steps over the keyword, the layer name and the blanks between them, then takes
// the text up to the matching quote. A file that cannot be opened gives an empty list.
std::vector<std::string> FontDescReader::ImageFiles(const std::string& path)
{
    std::vector<std::string> files;
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || strcasecmp(path.c_str() + dot, ".txt") != 0)
        return files;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return files;
    std::string text;
    char buffer[16384];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, got);
    std::fclose(file);

    static const char kCommand[] = "LayerSetImage";
    constexpr size_t kLength = sizeof kCommand - 1;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const std::string dir = GetFileDir(path, false);
    // The strict bound leaves at least one character after the keyword, so reading text[i] below
    // stays inside the text.
    for (size_t at = 0; at + kLength < text.size(); ++at)
    {
        // A command starts a line or follows the previous command's semicolon.
        if ((text[at] | 0x20) != 'l' || strncasecmp(text.c_str() + at, kCommand, kLength) != 0 ||
            (at > 0 && !space(text[at - 1]) && text[at - 1] != ';'))
            continue;
        size_t i = at + kLength;
        // A blank must follow the keyword; this is what rejects LayerSetImageMap, which begins
        // with the same letters.
        if (!space(text[i]))
            continue;
        while (i < text.size() && space(text[i]))
            ++i;
        while (i < text.size() && !space(text[i]) && text[i] != ';')
            ++i; // the layer's name
        while (i < text.size() && space(text[i]))
            ++i;
        // Without a quote here the argument is not a literal file name, so it is passed over.
        if (i >= text.size() || (text[i] != '\'' && text[i] != '"'))
            continue;
        const size_t end = text.find(text[i], i + 1);
        if (end == std::string::npos)
            continue;
        const std::string name = text.substr(i + 1, end - i - 1);
        // Escapes are not interpreted by this scan, so a name with a backslash is left out rather
        // than returned wrongly. A line break inside the quotes also rules the name out.
        if (!name.empty() && name.find('\\') == std::string::npos && name.find('\n') == std::string::npos)
            files.push_back(GetPathFrom(name, dir));
        // The search resumes after the closing quote, so text inside the name is not taken for
        // another command.
        at = end;
    }
    return files;
}

bool FontDescReader::Error(const std::wstring& message)
{
    std::wstring text = mData.mFontErrorHeader + message;
    if (!mCommandText.empty())
        text += L" on Line " + StrFormat(L"%d:\r\n\r\n", mCommandLineNum) + mCommandText;
    return mData.PrintError(text);
}

bool FontDescReader::TypeError()
{
    return Error(kWrongType);
}

// The command must hold at least one element, since the first is read unchecked. The search
// ignores letter case, and the length check comes before the handler is called, which is what lets
// handlers read their elements directly.
bool FontDescReader::HandleCommand(const ListDataElement& params)
{
    const std::wstring* keyword = Word(params.mElements[0]);
    if (!keyword)
        return Error(L"Missing Command");
    for (const Command& command : kCommands)
    {
        if (wcsicmp(keyword->c_str(), command.mKeyword) != 0)
            continue;
        if (params.mElements.size() != command.mElementCount)
            return Error(L"Invalid Number of Parameters");
        return (this->*command.mHandler)(params);
    }
    return Error(L"Unknown Command");
}

// Names are upper-cased in the same way as CreateLayerCommand stores them, which is why letter
// case does not matter. A list fails silently, while an unknown name prints "Undefined Layer";
// callers that get false then add their own type error. On failure *layer is null.
bool FontDescReader::DataToLayer(const DataElement* element, FontLayer** layer)
{
    *layer = nullptr;
    const std::wstring* name = Word(element);
    if (!name)
        return false;
    *layer = mData.GetLayer(NarrowUpper(*name));
    if (!*layer)
        return Error(L"Undefined Layer");
    return true;
}

// Tries the packed word first, then the list form. Every check comes before color is assigned, so
// callers can pass a live field directly.
bool FontDescReader::GetColorFromDataElement(const DataElement* element, Color& color)
{
    if (const std::wstring* text = Word(element))
    {
        int packed = 0;
        if (!StringToInt(*text, &packed))
            return false;
        color = Color(packed);
        return true;
    }
    std::vector<double> values;
    // Values after the fourth are accepted and ignored.
    if (!DataToDoubleVector(element, &values) || values.size() < 4)
        return false;
    int rgba[4];
    for (int i = 0; i < 4; ++i)
    {
        // Fractions are scaled and then cut, not rounded: 1.0 gives 255 and 0.5 gives 127.5,
        // stored as 127.
        double scaled = values[size_t(i)] * 255.0;
        // Converting a double outside the range of int is undefined, so it is refused first. The
        // limits are one beyond each end because cutting the fraction still brings such values
        // into range, and the negated test also refuses NaN.
        if (!(scaled > double(INT_MIN) - 1.0 && scaled < double(INT_MAX) + 1.0))
            return false;
        rgba[i] = int(scaled);
    }
    color = Color(rgba[0], rgba[1], rgba[2], rgba[3]);
    return true;
}

// Takes ownership of value and deletes the value it replaces; a null value only removes the name.
// The name must already be upper case, as the callers in this class make it. The result is always
// true, so a handler can return it directly.
bool FontDescReader::ReplaceDefine(const std::wstring& name, DataElement* value)
{
    auto it = mDefines.find(name);
    if (it != mDefines.end())
    {
        delete it->second;
        mDefines.erase(it);
    }
    if (value)
        mDefines[name] = value;
    return true;
}

bool FontDescReader::DoDefine(const ListDataElement& params)
{
    const std::wstring* name = Word(params.mElements[1]);
    if (!name || IsImmediate(*name))
        return TypeError();
    std::wstring key = Upper(*name);
    // The old value goes before the new one is worked out, so if resolving a list fails below, the
    // name is left undefined instead of keeping its former value.
    ReplaceDefine(key, nullptr);

    const DataElement* source = params.mElements[2];
    std::unique_ptr<DataElement> value;
    if (!source->mIsList)
    {
        const DataElement* defined = Dereference(static_cast<const SingleDataElement*>(source)->mString);
        // The define gets its own copy, because both the command's element and another define's
        // value belong to someone else. Redefining the source name later therefore leaves this one
        // as it is.
        value.reset((defined ? defined : source)->Duplicate());
    }
    else
    {
        auto list = std::make_unique<ListDataElement>();
        // The parser has reported the name it could not resolve.
        if (!ResolveTextList(static_cast<const ListDataElement*>(source), list.get()))
            return false;
        value = std::move(list);
    }
    return ReplaceDefine(key, value.release());
}

// Builds a row of rectangles side by side and stores it as a define. The start x, y and height
// come from the first list, and its third number is not used. With (0 0 50 20) and widths (5 8)
// the result is ((0 0 5 20) (5 0 8 20)).
bool FontDescReader::DoCreateHorzSpanRectList(const ListDataElement& params)
{
    const std::wstring* name = Word(params.mElements[1]);
    std::vector<int> rect;
    std::vector<int> widths;
    if (!name || !DataToIntVector(params.mElements[2], &rect) || rect.size() != 4 ||
        !DataToIntVector(params.mElements[3], &widths))
        return TypeError();

    auto list = std::make_unique<ListDataElement>();
    // Kept in 64 bits so that adding up the widths cannot overflow an int.
    long long x = rect[0];
    for (int width : widths)
    {
        auto entry = new ListDataElement();
        list->mElements.push_back(entry);
        for (long long number : {x, (long long)rect[1], (long long)width, (long long)rect[3]})
            entry->mElements.push_back(new SingleDataElement(std::to_wstring(number)));
        x += width;
    }
    return ReplaceDefine(Upper(*name), list.release());
}

bool FontDescReader::DoSetDefaultPointSize(const ListDataElement& params)
{
    if (!WordToInt(params.mElements[1], &mData.mDefaultPointSize))
        return TypeError();
    return true;
}

// Replaces the whole character map. Lists of different length leave the old map in place, but a
// pair that is not one character on each side only marks the command as failed: the remaining
// pairs are still stored.
bool FontDescReader::DoSetCharMap(const ListDataElement& params)
{
    std::vector<std::wstring> from;
    std::vector<std::wstring> to;
    if (!DataToStringVector(params.mElements[1], &from) || !DataToStringVector(params.mElements[2], &to))
        return TypeError();
    if (from.size() != to.size())
        return Error(kSizeMismatch);
    std::vector<CharMapping> map(from.size());
    bool wrongType = false;
    for (size_t i = 0; i < from.size(); ++i)
    {
        if (from[i].size() != 1 || to[i].size() != 1)
        {
            wrongType = true;
            continue;
        }
        map[i].mFrom = uint16_t(from[i][0]);
        map[i].mTo = uint16_t(to[i][0]);
    }
    // The entries are put in CompareCharMap order, whatever order the description used.
    std::sort(map.begin(), map.end(), CompareCharMap);
    mData.mCharMap = std::move(map);
    return wrongType ? TypeError() : true;
}

// Shared by both creation commands. The third element exists only in the "From" form, so it is
// read only when fromLayer is set.
bool FontDescReader::CreateLayerCommand(const ListDataElement& params, bool fromLayer)
{
    const std::wstring* name = Word(params.mElements[1]);
    if (!name)
        return TypeError();
    FontLayer* source = nullptr;
    if (fromLayer && !DataToLayer(params.mElements[2], &source))
        return TypeError();
    std::string layerName = NarrowUpper(*name);
    // The first layer keeps the name: a second one could never be reached by it.
    if (mData.GetLayer(layerName))
        return Error(L"Layer Already Exists");
    FontLayer* layer = mData.AddLayer(source ? *source : FontLayer(&mData), layerName);
    // AddLayer has already put the layer in the list, so this is its position: the third layer
    // gets 2. It also replaces a base order copied from a source layer; LayerSetBaseOrder can
    // change it afterwards.
    layer->mBaseOrder = int32_t(mData.mFontLayerList.size()) - 1;
    return true;
}

bool FontDescReader::DoCreateLayer(const ListDataElement& params)
{
    return CreateLayerCommand(params, false);
}

bool FontDescReader::DoCreateLayerFrom(const ListDataElement& params)
{
    return CreateLayerCommand(params, true);
}

// The member pointer chooses the required or the excluded list. Tags are appended, so repeated
// commands add up, and they are stored in upper case like layer names.
bool FontDescReader::LayerTagsCommand(const ListDataElement& params,
                                      std::vector<std::string> FontLayer::*tags)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> items;
    if (!DataToLayer(params.mElements[1], &layer) || !DataToStringVector(params.mElements[2], &items))
        return TypeError();
    for (const std::wstring& item : items)
        (layer->*tags).push_back(NarrowUpper(item));
    return true;
}

bool FontDescReader::DoLayerRequireTags(const ListDataElement& params)
{
    return LayerTagsCommand(params, &FontLayer::mRequiredTags);
}

bool FontDescReader::DoLayerExcludeTags(const ListDataElement& params)
{
    return LayerTagsCommand(params, &FontLayer::mExcludedTags);
}

bool FontDescReader::DoLayerPointRange(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    int32_t lowest = 0;
    int32_t highest = 0;
    if (!DataToLayer(params.mElements[1], &layer) || !WordToInt(params.mElements[2], &lowest) ||
        !WordToInt(params.mElements[3], &highest))
        return TypeError();
    // Both numbers have been read by now, so a bad one leaves the old range whole. Their order is
    // not checked.
    layer->mMinPointSize = lowest;
    layer->mMaxPointSize = highest;
    return true;
}

// Common body of the commands that set one whole number. The value is read into a local first, so
// a bad word leaves the field as it was.
bool FontDescReader::LayerIntCommand(const ListDataElement& params, int32_t FontLayer::*field)
{
    FontLayer* layer = nullptr;
    int32_t value = 0;
    if (!DataToLayer(params.mElements[1], &layer) || !WordToInt(params.mElements[2], &value))
        return TypeError();
    layer->*field = value;
    return true;
}

bool FontDescReader::DoLayerSetPointSize(const ListDataElement& params)
{
    return LayerIntCommand(params, &FontLayer::mPointSize);
}

bool FontDescReader::DoLayerSetHeight(const ListDataElement& params)
{
    return LayerIntCommand(params, &FontLayer::mHeight);
}

bool FontDescReader::DoLayerSetAscent(const ListDataElement& params)
{
    return LayerIntCommand(params, &FontLayer::mAscent);
}

bool FontDescReader::DoLayerSetAscentPadding(const ListDataElement& params)
{
    return LayerIntCommand(params, &FontLayer::mAscentPadding);
}

bool FontDescReader::DoLayerSetLineSpacingOffset(const ListDataElement& params)
{
    return LayerIntCommand(params, &FontLayer::mLineSpacingOffset);
}

bool FontDescReader::DoLayerSetSpacing(const ListDataElement& params)
{
    return LayerIntCommand(params, &FontLayer::mSpacing);
}

bool FontDescReader::DoLayerSetBaseOrder(const ListDataElement& params)
{
    return LayerIntCommand(params, &FontLayer::mBaseOrder);
}

bool FontDescReader::DoLayerSetDrawMode(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    int32_t mode = 0;
    // Only modes 0 and 1 are accepted; any other number is reported as a wrong type.
    if (!DataToLayer(params.mElements[1], &layer) || !WordToInt(params.mElements[2], &mode) ||
        (mode != 0 && mode != 1))
        return TypeError();
    layer->mDrawMode = mode;
    return true;
}

bool FontDescReader::LayerColorCommand(const ListDataElement& params, Color FontLayer::*color)
{
    FontLayer* layer = nullptr;
    if (!DataToLayer(params.mElements[1], &layer) ||
        !GetColorFromDataElement(params.mElements[2], layer->*color))
        return TypeError();
    return true;
}

bool FontDescReader::DoLayerSetColorMult(const ListDataElement& params)
{
    return LayerColorCommand(params, &FontLayer::mColorMult);
}

bool FontDescReader::DoLayerSetColorAdd(const ListDataElement& params)
{
    return LayerColorCommand(params, &FontLayer::mColorAdd);
}

bool FontDescReader::DoLayerSetImage(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    std::wstring file;
    if (!DataToLayer(params.mElements[1], &layer) || !DataToString(params.mElements[2], &file))
        return TypeError();
    // Image names are taken relative to the folder of the description, not the working directory.
    std::string path = GetPathFrom(ToString(file), GetFileDir(mData.mSourceFile, false));
    FontImageLoader* loader = GetFontImageLoader();
    FontImageRef image = loader ? loader->GetSharedImage(path) : FontImageRef();
    // The name is recorded even if loading fails, whereas mImage keeps its former image in that
    // case. With no loader installed the reference is empty and the command fails the same way.
    layer->mImageFileName = path;
    if (!image.HasImage())
        return Error(L"Failed to Load Image");
    layer->mImage = image;
    return true;
}

bool FontDescReader::DoLayerSetOffset(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    std::vector<int> offset;
    if (!DataToLayer(params.mElements[1], &layer) || !DataToIntVector(params.mElements[2], &offset) ||
        offset.size() != 2)
        return TypeError();
    layer->mOffset = TPoint<int>(offset[0], offset[1]);
    return true;
}

bool FontDescReader::DoLayerSetAlphaCorrection(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    int value = 0;
    if (!DataToLayer(params.mElements[1], &layer) || !DataToInt(params.mElements[2], &value))
        return TypeError();
    // Any number but 0 switches it on.
    layer->mUseAlphaCorrection = value != 0;
    return true;
}

bool FontDescReader::DoLayerSetCharWidths(const ListDataElement& params)
{
    return PerCharacterCommand(params, CharField::Width);
}

bool FontDescReader::DoLayerSetCharOrders(const ListDataElement& params)
{
    return PerCharacterCommand(params, CharField::Order);
}

bool FontDescReader::DoLayerSetImageMap(const ListDataElement& params)
{
    return PerCharacterCommand(params, CharField::ImageRect);
}

bool FontDescReader::DoLayerSetCharOffsets(const ListDataElement& params)
{
    return PerCharacterCommand(params, CharField::Offset);
}

// Shared by the four commands that pair a list of characters with a list of values. Widths and
// orders take one number per character; image rectangles and offsets take a small list each. A bad
// entry is skipped and reported once at the end, so the good entries around it still take effect.
bool FontDescReader::PerCharacterCommand(const ListDataElement& params, CharField field)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> chars;
    std::vector<int> numbers;
    ListDataElement resolved;
    // DataToListOfLists may point this at another list than resolved, so the code below goes
    // through entries only.
    const ListDataElement* entries = &resolved;
    bool perEntryLists = field == CharField::ImageRect || field == CharField::Offset;
    if (!DataToLayer(params.mElements[1], &layer) || !DataToStringVector(params.mElements[2], &chars))
        return TypeError();
    if (perEntryLists ? !DataToListOfLists(params.mElements[3], &resolved, &entries)
                      : !DataToIntVector(params.mElements[3], &numbers))
        return TypeError();

    // Must come before the GetCharData calls below, which look characters up in this table. It
    // runs ahead of the remaining checks, so it has happened even if the command then fails.
    layer->SetLayerCharacterMap(chars);
    size_t count = perEntryLists ? entries->mElements.size() : numbers.size();
    if (chars.size() != count)
        return Error(kSizeMismatch);
    // Rectangles are checked against the size of the image, so LayerSetImage has to come before
    // LayerSetImageMap.
    if (field == CharField::ImageRect && !layer->mImage.HasImage())
        return Error(L"Layer image not set");

    bool wrongType = false;
    std::vector<int> values;
    for (size_t i = 0; i < count; ++i)
    {
        // A character outside the layer's table (fixed by an earlier command) has no record.
        CharData* record = chars[i].size() == 1 ? layer->GetCharData(chars[i][0]) : nullptr;
        // A rectangle is x, y, width, height; an offset is x, y. Widths and orders do not use this
        // number.
        size_t wanted = field == CharField::ImageRect ? 4 : 2;
        if (perEntryLists && (!entries->mElements[i]->mIsList ||
                              !DataToIntVector(entries->mElements[i], &values) || values.size() != wanted))
            record = nullptr;
        if (!record)
        {
            wrongType = true;
            continue;
        }
        switch (field)
        {
        case CharField::Width:
            record->mWidth = numbers[i];
            break;
        case CharField::Order:
            record->mOrder = numbers[i];
            break;
        case CharField::Offset:
            record->mOffset = TPoint<int>(values[0], values[1]);
            // The index is a position in the command's list, not a character code. It matches only
            // if the offsets list the tallest character at the same place as the image map did,
            // and if the image map came first.
            if (layer->mMaxCharIndex != -1 && long(i) == long(layer->mMaxCharIndex) &&
                layer->mLayerName == layer->mMaxCharLayerName)
                layer->mMaxCharOffsetY = values[1];
            break;
        case CharField::ImageRect:
        {
            // In 64 bits x + w cannot overflow, so huge numbers cannot slip past the bounds check.
            // In an image 64 wide, x 60 with width 4 just fits, while width 5 fails.
            long long x = values[0];
            long long y = values[1];
            long long w = values[2];
            long long h = values[3];
            if (x < 0 || y < 0 || x + w > layer->mImage.GetWidth() || y + h > layer->mImage.GetHeight())
                return Error(wrongType ? kWrongType : L"Image rectangle out of bounds");
            record->mImageRect = TRect<int>(values[0], values[1], values[2], values[3]);
            // Strictly greater, so among equally tall characters the first one is kept.
            if (values[3] > layer->mMaxCharHeight)
            {
                layer->mMaxCharHeight = values[3];
                layer->mMaxCharIndex = int32_t(i);
                layer->mMaxCharLayerName = layer->mLayerName;
            }
            break;
        }
        }
    }

    // The default height is the largest rectangle height plus y offset over the whole table, not
    // just this command's characters. Heights 20 and 22 with offsets 3 and 0 give 23. Offsets
    // changed later count only when another image map is run. The sum is kept in 64 bits and
    // limited to INT_MAX before being stored.
    if (field == CharField::ImageRect)
    {
        long long tallest = 0;
        for (const CharData& record : layer->mCharData)
            tallest = std::max(tallest, (long long)record.mImageRect.mHeight + record.mOffset.mY);
        layer->mDefaultHeight = int32_t(std::min<long long>(tallest, INT_MAX));
    }
    return wrongType ? TypeError() : true;
}

// Replaces the layer's whole kerning table. Each pair must be a string of exactly two characters,
// such as "AV", matched by position with its offset; a pair of another length fails the command,
// but the others are still stored.
bool FontDescReader::DoLayerSetKerningPairs(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> pairs;
    std::vector<int> offsets;
    if (!DataToLayer(params.mElements[1], &layer) || !DataToStringVector(params.mElements[2], &pairs) ||
        !DataToIntVector(params.mElements[3], &offsets))
        return TypeError();
    if (pairs.size() != offsets.size())
        return Error(kSizeMismatch);
    std::vector<KernPair> table(pairs.size());
    bool wrongType = false;
    for (size_t i = 0; i < pairs.size(); ++i)
    {
        if (pairs[i].size() != 2)
        {
            wrongType = true;
            continue;
        }
        table[i].mKey = KernPair::MakeKey(pairs[i][0], pairs[i][1]);
        // Offsets are stored in 16 bits, so they need to lie between -32768 and 32767.
        table[i].mOffset = int16_t(offsets[i]);
    }
    std::sort(table.begin(), table.end(), CompareKerningPairs);
    layer->mKerningData = std::move(table);
    return wrongType ? TypeError() : true;
}

bool FontDescReader::DoLayerSetExInfo(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> keys;
    std::vector<std::wstring> values;
    if (!DataToLayer(params.mElements[1], &layer) || !DataToStringVector(params.mElements[2], &keys) ||
        !DataToStringVector(params.mElements[3], &values))
        return TypeError();
    if (keys.size() != values.size())
        return Error(kSizeMismatch);
    // Keys and values are matched by position. Entries are added to those the layer already has,
    // and unequal lists are refused before anything is inserted.
    for (size_t i = 0; i < keys.size(); ++i)
        layer->mExtendedInfo.insert({keys[i], values[i]});
    return true;
}

} // namespace Vask
