#pragma once

namespace Vask
{

// Told when a tap on the challenge grid selected a challenge.
class TrophyThumbnailsWidgetListener
{
  public:
    virtual ~TrophyThumbnailsWidgetListener() = default;
    virtual void SelectionChanged() {}
};

} // namespace Vask
