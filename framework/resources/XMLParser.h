#pragma once

#include "framework/resources/EncodingParser.h"
#include "framework/resources/XMLElement.h"

#include <string>

namespace Vask
{

// Pull parser of the framework's small XML dialect: start tags with attributes, end tags,
// collapsed text, processing instructions and comments, one item per NextElement call.
class XMLParser : public EncodingParser
{
  public:
    XMLParser();

    bool OpenFile(const std::string& name) override;
    void SetStringSource(const std::wstring& text) override;
    virtual bool NextElement(XMLElement* element);
    virtual void SetStringSource(const std::string& text);

    void Init();
    void Fail(const std::wstring& message);

    bool HasFailed() const { return mHasFailed; }
    std::wstring GetErrorText() const { return mErrorText; }
    int GetCurrentLineNum() const { return mCurrentLineNum; }
    std::string GetFileName() const { return mFileName; }

    // Comments are skipped unless this is set.
    void SetPassComments(bool pass) { mPassComments = pass; }

    bool AddAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value);
    bool AddAttributeEncoded(XMLElement* element, const std::wstring& name, const std::wstring& value);

  protected:
    std::string mFileName;
    std::wstring mErrorText;
    int mCurrentLineNum = 0;
    bool mHasFailed = false;
    bool mPassComments = false;
    std::wstring mOpenPath;
};

} // namespace Vask
