/*
 * Shows a vertical list of linked pictures and opens a picture's link when it is tapped. ReadList
 * parses entries and a caption from XML; AddRow takes the loaded images, which the widget then
 * owns. Draw, GetPreferredHeight and MouseUp each walk the rows with the same heights and gaps, so
 * a spacing change must reach all three.
 */
#include "game/screens/MoreGamesListWidget.h"

#include "framework/app/VaskAppBase.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/resources/XMLParser.h"
#include "game/roles/AppRoles.h"
#include "game/ui/GameDrawing.h"

#include <algorithm>

namespace Vask
{

namespace
{

// A missing attribute reads as empty, so ReadList drops such an entry just like one with an empty
// value.
std::string Attribute(const XMLElement& element, const wchar_t* name)
{
    const auto it = element.mDecodedAttributes.find(name);
    return it == element.mDecodedAttributes.end() ? std::string() : WStringToString(it->second);
}

} // namespace

void MoreGamesListWidget::ReadList(XMLParser& parser, std::vector<Entry>& entries, std::wstring& caption)
{
    std::wstring text;
    XMLElement element;
    while (parser.NextElement(&element))
    {
        switch (element.mItemType)
        {
        case XMLElement::ITEM_START_TAG:
            // Every tag clears the collected text, so the caption holds only what follows the last
            // tag inside its element.
            text.clear();
            if (element.mValue == L"entry")
            {
                Entry entry{Attribute(element, L"image"), Attribute(element, L"link")};
                if (!entry.mImage.empty() && !entry.mLink.empty())
                    entries.push_back(std::move(entry));
            }
            break;
        case XMLElement::ITEM_END_TAG:
            if (element.mValue == L"lexText")
                caption = text;
            text.clear();
            break;
        case XMLElement::ITEM_TEXT:
            text += element.mValue;
            break;
        default:
            break;
        }
    }
}

MoreGamesListWidget::MoreGamesListWidget(AppRoles* app) : mApp(app) {}

MoreGamesListWidget::~MoreGamesListWidget()
{
    // Each image may be added only once, or it would be deleted twice.
    for (GameInfo& game : mGames)
        delete game.mImage;
}

void MoreGamesListWidget::AddRow(Image* image, const std::string& link)
{
    // Keeping null out lets the loops below use the images unchecked.
    if (image == nullptr)
        return;
    mGames.push_back(GameInfo{image, link});
}

int MoreGamesListWidget::RowGap()
{
    return kRowGap * LayoutUnit();
}

int MoreGamesListWidget::GetPreferredHeight()
{
    int height = 0;
    // No gap after the last row: heights 100 and 80 with a gap of 10 give 190.
    for (size_t i = 0; i < mGames.size(); ++i)
        height += mGames[i].mImage->GetHeight() + (i + 1 < mGames.size() ? RowGap() : 0);
    return height;
}

void MoreGamesListWidget::Draw(Graphics* g)
{
    int y = 0;
    for (const GameInfo& game : mGames)
    {
        g->DrawImage(game.mImage, mWidth / 2 - game.mImage->GetWidth() / 2, y);
        y += game.mImage->GetHeight() + RowGap();
    }
}

void MoreGamesListWidget::MouseUp(int, int y, int)
{
    int top = 0;
    for (const GameInfo& game : mGames)
    {
        const int height = game.mImage->GetHeight();
        // With those rows, 0 to 99 hits the first, 110 to 189 the second, and the gap nothing. The
        // x position is ignored.
        if (top <= y && y < top + height)
        {
            mApp->OpenURL(game.mLink);
            return;
        }
        top += height + RowGap();
    }
}

} // namespace Vask
