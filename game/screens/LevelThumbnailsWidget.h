#pragma once

#include "framework/graphics/TRect.h"
#include "framework/widgets/Widget.h"

#include <string>
#include <vector>

namespace Vask
{

class Image;
class LevelInfo;
class LevelThumbnailsWidgetListener;
class MemoryImage;
class AppRoles;

// The scrolling content of the level picker: a random band on top, then one band per stage with
// its five level thumbnails. The first pack's stages run down the left column, the second pack's
// down the right, stage labels between them; the picker shows one column at a time.
// Items are numbered stage * 5 + level; the random entry is GetRandomLevelIndex().
class LevelThumbnailsWidget : public Widget
{
  public:
    static constexpr int kNumItems = 115; // 23 stages of 5 levels
    static constexpr int kLockFlashAlpha = 255;
    static constexpr int kLockFlashStep = 8;

    struct LevelDisplayInfo
    {
        bool mCleared = false;
        bool mAced = false;
        bool mLocked = false;
        int mLockAlpha = 0;
        const wchar_t* mName = nullptr;  // held by mLevelInfo
        LevelInfo* mLevelInfo = nullptr; // null when the catalogue lacks the level
    };

    LevelThumbnailsWidget(AppRoles* app, LevelThumbnailsWidgetListener* listener);
    ~LevelThumbnailsWidget() override;

    void LoadDisplayInfo();
    // Whether the profile has passed the level; every level without a profile.
    bool CanSelectLevel(int stage, int level);
    // One past the last grid item, or more when the catalogue holds more levels.
    int GetRandomLevelIndex();
    // False for negative items, levels the catalogue lacks and locked levels.
    bool CanSelectItem(int item);
    std::wstring GetSelectedLevelName();
    // The selected level rendered off-screen; redrawn only after the selection changed.
    Image* GetSelectedThumbnail();
    // The selected level's thumbnail: x within the pane's view of its column, y within the grid.
    void GetSelectedRect(TRect<int>* rect);
    // The pane's width: what the grid has beyond one pack column.
    int GetPaneWidth() const;
    // Where the pane's view starts in the grid: 0 on the first pack's column, THUMB_STAGE_WIDTH on
    // the second's, between them while the grid swings. The bands stand in the view, so they end
    // inside the list.
    int ViewLeft() const;

    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::MouseUp;
    void MouseUp(int x, int y, int clickCount) override;

    int mSelectedIndex;
    AppRoles* mApp;                             // not owned
    LevelThumbnailsWidgetListener* mListener;   // not owned
    std::vector<LevelDisplayInfo> mDisplayInfo; // kNumItems records in item order
    bool mThumbnailDirty;
    MemoryImage* mSelectedThumbnail; // owned

  private:
    // The item under a tap in grid coordinates, or -1 for none.
    int ItemAt(int x, int y);
    void DrawStageRow(Graphics* g, int row, int firstStage, int columnX, int frameColor);
    void DrawThumbnail(Graphics* g, int item, const TRect<int>& rect);
    void DrawStageLabel(Graphics* g, int top, int number, int stageWidth);
    void DrawBand(Graphics* g, int x, int y, int w, int h, int color, int alpha);
    void DrawRandomBand(Graphics* g, int paneWidth);
};

// The ribbons of a level at a thumbnail's bottom-right corner: cleared in the corner, aced
// left of it (or in the corner when not cleared).
void DrawLevelRibbons(Graphics* g, const TRect<int>& thumb, bool cleared, bool aced);
// A thumbnail's picture within its cell: five sixths of its width and three quarters of its
// height, centred, so the plate under the cell shows all round it.
TRect<int> ThumbnailFaceRect(const TRect<int>& cell);
// The thumbnail art's cel in layout pixels: the ribbons and captions drawn over a picture keep
// their size against it, however large the picture is drawn.
constexpr int kThumbnailArtWidth = 67;
constexpr int kThumbnailArtHeight = 59;

} // namespace Vask
