#pragma once

#include "framework/graphics/TRect.h"
#include "framework/widgets/Widget.h"

#include <vector>

namespace Vask
{

class Image;
class LevelInfo;
class MemoryImage;
class AppRoles;
class TrophyInfo;
class TrophyThumbnailsWidgetListener;
struct TrophyPage;

// Grid metrics of the challenge picker, from the layout constants.
extern int TROPHY_ROW_HEIGHT; // caption strip, thumbnails and their gaps
extern int TROPHY_ROW_WIDTH;  // five thumbnails with insets and gaps
void AssignTrophyScreenGeometry();

// The scrolling content of the challenge picker: one row per challenge page of the current level
// pack, its caption over five thumbnails with level counts and gold stars on won challenges.
// Record i is slot i % 5 of catalogue page i / 5; the second pack's rows start at page 8.
class TrophyThumbnailsWidget : public Widget
{
  public:
    static constexpr int kPerPage = 5;
    static constexpr int kMaxLevelCountText = 10;

    struct TrophyDisplayInfo
    {
        bool mWon = false;
        TrophyInfo* mTrophyInfo = nullptr; // null for a slot its page lacks
        TrophyPage* mPage = nullptr;
        bool mIsRandom = false;
        LevelInfo* mFirstLevel = nullptr; // null for random challenges and unknown names
    };

    TrophyThumbnailsWidget(AppRoles* app, TrophyThumbnailsWidgetListener* listener);
    ~TrophyThumbnailsWidget() override;

    void LoadDisplayInfo();
    int GetPreferredWidth() const;
    // The catalogue page of grid row 0 in the current level pack.
    static int FirstPage();
    Image* GetSelectedThumbnail();
    void GetSelectedRect(TRect<int>* rect);

    void Draw(Graphics* g) override;
    using Widget::MouseUp;
    void MouseUp(int x, int y, int clickCount) override;

    int mSelectedIndex;
    AppRoles* mApp;                            // not owned
    TrophyThumbnailsWidgetListener* mListener; // not owned
    std::vector<TrophyDisplayInfo> mDisplayInfo;
    MemoryImage* mSelectedThumbnail; // owned
    bool mThumbnailDirty;

  private:
    // The picture of a record: its first level, or the question mark.
    void DrawPicture(Graphics* g, const TrophyDisplayInfo& info, const TRect<int>& rect);
};

// Whether a challenge's levels are chosen when it is played ("rand..." or "pick").
bool IsRandomLevelChallenge(const TrophyInfo* trophy);
// The level count as drawn: "0" to "10" from the table, a larger count formatted.
std::wstring LevelCountText(int count);

} // namespace Vask
