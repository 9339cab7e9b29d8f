#pragma once
// The game-master commands that go to a server: one row each, in the table
// (1 to 3) that holds it, with the command id and route of the message
// (KPlayerBase::C2SGMCmd), whether the typed text is sent or an empty one,
// and the word check a command asks before it sends. The few commands that
// do more than send carry a special kind; KGamePlayEngine_GMCommand.cpp
// handles them.
//
//     const SGMServerCommand* row = FindGMServerCommand(3, u"!RankInfo");
//
// Names are compared exactly (case-sensitive) and are unique across the
// tables.
#include <cstdint>
#include <span>

#include "core/KBasicString.h"

enum EGMSpecial : uint8_t {
    eGMSpecial_None = 0,
    eGMSpecial_HidePlayer,         // the hide-players switch; nothing sent
    eGMSpecial_Warp,               // a running player stands, input locked, then sent
    eGMSpecial_RentItemEnd,        // sent to route 3, then to route 2
    eGMSpecial_SetMergeItem,       // an empty text shows 14188 instead
    eGMSpecial_ActCmd,             // the activity information first
    eGMSpecial_NeedsPVPData,       // nothing sent without the PvP data
    eGMSpecial_ObserveThreat,      // the target's low id word as the text
    eGMSpecial_SetBulletinTime,    // 0 < a <= b <= 30: the scroll time, b sent
    eGMSpecial_RankInfo,           // route 2 when the first word is 3
    eGMSpecial_LogPage,            // then 30 FATAL lines
    eGMSpecial_XMove,              // consumed, nothing happens
    eGMSpecial_SetGuildConstMember,// one word: the contest's member setting
};

struct SGMServerCommand {
    const char16_t* name;
    uint16_t id;
    uint8_t route;      // 3 game server, 2 centre server
    uint8_t table;      // 1, 2 or 3
    uint8_t emptyText;  // 1: the typed argument is not sent
    uint8_t wordLimit;  // 0: no word check
    uint8_t wordCount;  // equal to the limit: at least that many; smaller: exactly
    EGMSpecial special;
};

std::span<const SGMServerCommand> GMServerCommands();
// The row of the table with that name, or null.
const SGMServerCommand* FindGMServerCommand(int32_t table, const KBasicString& name);
