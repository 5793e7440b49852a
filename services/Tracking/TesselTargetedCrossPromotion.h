#pragma once

#include "services/Base/TesselComponent.h"
#include "services/Base/TesselValue.h"

#include <optional>
#include <string>

namespace Vask
{

// Four targeting tags by number (0 "SP", 1 "OM", 2 "FB", 3 "OMCURRENT"), kept in the user
// defaults.
class TesselTargetedCrossPromotion : public TesselComponent
{
  public:
    static constexpr const char* kComponentId = "com.qv.tessel.tracking.targetedcrosspromotion";

    // The registered component, or null.
    static TesselTargetedCrossPromotion* getComponent();

    virtual void updateTag(int tag, const TesselValue& value) = 0;
    // The tag's value; none when unset or the number is outside 0-3.
    virtual std::optional<TesselValue> getTagValue(int tag) = 0;
    virtual TesselValue::Dictionary getTargetingTags() = 0;
    // name="value" pairs joined by "&", in the tags' order; "" without tags.
    virtual std::string getTargetingFlag() = 0;
};

} // namespace Vask
