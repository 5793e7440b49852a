#pragma once

namespace Vask
{

class TextEntryField;

// What the widget manager asks of the application that owns it; the application implements it.
class WidgetHost
{
  public:
    virtual ~WidgetHost() = default;

    // Whether drawing goes through the accelerated path (linear filtering, no fast stretching).
    virtual bool Is3DAccelerated() { return true; }
    // The shared text field the edit widgets type into; none by default.
    virtual TextEntryField* GetTextEntryField() { return nullptr; }
    // Runs the pending update steps without drawing; false when nothing can run.
    virtual bool UpdateApp() { return false; }
    // Takes the dialog with this id out of the application's registry.
    virtual bool KillDialog(int) { return false; }
};

} // namespace Vask
