#pragma once
// The records of the DNA board (main type 31) and of the deity keys' state
// (32/8). Each starts with the player's 64-bit id; 31/4, 31/11 and 31/16
// carry one byte after it (bridge/ObjectMessages.h). Header-only: the
// local test server writes them too.
#include <cstdint>

#include "bridge/GameMessage.h"

// 31/3: the ten bytes of the player's DNA record (the key, six orbs, ...).
struct SDNAOrbsRecord {
    uint64_t qwObjectID = 0;
    uint8_t abyDNA[10] = {};
    GAME_RECORD(SDNAOrbsRecord, qwObjectID, abyDNA)
};
GAME_MESSAGE_RECORD(SDNAOrbsRecord);

// 31/8, 31/9 (a single buff on or off), 31/24, 31/25 (a guild buff on or
// off): the buff.
struct SDNABuffRecord {
    uint64_t qwObjectID = 0;
    uint16_t wBuffID = 0;
    GAME_RECORD(SDNABuffRecord, qwObjectID, wBuffID)
};
GAME_MESSAGE_RECORD(SDNABuffRecord);

// 31/7: a team buff, shown (1) or hidden (2).
struct SDNATeamBuffRecord {
    uint64_t qwObjectID = 0;
    uint16_t wBuffID = 0;
    uint8_t byShow = 0;
    GAME_RECORD(SDNATeamBuffRecord, qwObjectID, wBuffID, byShow)
};
GAME_MESSAGE_RECORD(SDNATeamBuffRecord);

// 31/13: the orbs change: the new last byte of the record, a count of
// {old, new} orb pairs that follow (as many as were received), and a flag
// (not 0: the moves did not line the board; the board's buttons stay off).
struct SDNAOrbChangeRecord {
    uint64_t qwObjectID = 0;
    uint8_t byLast = 0;
    uint8_t byPairs = 0;
    uint8_t byFlag = 0;
    GAME_RECORD(SDNAOrbChangeRecord, qwObjectID, byLast, byPairs, byFlag, KPad{1})
};
GAME_MESSAGE_RECORD(SDNAOrbChangeRecord);

// One pair of 31/13.
struct SDNAOrbPair {
    uint8_t byOld = 0;
    uint8_t byNew = 0;
    GAME_RECORD(SDNAOrbPair, byOld, byNew)
};
GAME_MESSAGE_RECORD(SDNAOrbPair);

// 31/17: the text of a buff: its kind (0 to 5), a count of team names
// (kind 2), a level (kind 1), the buff and a second one (kind 5). Names
// follow from byte 16: one to the end (kinds 1 and 4), or slots of 17
// units (kind 2), each ending at its zero unit or with the payload.
struct SDNABuffTextRecord {
    uint64_t qwObjectID = 0;
    uint8_t byKind = 0;
    uint8_t byNames = 0;
    uint8_t byLevel = 0;
    uint16_t wBuffID = 0;
    uint16_t wSecondBuffID = 0;

    static constexpr size_t kNameSlotBytes = 34;
    GAME_RECORD(SDNABuffTextRecord, qwObjectID, byKind, byNames, byLevel, KPad{1}, wBuffID, wSecondBuffID)
};
GAME_MESSAGE_RECORD(SDNABuffTextRecord);

// 31/20: the key's new last byte and its level (49: the highest).
struct SDNAKeyLevelRecord {
    uint64_t qwObjectID = 0;
    uint8_t byLast = 0;
    uint8_t byLevel = 0;
    GAME_RECORD(SDNAKeyLevelRecord, qwObjectID, byLast, byLevel)
};
GAME_MESSAGE_RECORD(SDNAKeyLevelRecord);

// 32/8: the player's consciousness and whether the guard-key window's key
// button is enabled.
struct SConsciousnessRecord {
    uint64_t qwObjectID = 0;
    int32_t nConsciousness = 0;
    uint8_t byKeyButton = 0;
    GAME_RECORD(SConsciousnessRecord, qwObjectID, nConsciousness, byKeyButton)
};
GAME_MESSAGE_RECORD(SConsciousnessRecord);

// 31/10 (client): change the held orb (byChange 1: to byNewOrb, 1-7; 0:
// give it up), naming the orb held now.
struct SDNAOrbChangeRequestRecord {
    uint8_t byChange = 0;
    uint8_t byNewOrb = 0;
    uint8_t byHeldOrb = 0;
    GAME_RECORD(SDNAOrbChangeRequestRecord, byChange, byNewOrb, byHeldOrb, KPad{1})
};
GAME_MESSAGE_RECORD(SDNAOrbChangeRequestRecord);

// 31/18 (client, the orb 0: activate the board) and 31/19 (feed the orb of
// that index).
struct SDNAOrbIndexRequestRecord {
    uint8_t byOrb = 0;
    GAME_RECORD(SDNAOrbIndexRequestRecord, byOrb, KPad{3})
};
GAME_MESSAGE_RECORD(SDNAOrbIndexRequestRecord);

// 32/12: the experience key slot set up or emptied: maximum, value, level
// byte and result (1 key put in, 3 taken out, 5 the state at login).
struct SExpKeySlotSetupRecord {
    uint64_t qwObjectID = 0;
    uint32_t dwMaxExp = 0;
    uint32_t dwValue = 0;
    uint8_t byLevel = 0;
    uint8_t byResult = 0;
    GAME_RECORD(SExpKeySlotSetupRecord, qwObjectID, dwMaxExp, dwValue, byLevel, byResult)
};
GAME_MESSAGE_RECORD(SExpKeySlotSetupRecord);

// 32/13: the experience key slot's progress: experience, maximum, level byte.
struct SExpKeySlotExpRecord {
    uint64_t qwObjectID = 0;
    uint32_t dwExp = 0;
    uint32_t dwMaxExp = 0;
    uint8_t byLevel = 0;
    GAME_RECORD(SExpKeySlotExpRecord, qwObjectID, dwExp, dwMaxExp, byLevel)
};
GAME_MESSAGE_RECORD(SExpKeySlotExpRecord);
