#pragma once

#include <string>

namespace Vask
{

// Receives the text of edit widgets and decides on proposed changes; every query allows by default.
class EditListener
{
  public:
    virtual ~EditListener() = default;

    virtual void EditWidgetText(int, const std::wstring&) {}
    virtual bool AllowChar(int, wchar_t) { return true; }
    virtual bool AllowText(int, const std::wstring&) { return true; }
    virtual bool ShouldClear() { return true; }
};

} // namespace Vask
