#pragma once
// What the character area (the name plates, their colour rules, the title
// messages, the refresh steps) reads of a pawn it holds without including
// the pawn, beside what every lower area asks (base/PawnHooks.h: the pawn as
// its actor, its height, the pawn kinds): its camp, fight and team marks,
// whether it is the main player, and an NPC's table level and function flag. The pawn area sets the hooks when the
// program loads (pawn/CharacterPawnHooks_Set.cpp); without them, or for no
// pawn, a pawn reads as nothing (no camp, no marks, not the main player, no
// NPC).
//
// Main thread only.
#include <cstdint>

class KPawnBase;
// Taken by the dress-up window's doll helpers below.
class KActor;
class CCompItemData;
class KEmitterActor;
class KSkeletalMeshActor;
class KBasicString;

struct SCharacterPawnHooks {
    // KPawnBase::m_nCampMask, m_bMainPlayer, m_bFightMode, m_nFightID,
    // m_bPartyMember.
    static uint32_t CampMask(KPawnBase* pawn) { return pawn && s_pfnCampMask ? s_pfnCampMask(pawn) : 0; }
    static uint8_t MainPlayer(KPawnBase* pawn) { return pawn && s_pfnMainPlayer ? s_pfnMainPlayer(pawn) : 0; }
    static int32_t FightMode(KPawnBase* pawn) { return pawn && s_pfnFightMode ? s_pfnFightMode(pawn) : 0; }
    static int32_t FightID(KPawnBase* pawn) { return pawn && s_pfnFightID ? s_pfnFightID(pawn) : 0; }
    static int32_t PartyMember(KPawnBase* pawn) { return pawn && s_pfnPartyMember ? s_pfnPartyMember(pawn) : 0; }
    // Whether the pawn is an NPC (its runtime class is KNPCBase or derives
    // from it), and an NPC's KNPCBase::RecordLevel and IsFunctionNPC (0 and
    // false for a pawn that is no NPC).
    static bool IsNPC(KPawnBase* pawn) { return pawn && s_pfnIsNPC && s_pfnIsNPC(pawn); }
    static int32_t RecordLevel(KPawnBase* pawn) { return pawn && s_pfnRecordLevel ? s_pfnRecordLevel(pawn) : 0; }
    static bool IsFunctionNPC(KPawnBase* pawn) { return pawn && s_pfnIsFunctionNPC && s_pfnIsFunctionNPC(pawn); }

    static inline uint32_t (*s_pfnCampMask)(KPawnBase* pawn) = nullptr;
    static inline uint8_t (*s_pfnMainPlayer)(KPawnBase* pawn) = nullptr;
    static inline int32_t (*s_pfnFightMode)(KPawnBase* pawn) = nullptr;
    static inline int32_t (*s_pfnFightID)(KPawnBase* pawn) = nullptr;
    static inline int32_t (*s_pfnPartyMember)(KPawnBase* pawn) = nullptr;
    static inline bool (*s_pfnIsNPC)(KPawnBase* pawn) = nullptr;
    static inline int32_t (*s_pfnRecordLevel)(KPawnBase* pawn) = nullptr;
    static inline bool (*s_pfnIsFunctionNPC)(KPawnBase* pawn) = nullptr;

