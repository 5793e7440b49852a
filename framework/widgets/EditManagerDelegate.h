#pragma once

namespace Vask
{

// The receiver of the system text field's editing events (the text-entry widget).
class EditManagerDelegate
{
  public:
    virtual void EditingEnded() = 0;
    // May the characters [start, start + length) (UTF-16 units) be replaced by `characters`
    // (zero-terminated; empty for a deletion)?
    virtual bool ShouldChangeCharacters(int start, int length, const wchar_t* characters) = 0;
    virtual bool ShouldClear() = 0;

  protected:
    ~EditManagerDelegate() = default;
};

} // namespace Vask
