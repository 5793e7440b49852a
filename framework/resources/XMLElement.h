#pragma once

#include <map>
#include <string>
#include <vector>

namespace Vask
{

// One item of an XML document as delivered by XMLParser::NextElement.
class XMLElement
{
  public:
    enum ItemType
    {
        ITEM_NONE = 0,
        ITEM_START_TAG = 1,
        ITEM_END_TAG = 2,
        ITEM_TEXT = 3,
        ITEM_INSTRUCTION = 4,
        ITEM_COMMENT = 5,
    };

    using AttributeMap = std::map<std::wstring, std::wstring>;

    void Clear();

    int mItemType = ITEM_NONE;
    std::wstring mPath;     // names of the elements open when the item began, joined by "/"
    std::wstring mValue;    // tag name, text, instruction target or "!--"; entity-decoded
    std::wstring mRawValue; // mValue as written
    std::wstring mBody;     // instruction body or comment text, as written
    AttributeMap mDecodedAttributes;
    AttributeMap mRawAttributes;
    // Attribute names in the order of their first appearance (keys of the maps above).
    std::vector<std::wstring> mDecodedAttributeOrder;
    std::vector<std::wstring> mRawAttributeOrder;
};

} // namespace Vask
