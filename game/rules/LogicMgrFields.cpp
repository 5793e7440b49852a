/*
 * Defines what the rules' state needs out of line: its two process-wide counters, the constructor
 * and the destructor.
 */
#include "game/rules/LogicMgrFields.h"

#include "game/rules/AIMgr.h"
#include "game/rules/LightningOrb.h"
#include "game/rules/LogicAIRules.h"
#include "game/rules/LogicMgrLevelResults.h"

namespace Vask
{

int LogicMgrFields::mLastCurPlayer = -1;
int LogicMgrFields::mLastCurPlayerCount = 0;

LogicMgrFields::LogicMgrFields(PlayField& field, const RulesContext& context, RulesListener& listener,
                               FloatingTextMgr& texts)
    : mField(field), mContext(context), mListener(listener), mTexts(texts)
{
}

// Defaulted here because deleting the unique_ptr members needs the complete types included above.
LogicMgrFields::~LogicMgrFields() = default;

} // namespace Vask
