/*
 * Turns widget, dialog and touch events into plain strings, so that a test can compare a whole
 * sequence in one assertion. Widgets write into a log owned by the test, which keeps the order
 * between them visible, while a dialog listener keeps a log of its own. Touches are built at a
 * point and go through the manager, so its routing is exercised together with the widgets'
 * handlers.
 */
#pragma once

#include "framework/core/TouchTypes.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <string>
#include <vector>

namespace VaskTest
{

// A widget that writes what reaches it into a shared log, as "<name> <event>".
struct LoggingWidget : Vask::Widget
{
    // The log is borrowed: it must not be null and must outlive the widget.
    LoggingWidget(std::vector<std::string>* log, std::string name, int x = 0, int y = 0, int w = 100,
                  int h = 100)
        : mLog(log), mName(std::move(name))
    {
        Resize(x, y, w, h);
    }

    using Widget::MouseDown;
    using Widget::MouseUp;

    void Add(const std::string& what) { mLog->push_back(mName + " " + what); }
    static std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    void Update() override
    {
        Widget::Update();
        Add("update");
    }
    // Declaring this overload hides the base class's others of the same name; the using
    // declarations above keep them callable, for example with three arguments.
    void MouseDown(int x, int y, int button, int count) override
    {
        Add("down " + Point(x, y) + " b" + std::to_string(button) + " c" + std::to_string(count));
    }
    void MouseUp(int x, int y, int button, int count) override
    {
        Add("up " + Point(x, y) + " b" + std::to_string(button) + " c" + std::to_string(count));
    }
    void MouseDrag(int x, int y) override { Add("drag " + Point(x, y)); }
    void MouseEnter() override { Add("enter"); }
    void MouseLeave() override { Add("leave"); }
    void TouchesCanceled() override { Add("cancelled"); }
    void GotFocus() override
    {
        Widget::GotFocus();
        Add("focus");
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        Add("unfocus");
    }

    std::vector<std::string>* mLog;
    std::string mName;
};

// Writes a dialog's button events into its log, as "press|depress <dialog> <button>".
struct DialogLog : Vask::DialogListener
{
    void DialogButtonPress(int dialog, int button) override
    {
        log.push_back("press " + std::to_string(dialog) + " " + std::to_string(button));
    }
    void DialogButtonDepress(int dialog, int button) override
    {
        log.push_back("depress " + std::to_string(dialog) + " " + std::to_string(button));
    }
    std::vector<std::string> log;
};

inline Vask::_Touch MakeTouch(float x, float y)
{
    Vask::_Touch touch;
    touch.location = {x, y};
    // Equal positions mean that even a "move" touch reports no distance travelled.
    touch.previousLocation = {x, y};
    return touch;
}

// One touch event through the manager: phase "down", "move" or "up".
inline void SendTouch(Vask::WidgetManager& manager, const std::string& phase, float x, float y)
{
    // The touch lives on the stack, so the pointer given to the manager is good for this call
    // only.
    Vask::_Touch t = MakeTouch(x, y);
    if (phase == "down")
        manager.TouchBegan(&t);
    else if (phase == "move")
        manager.TouchMoved(&t);
    else
        manager.TouchEnded(&t);
}

} // namespace VaskTest
