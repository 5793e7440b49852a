/*
 * Keeps one value per targeting tag in memory and writes the whole dictionary to the preferences
 * as JSON text when updateTag changes a tag or setup creates the defaults. setup has to run first
 * to load or create the tags. The lock covers only the access to the dictionary, and saving works
 * on a copy.
 */
#include "services/Tracking/TesselTargetedCrossPromotionImpl.h"

#include "platform/Preferences.h"
#include "services/Base/TesselBase.h"
#include "services/Base/TesselLog.h"
#include "services/Base/TesselUtility.h"

namespace Vask
{

namespace
{

// The index is the tag number, and the names are also the keys of the saved JSON, so a renamed
// entry would no longer find its stored value.
const char* const kTagNames[] = {"SP", "OM", "FB", "OMCURRENT"};

} // namespace

TesselTargetedCrossPromotion* TesselTargetedCrossPromotion::getComponent()
{
    return dynamic_cast<TesselTargetedCrossPromotion*>(TesselBase::getComponent(kComponentId));
}

std::optional<std::string> TesselTargetedCrossPromotionImpl::getTagName(int tag)
{
    if (tag < 0 || tag > 3)
        return std::nullopt;
    return kTagNames[tag];
}

void TesselTargetedCrossPromotionImpl::setup()
{
    std::optional<Preferences::Value> stored = Preferences::Shared().Get(kUserDefaultsKey);
    const std::string* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
    if (text && !text->empty())
    {
        std::optional<TesselValue> parsed = TesselUtility::convertJSONStringToObject(*text);
        std::lock_guard<std::mutex> guard(mLock);
        // Stored text that is not a JSON dictionary leaves the tags empty; the defaults below are
        // for absent or empty text only.
        _tags = parsed && parsed->dictionary() ? *parsed->dictionary() : TesselValue::Dictionary();
        return;
    }
    {
        // The block ends the lock before save, which locks the same non-recursive mutex through
        // getTargetingTags and would deadlock.
        std::lock_guard<std::mutex> guard(mLock);
        _tags.clear();
        for (const char* name : kTagNames)
            _tags[name] = "N";
    }
    save();
}

void TesselTargetedCrossPromotionImpl::updateTag(int tag, const TesselValue& value)
{
    std::optional<std::string> name = getTagName(tag);
    if (!name || value.isNull())
    {
        TesselLog::getComponent().writeSource(TESSEL_LOG_ERROR, this, "Invalid targeting tag %d or value %@.",
                                              tag, value);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(mLock);
        _tags[*name] = value;
    }
    save();
}

std::optional<TesselValue> TesselTargetedCrossPromotionImpl::getTagValue(int tag)
{
    std::optional<std::string> name = getTagName(tag);
    if (!name)
        return std::nullopt;
    std::lock_guard<std::mutex> guard(mLock);
    auto it = _tags.find(*name);
    if (it == _tags.end())
        return std::nullopt;
    return it->second;
}

TesselValue::Dictionary TesselTargetedCrossPromotionImpl::getTargetingTags()
{
    std::lock_guard<std::mutex> guard(mLock);
    return _tags;
}

std::string TesselTargetedCrossPromotionImpl::getTargetingFlag()
{
    std::string flag;
    // The map yields the names in sorted order, so the defaults give
    // FB="N"&OM="N"&OMCURRENT="N"&SP="N" once the last & is dropped.
    for (const auto& [name, value] : getTargetingTags())
        flag += name + "=\"" + value.description() + "\"&";
    if (!flag.empty())
        flag.pop_back();
    return flag;
}

void TesselTargetedCrossPromotionImpl::save()
{
    std::optional<std::string> json =
        TesselUtility::convertObjectToJSONString(TesselValue(getTargetingTags()));
    // Tags that JSON cannot hold leave the stored text as it was.
    if (!json)
        return;
    Preferences::Shared().Set(kUserDefaultsKey, *json);
    Preferences::Shared().Synchronize();
}

} // namespace Vask
