#pragma once
// What a player keeps of its deity keys: the keys it holds and their compose
// records, the set-up key and its aura, the element keys and their elf, the
// experience key slot, the chips of the key it carries, the DNA record and
// the last DNA buff message. KPlayerBase holds it as m_DeityState
// (base/KPlayerAreaState.h) and reads it through DeityState(); the methods
// that read it stay KPlayerBase's, in deity/KPlayerBase_GamePlay_Deity.cpp.
// A file that reads the state includes this header, so an edit here
// recompiles the deity area and those files, not every file that knows the
// player.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "pawn/FlyingSkill.h"

struct SDeityKeyAttr;
class CDeityKeyElement;
class KEmitterActor;

// One deity key the player holds, as the server sends it (8 bytes): id,
// level, the key it is composed into (0: none), state (1: damaged, cannot be
// used now) and its value.
struct SDeityKeyData {
    uint8_t byKeyID = 0;
    uint8_t byKeyLev = 0;
    uint8_t byComposeTo = 0;
    uint8_t byState = 0;
    uint32_t dwValue = 0;
    bool operator==(const SDeityKeyData&) const = default;
};

// The keys composed into one key: each a held key (its id, looked up in the
// list when read, so a list that grows never leaves it dangling) and that
// key's attribute record.
struct SComposeKeyInfo {
    struct SEntry {
        uint8_t byKeyID = 0;
        SDeityKeyAttr* pKeyAttr = nullptr;
    };
    uint32_t dwKeyID = 0;
    std::vector<SEntry> vecKeys;
};

// The experience key slot: in use while a key sits in it; its level byte,
// experience and maximum, and a further value from the server.
struct SExpKeySlotData {
    uint32_t dwInUse = 0;
    uint8_t byLevel = 0;
    int32_t nExp = 0;
    int32_t nMaxExp = 0;
    uint32_t dwValue = 0;
    bool operator==(const SExpKeySlotData&) const = default;
};

// One composed deity key shown over the player (36/2): bytes 0-2 used.
struct SComposeKeyEntry {
    uint8_t aby[8] = {};
};

struct SPlayerDeityState {
    static constexpr int32_t kElementKeySlots = 8;  // key ids 1 to 8

    // 36/2: the set-up key and the composed keys shown over the player.
    uint8_t m_bySetupDeityKeyID = 0;
    KVector<SComposeKeyEntry> m_vecComposeKey;
    // The composed-key list of 36/2.
    const KVector<SComposeKeyEntry>& GetComposeKeyList() const { return m_vecComposeKey; }

    // The keys the player holds.
    KVector<SDeityKeyData> m_vecDeityKey;
    // The distance of the elf's last strike, clamped to 16 bits.
    uint16_t m_wElfStrikeDistance = 0;
    // The elf's strike: its cast state and flying object (ticked with the
    // deity keys, released with them).
    SFlyingSkillCast m_ElfCast;
    std::vector<SComposeKeyInfo> m_vecComposeKeyInfo;
    CDeityKeyElement* m_apElementDeityKey[kElementKeySlots] = {};
    bool m_bHasDeityKeyEffect = false;
    uint8_t m_abyDeityKeyEffect[4] = {};
    std::vector<KEmitterActor*> m_vecDeityKeyEffect;
    KEmitterActor* m_pDeityKeyExtraEffect = nullptr;

    // The experience key slot, named by the server (m_bHasExpKeySlot) or not yet.
    SExpKeySlotData m_ExpKeySlot;
    bool m_bHasExpKeySlot = false;

    // The chips of the deity key the player carries: kind and level.
    // Nothing fills them yet: which field of a composed key is its chip
    // kind is not known (docs/fight-input.md).
    struct SDeityKeyChip {
        uint8_t byKind = 0;
        uint8_t byLevel = 0;
    };
    KVector<SDeityKeyChip> m_vecDeityKeyChip;

    // The DNA record (main type 31): byte 0 the key sign, 1-6 the orbs
    // (bit 7 activated), 7-9 further bytes, 10 the moves left.
    static constexpr int32_t kDNADataBytes = 11;
    uint8_t m_abyDNAData[kDNADataBytes] = {};
    KBasicString m_strDNABuffMsg;  // the last DNA buff message (31/17)

    // The consciousness the guard keys spend (SetConsciousness refreshes
    // the guard-key panel).
    int32_t m_nConsciousness = 0;
};
