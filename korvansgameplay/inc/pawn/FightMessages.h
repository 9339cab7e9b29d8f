#pragma once
// The records of the fight messages: skills (main type 42) and attacks
// (43). Header-only: the local test server writes them too. The attack
// records of 43/1 and 43/2 follow the object's id (the pawn's controller
// reads them after it); the others start with it (43/3, the id and the
// target's, is bridge/ObjectMessages.h's pair).
#include <cstdint>

#include "bridge/GameMessage.h"
#include "bridge/ObjectMessages.h"

// 42/3: the ground point of an area skill, in map units.
struct SGroundTargetRecord {
    uint64_t qwObjectID = 0;
    float fX = 0.0f;
    float fY = 0.0f;
    GAME_RECORD(SGroundTargetRecord, qwObjectID, fX, fY)
};
GAME_MESSAGE_RECORD(SGroundTargetRecord);

// 42/10: the pawn's added move rate.
struct SAddMoveRateRecord {
    uint64_t qwObjectID = 0;
    int16_t sAddMoveRate = 0;
    GAME_RECORD(SAddMoveRateRecord, qwObjectID, sAddMoveRate)
};
GAME_MESSAGE_RECORD(SAddMoveRateRecord);

// 42/13: the value of the main player's pending skill (0: none).
struct SSkillValueRecord {
    uint64_t qwObjectID = 0;
    int32_t nValue = 0;
    GAME_RECORD(SSkillValueRecord, qwObjectID, nValue)
};
GAME_MESSAGE_RECORD(SSkillValueRecord);

// 43/0: the server locks a pawn for the main player (mode 3: the main
// player hunts it), with the locked pawn's own target, HP, MP and server
// position.
struct SLockAndHuntRecord {
    uint64_t qwObjectID = 0;
    uint8_t byMode = 0;
    uint64_t qwLockedID = 0;
    uint64_t qwLockedTargetID = 0;
    int32_t nHP = 0;
    int32_t nMaxHP = 0;
    int32_t nMP = 0;
    int32_t nMaxMP = 0;
    float fX = 0.0f;
    float fY = 0.0f;
    GAME_RECORD(SLockAndHuntRecord, qwObjectID, byMode, KPad{3}, qwLockedID, qwLockedTargetID, nHP, nMaxHP, nMP, nMaxMP,
        fX, fY)
};
GAME_MESSAGE_RECORD(SLockAndHuntRecord);

// 43/1, after the object's id: an attack (kind 0 an ordinary blow, 1 the
// strong blow) from a point in whole map units on a target.
struct SStartAtkRecord {
    uint8_t byReserved = 0;
    uint8_t byKind = 0;
    uint16_t wValue = 0;
    uint16_t wX = 0;
    uint16_t wY = 0;
    uint64_t qwTargetID = 0;
    GAME_RECORD(SStartAtkRecord, byReserved, byKind, wValue, wX, wY, qwTargetID)
};
GAME_MESSAGE_RECORD(SStartAtkRecord);

// 43/2, after the object's id: the attack stops. To the main player: the
// result (0: the walk that waits for it failed), that walk's serial and
// the pawn whose attack stops.
struct SStopAtkRecord {
    uint8_t byReserved = 0;
    uint8_t byResult = 0;
    uint16_t wSerial = 0;
    uint64_t qwAttackerID = 0;
    GAME_RECORD(SStopAtkRecord, byReserved, byResult, wSerial, qwAttackerID)
};
GAME_MESSAGE_RECORD(SStopAtkRecord);

// 43/5 to the main player: a monster's enemy.
struct SMonsterEnemyRecord {
    uint64_t qwObjectID = 0;
    uint64_t qwMonsterID = 0;
    uint64_t qwEnemyID = 0;
    GAME_RECORD(SMonsterEnemyRecord, qwObjectID, qwMonsterID, qwEnemyID)
};
GAME_MESSAGE_RECORD(SMonsterEnemyRecord);

// 42/4: one state of a pawn is added (action 0), updated (1) or removed
// (2). The count is the number of states the server counts on the pawn
// before the change (a list out of step waits for the next 42/5); the
// effect position is in tenths of map units; at 32 the state (action 1:
// its low byte is the stack count), at 34 the final effect of a removal,
// at 35 the effect scale x 50 (0: the default). {value, value} pairs
// follow, as many as were received.
struct SSkillStateRecord {
    uint64_t qwObjectID = 0;
    uint8_t byPairs = 0;
    uint8_t byCount = 0;
    uint8_t byAction = 0;
    uint8_t byIndex = 0;
    uint32_t dwRemainTime = 0;
    uint32_t dwCasterLow = 0;
    uint32_t dwCasterHigh = 0;
    int16_t sHPPerEffect = 0;
    int16_t sMPPerEffect = 0;
    uint16_t wEffectX = 0;
    uint16_t wEffectY = 0;
    uint16_t wStateID = 0;
    uint8_t byFinalEffect = 0;
    uint8_t byEffectScale = 0;
    GAME_RECORD(SSkillStateRecord, qwObjectID, byPairs, byCount, byAction, byIndex, dwRemainTime, dwCasterLow,
        dwCasterHigh, sHPPerEffect, sMPPerEffect, wEffectX, wEffectY, wStateID, byFinalEffect, byEffectScale)
};
GAME_MESSAGE_RECORD(SSkillStateRecord);

