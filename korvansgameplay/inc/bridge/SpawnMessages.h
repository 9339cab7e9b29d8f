#pragma once
// The records of the Spawn messages (main type 7). The sub command is the
// kind of object (ESPAWNACTORTYPE); the payload is the object's 64-bit id
// followed by the kind's record:
//
//     7/0  login player      id, SSPAWNLOGINPLAYERINFO (872), the main player's further data
//     7/1  other player      id, SSPAWNOTHERPAWNINFO (336), the player's further data
//     7/2  NPC or monster    id, SSPAWNKNPCMONSTERINFO (32), nothing more
//     7/3  interactive actor id, SSPAWNINTERACTIVEACTORINFO (20), nothing more
//     7/4  tutorial player   id, SSPAWNTUTORIALPLAYERINFO (276), nothing more
//     7/5  pet               id, SSPAWNKPETINFO (32), nothing more
//
// Each record keeps the fields the spawn reads, at their offsets (KAt); the
// other bytes of a fixed-size record (but the login player's, listed whole)
// belong to the object's own set-up and are written as zeros here (the server's bytes reach the object unchanged,
// GameClientBridge::HandleSpawnKActor hands it the payload). Header-only:
// the local test server writes these records too.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "bridge/GameMessage.h"

enum ESPAWNACTORTYPE : uint8_t {
    eSpawnActor_LoginPlayer = 0,
    eSpawnActor_OtherPawn = 1,
    eSpawnActor_NPCMonster = 2,
    eSpawnActor_InteractiveActor = 3,
    eSpawnActor_TutorialPlayer = 4,
    eSpawnActor_Pet = 5,
};

// 7/0: the login player's record (872 bytes), every byte of it: the spawn
// reads the place and the look, the main player's set-up
// (KPlayerBase::InitMainPlayerData) the rest.
struct SSPAWNLOGINPLAYERINFO {
    static constexpr size_t kBytes = 872;
    static constexpr size_t kNameUnits = 17;
    static constexpr size_t kFlagGroups = 10;
    static constexpr size_t kDollPositions = 17;
    static constexpr size_t kDollItemBytes = 16;
    static constexpr size_t kPlayerBlockOffset = 284;
    static constexpr size_t kPlayerBlockBytes = 56;
    static constexpr size_t kBaseRecordOffset = 612;
    static constexpr size_t kBaseRecordBytes = 260;
    uint32_t dwServerVersion = 0;  // 0: the server program's version
    uint8_t byHostilityRule = 0;   // 5: nonzero, the value at 8 is a fight id; zero, a camp mask
    uint8_t byMusicRule = 0;       // 6: zero plays the level's music now
    uint8_t byLoginValue = 0;      // 7: kept with the character
    int32_t nFightValue = 0;       // 8: also the first word of the player block
    uint16_t awName[kNameUnits] = {};  // 12: zero-ended unless all 17 units are used
    uint8_t byWarpByte = 0;        // 46: the branch; handed to the warp of an existing main player
    uint8_t byBattleGroundState = 0;  // 47
    uint32_t dwMapID = 0;          // 48
    // 52: the game-function flags of groups 0 to 9 (group 4 at 156, 5 at
    // 160, 6 at 164; the byte after groups 4 and 5 is spare).
    uint8_t abyFlags0[8] = {}, abyFlags1[32] = {}, abyFlags2[32] = {}, abyFlags3[32] = {}, abyFlags4[3] = {},
            abyFlags5[3] = {}, abyFlags6[4] = {}, abyFlags7[32] = {}, abyFlags8[8] = {}, abyFlags9[2] = {};
    uint8_t byGeneralPotentialLev = 0;  // 210
    uint8_t byTutorialState = 0;        // 211
    uint8_t byHPPotentialLev = 0;       // 212
    uint8_t byMPPotentialLev = 0;       // 213
    uint8_t abyElemAtkPotentialLev[7] = {};  // 214
    uint8_t abyElemDefPotentialLev[7] = {};  // 221
    float fX = 0.0f;               // 228, server map coordinates
    float fY = 0.0f;               // 232
    int32_t nYaw = 0;              // 236, 65536 per turn
    uint32_t adwValue[2] = {};     // 240, 244: the rate value and the running speed (float bits);
                                   // copied into an existing main player
    uint32_t dwBattleScore = 0;    // 248
    uint32_t dwBonusPoint = 0;     // 252
    uint64_t qwGold = 0;           // 256
    uint64_t qwSilver = 0;         // 264
    uint32_t dwHP = 0;             // 272
    uint32_t dwMP = 0;             // 276
    uint8_t byCareerSlot = 0;      // 280: the current career slot (multi-career)
    uint16_t wCareerSlotValue = 0; // 282: the current slot's learned-skill value
    // 284: the player block (56 bytes: the pack size at 4), around the word at 294.
    uint8_t abyPlayerBlockHead[10] = {};
    uint16_t wFlags = 0;           // 294: bit 15 the PvP flag, bits 0-13 the PVP value and bit 14 its sign
    uint8_t abyPlayerBlockTail[44] = {};
    uint8_t aabyDollEquip[kDollPositions][kDollItemBytes] = {};  // 340: the worn items, compact
    // 612: the base record (260 bytes), kept whole by the player.
    uint8_t byBaseRecord0 = 0;
    uint8_t byFactoryByte = 0;     // 613: the character type (race x 2 + gender), also handed to the factory
    uint8_t byBaseRecord2 = 0;
    uint8_t abyHairColor[3] = {};  // 615: red, green, blue
    uint8_t byLevel = 0;           // 618
    uint8_t abyBaseRecord7[5] = {};
    uint32_t dwFaceID = 0;         // 624: the face item (0: none, the figure has no head)
    uint32_t dwHairID = 0;         // 628: the hair item
    uint8_t abyBaseRecordTail[240] = {};
    GAME_RECORD(SSPAWNLOGINPLAYERINFO, KNeeds{kBytes}, dwServerVersion, KAt{5}, byHostilityRule, byMusicRule,
        byLoginValue, nFightValue, awName, byWarpByte, byBattleGroundState, dwMapID, abyFlags0, abyFlags1, abyFlags2,
        abyFlags3, abyFlags4, KAt{160}, abyFlags5, KAt{164}, abyFlags6, abyFlags7, abyFlags8, abyFlags9,
        byGeneralPotentialLev, byTutorialState, byHPPotentialLev, byMPPotentialLev, abyElemAtkPotentialLev,
        abyElemDefPotentialLev, fX, fY, nYaw, adwValue, dwBattleScore, dwBonusPoint, qwGold, qwSilver, dwHP, dwMP,
        byCareerSlot, KAt{282}, wCareerSlotValue, KAt{kPlayerBlockOffset}, abyPlayerBlockHead, wFlags,
        abyPlayerBlockTail, aabyDollEquip, byBaseRecord0, byFactoryByte, byBaseRecord2, abyHairColor, byLevel,
        abyBaseRecord7, dwFaceID, dwHairID, abyBaseRecordTail, KAt{kBytes})

