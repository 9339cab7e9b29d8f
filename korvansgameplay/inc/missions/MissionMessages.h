#pragma once
// The records of the mission messages (main type 56) that the player reads
// itself. Header-only: the local test server writes them too.
#include <array>
#include <cstdint>
#include <vector>

#include "bridge/GameMessage.h"

// The action of a mission change (56/2).
enum EMissionActType : uint8_t {
    eMISSION_Accept = 0,
    eMISSION_Update = 1,
    eMISSION_GiveUp = 2,
    eMISSION_Complete = 3,
    eMISSION_LoginInit = 4,
    eMISSION_TimeOut = 5,
};

// 56/2 both ways: a mission accepted, progressed, given up or completed
// (from the server), or given up or timed out (from the client: slot 0 and
// the progress all 0). 18 bytes.
struct SMissionChangeRecord {
    uint8_t byActType = 0;
    uint16_t wQuestIndex = 0;
    uint16_t wMissionID = 0;
    std::array<uint8_t, 10> byProgress{};
    GAME_RECORD(SMissionChangeRecord, KPad{1}, byActType, KPad{2}, wQuestIndex, wMissionID, byProgress)
};
GAME_MESSAGE_RECORD(SMissionChangeRecord);

// One mission of a login initialisation (56/3, 56/4): slot, mission and its
// ten progress bytes. 14 bytes.
struct SMissionProgressEntry {
    uint16_t wQuestIndex = 0;
    uint16_t wMissionID = 0;
    std::array<uint8_t, 10> byProgress{};
    GAME_RECORD(SMissionProgressEntry, wQuestIndex, wMissionID, byProgress)
};
GAME_MESSAGE_RECORD(SMissionProgressEntry);

// 56/3: the head of the fixed lists' initialisation (action 4 and the counts
// of lists 0 and 1); the entries of list 0, then of list 1, follow.
struct SMissionFixInitHead {
    uint8_t byActType = 0;
    uint8_t byCount0 = 0;
    uint8_t byCount1 = 0;
    GAME_RECORD(SMissionFixInitHead, KPad{1}, byActType, byCount0, byCount1)
};
GAME_MESSAGE_RECORD(SMissionFixInitHead);

// 56/4: the head of the unfixed list's initialisation (the count of kind 0);
// its entries follow.
struct SMissionUnfixInitHead {
    uint8_t byCount = 0;
    GAME_RECORD(SMissionUnfixInitHead, byCount, KPad{3})
};
GAME_MESSAGE_RECORD(SMissionUnfixInitHead);

// 56/7 and 56/10: one byte of the mission or monster flags.
struct SMissionFlagByteRecord {
    uint8_t byMissionFlag = 0;
    int32_t nIndex = 0;
    GAME_RECORD(SMissionFlagByteRecord, KPad{1}, byMissionFlag, KPad{2}, nIndex)
};
GAME_MESSAGE_RECORD(SMissionFlagByteRecord);

// One (byte index, byte value) pair of an all-flags message.
struct SMissionFlagPair {
    uint8_t byIndex = 0;
    uint8_t byValue = 0;
    GAME_RECORD(SMissionFlagPair, byIndex, byValue)
};
GAME_MESSAGE_RECORD(SMissionFlagPair);

// 56/8 and 56/11: every byte of the mission or monster flags, as pairs
// (bytes not named are 0).
struct SMissionAllFlagsRecord {
    std::vector<SMissionFlagPair> vecPair;
    GAME_RECORD(SMissionAllFlagsRecord, KPad{1}, KCounted<uint8_t>(vecPair))
};
GAME_MESSAGE_RECORD(SMissionAllFlagsRecord);

// 56/23: all 128 bytes of the event-mission flags.
struct SEvenMissionFlagsRecord {
    std::array<uint8_t, 128> byFlag{};
    GAME_RECORD(SEvenMissionFlagsRecord, byFlag)
};
GAME_MESSAGE_RECORD(SEvenMissionFlagsRecord);