    // ---- asked by the dress-up window ----
    // The player's doll helpers (the statics of KPlayerBase of these names:
    // an armour glow of a position erased from and made on an interface doll,
    // the colour word of a record's three dyes, a merged weapon's effect on a
    // doll's attachment, a cloak's tint), the pawn's cloak fade
    // (KPawnBase::SetCloakAlpha) and the switch that hides every pawn while
    // the camera zooms in on the player (KPawnBase::s_bHideAllPawns). Unset:
    // nothing is erased, made (0), tinted, faded or spawned (0), a record's
    // colour word is 0 and the switch reads 0 and is not written.
    static constexpr int32_t kDefenseEmitters = 5;  // KPlayerBase::kDefenseEmitters
    static void EraseDollDefenseEmitter(KSkeletalMeshActor* doll, int32_t position,
                                        KEmitterActor* glows[kDefenseEmitters]) {
        if (s_pfnEraseDollDefenseEmitter) s_pfnEraseDollDefenseEmitter(doll, position, glows);
    }
    static int SpawnDollDefenseEmitter(KSkeletalMeshActor* doll, uint8_t characterType, int32_t position,
                                       uint32_t itemId, uint16_t mergeId, KEmitterActor* glows[kDefenseEmitters]) {
        return s_pfnSpawnDollDefenseEmitter
                   ? s_pfnSpawnDollDefenseEmitter(doll, characterType, position, itemId, mergeId, glows)
                   : 0;
    }
    static uint32_t DyeColourOf(const CCompItemData& record) {
        return s_pfnDyeColourOf ? s_pfnDyeColourOf(record) : 0;
    }
    static int SpawnDollWeaponEffect(KActor* attachment, uint32_t itemId, uint16_t mergeId) {
        return s_pfnSpawnDollWeaponEffect ? s_pfnSpawnDollWeaponEffect(attachment, itemId, mergeId) : 0;
    }
    static void DyeCloak(KActor* cloak, uint32_t colour) {
        if (s_pfnDyeCloak) s_pfnDyeCloak(cloak, colour);
    }
    static void SetCloakAlpha(KActor* cloak, uint8_t alpha) {
        if (s_pfnSetCloakAlpha) s_pfnSetCloakAlpha(cloak, alpha);
    }
    static int32_t HideAllPawns() { return s_pfnHideAllPawns ? s_pfnHideAllPawns() : 0; }
    static void SetHideAllPawns(int32_t hide) {
        if (s_pfnSetHideAllPawns) s_pfnSetHideAllPawns(hide);
    }
    // The main player's motion of a number for an item, in a motion record
    // (KPawnBase::GetMotionName, the preview dolls' form: 105 is the idle
    // of the item's weapon set, item 0 the bare hands' set): 1 with the
    // name, 0 with the name left as it is (no main player, no such motion,
    // or unset).
    static int PlayerMotionName(KBasicString& name, uint32_t itemId, int32_t motion, int32_t record) {
        return s_pfnPlayerMotionName ? s_pfnPlayerMotionName(name, itemId, motion, record) : 0;
    }
    // A pawn's own motion of a number (KPawnBase::GetMotionName: 105 is the
    // idle of the weapon set it holds): 1 with the name, 0 with the name left
    // as it is (no pawn, no such motion, or unset).
    static int PawnMotionName(KPawnBase* pawn, int32_t motion, KBasicString& name) {
        return s_pfnPawnMotionName && pawn ? s_pfnPawnMotionName(pawn, motion, name) : 0;
    }

    static inline void (*s_pfnEraseDollDefenseEmitter)(KSkeletalMeshActor* doll, int32_t position,
                                                       KEmitterActor* glows[kDefenseEmitters]) = nullptr;
    static inline int (*s_pfnSpawnDollDefenseEmitter)(KSkeletalMeshActor* doll, uint8_t characterType,
                                                      int32_t position, uint32_t itemId, uint16_t mergeId,
                                                      KEmitterActor* glows[kDefenseEmitters]) = nullptr;
    static inline uint32_t (*s_pfnDyeColourOf)(const CCompItemData& record) = nullptr;
    static inline int (*s_pfnSpawnDollWeaponEffect)(KActor* attachment, uint32_t itemId, uint16_t mergeId) = nullptr;
    static inline void (*s_pfnDyeCloak)(KActor* cloak, uint32_t colour) = nullptr;
    static inline void (*s_pfnSetCloakAlpha)(KActor* cloak, uint8_t alpha) = nullptr;
    static inline int32_t (*s_pfnHideAllPawns)() = nullptr;
    static inline void (*s_pfnSetHideAllPawns)(int32_t hide) = nullptr;
    static inline int (*s_pfnPlayerMotionName)(KBasicString& name, uint32_t itemId, int32_t motion,
                                               int32_t record) = nullptr;
    static inline int (*s_pfnPawnMotionName)(KPawnBase* pawn, int32_t motion, KBasicString& name) = nullptr;
};
