/*
 * Keeps the installed observer and the picture labels as process-wide state without locking, so
 * calls from several threads need outside ordering.
 */
#include "framework/graphics/TextDrawObserver.h"

#include <map>

namespace Vask
{

namespace
{

TextDrawObserver* gTextDrawObserver = nullptr;
std::map<const Image*, std::wstring> gArtLabels;

} // namespace

void SetTextDrawObserver(TextDrawObserver* observer)
{
    gTextDrawObserver = observer;
}

TextDrawObserver* GetTextDrawObserver()
{
    return gTextDrawObserver;
}

void SetArtLabel(const Image* image, const std::wstring& label)
{
    if (label.empty())
        gArtLabels.erase(image);
    else if (image != nullptr)
        gArtLabels[image] = label;
}

void ClearArtLabels()
{
    gArtLabels.clear();
}

// The observer is remembered here, so the one told of the beginning is also told of the end, even
// if another is installed meanwhile; it must outlive the block.
TextBlock::TextBlock() : mObserver(gTextDrawObserver)
{
    if (mObserver != nullptr)
        mObserver->TextBlockBegun();
}

TextBlock::~TextBlock()
{
    if (mObserver != nullptr)
        mObserver->TextBlockEnded();
}

const std::wstring* ArtLabelOf(const Image* image)
{
    const auto found = gArtLabels.find(image);
    return found != gArtLabels.end() ? &found->second : nullptr;
}

} // namespace Vask
