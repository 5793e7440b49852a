/*
 * Pulls items one by one from an XMLParser and stores typed values in the application object.
 * DoParseProperties handles the top level, ParseProperties the children of a section, and
 * ParseSingleElement and ParseStringArray the content of one child. Each of these three consumes
 * the end tag of its own element, so the caller's next item is a sibling or the caller's own end
 * tag. Errors go through Fail, which keeps the first text and returns false, and that false
 * unwinds the whole descent.
 */
#include "framework/resources/PropertiesParser.h"

#include "framework/core/Buffer.h"
#include "framework/core/VaskString.h"
#include "framework/resources/AppProperties.h"
#include "framework/resources/XMLParser.h"

#include <memory>

namespace Vask
{

namespace
{

std::string IdOf(const XMLElement& element)
{
    // An element without an id gives an empty name, not an error, so its value is still handed on
    // under that name.
    auto it = element.mDecodedAttributes.find(L"id");
    return it == element.mDecodedAttributes.end() ? std::string() : WStringToString(it->second);
}

} // namespace

PropertiesParser::PropertiesParser(AppProperties* app) : mApp(app) {}

PropertiesParser::~PropertiesParser() = default;

bool PropertiesParser::ParsePropertiesFile(const std::string& fileName)
{
    // The local unique_ptr owns the XML parser for this call only; mXMLParser borrows it so that
    // the reading methods and Fail can reach it.
    auto parser = std::make_unique<XMLParser>();
    mXMLParser = parser.get();
    mXMLParser->OpenFile(fileName); // a failure leaves the parser failed, reported below
    bool ok = DoParseProperties();
    // Cleared before the local parser is destroyed, so that the member never dangles between
    // calls.
    mXMLParser = nullptr;
    return ok;
}

bool PropertiesParser::ParsePropertiesBuffer(std::string_view bytes)
{
    Buffer buffer;
    // SetData takes a mutable pointer and an int length, hence the casts; the view must be no
    // longer than an int can count.
    buffer.SetData(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())), int(bytes.size()));
    return ParsePropertiesBuffer(buffer);
}

bool PropertiesParser::ParsePropertiesBuffer(const Buffer& buffer)
{
    auto parser = std::make_unique<XMLParser>();
    mXMLParser = parser.get();
    mXMLParser->SetStringSource(buffer.UTF8ToWideString());
    bool ok = DoParseProperties();
    mXMLParser = nullptr;
    return ok;
}

bool PropertiesParser::DoParseProperties()
{
    // A source that could not be opened skips the loop and goes straight to the error check below.
    if (!mXMLParser->HasFailed())
    {
        XMLElement element;
        while (mXMLParser->NextElement(&element))
        {
            if (element.mItemType == XMLElement::ITEM_START_TAG)
            {
                if (element.mValue != L"Properties")
                {
                    Fail(L"Invalid Section '" + element.mValue + L"'");
                    break;
                }
                // ParseProperties starts just after the section's start tag and returns once its
                // end tag is consumed, so several Properties sections may follow one another.
                if (!ParseProperties())
                    break;
            }
            else if (element.mItemType == XMLElement::ITEM_TEXT)
            {
                Fail(L"Element Not Expected '" + element.mValue + L"'");
                break;
            }
        }
    }
    // XML errors are taken over last. If a content error was recorded first, Fail ignores this
    // call and the earlier text stays.
    if (mXMLParser->HasFailed())
        Fail(mXMLParser->GetErrorText());
    return !mHasFailed;
}

