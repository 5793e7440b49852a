// Buttons, check boxes and sliders driven by touches through the widget manager.

#include "framework/graphics/Image.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/CheckboxListener.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/SliderListener.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Vask;
using namespace VaskTest;

namespace
{

// Writes the callbacks of three widget kinds into one log, so a test can compare their order as
// well as their content.
struct Listener : ButtonListener, CheckboxListener, SliderListener
{
    void ButtonPress(int id, int clicks) override { Add("press", id, clicks); }
    void ButtonDepress(int id) override { Add("depress", id); }
    void ButtonDownTick(int id) override { Add("tick", id); }
    void ButtonMouseEnter(int id) override { Add("enter", id); }
    void ButtonMouseLeave(int id) override { Add("leave", id); }
    void ButtonMouseMove(int id, int x, int y) override { Add("move", id, x, y); }
    void CheckboxChecked(int id, bool checked) override { Add("checked", id, checked); }
    void SliderVal(int id, double value) override
    {
        // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
        std::ostringstream text;
        text << "slider " << id << " " << value;
        log.push_back(text.str());
    }
    template <typename... Args> void Add(const char* what, Args... args)
    {
        // The fold appends the numbers from left to right: Add("move", 7, 10, 10) logs "move 7 10
        // 10". A bool becomes 0 or 1.
        std::string line = what;
        ((line += " " + std::to_string(args)), ...);
        log.push_back(line);
    }
    std::vector<std::string> log;
};

// The widgets are locals of the test bodies, so they are destroyed before the manager and the
// listener.
struct Controls : ::testing::Test
{
    Controls() { manager.Resize(480, 320); }
    void Touch(const char* phase, float x, float y) { SendTouch(manager, phase, x, y); }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            manager.UpdateFrame();
    }

    Listener listener;
    WidgetManager manager{nullptr};
};

} // namespace

TEST_F(Controls, ATapOnAButton)
{
    ButtonWidget button(7, &listener);
    button.Resize(100, 50, 80, 40);
    manager.AddWidget(&button);
    Touch("down", 110, 60);
    Steps(2);
    Touch("up", 110, 60);
    Steps(1);
    // Positions are relative to the button: 110 - 100 and 60 - 50 give 10 10. Each step while held
    // adds one tick, and the step after the release adds none.
    EXPECT_EQ(listener.log, (std::vector<std::string>{"enter 7", "move 7 10 10", "press 7 1", "tick 7",
                                                      "tick 7", "depress 7", "leave 7"}));
}

TEST_F(Controls, SlidingOffCancelsTheClickUntilTheFingerComesBack)
{
    ButtonWidget button(3, &listener);
    button.Resize(100, 50, 80, 40);
    manager.AddWidget(&button);

    Touch("down", 110, 60);
    Touch("move", 300, 200);
    Steps(2); // no ticks while the finger is off
    Touch("up", 300, 200);
    // The release off the button brings no depress, and that is how a cancelled click shows.
    EXPECT_EQ(listener.log, (std::vector<std::string>{"enter 3", "move 3 10 10", "press 3 1", "leave 3"}));

    listener.log.clear();
    Touch("down", 110, 60);
    Touch("move", 300, 200);
    // Coming back logs a new enter but no second press; the ticks resume and the release counts as
    // a click again.
    Touch("move", 120, 70);
    Steps(1);
    Touch("up", 120, 70);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"enter 3", "move 3 10 10", "press 3 1", "leave 3",
                                                      "enter 3", "tick 3", "depress 3", "leave 3"}));
}

