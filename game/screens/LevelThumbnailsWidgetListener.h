#pragma once

namespace Vask
{

// Told when a tap on the level grid chose a level or the random entry.
class LevelThumbnailsWidgetListener
{
  public:
    virtual ~LevelThumbnailsWidgetListener() = default;
    // Also when the tapped item was already selected.
    virtual void SelectionChanged() {}
};

} // namespace Vask
