#pragma once
// The records of the information updates of objects in sight (main type
// 36), of gathering (39) and of the game clock (9/1). Each but the clock
// starts with the object's 64-bit id. Header-only: the local test server
// writes them too.
#include <cstdint>
#include <string>

#include "bridge/GameMessage.h"

// 36/4: one value of an object changes. The kind of value (byType, the
// server's byGamePlay_ConstType) says which of the three fields carry it:
// the byte (the game-master level, the peaceful flag, the rings), the
// 16-bit field (the map layer, a remaining time) or the 32-bit one (HP, MP,
// the side, the camp, a damage number, a mount item). Some kinds carry
// more after these 16 bytes; their readers take them from the message.
struct SUpdatePawnInfoRecord {
    uint64_t qwObjectID = 0;
    uint8_t byType = 0;
    uint8_t byValue = 0;
    int16_t sValue = 0;
    int32_t nValue = 0;
    GAME_RECORD(SUpdatePawnInfoRecord, qwObjectID, byType, byValue, sValue, nValue)
};
GAME_MESSAGE_RECORD(SUpdatePawnInfoRecord);

// 36/0 and 36/3: an interactive actor's state (16 bytes): the owner state
// a crystal shows, the default motion, the gather state and the side that
// holds a crystal. 39/0 to an interactive actor has the same layout, byte 9
// the gather action (2: play the motion, 3: take the gather state).
struct SInteractiveStateRecord {
    uint64_t qwObjectID = 0;
    uint8_t byReserved = 0;
    uint8_t byAction = 0;
    uint8_t byMotion = 0;
    uint8_t byGatherState = 0;
    uint8_t bySide = 0;
    GAME_RECORD(SInteractiveStateRecord, qwObjectID, byReserved, byAction, byMotion, byGatherState, bySide, KPad{3})
};
GAME_MESSAGE_RECORD(SInteractiveStateRecord);

// 36/5: a pawn's move speed.
struct SMoveSpeedRecord {
    uint64_t qwObjectID = 0;
    float fMoveSpeed = 0.0f;
    GAME_RECORD(SMoveSpeedRecord, qwObjectID, KPad{4}, fMoveSpeed)
};
GAME_MESSAGE_RECORD(SMoveSpeedRecord);

// 39/0 to a player: the result of a gather (byResult: 0 a result text of
// byValue, 1 the player state byValue towards the target, 5 to 9 the
// reasons it failed).
struct SPlayerGatherRecord {
    uint64_t qwObjectID = 0;
    uint8_t byResult = 0;
    uint8_t byValue = 0;
    uint64_t qwTargetID = 0;
    GAME_RECORD(SPlayerGatherRecord, qwObjectID, KPad{1}, byResult, byValue, KPad{1}, qwTargetID)
};
GAME_MESSAGE_RECORD(SPlayerGatherRecord);

// 9/1: the game clock (no object id): the hour and the minute of the
// game's day.
struct SGameClockRecord {
    uint8_t byHour = 0;
    uint8_t byMinute = 0;
    GAME_RECORD(SGameClockRecord, byHour, byMinute)
};
GAME_MESSAGE_RECORD(SGameClockRecord);

// 9/0: a pawn roars: how the text shows (1: a chat line, 2: a bubble) and
// the text.
struct SGameRoarRecord {
    uint64_t qwObjectID = 0;
    uint8_t byShow = 0;
    uint16_t wTextID = 0;
    GAME_RECORD(SGameRoarRecord, qwObjectID, KPad{1}, byShow, wTextID)
};
GAME_MESSAGE_RECORD(SGameRoarRecord);

// 36/4 of kind 6: the mount (0: none), its colour bytes (all 0: the item's
// own) and the speed bonus.
struct SRidingInfoRecord {
    uint64_t qwObjectID = 0;
    uint8_t byType = 6;
    uint8_t byColor1 = 0;
    uint8_t byColor2 = 0;
    uint8_t byColor3 = 0;
    int32_t nItemID = 0;
    uint8_t byBonus = 0;
    GAME_RECORD(SRidingInfoRecord, qwObjectID, byType, byColor1, byColor2, byColor3, nItemID, byBonus)
};
GAME_MESSAGE_RECORD(SRidingInfoRecord);

// 36/4 of kind 12: the attack interval and the move speed.
struct SSpeedInfoRecord {
    uint64_t qwObjectID = 0;
    uint8_t byType = 12;
    float fAtkInterval = 0.0f;
    float fMoveSpeed = 0.0f;
    GAME_RECORD(SSpeedInfoRecord, qwObjectID, byType, KPad{3}, fAtkInterval, fMoveSpeed)
};
GAME_MESSAGE_RECORD(SSpeedInfoRecord);

// 36/1: an NPC's state: the count of state entries that follow, the number
// over its head (255: none) and a motion (from 33), both only while
// byKeepHead is 0; its remaining time, attack interval and move speed.
struct SNPCUpdateInfoRecord {
    uint64_t qwObjectID = 0;
    uint8_t byStates = 0;
    uint8_t byHeadNumber = 0;
    uint8_t byKeepHead = 0;
    uint8_t byMotion = 0;
    float fRemainTime = 0.0f;
    float fAtkInterval = 0.0f;
    float fMoveSpeed = 0.0f;
    GAME_RECORD(SNPCUpdateInfoRecord, qwObjectID, KPad{1}, byStates, byHeadNumber, byKeepHead, byMotion, KPad{3},
        fRemainTime, fAtkInterval, fMoveSpeed)
};
GAME_MESSAGE_RECORD(SNPCUpdateInfoRecord);

