#pragma once

#include "framework/widgets/MovingWidget.h"

#include "framework/graphics/TRect.h"

#include <list>
#include <vector>

namespace Vask
{

class WidgetManager;

// Slides widgets on or off the screen in 7 update steps, or holds one in front for 100; a widget
// slid off with the remove flag is removed and deleted by the mover when it has left. The screen
// is the widget manager's area.
class WidgetMover
{
  public:
    static constexpr int kSlideSteps = 7;
    static constexpr int kHoldSteps = 100;

    explicit WidgetMover(WidgetManager* manager);
    virtual ~WidgetMover();

    void ScrollOn(Widget* widget, WidgetScroll kind);
    void ScrollOff(Widget* widget, WidgetScroll kind, bool removeWhenDone);
    // Slide the widgets as one piece: each moves the same distance every step, so their layout
    // holds, and the piece's outer rectangle enters or leaves as one widget of that size would.
    void ScrollOnTogether(const std::vector<Widget*>& widgets, WidgetScroll kind);
    void ScrollOffTogether(const std::vector<Widget*>& widgets, WidgetScroll kind, bool removeWhenDone);
    // One step of every slide; finished ones are dropped.
    void Update();
    // Ends everything: widgets leaving for good are removed and deleted now.
    void Clear();
    bool WillRemove(Widget* widget);
    // Forgets the widget's slide, leaving the widget where it is.
    void RemoveWidget(Widget* widget);
    MovingWidget* GetWidgetData(Widget* widget, bool create);
    // While the widget slides across the screen's edges, tells the text draw observer that the
    // screen is a view whose content moves along the slide's axis: a line the edge cuts as it
    // passes is the slide, not a line too long for its place.
    void ReportSlide(const Widget* widget) const;
    // The same for a widget inside another, drawn at place (screen pixels): the view is the band
    // of the screen it slides along, its rows across the screen or its columns down it.
    void ReportSlide(const Widget* widget, const TRect<int>& place) const;

    std::list<MovingWidget> mMovingWidgets;

  private:
    // True when the record is finished.
    bool Advance(MovingWidget& record);
    void RemoveAndDelete(Widget* widget);
    // The widget's place moved just outside one screen edge: 1 right, 2 left, 3 top, 4 bottom;
    // its own place for any other value.
    VaskVector2 EdgePoint(Widget* widget, WidgetScroll side) const;
    // How far a piece whose outer rectangle on the screen is bounds moves to lie just outside
    // that edge.
    VaskVector2 EdgeShift(const TRect<int>& bounds, WidgetScroll side) const;
    void ReportSlideOver(const Widget* widget, const TRect<int>* place) const;

    WidgetManager* mManager;
};

} // namespace Vask