// 56/24: one event-mission bit (0-1023), set or cleared.
struct SEvenMissionFlagRecord {
    uint16_t wBit = 0;
    uint8_t bySet = 0;
    GAME_RECORD(SEvenMissionFlagRecord, wBit, bySet)
};
GAME_MESSAGE_RECORD(SEvenMissionFlagRecord);

// 56/16: the game count-down: shown (0 removes the boxes), its seconds and
// the text of its title.
struct SGameCountDownRecord {
    uint64_t qwObjectID = 0;
    uint8_t byShow = 0;
    uint16_t wSeconds = 0;
    uint32_t dwTitleTextID = 0;
    GAME_RECORD(SGameCountDownRecord, qwObjectID, byShow, KPad{1}, wSeconds, dwTitleTextID)
};
GAME_MESSAGE_RECORD(SGameCountDownRecord);

// 56/1: the NPC talk request, filled by the NPC talk dialog. 28 bytes.
struct SNpcTalkRequest {
    uint8_t byMark = 0xFF;
    uint8_t byKind = 0;  // 0 main talk, 1 option talk, 4 mission talk, 5 accept, 6 complete
    uint16_t wQuestID = 0;
    uint16_t wOptionID = 0;
    uint8_t byRewardKey1 = 0;
    uint8_t byRewardKey2 = 0;
    uint8_t byRewardKeyChosen = 0;
    uint8_t byMenuMode = 0;
    uint32_t dwRewardItemID = 0;
    uint64_t qwNpcObjectID = 0;
    uint32_t dwTalkCode = 0;
    GAME_RECORD(SNpcTalkRequest, byMark, byKind, wQuestID, wOptionID, byRewardKey1, byRewardKey2, byRewardKeyChosen,
        byMenuMode, KPad{2}, dwRewardItemID, qwNpcObjectID, dwTalkCode)
};
GAME_MESSAGE_RECORD(SNpcTalkRequest);

// 56/22: the function bar's mission tips: the kind (EMissionTipPacketKind,
// base/MissionTipHooks.h: 1 or 2 a tip added at the end or the front, 3 one
// removed, 4 the whole list) and 1-127 mission ids.
struct SMissionTipPacket {
    uint8_t byOperation = 0;
    std::vector<uint16_t> vecMissionID;
    GAME_RECORD(SMissionTipPacket, byOperation, KCounted<uint8_t>(vecMissionID))
};
GAME_MESSAGE_RECORD(SMissionTipPacket);

// 54/0-4: an NPC function request: the function, two values and the NPC's
// object id. 12 bytes.
struct SNpcFuncRequest {
    uint8_t byFunction = 0;
    uint8_t byValue1 = 0;
    uint8_t byValue2 = 0;
    uint64_t qwNpcObjectID = 0;
    GAME_RECORD(SNpcFuncRequest, byFunction, byValue1, byValue2, KPad{1}, qwNpcObjectID)
};
GAME_MESSAGE_RECORD(SNpcFuncRequest);

// 56/5: the head of a talk reply (24 bytes): the mission type (12), the
// result code, the failing function byte, the count n of the command
// indexes that follow it (u16 each), the NPC id (0 for a talk an item
// started), the item id, the talk code, the script id (1000000000 and above:
// an NPC script, else a quest script) and the display mode.
struct STalkReplyHead {
    static constexpr int32_t kBytes = 24;
    uint8_t byMissionType = 0;
    uint8_t byResult = 0;
    uint8_t byErrFunc = 0;
    uint16_t wCount = 0;
    uint16_t wNpcID = 0;
    uint32_t dwItemID = 0;
    uint32_t dwTalkCode = 0;
    uint32_t dwScriptID = 0;
    uint8_t byDisplayMode = 0;
    GAME_RECORD(STalkReplyHead, KPad{1}, byMissionType, byResult, byErrFunc, wCount, wNpcID, dwItemID, dwTalkCode,
        dwScriptID, byDisplayMode, KPad{3})
};
GAME_MESSAGE_RECORD(STalkReplyHead);
