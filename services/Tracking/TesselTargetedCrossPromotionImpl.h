#pragma once

#include "services/Base/TesselLogSource.h"
#include "services/Tracking/TesselTargetedCrossPromotion.h"

#include <mutex>

namespace Vask
{

// The targeting tags as a dictionary from tag name to value, saved as JSON text under the
// user-defaults key "TesselTargetedCrossPromotion". Locked: the tracking implementations read
// the tags while they close a batch on the network thread.
class TesselTargetedCrossPromotionImpl : public TesselTargetedCrossPromotion, public TesselLogSource
{
  public:
    static constexpr const char* kUserDefaultsKey = "TesselTargetedCrossPromotion";

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "TargetedCrossPromotion"; }
    // Loads the tags; without stored ones, the four defaults ("N") are set and saved.
    void setup() override;

    void updateTag(int tag, const TesselValue& value) override;
    std::optional<TesselValue> getTagValue(int tag) override;
    TesselValue::Dictionary getTargetingTags() override;
    std::string getTargetingFlag() override;

    // The tag's name; none outside 0-3.
    static std::optional<std::string> getTagName(int tag);
    void save();

  private:
    std::mutex mLock;
    TesselValue::Dictionary _tags;
};

} // namespace Vask