    // Game-function flag group 0-9 and its size; null and 0 for another group.
    const uint8_t* FlagGroup(size_t group, size_t* bytes) const {
        const uint8_t* const groups[kFlagGroups] = {abyFlags0, abyFlags1, abyFlags2, abyFlags3, abyFlags4,
                                                    abyFlags5, abyFlags6, abyFlags7, abyFlags8, abyFlags9};
        const size_t sizes[kFlagGroups] = {sizeof abyFlags0, sizeof abyFlags1, sizeof abyFlags2, sizeof abyFlags3,
                                           sizeof abyFlags4, sizeof abyFlags5, sizeof abyFlags6, sizeof abyFlags7,
                                           sizeof abyFlags8, sizeof abyFlags9};
        *bytes = group < kFlagGroups ? sizes[group] : 0;
        return group < kFlagGroups ? groups[group] : nullptr;
    }
    // The player block's 56 bytes as they stood in the record.
    void PlayerBlock(uint8_t out[kPlayerBlockBytes]) const {
        std::memcpy(out, abyPlayerBlockHead, sizeof abyPlayerBlockHead);
        out[10] = uint8_t(wFlags);
        out[11] = uint8_t(wFlags >> 8);
        std::memcpy(out + 12, abyPlayerBlockTail, sizeof abyPlayerBlockTail);
    }
    // The base record's 260 bytes as they stood in the record.
    void BaseRecord(uint8_t out[kBaseRecordBytes]) const {
        out[0] = byBaseRecord0;
        out[1] = byFactoryByte;
        out[2] = byBaseRecord2;
        std::memcpy(out + 3, abyHairColor, 3);
        out[6] = byLevel;
        std::memcpy(out + 7, abyBaseRecord7, 5);
        for (int i = 0; i < 4; ++i) {
            out[12 + i] = uint8_t(dwFaceID >> (8 * i));
            out[16 + i] = uint8_t(dwHairID >> (8 * i));
        }
        std::memcpy(out + 20, abyBaseRecordTail, sizeof abyBaseRecordTail);
    }
};
GAME_MESSAGE_RECORD(SSPAWNLOGINPLAYERINFO);