TEST_F(Controls, OverFadeRisesWhileOverAndFallsAfterLeaving)
{
    ButtonWidget button(1, &listener);
    button.Resize(0, 0, 50, 50);
    button.mOverFadeOutSpeed = 0.08;
    button.mOverFadeInSpeed = 0.2;
    manager.AddWidget(&button);
    manager.MousePosition(10, 10);
    int steps = 0;
    // The bound of 100 ends the loop if the fade never arrives.
    while (button.mOverFade < 1.0 && steps < 100)
    {
        Steps(1);
        ++steps;
    }
    EXPECT_EQ(steps, 5) << "fade-in 0.2 is full after 5 steps";

    manager.MousePosition(-1, -1);
    // Leaving does not change the value by itself; the next step does.
    EXPECT_EQ(button.mOverFade, 1.0);
    steps = 0;
    while (button.mOverFade > 0.0 && steps < 100)
    {
        Steps(1);
        ++steps;
    }
    // Twelve steps take off 0.96, and the thirteenth stops at 0 instead of going below it.
    EXPECT_EQ(steps, 13) << "fade-out 0.08 from 1 ends on the 13th step";

    // Leaving with the value at 0 starts the fade-out at full strength; without a fade-out speed
    // the value drops to 0 at once.
    button.mOverFadeInSpeed = 0.0;
    manager.MousePosition(10, 10);
    manager.MousePosition(-1, -1);
    EXPECT_EQ(button.mOverFade, 1.0);
    // Set after the leave and still obeyed, since the speed is read at each step.
    button.mOverFadeOutSpeed = 0.0;
    Steps(1);
    EXPECT_EQ(button.mOverFade, 0.0);
}

TEST_F(Controls, CheckBoxFlipsAtFingerDown)
{
    Checkbox box(nullptr, nullptr, 4, &listener);
    box.Resize(10, 10, 20, 20);
    manager.AddWidget(&box);
    Touch("down", 15, 15);
    // Checked before the finger lifts; the move and release that follow add nothing to the log.
    EXPECT_TRUE(box.IsChecked());
    Touch("move", 16, 16);
    Touch("up", 16, 16);
    Touch("down", 15, 15);
    Touch("up", 15, 15);
    EXPECT_FALSE(box.IsChecked());
    // The second argument decides whether the listener is told. The first call is silent, while
    // the next reports although the box is already checked.
    box.SetChecked(true, false);
    box.SetChecked(true, true);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"checked 4 1", "checked 4 0", "checked 4 1"}));

    Checkbox silent(nullptr, nullptr, 5, nullptr); // no listener: flips quietly
    silent.Resize(100, 10, 20, 20);
    manager.AddWidget(&silent);
    Touch("down", 105, 15);
    Touch("up", 105, 15);
    EXPECT_TRUE(silent.IsChecked());
}

TEST_F(Controls, SliderReportsTouchesBesideTheThumbAtTheRelease)
{
    Image sheet;
    // The thumb is 20 wide on a slider of 200, so it travels 180.
    Image thumb(&sheet, 0, 0, 20, 10);
    Slider slider(nullptr, &thumb, 9, &listener);
    slider.Resize(40, 100, 200, 20);
    manager.AddWidget(&slider);

    Touch("down", 140, 110); // x = w / 2, beside the thumb at 0
    // A touch beside the thumb is measured against the full width: (140 - 40) / 200. The value
    // changes at once, but the listener hears of it at the release.
    EXPECT_EQ(slider.mValue, 0.5);
    EXPECT_TRUE(listener.log.empty());
    Touch("up", 140, 110);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"slider 9 0.5"}));

    // Grab the thumb (now at 90) 5 pixels in and drag past both ends.
    listener.log.clear();
    // The thumb sits at 0.5 * 180 = 90 and the touch at 135 - 40 = 95, so the grab offset is 5.
    Touch("down", 135, 110);
    EXPECT_TRUE(slider.mDragging);
    Touch("move", 500, 110);
    Touch("move", 600, 110);
    Touch("move", 0, 110);
    Touch("move", -100, 110);
    // Slider's left edge, grab offset, then the thumb position: 45 / 180 = 0.25.
    Touch("move", 40 + 5 + 45, 110);
    Touch("up", 40 + 5 + 45, 110);
    EXPECT_FALSE(slider.mDragging);
    // Moves further past an end repeat no report because the value stays the same, but the release
    // reports the final value once more.
    EXPECT_EQ(listener.log,
              (std::vector<std::string>{"slider 9 1", "slider 9 0", "slider 9 0.25", "slider 9 0.25"}));

    // Values outside 0 to 1 are clamped to the nearer end.
    slider.SetValue(1.7);
    EXPECT_EQ(slider.mValue, 1.0);
    slider.SetValue(-0.2);
    EXPECT_EQ(slider.mValue, 0.0);
}
