#pragma once

#include <string>
#include <vector>

namespace Vask
{

// A value of the descriptor language: one token or a parenthesised list.
class DataElement
{
  public:
    explicit DataElement(bool isList) : mIsList(isList) {}
    DataElement(const DataElement&) = default;
    DataElement& operator=(const DataElement&) = default;
    virtual ~DataElement() = default;

    // A new deep copy, owned by the caller.
    virtual DataElement* Duplicate() const = 0;

    bool mIsList;
};

class SingleDataElement : public DataElement
{
  public:
    SingleDataElement();
    explicit SingleDataElement(const std::wstring& text);
    SingleDataElement(const SingleDataElement&) = delete;
    SingleDataElement& operator=(const SingleDataElement&) = delete;
    ~SingleDataElement() override;

    DataElement* Duplicate() const override;

    std::wstring mString;          // the token as written, quotes and backslashes included
    DataElement* mValue = nullptr; // the value attached with "=", owned
};

class ListDataElement : public DataElement
{
  public:
    ListDataElement();
    ListDataElement(const ListDataElement& other);
    ListDataElement& operator=(const ListDataElement& other);
    ~ListDataElement() override;

    DataElement* Duplicate() const override;
    void Clear();

    std::vector<DataElement*> mElements; // owned
};

} // namespace Vask