// 7/1: another player's record (336 bytes); the payload holds at least 344
// bytes with the id.
struct SSPAWNOTHERPAWNINFO {
    static constexpr size_t kBytes = 336;
    static constexpr size_t kNameUnits = 18;
    static constexpr size_t kBaseRecordBytes = 260;
    uint8_t byScriptState = 0;     // 0
    uint8_t byHostilityRule = 0;   // 1
    uint8_t byFacing = 0;          // 2: yaw = byte x 256
    uint8_t byLevel = 0;           // 3
    uint8_t byArmyRank = 0;        // 4
    uint8_t byPotentialLevel = 0;  // 5: zero, no potential change
    int16_t sPVPValue = 0;         // 6
    uint8_t byTurnItem = 0;        // 8: 0 ends a transformation, 1-3 the item group + 1
    uint8_t byTurnChanged = 0;     // 9: byTurnItem applies
    uint8_t byPotentialKind = 0;   // 10: 25 general, 26 element attack, 27 element defence, 30 HP, 31 MP
    uint8_t byElement = 0;         // 11
    int32_t nFightValue = 0;       // 12
    uint32_t dwLowBodyID = 0;      // 16: 0, the look's own
    uint32_t dwUpperBodyID = 0;    // 20: 0, the look's own
    uint16_t wX = 0;               // 24, server map coordinates
    uint16_t wY = 0;               // 26
    float fRateValueA = 0.0f;      // 28
    float fMoveSpeed = 0.0f;       // 32
    uint8_t byPawnFlag = 0;        // 36
    uint8_t byCareerSlot = 0;      // 37: the current career slot (ENABLEMULTIPLEJOB)
    uint8_t byCareer = 0;          // 38: that slot's career
    std::u16string strName;        // 40: 18 units; all 18 used means no terminator
    // 76: the base record; byte 1 the character type (the factory byte),
    // 3-5 the hair colour, 12 the face id, 16 the hair id.
    uint8_t abyBaseRecord[kBaseRecordBytes] = {};

    uint8_t FactoryByte() const { return abyBaseRecord[1]; }
    GAME_RECORD(SSPAWNOTHERPAWNINFO, KNeeds{kBytes}, byScriptState, byHostilityRule, byFacing, byLevel, byArmyRank,
        byPotentialLevel, sPVPValue, byTurnItem, byTurnChanged, byPotentialKind, byElement, nFightValue, dwLowBodyID,
        dwUpperBodyID, wX, wY, fRateValueA, fMoveSpeed, byPawnFlag, byCareerSlot, byCareer, KAt{40},
        KWideField{kNameUnits, strName},
        abyBaseRecord, KAt{kBytes})
};
GAME_MESSAGE_RECORD(SSPAWNOTHERPAWNINFO);

// 7/2 and 7/5: an NPC, monster or pet (32 bytes); the payload is exactly 40
// bytes with the id.
struct SSPAWNKNPCMONSTERINFO {
    static constexpr size_t kBytes = 32;
    float fX = 0.0f;              // 0
    float fY = 0.0f;              // 4
    int32_t nYaw = 0;             // 8
    uint8_t byHostilityRule = 0;  // 12
    uint8_t byFlags = 0;          // 13: bit 0 clears the new actor's state word
    uint16_t wNPCID = 0;          // 14
    uint8_t byState = 0;          // 16: the friendly flag (KNPCBase::m_bFriendly)
    int32_t nFightValue = 0;      // 20
    uint64_t qwOwnerID = 0;       // 24: the pet's master, a monster's summoner
    GAME_RECORD(SSPAWNKNPCMONSTERINFO, KNeeds{kBytes}, fX, fY, nYaw, byHostilityRule, byFlags, wNPCID, byState, KAt{20},
        nFightValue, qwOwnerID, KAt{kBytes})
};
GAME_MESSAGE_RECORD(SSPAWNKNPCMONSTERINFO);
// A pet's record has the NPC's layout.
using SSPAWNKPETINFO = SSPAWNKNPCMONSTERINFO;

// 7/3: an interactive actor (20 bytes); the payload is exactly 28 bytes.
struct SSPAWNINTERACTIVEACTORINFO {
    static constexpr size_t kBytes = 20;
    float fX = 0.0f;                // 0
    float fY = 0.0f;                // 4
    int32_t nYaw = 0;               // 8
    uint8_t byInteractiveKind = 0;  // 12: 0 interactive NPC, 1 crystal
    uint8_t byUpdateRule = 0;       // 13: nonzero SetFightID, zero SetCampMask
    uint16_t wNPCID = 0;            // 14: the interactive id
    int32_t nValue = 0;             // 16
    GAME_RECORD(SSPAWNINTERACTIVEACTORINFO, fX, fY, nYaw, byInteractiveKind, byUpdateRule, wNPCID, nValue)
};
GAME_MESSAGE_RECORD(SSPAWNINTERACTIVEACTORINFO);

// 7/4: the tutorial player (276 bytes); the payload is exactly 284 bytes.
// Bytes 16 on are the appearance record of the tutorial player's model.
struct SSPAWNTUTORIALPLAYERINFO {
    static constexpr size_t kBytes = 276;
    static constexpr size_t kAppearanceOffset = 16;
    int32_t nYaw = 0;  // 12
    uint8_t abyAppearance[kBytes - kAppearanceOffset] = {};
    GAME_RECORD(SSPAWNTUTORIALPLAYERINFO, KNeeds{kBytes}, KAt{12}, nYaw, KAt{kAppearanceOffset}, abyAppearance)
};
GAME_MESSAGE_RECORD(SSPAWNTUTORIALPLAYERINFO);
