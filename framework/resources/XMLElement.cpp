/*
 * Resets an element to its empty state, so that one object can be refilled for each item.
 */
#include "framework/resources/XMLElement.h"

namespace Vask
{

void XMLElement::Clear()
{
    mItemType = ITEM_NONE;
    mPath.clear();
    mValue.clear();
    mRawValue.clear();
    mBody.clear();
    mDecodedAttributes.clear();
    mRawAttributes.clear();
    mDecodedAttributeOrder.clear();
    mRawAttributeOrder.clear();
}

} // namespace Vask
