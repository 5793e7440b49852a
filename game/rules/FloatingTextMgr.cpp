#include "game/rules/FloatingTextMgr.h"

#include "TarnLib/DataSync.h"

#include <algorithm>

namespace Vask
{

FloatingText* FloatingTextMgr::AddText()
{
    // Unsigned arithmetic: the id wraps past the largest int without overflow.
    mLastId = int(unsigned(mLastId) + 1u);
    if (mLastId == 0)
        mLastId = 1;
    FloatingText& text = mTexts.emplace_back();
    text.mId = mLastId;
    text.SetMetrics(mMetrics);
    return &text;
}

void FloatingTextMgr::EraseText(int id)
{
    auto it = std::find_if(mTexts.begin(), mTexts.end(), [id](const FloatingText& t) { return t.mId == id; });
    if (it != mTexts.end())
        mTexts.erase(it);
}

FloatingText* FloatingTextMgr::GetTextById(int id)
{
    for (FloatingText& text : mTexts)
        if (text.mId == id)
            return &text;
    return nullptr;
}

void FloatingTextMgr::Update()
{
    for (auto it = mTexts.begin(); it != mTexts.end();)
    {
        if (it->Update())
            ++it;
        else
            it = mTexts.erase(it);
    }
}

void FloatingTextMgr::Clear()
{
    mTexts.clear();
}

void FloatingTextMgr::SyncState(DataSync& sync)
{
    sync.SyncLong(mLastId);
    // A text read is localised and measured as it is read: it gets the metrics first.
    DataSync_SyncSTLListImplSimple(sync, mTexts,
                                   [this](DataSync& s, FloatingText& text)
                                   {
                                       text.SetMetrics(mMetrics);
                                       text.SyncState(s);
                                   });
}

} // namespace Vask
