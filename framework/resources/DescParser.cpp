/*
 * Turns descriptor text into commands and converts their values for the derived reader.
 * LoadDescriptor gathers characters from EncodingParser into mCommandText until a command ends,
 * ParseDescriptorLine splits that text into a tree with ParseToList, and HandleCommand receives
 * the tree. The DataTo methods then read values out of it, looking names up in mDefines through
 * Dereference, so a lookup sees just the definitions made by then. Quotes and backslashes stay in
 * the tokens until Unquote removes them.
 */
#include "framework/resources/DescParser.h"

#include "framework/core/VaskString.h"

#include <algorithm>
#include <memory>

namespace Vask
{

namespace
{

bool IsQuote(wchar_t c)
{
    return c == L'\'' || c == L'"';
}

// The values of a list of numbers written as numbers (no quotes, names or inner lists), which
// convert as they stand; false for any other list. Resolving quotes and names would give the
// same texts, so this only saves the copies.
bool PlainNumbers(const ListDataElement* list, std::vector<int>* values)
{
    values->clear();
    values->reserve(list->mElements.size());
    for (const DataElement* item : list->mElements)
    {
        if (item->mIsList)
            return false;
        const std::wstring& text = static_cast<const SingleDataElement*>(item)->mString;
        int value = 0;
        // IsImmediate turns an empty text away, so text[0] exists here. (10, -5) gives 10 and -5,
        // while (10, '5') returns false with 10 already in values, which the caller has to clear.
        if (!DescParser::IsImmediate(text) || IsQuote(text[0]) || !StringToInt(text, &value))
            return false;
        values->push_back(value);
    }
    return true;
}

// The texts of a list of quoted texts and numbers (no names or inner lists), as GetValues would
// give them, without the copies; false for any other list.
bool PlainTexts(const ListDataElement* list, std::vector<std::wstring>* values)
{
    values->reserve(list->mElements.size());
    for (const DataElement* item : list->mElements)
    {
        if (item->mIsList)
            return false;
        const std::wstring& text = static_cast<const SingleDataElement*>(item)->mString;
        // Resolve skips empty texts too, so both ways give the same items.
        if (text.empty())
            continue;
        if (IsQuote(text[0]))
            values->push_back(DescParser::Unquote(text));
        else if (DescParser::IsImmediate(text))
            values->push_back(text);
        else
            return false;
    }
    return true;
}

} // namespace

DescParser::DescParser() = default;

DescParser::~DescParser() = default;

// Returns false so that callers can report and fail in one statement. Later messages are dropped,
// which keeps the one nearest the cause.
bool DescParser::Error(const std::wstring& message)
{
    if (mErrorText.empty())
        mErrorText = message;
    return false;
}

// Upper-casing makes names match in any case. The result still belongs to the definition table, so
// it must be duplicated before it is kept elsewhere. Null means undefined; whether that is an
// error is up to the caller.
DataElement* DescParser::Dereference(const std::wstring& name)
{
    auto it = mDefines.find(Upper(name));
    return it == mDefines.end() ? nullptr : it->second;
}

// Each round of the outer loop collects and handles one command, and the first that fails ends the
// loading. Text left at the end of the file is handled even without its terminator.
bool DescParser::LoadDescriptor(const std::string& fileName)
{
    mCommandLineNum = 0;
    mErrorText.clear();
    mCommandText.clear();
    int lineCount = 0;

    if (!OpenFile(fileName))
        return Error(L"Unable to open file: " + StringToWString(fileName));

    bool ok = true;
    while (ok && !EndOfFile())
    {
        bool atLineStart = true;
        bool inComment = false;
        bool inSingle = false;
        bool inDouble = false;
        bool escape = false;
        bool indented = false;

        for (;;)
        {
            wchar_t c = 0;
            CharResult result = GetChar(&c);
            if (result == CHAR_END)
                break;
            if (result == CHAR_INVALID)
                return Error(L"Invalid Character");
            if (result != CHAR_OK)
                return Error(L"Internal Error");

            if (c == L'\r')
                continue;
            if (c == L'\n')
                ++lineCount;
            // Leading blanks are dropped, but indented remembers them: in newline mode they mark
            // the line as a continuation.
            if (atLineStart && (c == L' ' || c == L'\t'))
            {
                indented = true;
                continue;
            }
            if (atLineStart && c == L'\n')
                continue;

            if (atLineStart)
            {
                if ((mCommandEnds & CMDEND_NEWLINE) && !indented && !mCommandText.empty())
                {
                    // The first character of the next command goes back to the source for the next
                    // round. It is never a newline, so no line is counted twice.
                    PutChar(c);
                    break;
                }
                // A # opens a comment only as the first non-blank character of a line or of a new
                // command; in "A #1" it is ordinary text.
                if (c == L'#')
                    inComment = true;
                atLineStart = false;
            }
            if (c == L'\n')
            {
                atLineStart = true;
                indented = false;
                if (inComment)
                {
                    inComment = false;
                    continue;
                }
            }
            if (inComment)
                continue;
            // The backslash is held back until the next character is known, so an escaped quote
            // does not end the quoting. Both are then added, as Unquote needs the escape.
            if (c == L'\\' && (inSingle || inDouble) && !escape)
            {
                escape = true;
                continue;
            }
            if (c == L'\'' && !inDouble && !escape)
                inSingle = !inSingle;
            else if (c == L'"' && !inSingle && !escape)
                inDouble = !inDouble;
            else if (c == L';' && !inSingle && !inDouble && (mCommandEnds & CMDEND_SEMICOLON))
                break;
            if (escape)
            {
                mCommandText += L'\\';
                escape = false;
            }
            if (mCommandText.empty())
                mCommandLineNum = lineCount + 1;
            mCommandText += c;
        }

        if (!mCommandText.empty() && !ParseDescriptorLine(mCommandText))
            ok = false;
        mCommandText.clear();
    }

    mCommandText.clear();
    // Reset after a failure too, so a reader that wants the line of an error must take it while
    // the command is handled.
    mCommandLineNum = 0;
    CloseFile();
    return ok;
}

// The tree lives only for this call, so HandleCommand has to duplicate what it keeps. Text of
// separators alone gives an empty list and passes as no command.
bool DescParser::ParseDescriptorLine(const std::wstring& text)
{
    ListDataElement list;
    if (!ParseToList(text, &list, false, nullptr))
        return false;
    if (list.mElements.empty())
        return true;
    if (list.mElements[0]->mIsList)
        return Error(L"Missing Command");
    return HandleCommand(list);
}

bool DescParser::ParseToList(const std::wstring& text, ListDataElement* list, bool expectListEnd, size_t* pos)
{
    return ParseToList(text, list, expectListEnd, pos, 0);
}

// Each "(" parses an inner list with the same pos, and the matching ")" returns to the outer level
// with pos just behind it. On failure the elements built so far stay in list, which owns them.
bool DescParser::ParseToList(const std::wstring& text, ListDataElement* list, bool expectListEnd, size_t* pos,
                             int depth)
{
    size_t ownPos = 0;
    if (!pos)
        pos = &ownPos;

    bool inSingle = false;
    bool inDouble = false;
    bool escape = false;
    // Marks a token that has ended but may still be followed by "=". Because current is kept until
    // then, "a = b" reads the same as "a=b".
    bool closing = false;
    SingleDataElement* current = nullptr;
    // The token that takes the next element as its value. In "a=b=c", b becomes the value of a,
    // and c the value of b.
    SingleDataElement* attachTo = nullptr;

    auto attach = [&](DataElement* element)
    {
        if (attachTo)
        {
            delete attachTo->mValue;
            attachTo->mValue = element;
            attachTo = nullptr;
        }
        else
            list->mElements.push_back(element);
    };
    auto add = [&](wchar_t c)
    {
        if (closing)
        {
            current = nullptr;
            closing = false;
        }
        if (!current)
        {
            current = new SingleDataElement();
            attach(current);
        }
        if (escape)
        {
            current->mString += L'\\';
            escape = false;
        }
        current->mString += c;
    };

    for (;;)
    {
        if (*pos >= text.size())
        {
            if (inSingle)
                return Error(L"Unterminated Single Quotes");
            if (inDouble)
                return Error(L"Unterminated Double Quotes");
            if (expectListEnd)
                return Error(L"Unterminated List");
            return true;
        }
        wchar_t c = text[(*pos)++];
        // Commas and blanks are equal, and a run of them adds no empty element: "1,, 2" gives 1
        // and 2.
        bool separator = c == L' ' || c == L'\t' || c == L'\n' || c == L',';

        // An escaped quote, bracket or separator loses its meaning here, and add puts the
        // backslash back in front of it.
        if (escape)
        {
            add(c);
            continue;
        }
        // Quotes remain in the token, and a doubled one merely closes and reopens the quoting, so
        // 'it''s' is one token.
        if (c == L'\'' && !inDouble)
            inSingle = !inSingle;
        else if (c == L'"' && !inSingle)
            inDouble = !inDouble;

        if (c == L'\\')
            escape = true;
        else if (inSingle || inDouble)
            add(c);
        else if (c == L')')
        {
            if (expectListEnd)
                return true;
            return Error(L"Unexpected List End");
        }
        else if (c == L'(')
        {
            // In "a (1)" the blank has ended the token, so the list follows it as a second
            // element. "a(1)" is an error, and "a=(1)" makes the list the value of a.
            if (closing)
            {
                current = nullptr;
                closing = false;
            }
            if (current)
                return Error(L"Unexpected List Start");
            // Bounds the recursion. The command itself is depth 0, so 256 nested lists are
            // accepted and one more fails.
            if (depth >= kMaxListDepth)
                return Error(L"Lists Nested Too Deep");
            // The unique_ptr frees a list whose parsing fails; a finished one passes to its owner
            // in attach.
            auto inner = std::make_unique<ListDataElement>();
            if (!ParseToList(text, inner.get(), true, pos, depth + 1))
                return false;
            attach(inner.release());
        }
        else if (c == L'=')
        {
            attachTo = current;
            closing = true;
        }
        else if (separator)
        {
            if (current)
                closing = true;
        }
        else
            add(c);
    }
}

// Judges by the first character alone: 12, -x and 'a' stand for themselves, while .5 counts as a
// name, so a fraction needs its leading 0.
bool DescParser::IsImmediate(const std::wstring& text)
{
    if (text.empty())
        return false;
    wchar_t c = text[0];
    return (c >= L'0' && c <= L'9') || c == L'-' || c == L'+' || IsQuote(c);
}

// Drops the first and last characters of a quoted text, takes the character after a backslash
// literally and halves a doubled delimiter: 'it''s' and 'it\'s' both give it's. Text without an
// opening quote comes back unchanged.
std::wstring DescParser::Unquote(const std::wstring& text)
{
    if (text.empty() || !IsQuote(text[0]))
        return text;
    wchar_t delimiter = text[0];
    std::wstring inner = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::wstring();
    std::wstring result;
    bool afterDelimiter = true; // the opening quote
    for (size_t i = 0; i < inner.size(); ++i)
    {
        wchar_t c = inner[i];
        if (c == L'\\')
        {
            if (i + 1 < inner.size())
                result += inner[++i];
            afterDelimiter = false;
        }
        else if (c == delimiter)
        {
            if (afterDelimiter)
                result += c;
            afterDelimiter = true;
        }
        else
        {
            result += c;
            afterDelimiter = false;
        }
    }
    return result;
}

// Only the outermost list obeys enclose; inner ones keep their brackets. A command of A, b and (1
// 2) gives "A b (1, 2)" without it and "(A, b, (1, 2))" with it.
std::wstring DescParser::DataElementToString(const DataElement* element, bool enclose)
{
    if (!element)
        return std::wstring();
    if (!element->mIsList)
    {
        auto* single = static_cast<const SingleDataElement*>(element);
        if (!single->mValue)
            return single->mString;
        return single->mString + L"=" + DataElementToString(single->mValue, true);
    }
    auto* list = static_cast<const ListDataElement*>(element);
    std::wstring result = enclose ? L"(" : L"";
    for (size_t i = 0; i < list->mElements.size(); ++i)
    {
        if (i > 0)
            result += enclose ? L", " : L" ";
        result += DataElementToString(list->mElements[i], true);
    }
    if (enclose)
        result += L")";
    return result;
}

bool DescParser::GetValues(const ListDataElement* source, ListDataElement* values)
{
    return Resolve(source, values, false);
}

bool DescParser::ResolveTextList(const ListDataElement* source, ListDataElement* values)
{
    return Resolve(source, values, true);
}

// Fills values with copies, so source must not be values or lie inside it. Values attached to the
// source's own items with "=" are not carried over. A definition is copied as stored, without
// resolving names inside it. After a failure, values holds the items done so far.
bool DescParser::Resolve(const ListDataElement* source, ListDataElement* values, bool namedTextsUnquoted)
{
    values->Clear();
    for (const DataElement* item : source->mElements)
    {
        if (item->mIsList)
        {
            auto* inner = new ListDataElement();
            // Added before it is filled, so that values owns it even if resolving fails.
            values->mElements.push_back(inner);
            if (!Resolve(static_cast<const ListDataElement*>(item), inner, namedTextsUnquoted))
                return false;
            continue;
        }
        const std::wstring& text = static_cast<const SingleDataElement*>(item)->mString;
        if (text.empty())
            continue;
        if (IsQuote(text[0]))
            values->mElements.push_back(new SingleDataElement(Unquote(text)));
        else if (IsImmediate(text))
            values->mElements.push_back(new SingleDataElement(text));
        else if (DataElement* defined = Dereference(text))
        {
            // With X defined as 'hi', the flag gives hi; without it the copy keeps the quotes.
            if (namedTextsUnquoted && !defined->mIsList)
                values->mElements.push_back(
                    new SingleDataElement(Unquote(static_cast<const SingleDataElement*>(defined)->mString)));
            else
                values->mElements.push_back(defined->Duplicate());
        }
        else
            return Error(L"Unable to Dereference \"" + text + L"\"");
    }
    return true;
}

// Looks up one step only: if A is defined as B, the result is B. An undefined name is no error
// here but gives its own text, unlike in Resolve. A list or a token with an attached value returns
// false without a message.
bool DescParser::DataToString(const DataElement* source, std::wstring* value)
{
    value->clear();
    if (source->mIsList)
        return false;
    auto* single = static_cast<const SingleDataElement*>(source);
    if (single->mValue)
        return false;
    DataElement* defined = Dereference(single->mString);
    if (!defined)
    {
        *value = Unquote(single->mString);
        return true;
    }
    if (defined->mIsList)
        return false;
    *value = Unquote(static_cast<SingleDataElement*>(defined)->mString);
    return true;
}

bool DescParser::DataToInt(const DataElement* source, int* value)
{
    *value = 0;
    std::wstring text;
    if (!DataToString(source, &text))
        return false;
    return StringToInt(text, value);
}

// Accepts a written list, whose names are resolved, or a single name defined as a list, whose
// items are taken as stored.
bool DescParser::DataToStringVector(const DataElement* source, std::vector<std::wstring>* values)
{
    values->clear();
    if (source->mIsList && PlainTexts(static_cast<const ListDataElement*>(source), values))
        return true;
    // PlainTexts may have added items before it met one it could not take.
    values->clear();
    ListDataElement expanded;
    const ListDataElement* items = nullptr;
    if (!source->mIsList)
    {
        const std::wstring& name = static_cast<const SingleDataElement*>(source)->mString;
        DataElement* defined = Dereference(name);
        if (!defined)
            return Error(L"Unable to Dereference \"" + name + L"\"");
        // Returns false without a message, whereas an undefined name reports an error.
        if (!defined->mIsList)
            return false;
        items = static_cast<const ListDataElement*>(defined);
    }
    else
    {
        if (!ResolveTextList(static_cast<const ListDataElement*>(source), &expanded))
            return false;
        items = &expanded;
    }
    for (const DataElement* item : items->mElements)
    {
        if (item->mIsList)
        {
            values->clear();
            return false;
        }
        values->push_back(static_cast<const SingleDataElement*>(item)->mString);
    }
    return true;
}

// A written list is resolved; a defined one is deep-copied as stored, so values can be changed
// without touching the definition.
bool DescParser::DataToList(const DataElement* source, ListDataElement* values)
{
    if (source->mIsList)
        return GetValues(static_cast<const ListDataElement*>(source), values);
    DataElement* defined = Dereference(static_cast<const SingleDataElement*>(source)->mString);
    if (!defined || !defined->mIsList)
        return false;
    *values = *static_cast<const ListDataElement*>(defined);
    return true;
}

bool DescParser::DataToListOfLists(const DataElement* source, ListDataElement* storage,
                                   const ListDataElement** lists)
{
    *lists = storage;
    if (source->mIsList)
    {
        const auto* list = static_cast<const ListDataElement*>(source);
        // True for an empty list as well, which is then used directly. ((1, 2), (3, 4)) also needs
        // no copy, but *lists then points into source, which must outlive its use.
        const bool allLists = std::all_of(list->mElements.begin(), list->mElements.end(),
                                          [](const DataElement* item) { return item->mIsList; });
        if (allLists)
        {
            *lists = list;
            return true;
        }
    }
    return DataToList(source, storage);
}

// Plain numbers convert directly; other input goes through texts, where quoted numbers and names
// are resolved. If a text does not convert, the values before it remain in the vector.
bool DescParser::DataToIntVector(const DataElement* source, std::vector<int>* values)
{
    if (source->mIsList && PlainNumbers(static_cast<const ListDataElement*>(source), values))
        return true;
    values->clear();
    std::vector<std::wstring> texts;
    if (!DataToStringVector(source, &texts))
        return false;
    for (const std::wstring& text : texts)
    {
        int value = 0;
        if (!StringToInt(text, &value))
            return false;
        values->push_back(value);
    }
    return true;
}

// Works from texts throughout: (0.5, 2) passes through DataToStringVector as two texts before
// either is converted.
bool DescParser::DataToDoubleVector(const DataElement* source, std::vector<double>* values)
{
    values->clear();
    std::vector<std::wstring> texts;
    if (!DataToStringVector(source, &texts))
        return false;
    for (const std::wstring& text : texts)
    {
        double value = 0;
        if (!StringToDouble(text, &value))
            return false;
        values->push_back(value);
    }
    return true;
}

} // namespace Vask
