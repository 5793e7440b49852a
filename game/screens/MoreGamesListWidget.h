#pragma once

#include "framework/widgets/Widget.h"

#include <string>
#include <vector>

namespace Vask
{

class Image;
class AppRoles;
class XMLParser;

// The more-games screen's column of banners; a release within a banner's band opens its link.
class MoreGamesListWidget : public Widget
{
  public:
    struct GameInfo
    {
        Image* mImage = nullptr; // owned by the list
        std::string mLink;
    };

    // One entry of the list file: the banner's file name and the address it opens.
    struct Entry
    {
        std::string mImage;
        std::string mLink;
    };

    // Reads the entries and the caption (the text directly before the last lexText end tag) until
    // the end or the first error; what came before an error stays.
    static void ReadList(XMLParser& parser, std::vector<Entry>& entries, std::wstring& caption);

    // The gap between two banners, in layout units.
    static constexpr int kRowGap = 6;
    // The gap in pixels of the display.
    static int RowGap();

    explicit MoreGamesListWidget(AppRoles* app);
    ~MoreGamesListWidget() override;
    MoreGamesListWidget(const MoreGamesListWidget&) = delete;
    MoreGamesListWidget& operator=(const MoreGamesListWidget&) = delete;

    void Draw(Graphics* g) override;
    void MouseUp(int x, int y, int clickCount) override;
    using Widget::MouseUp;

    // Takes the image; a missing image adds no row.
    void AddRow(Image* image, const std::string& link);
    // The banners' heights with a gap between each two.
    int GetPreferredHeight();

    AppRoles* mApp;
    std::vector<GameInfo> mGames;
};

} // namespace Vask
