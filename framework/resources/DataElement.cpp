/*
 * Implements the ownership rules of the value tree: a token owns its attached value, a list owns
 * its elements, and deleting a node deletes everything below it. Copies are deep throughout, so no
 * two trees share a node.
 */
#include "framework/resources/DataElement.h"

namespace Vask
{

SingleDataElement::SingleDataElement() : DataElement(false) {}

SingleDataElement::SingleDataElement(const std::wstring& text) : DataElement(false), mString(text) {}

SingleDataElement::~SingleDataElement()
{
    delete mValue;
}

DataElement* SingleDataElement::Duplicate() const
{
    // Duplicating the value recurses, so a chain such as a=b=c is copied whole.
    auto* copy = new SingleDataElement(mString);
    if (mValue)
        copy->mValue = mValue->Duplicate();
    return copy;
}

ListDataElement::ListDataElement() : DataElement(true) {}

ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true)
{
    mElements.reserve(other.mElements.size());
    for (const DataElement* e : other.mElements)
        mElements.push_back(e->Duplicate());
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other)
{
    if (this == &other)
        return *this;
    // Copy first: the source may lie inside this list.
    std::vector<DataElement*> copies;
    copies.reserve(other.mElements.size());
    for (const DataElement* e : other.mElements)
        copies.push_back(e->Duplicate());
    Clear();
    mElements = std::move(copies);
    return *this;
}

ListDataElement::~ListDataElement()
{
    Clear();
}

void ListDataElement::Clear()
{
    for (DataElement* e : mElements)
        delete e;
    // The vector is emptied as well, since the deleted pointers must not be reached again when the
    // list is refilled or destroyed.
    mElements.clear();
}

DataElement* ListDataElement::Duplicate() const
{
    return new ListDataElement(*this);
}

} // namespace Vask
