#pragma once

#include "framework/resources/DataElement.h"
#include "framework/resources/EncodingParser.h"

#include <map>
#include <string>
#include <vector>

namespace Vask
{

// Reader of the descriptor command language: splits each command of a file into a tree of
// DataElement values and hands it to the derived reader's HandleCommand.
class DescParser : public EncodingParser
{
  public:
    enum CommandEnds
    {
        CMDEND_SEMICOLON = 1, // a ";" outside quotes ends a command
        CMDEND_NEWLINE = 2,   // a line starting with neither a space nor a tab ends a command
    };

    DescParser();
    ~DescParser() override;

    virtual bool Error(const std::wstring& message);
    virtual DataElement* Dereference(const std::wstring& name);
    virtual bool HandleCommand(const ListDataElement& params) = 0;
    virtual bool LoadDescriptor(const std::string& fileName);

    static bool IsImmediate(const std::wstring& text);
    static std::wstring Unquote(const std::wstring& text);
    static std::wstring DataElementToString(const DataElement* element, bool enclose);

    bool GetValues(const ListDataElement* source, ListDataElement* values);
    // GetValues for a text list: a name defined as a single element gives that element's text
    // without its quotes, so every item holds its final text.
    bool ResolveTextList(const ListDataElement* source, ListDataElement* values);
    bool DataToString(const DataElement* source, std::wstring* value);
    bool DataToInt(const DataElement* source, int* value);
    bool DataToStringVector(const DataElement* source, std::vector<std::wstring>* values);
    bool DataToList(const DataElement* source, ListDataElement* values);
    // DataToList for a list whose items are read as lists one by one: a list of lists is used as
    // written (each is resolved when read); any other is resolved into storage. *lists is the one
    // to read.
    bool DataToListOfLists(const DataElement* source, ListDataElement* storage,
                           const ListDataElement** lists);
    bool DataToIntVector(const DataElement* source, std::vector<int>* values);
    bool DataToDoubleVector(const DataElement* source, std::vector<double>* values);

    bool ParseToList(const std::wstring& text, ListDataElement* list, bool expectListEnd, size_t* pos);
    bool ParseDescriptorLine(const std::wstring& text);

    // Deepest list nesting accepted in one command.
    static constexpr int kMaxListDepth = 256;

  protected:
    int mCommandEnds = CMDEND_SEMICOLON;
    std::wstring mErrorText;
    int mCommandLineNum = 0;
    std::wstring mCommandText;
    // Definitions by upper-cased name; the derived reader owns and deletes the values.
    std::map<std::wstring, DataElement*> mDefines;

  private:
    bool Resolve(const ListDataElement* source, ListDataElement* values, bool namedTextsUnquoted);
    bool ParseToList(const std::wstring& text, ListDataElement* list, bool expectListEnd, size_t* pos,
                     int depth);
};

} // namespace Vask
