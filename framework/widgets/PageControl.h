#pragma once

#include "framework/widgets/Widget.h"

namespace Vask
{

// A page indicator that a scroll widget keeps told of its current page.
class PageControl : public Widget
{
  public:
    void SetCurrentPage(int page)
    {
        mCurrentPage = page;
        MarkDirtyFull();
    }

    int mCurrentPage = 0;
};

} // namespace Vask