bool PropertiesParser::ParseProperties()
{
    // The child readers use their own XMLElement, so this one still holds the child's name and
    // attributes when IdOf is called after the value has been read.
    XMLElement element;
    while (mXMLParser->NextElement(&element))
    {
        if (element.mItemType == XMLElement::ITEM_START_TAG)
        {
            const std::wstring& name = element.mValue;
            if (name == L"String")
            {
                std::wstring value;
                if (!ParseSingleElement(&value))
                    return false;
                mApp->SetString(IdOf(element), value);
            }
            else if (name == L"StringArray")
            {
                std::vector<std::string> items;
                if (!ParseStringArray(&items))
                    return false;
                mApp->mStringVectorProperties.emplace(IdOf(element), std::move(items));
            }
            else if (name == L"Boolean")
            {
                std::wstring value;
                if (!ParseSingleElement(&value))
                    return false;
                // Case does not matter: "yes" becomes "YES" and sets true. The comparison is
                // against whole words, so an empty element matches neither list and is reported as
                // invalid.
                std::wstring upper = Upper(value);
                if (upper == L"1" || upper == L"YES" || upper == L"ON" || upper == L"TRUE")
                    mApp->SetBoolean(IdOf(element), true);
                else if (upper == L"0" || upper == L"NO" || upper == L"OFF" || upper == L"FALSE")
                    mApp->SetBoolean(IdOf(element), false);
                else
                    return Fail(L"Invalid Boolean Value: '" + upper + L"'");
            }
            else if (name == L"Integer")
            {
                std::wstring value;
                if (!ParseSingleElement(&value))
                    return false;
                int number = 0;
                // The property is set only after the conversion succeeds, so a malformed number
                // leaves the earlier setting alone.
                if (!StringToInt(value, &number))
                    return Fail(L"Invalid Integer Value: '" + value + L"'");
                mApp->SetInteger(IdOf(element), number);
            }
            else if (name == L"Double")
            {
                std::wstring value;
                if (!ParseSingleElement(&value))
                    return false;
                double number = 0;
                if (!StringToDouble(value, &number))
                    return Fail(L"Invalid Double Value: '" + value + L"'");
                mApp->SetDouble(IdOf(element), number);
            }
            else
                return Fail(L"Invalid Section '" + name + L"'");
        }
        else if (element.mItemType == XMLElement::ITEM_TEXT)
            return Fail(L"Element Not Expected '" + element.mValue + L"'");
        else if (element.mItemType == XMLElement::ITEM_END_TAG)
            return true;
    }
    // The items ran out before the section's end tag. No text is set here, because
    // DoParseProperties fetches any error from the XML parser.
    return false;
}

// Reads the text up to the end tag of an element whose start tag is already consumed. An element
// with no text succeeds with an empty value, and if several text items arrive the last one is
// kept. A nested start tag is an error.
bool PropertiesParser::ParseSingleElement(std::wstring* value)
{
    value->clear();
    XMLElement element;
    while (mXMLParser->NextElement(&element))
    {
        if (element.mItemType == XMLElement::ITEM_START_TAG)
            return Fail(L"Unexpected Section: '" + element.mValue + L"'");
        if (element.mItemType == XMLElement::ITEM_TEXT)
            *value = element.mValue;
        else if (element.mItemType == XMLElement::ITEM_END_TAG)
            return true;
    }
    return false;
}

// Collects the String children in file order until the array's own end tag: children holding a and
// b give {"a", "b"}, and an array without children gives an empty list. Attributes of the children
// are not read.
bool PropertiesParser::ParseStringArray(std::vector<std::string>* items)
{
    items->clear();
    XMLElement element;
    while (mXMLParser->NextElement(&element))
    {
        if (element.mItemType == XMLElement::ITEM_START_TAG)
        {
            if (element.mValue != L"String")
                return Fail(L"Invalid Section '" + element.mValue + L"'");
            std::wstring value;
            if (!ParseSingleElement(&value))
                return false;
            items->push_back(WStringToString(value));
        }
        else if (element.mItemType == XMLElement::ITEM_TEXT)
            return Fail(L"Element Not Expected '" + element.mValue + L"'");
        else if (element.mItemType == XMLElement::ITEM_END_TAG)
            return true;
    }
    return false;
}

bool PropertiesParser::Fail(const std::wstring& text)
{
    if (mHasFailed)
        return false;
    mHasFailed = true;
    mErrorText = text;
    // Without a current XML parser, or with a line number of 0 or less, the text carries no line.
    int line = mXMLParser ? mXMLParser->GetCurrentLineNum() : 0;
    if (line > 0)
        mErrorText += L" on Line " + std::to_wstring(line);
    std::string fileName = mXMLParser ? mXMLParser->GetFileName() : std::string();
    if (!fileName.empty())
        mErrorText += L" in File '" + StringToWString(fileName) + L"'";
    return false;
}

} // namespace Vask
