/*
 * Builds and destroys the board's state here, where the included headers complete the types its
 * unique_ptr members must delete.
 */
#include "game/play/BoardFields.h"

#include "TarnLib/DataWriter.h"
#include "game/Field/Emitter.h"
#include "game/play/BoardRulesListener.h"
#include "game/play/DialWidget.h"
#include "game/play/EffectMgr.h"
#include "game/play/EndLevelDialog.h"
#include "game/play/FloatingTextView.h"
#include "game/play/InterfaceMgr.h"
#include "game/play/ReplayDialog.h"
#include "game/play/SlotMachineDialog.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/SoundMgr.h"

namespace Vask
{

BoardFields::BoardFields(AppRoles* app, CharacterMgr* characterMgr) : mApp(app), mCharacterMgr(characterMgr)
{
}

// Members die in reverse declaration order, so mLogicMgr is gone before mRulesListener and
// mRulesContext; keep that order in the header.
BoardFields::~BoardFields() = default;

} // namespace Vask
