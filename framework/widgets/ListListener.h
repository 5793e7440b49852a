#pragma once

namespace Vask
{

// Receives the events of list widgets; does nothing unless overridden.
class ListListener
{
  public:
    virtual ~ListListener() = default;

    virtual void ListClicked(int, int, int) {}
    virtual void ListClosed(int) {}
    virtual void ListHiliteChanged(int, int, int) {}
};

} // namespace Vask
