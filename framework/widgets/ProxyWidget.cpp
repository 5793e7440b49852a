/*
 * Passes a widget's drawing to its listener; without one nothing is drawn.
 */
#include "framework/widgets/ProxyWidget.h"

#include "framework/widgets/ProxyWidgetListener.h"

namespace Vask
{

void ProxyWidget::Draw(Graphics* g)
{
    if (mListener != nullptr)
        mListener->DrawProxyWidget(g, this);
}

} // namespace Vask