// One state entry of 36/1 (12 bytes).
struct SNPCStateEntry {
    uint16_t wStateID = 0;
    uint32_t dwRemainTime = 0;
    int16_t sHPPerEffect = 0;
    int16_t sMPPerEffect = 0;
    GAME_RECORD(SNPCStateEntry, wStateID, KPad{2}, dwRemainTime, sHPPerEffect, sMPPerEffect)
};
GAME_MESSAGE_RECORD(SNPCStateEntry);

// 36/4 of kind 7 to a player (24 bytes): gathering starts (byStart 1) or
// ends, with the gathering motion's kind, the tool item and the gathered
// actor.
struct SGatherInfoUpdateRecord {
    uint64_t qwObjectID = 0;
    uint8_t byType = 0;
    uint8_t byStart = 0;
    uint8_t byKind = 0;
    uint32_t dwToolItemID = 0;
    uint64_t qwTargetID = 0;
    GAME_RECORD(SGatherInfoUpdateRecord, qwObjectID, byType, byStart, byKind, KPad{1}, dwToolItemID, qwTargetID)
};
GAME_MESSAGE_RECORD(SGatherInfoUpdateRecord);

// 36/4 of the state-change kind to a player (16 bytes): the server's state
// byte, the parameter of the player state entered and the state word (low
// byte: the state; the rest: the action).
struct SChangeStateRecord {
    uint64_t qwObjectID = 0;
    uint8_t byType = 0;
    uint8_t byServerState = 0;
    uint8_t byParam = 0;
    uint32_t dwStateWord = 0;
    GAME_RECORD(SChangeStateRecord, qwObjectID, byType, byServerState, byParam, KPad{1}, dwStateWord)
};
GAME_MESSAGE_RECORD(SChangeStateRecord);

// 36/4 of kind 8 to a player (120 bytes): its stall: the owner, the
// stall's name (17 units) and message (33 units), each field's last unit
// its terminator.
struct SStallInfoRecord {
    static constexpr size_t kNameUnits = 17;
    static constexpr size_t kMessageUnits = 33;
    uint64_t qwObjectID = 0;
    uint8_t byType = 0;
    uint64_t qwOwnerID = 0;
    std::u16string strName;
    std::u16string strMessage;
    GAME_RECORD(SStallInfoRecord, qwObjectID, byType, KAt{12}, qwOwnerID, KWideField{kNameUnits, strName},
        KWideField{kMessageUnits, strMessage})
};
GAME_MESSAGE_RECORD(SStallInfoRecord);

// 36/2: a player's look and state (112 bytes). The composed deity keys
// come as byComposedKeys pairs (at most four are kept), each pair's second
// byte first; a composed list exists only while bySetupDeityKeyID is not 0.
// dwFightValue is the camp mask in the free fight rules (byFightRules 0),
// the fight's id otherwise. The merge ids are those of the equipment at
// positions 8, 9, 10, 4 and 6; adwItemID holds the items of the message's
// nine look places, wHiddenMask one bit per place. The growth bytes of a
// growing weapon come in pairs: the first serves every place but position
// 8, the second position 8.
struct SPlayerUpdateInfoRecord {
    uint64_t qwObjectID = 0;
    uint8_t byServerState = 0;
    uint8_t byDisplayKeyNum = 0;
    uint8_t byFightRules = 0;
    uint8_t byHide = 0;
    uint8_t byStateParam = 0;
    uint16_t wHiddenMask = 0;
    uint8_t bySetupKeyPart = 0;
    uint8_t byComposedKeys = 0;
    uint8_t bySetupDeityKeyID = 0;
    uint8_t abyComposedKeys[8] = {};
    uint32_t adwGlowItemID[2] = {};  // positions 9 and 10
    uint16_t awMergeID[5] = {};
    uint16_t wStallState = 0;
    uint8_t byTurnItem = 0;
    uint8_t byTurnChanged = 0;
    uint8_t byPawnFlag = 0;
    uint32_t adwItemID[9] = {};
    uint32_t dwFightValue = 0;
    uint32_t dwStateWord = 0;
    int32_t nHP = 0;
    int32_t nMP = 0;
    uint8_t abyGrowAttr[2] = {};
    uint8_t abyGrowLev[2] = {};
    uint8_t abyGrowKind[2] = {};
    GAME_RECORD(SPlayerUpdateInfoRecord, qwObjectID, KPad{1}, byServerState, byDisplayKeyNum, byFightRules, byHide,
        byStateParam, wHiddenMask, bySetupKeyPart, byComposedKeys, bySetupDeityKeyID, KPad{1}, abyComposedKeys,
        adwGlowItemID, awMergeID, wStallState, byTurnItem, byTurnChanged, byPawnFlag, KPad{1}, adwItemID, dwFightValue,
        dwStateWord, nHP, nMP, abyGrowAttr[0], KPad{1}, abyGrowAttr[1], KPad{1}, abyGrowLev, abyGrowKind)
};
GAME_MESSAGE_RECORD(SPlayerUpdateInfoRecord);
