#pragma once
// What a player keeps of its worn equipment and its looks: the worn items'
// records, the login record's doll, the weapon and off-hand the model
// carries, the hair type the head pieces leave, the transformation's worn
// pieces, the put-on limiter and the turn-model choice. KPlayerBase holds it
// as m_EquipState (base/KPlayerAreaState.h) and reads it through
// EquipState(); its methods keep their names and sources
// (pawn/KPlayerBase_GamePlay_Equip*.cpp, the state and model sources). A
// file that reads a member includes this header, so an edit here recompiles
// those files, not every file that knows the player. The state is made with
// the player and lives as long as it.
#include <cstdint>

#include "core/KVector.h"

class CCompItemData;
struct SITEMATTR;
struct SWEAPONATTR;

struct SPlayerEquipState {
    // KPlayerBase::kDollPositions and kLoginDollPositions
    // (pawn/KPlayerBase_GamePlay_Equip.cpp checks that they agree).
    static constexpr int32_t kDollPositions = 17;
    static constexpr int32_t kLoginDollPositions = 14;

    // The put-on limiter (the frame tick steps it): the seconds since the
    // counters were cleared and the put-ons of body armour by own position.
    float m_fEquipLimitTimer = 10000.0f;
    int32_t m_anEquipUseCount[kDollPositions] = {};
    // The login doll equipment (positions 0-13, 16-byte compact records).
    uint8_t m_abyLoginDollEquip[kLoginDollPositions][16] = {};

    // The worn items and what the model carries of them.
    KVector<CCompItemData*> m_vecDollEquip;  // 17 owned records
    uint32_t m_nAttachedWeaponItemID = 0;
    const SWEAPONATTR* m_pWeaponAttr = nullptr;
    int32_t m_bClass13Weapon = 0;
    int32_t m_bOffHandClass1 = 0;
    int32_t m_bOffHandClass0 = 0;
    uint8_t m_byHairType = 0;
    int32_t m_bRemainImageShowsWeapon = 0;
    int32_t m_bCloakEmblem = 0;
    int32_t m_nWeaponReplayCount = 0;  // 36/2 changed the weapon record (the state replays its motion)
    int32_t m_nHairRefreshCount = 0;   // RefreshHairType calls (the hair-type code comes with its feature)
    int32_t m_nLastEquipSound = -1;    // the last system sound played (tests read it)
    int32_t m_bTempEquip = 0;          // the temporary-equipment flag (class 0 then moves as two-handed)

    // The transformation's worn pieces: the item records by doll position,
    // the turn sets (owned lists) and the positions to hang again.
    const SITEMATTR* m_apTurnAttach[kDollPositions] = {};
    KVector<KVector<uint32_t>*> m_vecTurnEquipSets;
    KVector<int32_t> m_vecTurnRestore;

    // The transformation model: the assigned index, the second index, the
    // state (2 initial, 1 answered, 0 settled), the timer.
    uint8_t m_byAssignTurnModelIndex = 0;
    uint8_t m_byAssignTurnSecondIndex = 0;
    uint8_t m_byAssignTurnState = 2;
    int32_t m_bAssignTurnTimer = 0;
    double m_dAssignTurnTime = 0.0;
    // The group of the last turn-model request (0 none, 1-3).
    uint8_t GetPrepTurnEquipGroup() const { return m_byAssignTurnModelIndex; }
    // A binding question of a put-on is open.
    int32_t m_bEquipConfirmPending = 0;
};
