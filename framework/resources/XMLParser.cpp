/*
 * Splits a character stream into XML items, one per NextElement call. Input comes from the base
 * class through GetChar, and characters can be put back, which is how a text item hands over the
 * '<' that ends it and how a self-closing tag produces its end tag. mOpenPath carries the names of
 * the open elements from call to call and serves to match end tags. A new source resets this state
 * through Init. NextElement returns false both on an error and at a normal end of input, so
 * HasFailed is needed to tell them apart.
 */
#include "framework/resources/XMLParser.h"

#include "framework/core/VaskString.h"

namespace Vask
{

namespace
{

bool IsSpace(wchar_t c)
{
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

bool EndsWith(const std::wstring& text, const std::wstring& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A repeated name overwrites the value but keeps its first place in the order, and gives false.
// The name "/" goes into the map without being listed in the order.
bool AddTo(XMLElement::AttributeMap& map, std::vector<std::wstring>& order, const std::wstring& name,
           const std::wstring& value)
{
    auto [it, inserted] = map.insert_or_assign(name, value);
    if (!inserted)
        return false;
    if (name != L"/")
        order.push_back(name);
    return true;
}

} // namespace

XMLParser::XMLParser() = default;

bool XMLParser::OpenFile(const std::string& name)
{
    if (!EncodingParser::OpenFile(name))
    {
        mCurrentLineNum = 0;
        Fail(L"Unable to open file " + StringToWString(name));
        return false;
    }
    mFileName = name;
    Init();
    return true;
}

void XMLParser::SetStringSource(const std::wstring& text)
{
    Init();
    EncodingParser::SetStringSource(text);
}

void XMLParser::SetStringSource(const std::string& text)
{
    Init();
    EncodingParser::SetStringSource(text);
}

// Leaves mFileName and mPassComments alone: both outlast a change of source.
void XMLParser::Init()
{
    mOpenPath.clear();
    mCurrentLineNum = 1;
    mHasFailed = false;
    mErrorText.clear();
}

void XMLParser::Fail(const std::wstring& message)
{
    mHasFailed = true;
    mErrorText = message;
}

bool XMLParser::AddAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value)
{
    return AddTo(element->mDecodedAttributes, element->mDecodedAttributeOrder, name, value);
}

bool XMLParser::AddAttributeEncoded(XMLElement* element, const std::wstring& name, const std::wstring& value)
{
    return AddTo(element->mRawAttributes, element->mRawAttributeOrder, name, value);
}

// The item kind is settled by the first characters: '<' makes a start tag, which a following '/'
// or '?' turns into an end tag or an instruction and "!--" into a comment; other content becomes
// text. The loop then collects characters until the item is complete.
bool XMLParser::NextElement(XMLElement* element)
{
    for (;;)
    {
        element->Clear();
        // Taken before the tag changes mOpenPath: for an element b inside a, the start tag reports
        // "a" and the end tag "a/b".
        element->mPath = mOpenPath;
        int& kind = element->mItemType;
        std::wstring& value = element->mValue;
        std::wstring& body = element->mBody;

        std::wstring attrName;
        std::wstring attrValue;
        std::wstring lastName;
        std::wstring lastRawName;
        bool inQuotes = false;
        bool quoted = false;
        bool spacePending = false;
        bool inAttributes = false;
        bool inValue = false;

        // Stores the attribute twice, decoded and as written. lastName and lastRawName remember
        // the keys, so that the '>' branch can look for a trailing '/' in the stored values.
        auto storeAttribute = [&]()
        {
            lastName = XMLDecodeString(attrName);
            lastRawName = attrName;
            AddAttribute(element, lastName, XMLDecodeString(attrValue));
            AddAttributeEncoded(element, attrName, attrValue);
        };
        auto fail = [&](const std::wstring& message)
        {
            Fail(message);
            return false;
        };

        bool finished = false;
        while (!finished)
        {
            wchar_t c = 0;
            CharResult result = GetChar(&c);
            if (result == CHAR_INVALID)
                return fail(L"Illegal Character");
            if (result == CHAR_NO_TARGET)
                return fail(L"Internal Error");
            if (result == CHAR_END)
            {
                // Between items the end of input is normal and sets no error, even after trailing
                // white space, which does not start an item.
                if (kind == XMLElement::ITEM_NONE)
                    return false;
                return fail(L"Unexpected End of File");
            }

            if (c == L'\n')
                ++mCurrentLineNum;

            // Comments and instructions are handled before quotes, spaces and '<' get a meaning,
            // so their content is kept as written.
            if (kind == XMLElement::ITEM_COMMENT)
            {
                body += c;
                if (c == L'>' && EndsWith(body, L"-->"))
                {
                    body.resize(body.size() - 3);
                    finished = true;
                }
                continue;
            }
            if (kind == XMLElement::ITEM_INSTRUCTION)
            {
                // Characters go to the target name until the first white space, and everything
                // from there on to the body, including that space. Without any white space the
                // closing "?>" lands in the target and is cut off there.
                std::wstring& target = (body.empty() && !IsSpace(c)) ? value : body;
                target += c;
                if (c == L'>' && EndsWith(target, L"?>"))
                {
                    target.resize(target.size() - 2);
                    finished = true;
                }
                continue;
            }

            bool taken = false;
            if (c == L'"')
            {
                // In a tag the quote marks are dropped; in text they stay. Either way '<', '>' and
                // white space between them lose their special meaning.
                inQuotes = !inQuotes;
                if (!inQuotes)
                    quoted = true;
                taken = kind == XMLElement::ITEM_NONE || kind == XMLElement::ITEM_TEXT;
            }
            else if (inQuotes)
                taken = true;
            else if (c == L'<')
            {
                if (kind == XMLElement::ITEM_TEXT)
                {
                    // The '<' belongs to the next item, so it is put back for the next call to
                    // read.
                    PutChar(c);
                    finished = true;
                }
                else if (kind == XMLElement::ITEM_NONE)
                    kind = XMLElement::ITEM_START_TAG;
                else
                    return fail(L"Unexpected '<'");
            }
            else if (c == L'>')
            {
                if (kind == XMLElement::ITEM_START_TAG)
                {
                    bool selfClosing = false;
                    // A '/' set off by a space arrives as an attribute name of its own; without
                    // the space it ends the tag name or the last value and is cut off there.
                    if (attrName == L"/")
                        selfClosing = true;
                    else
                    {
                        bool stored = false;
                        if (!attrName.empty())
                        {
                            storeAttribute();
                            stored = true;
                        }
                        if (!stored)
                        {
                            if (EndsWith(value, L"/"))
                            {
                                value.pop_back();
                                selfClosing = true;
                            }
                        }
                        else
                        {
                            auto decoded = element->mDecodedAttributes.find(lastName);
                            if (decoded != element->mDecodedAttributes.end() &&
                                EndsWith(decoded->second, L"/"))
                            {
                                decoded->second.pop_back();
                                selfClosing = true;
                            }
                            auto raw = element->mRawAttributes.find(lastRawName);
                            if (raw != element->mRawAttributes.end() && EndsWith(raw->second, L"/"))
                            {
                                raw->second.pop_back();
                                selfClosing = true;
                            }
                        }
                    }
                    // The end tag is queued as input, so the caller sees the same pair of start
                    // and end as for an element written in full.
                    if (selfClosing)
                        PutString(L"</" + value + L">");
                    if (!mOpenPath.empty())
                        mOpenPath += L'/';
                    mOpenPath += value;
                    finished = true;
                }
                else if (kind == XMLElement::ITEM_END_TAG)
                {
                    if (mOpenPath.empty())
                        return fail(L"Unexpected End");
                    // Names in mOpenPath are as written, and value is not decoded yet, so raw is
                    // compared with raw. Closing b in "a/b" leaves "a"; closing a then leaves an
                    // empty path.
                    size_t slash = mOpenPath.rfind(L'/');
                    size_t start = slash == std::wstring::npos ? 0 : slash + 1;
                    std::wstring openName = mOpenPath.substr(start);
                    if (openName != value)
                        return fail(L"End '" + value + L"' Doesn't Match Start '" + openName + L"'");
                    mOpenPath.resize(slash == std::wstring::npos ? 0 : slash);
                    finished = true;
                }
                else
                    return fail(L"Unexpected '>'");
            }
            else if (c == L'/' && kind == XMLElement::ITEM_START_TAG && value.empty())
                kind = XMLElement::ITEM_END_TAG;
            else if (c == L'?' && kind == XMLElement::ITEM_START_TAG && value.empty())
                kind = XMLElement::ITEM_INSTRUCTION;
            else if (IsSpace(c))
            {
                // Leading white space is ignored and a later run is just noted; one space is added
                // when more text follows. Text thus loses its outer spaces, and two words on
                // separate lines end up one space apart.
                if (!value.empty())
                    spacePending = true;
            }
            else if (c <= L' ')
                return fail(L"Illegal Character");
            else
                taken = true;

            if (!taken)
                continue;

            if (kind == XMLElement::ITEM_NONE)
                kind = XMLElement::ITEM_TEXT;
            if (kind == XMLElement::ITEM_START_TAG)
            {
                if (spacePending)
                {
                    if (!inAttributes)
                    {
                        inAttributes = true;
                        inValue = false;
                    }
                    else if (!inQuotes)
                    {
                        // The attribute is complete when its name is followed by something other
                        // than '=', or when its value has ended. quoted marks an empty value as
                        // ended: in a="" b="2" the b would otherwise be appended to the name a.
                        if ((!inValue && c != L'=') || (inValue && (!attrValue.empty() || quoted)))
                        {
                            storeAttribute();
                            attrName.clear();
                            attrValue.clear();
                            lastName.clear();
                            lastRawName.clear();
                        }
                        inValue = false; // an unquoted value must follow its "=" directly
                    }
                    spacePending = false;
                }
                if (!inAttributes)
                {
                    value += c;
                    if (value == L"!--")
                        kind = XMLElement::ITEM_COMMENT;
                }
                else if (c == L'=' && !inQuotes)
                {
                    inValue = true;
                    quoted = false;
                }
                else if (inValue)
                    attrValue += c;
                else
                    attrName += c;
            }
            else
            {
                if (spacePending)
                {
                    value += L' ';
                    spacePending = false;
                }
                value += c;
            }
        }

        element->mRawValue = value;
        value = XMLDecodeString(value);
        // A skipped comment starts over with a cleared element, so the caller does not notice it.
        if (kind == XMLElement::ITEM_COMMENT && !mPassComments)
            continue;
        return true;
    }
}

} // namespace Vask