// One value pair after 42/4.
struct SSkillStateValuePair {
    uint16_t wFirst = 0;
    uint16_t wSecond = 0;
    GAME_RECORD(SSkillStateValuePair, wFirst, wSecond)
};
GAME_MESSAGE_RECORD(SSkillStateValuePair);

// 42/5: the pawn's whole list of states: a count, then the entries.
using SSkillStateListRecord = SObjectCountRecord;

// One entry of 42/5 (16 bytes).
struct SSkillStateEntry {
    uint16_t wStateID = 0;
    uint32_t dwRemainTime = 0;
    int16_t sHPPerEffect = 0;
    int16_t sMPPerEffect = 0;
    GAME_RECORD(SSkillStateEntry, wStateID, KPad{2}, dwRemainTime, sHPPerEffect, sMPPerEffect, KPad{4})
};
GAME_MESSAGE_RECORD(SSkillStateEntry);

// 43/4: the pawn fights: the fight flag, the point (whole map units) and
// the attacker.
struct SFightStateRecord {
    uint64_t qwObjectID = 0;
    uint8_t byFlag = 0;
    uint16_t wX = 0;
    uint16_t wY = 0;
    uint64_t qwAttackerID = 0;
    GAME_RECORD(SFightStateRecord, qwObjectID, byFlag, KPad{3}, wX, wY, qwAttackerID)
};
GAME_MESSAGE_RECORD(SFightStateRecord);

// 42/1: a pawn uses a skill. The result code (1: the skill's phase runs;
// 12, 19, 21: it stops) and the slot of the skill (0-4) follow the id; an
// NPC's skill end reads no more than these.
struct SSkillUseHeadRecord {
    uint64_t qwObjectID = 0;
    uint8_t byReserved = 0;
    uint8_t byResult = 0;
    uint8_t bySlot = 0;
    GAME_RECORD(SSkillUseHeadRecord, qwObjectID, byReserved, byResult, bySlot)
};
GAME_MESSAGE_RECORD(SSkillUseHeadRecord);

// 42/1 to a player's controller: the whole record (18 bytes): the head,
// then the skill's level, its phase (0 cast, 16 launch, 17 end, 18
// interrupted), the skill and its time in tenths of a second.
struct SPlayerSkillUseRecord {
    SSkillUseHeadRecord head;
    uint8_t byLevel = 0;
    uint8_t byPhase = 0;
    uint16_t wSkillID = 0;
    uint16_t wTime = 0;
    GAME_RECORD(SPlayerSkillUseRecord, head, byLevel, byPhase, KPad{1}, wSkillID, wTime)
};
GAME_MESSAGE_RECORD(SPlayerSkillUseRecord);

// 42/14: the cool-down of a player's skill group: its seconds (a double)
// and the group's key.
struct SSkillCoolDownRecord {
    uint64_t qwObjectID = 0;
    double dSeconds = 0.0;
    uint16_t wGroupKey = 0;
    GAME_RECORD(SSkillCoolDownRecord, qwObjectID, dSeconds, KPad{6}, wGroupKey)
};
GAME_MESSAGE_RECORD(SSkillCoolDownRecord);

// 42/1 to an NPC's AI (36 bytes), the form the pawn's skill slot reads
// too: the head (result, slot), the skill's level, its phase (0 cast, 16
// launch, 17 end, 18 interrupted, 32 result), the result's record count,
// the skill, the phase's time in tenths of a second (the cast or launch
// time; the cool-down left in the end phases), the target and the point
// it aims at (map units). The slot byte is what the AI hands its held
// motion as the second motion byte (kept, not played).
struct SNpcSkillUseRecord {
    SSkillUseHeadRecord head;
    uint8_t byLevel = 0;
    uint8_t byPhase = 0;
    uint8_t byCount = 0;
    uint16_t wSkillID = 0;
    uint16_t wTime = 0;
    uint64_t qwTargetID = 0;
    float fX = 0.0f;
    float fY = 0.0f;
    GAME_RECORD(SNpcSkillUseRecord, head, byLevel, byPhase, byCount, wSkillID, wTime, KPad{2}, qwTargetID, fX, fY)
};
GAME_MESSAGE_RECORD(SNpcSkillUseRecord);
