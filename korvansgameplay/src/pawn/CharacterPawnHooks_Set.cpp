// The pawns answer what the character area reads of them
// (base/CharacterPawnHooks.h), set when the program loads.
#include "base/CharacterPawnHooks.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPlayerBase.h"

namespace {

// Tests the runtime class before the static_cast, so a pawn of another class gives null instead of
// a bad cast. The pawn itself is dereferenced unchecked and must not be null.
KNPCBase* NpcOf(KPawnBase* pawn) {
    return pawn->IsKindOf(KRUNTIME_CLASS(KNPCBase)) ? static_cast<KNPCBase*>(pawn) : nullptr;
}

// The comma expression runs its assignments from left to right while this constant is initialised;
// the closing true only gives the bool a value. The order against initialisers in other source
// files is not fixed, so none of those may rely on these hooks.
const bool g_bCharacterPawnHooksSet =
    (SCharacterPawnHooks::s_pfnCampMask = [](KPawnBase* pawn) { return pawn->m_nCampMask; },
     SCharacterPawnHooks::s_pfnMainPlayer = [](KPawnBase* pawn) { return pawn->m_bMainPlayer; },
     SCharacterPawnHooks::s_pfnFightMode = [](KPawnBase* pawn) { return pawn->m_bFightMode; },
     SCharacterPawnHooks::s_pfnFightID = [](KPawnBase* pawn) { return pawn->m_nFightID; },
     SCharacterPawnHooks::s_pfnPartyMember = [](KPawnBase* pawn) { return pawn->m_bPartyMember; },
     SCharacterPawnHooks::s_pfnIsNPC = [](KPawnBase* pawn) { return NpcOf(pawn) != nullptr; },
     SCharacterPawnHooks::s_pfnRecordLevel =
         [](KPawnBase* pawn) {
             const KNPCBase* npc = NpcOf(pawn);
             // A pawn that is no NPC answers 0, so a caller that must tell it from an NPC whose
             // record level is 0 asks s_pfnIsNPC as well.
             return npc ? npc->RecordLevel() : 0;
         },
     SCharacterPawnHooks::s_pfnIsFunctionNPC =
         [](KPawnBase* pawn) {
             const KNPCBase* npc = NpcOf(pawn);
             return npc && npc->IsFunctionNPC();
         },
     true);

// The player's doll helpers and the pawn's cloak fade and hide-all switch,
// asked by the dress-up window.
static_assert(SCharacterPawnHooks::kDefenseEmitters == KPlayerBase::kDefenseEmitters);

// The helpers are bound by address, so a changed signature there has to be matched in
// SCharacterPawnHooks. The hide-all pair shares one static flag, which covers all pawns at once.
const bool g_bCharacterPawnDollHooksSet =
    (SCharacterPawnHooks::s_pfnEraseDollDefenseEmitter = &KPlayerBase::EraseDollDefenseEmitter,
     SCharacterPawnHooks::s_pfnSpawnDollDefenseEmitter = &KPlayerBase::SpawnDollDefenseEmitter,
     SCharacterPawnHooks::s_pfnDyeColourOf = &KPlayerBase::DyeColourOf,
     SCharacterPawnHooks::s_pfnSpawnDollWeaponEffect = &KPlayerBase::SpawnDollWeaponEffect,
     SCharacterPawnHooks::s_pfnDyeCloak = &KPlayerBase::DyeCloak,
     SCharacterPawnHooks::s_pfnSetCloakAlpha = &KPawnBase::SetCloakAlpha,
     SCharacterPawnHooks::s_pfnHideAllPawns = [] { return KPawnBase::s_bHideAllPawns; },
     SCharacterPawnHooks::s_pfnSetHideAllPawns = [](int32_t hide) { KPawnBase::s_bHideAllPawns = hide; },
     SCharacterPawnHooks::s_pfnPlayerMotionName =
         [](KBasicString& name, uint32_t itemId, int32_t motion, int32_t record) {
             KPlayerBase* main = KPlayerBase::s_pMainPlayer;
             // Before a main player exists the answer is 0 and name is left as the caller passed
             // it.
             return main ? main->GetMotionName(name, itemId, motion, record) : 0;
         },
     SCharacterPawnHooks::s_pfnPawnMotionName =
         [](KPawnBase* pawn, int32_t motion, KBasicString& name) { return pawn->GetMotionName(motion, name); },
     true);

}  // namespace
