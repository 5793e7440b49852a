#include "framework/graphics/TextDrawObserver.h"

namespace Vask
{

namespace
{

TextDrawObserver* gTextDrawObserver = nullptr;

} // namespace

void SetTextDrawObserver(TextDrawObserver* observer)
{
    gTextDrawObserver = observer;
}

TextDrawObserver* GetTextDrawObserver()
{
    return gTextDrawObserver;
}

} // namespace Vask
