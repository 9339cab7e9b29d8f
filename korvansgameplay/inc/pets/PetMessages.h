#pragma once
// The records of a pet pawn's info update (36/6) and of mob control (main
// type 65): what the server sends and what the player's commands send; and
// the player's pet messages that work on them (pets/KPlayerBase_GamePlay_Pet.cpp,
// pets/KPlayerBase_GamePlay_MobControl.cpp).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bridge/GameMessage.h"
#include "KByteOrder.h"

class KBasicString;
class KPlayerBase;
struct SPetAttrInfo;
struct SPetReportLine;

// 36/6: a pet's info: its state entries follow at offset 64 (12 bytes
// each, SNPCStateEntry). The head number (255 hides it) applies while
// byKeepHead is 0; action 17 sits the pet down; the name field holds 16
// units and a terminating zero.
struct SPetUpdateInfoRecord {
    static constexpr size_t kNameUnits = 17;
    static constexpr int32_t kStatesAt = 64;
    uint64_t qwObjectID = 0;
    uint8_t byStates = 0;
    uint8_t byHeadNumber = 0;
    uint8_t byKeepHead = 0;
    uint32_t dwAction = 0;
    float fAtkInterval = 0.0f;
    float fMoveSpeed = 0.0f;
    float fQuality = 0.0f;
    uint8_t byNameLen = 0;
    uint8_t byLevel = 0;
    std::u16string strName;
    GAME_RECORD(SPetUpdateInfoRecord, qwObjectID, KPad{1}, byStates, byHeadNumber, byKeepHead, dwAction, fAtkInterval,
        fMoveSpeed, fQuality, byNameLen, byLevel, KWideField{kNameUnits, strName})
};
GAME_MESSAGE_RECORD(SPetUpdateInfoRecord);

// ---- server to client (main type 65) ----

// 65/0, 65/1, 65/9, 65/10: a move or attack type and its result (2 applied).
struct SMobControlTypeResult {
    uint64_t qwPlayerID = 0;
    uint8_t byType = 0;
    uint8_t byResult = 0;
    GAME_RECORD(SMobControlTypeResult, qwPlayerID, byType, byResult)
};
GAME_MESSAGE_RECORD(SMobControlTypeResult);

// 65/2: the bar's state: the mob handed over (action 0) or the bar hidden
// (action 1), the move and attack types and the mob's skill ids (at 36).
struct SMobControlUIInfo {
    static constexpr size_t kSkillsAt = 36;
    uint64_t qwPlayerID = 0;
    uint64_t qwMobID = 0;
    uint8_t byAction = 0;
    uint8_t byCount = 0;
    uint8_t byMoveType = 0;
    uint8_t byAtkType = 0;
    std::vector<uint16_t> vecSkillID;
    GAME_RECORD(SMobControlUIInfo, qwPlayerID, qwMobID, byAction, KPad{1}, byCount, byMoveType, byAtkType,
        KAt{kSkillsAt}, KCountedBy(byCount, vecSkillID))
    static SMobControlUIInfo Sample() {
        SMobControlUIInfo info;
        info.qwPlayerID = 0x0102030405060708ull;
        info.qwMobID = 0x1112131415161718ull;
        info.byAction = 0;
        info.byMoveType = 1;
        info.byAtkType = 2;
        info.vecSkillID = {0x2122, 0x3132};
        info.byCount = 2;
        return info;
    }
};
GAME_MESSAGE_RECORD(SMobControlUIInfo);

// 65/3, 65/5, 65/6, 65/11: a command's result.
struct SMobControlResult {
    uint64_t qwPlayerID = 0;
    uint8_t byResult = 0;
    GAME_RECORD(SMobControlResult, qwPlayerID, byResult)
};
GAME_MESSAGE_RECORD(SMobControlResult);

// 65/4, 65/12: a skill's result (4 started), the skill and the reason of a
// refusal (result 2).
struct SMobControlSkillResult {
    uint64_t qwPlayerID = 0;
    uint8_t byResult = 0;
    uint16_t wSkillID = 0;
    uint8_t byLevel = 0;
    uint8_t byReason = 0;
    GAME_RECORD(SMobControlSkillResult, qwPlayerID, byResult, KPad{3}, wSkillID, byLevel, byReason)
};
GAME_MESSAGE_RECORD(SMobControlSkillResult);

// 65/8: the pet-bot windows shown for a pet in view (action 0) or hidden (1).
struct SMobControlPetUIInfo {
    uint64_t qwPlayerID = 0;
    uint64_t qwPetID = 0;
    uint8_t byAction = 0;
    GAME_RECORD(SMobControlPetUIInfo, qwPlayerID, qwPetID, byAction)
};
GAME_MESSAGE_RECORD(SMobControlPetUIInfo);

// ---- client to server (main type 65) ----

// 65/0, 65/1 (12 bytes after the head): a move or attack type.
struct SMobControlSetType {
    uint8_t byType = 0;
    GAME_RECORD(SMobControlSetType, byType, KPad{11})
};
GAME_MESSAGE_RECORD(SMobControlSetType);

// 65/9, 65/10: a move or attack type for the commanded pet.
struct SMobControlSetPetType {
    uint8_t byType = 0;
    uint64_t qwPetID = 0;
    GAME_RECORD(SMobControlSetPetType, byType, KPad{3}, qwPetID)
};
GAME_MESSAGE_RECORD(SMobControlSetPetType);

// 65/3, 65/11: attack the target (the byte is 1).
struct SMobControlAtkTarget {
    uint8_t byOne = 1;
    GAME_RECORD(SMobControlAtkTarget, byOne, KPad{3})
};
GAME_MESSAGE_RECORD(SMobControlAtkTarget);

// The target of a skill command: an object id and two values.
struct SMobControlTarget {
    uint64_t qwTargetID = 0;
    float fValue1 = 0.0f;
    float fValue2 = 0.0f;
    GAME_RECORD_FIELDS(qwTargetID, fValue1, fValue2)
    bool operator==(const SMobControlTarget&) const = default;
};

// 65/4: the controlled mob uses a skill (the extra value is 255 when negative).
struct SMobControlUseSkill {
    uint8_t byLevel = 0;
    uint8_t byExtra = 0;
    uint16_t wSkillID = 0;
    SMobControlTarget target;
    GAME_RECORD(SMobControlUseSkill, byLevel, byExtra, wSkillID, target)
};
GAME_MESSAGE_RECORD(SMobControlUseSkill);

// 65/12: the commanded pet uses a skill.
struct SMobControlPetUseSkill {
    uint8_t byLevel = 0;
    uint8_t byExtra = 0;
    uint16_t wSkillID = 0;
    uint64_t qwObjectID = 0;
    SMobControlTarget target;
    GAME_RECORD(SMobControlPetUseSkill, byLevel, byExtra, wSkillID, qwObjectID, target)
};
GAME_MESSAGE_RECORD(SMobControlPetUseSkill);

// 65/5: recall or summon the mob (the second value goes first).
struct SMobControlSummon {
    uint8_t bySecond = 0;
    uint8_t byFirst = 0;
    GAME_RECORD(SMobControlSummon, bySecond, byFirst, KPad{2})
};
GAME_MESSAGE_RECORD(SMobControlSummon);

// ---- main type 82 ----

// One pet as the server sends it: 336 bytes, read field by field (offsets
// from the block's start; bytes 0-7 and 332-335 are not read).
struct SPetBlock {
    static constexpr size_t kBytes = 336;
    uint64_t qwPetID = 0;
    uint8_t byOperation = 0;  // 82/2: 0 add, 1 or 2 update
    uint8_t byReason = 0;
    uint8_t byLevel = 0;
    uint8_t byGrade = 0;
    uint8_t byState = 0;
    uint8_t byNameLen = 0;
    uint8_t bySkillCount = 0;
    uint8_t byNameChanged = 0;
    uint16_t wKindID = 0;
    uint16_t wHunger = 0;
    uint16_t wFamiliar = 0;
    uint8_t bySkillSlot = 0;
    uint8_t byStep = 0;
    uint32_t dwExp = 0;
    int32_t nCurHP = 0;
    int32_t nCurMP = 0;
    float fQuality = 0.0f;
    uint16_t awFeedLev[8] = {};
    int16_t asFurther[12] = {};
    int32_t nLastPlayMinute = 0;
    int32_t nLastCuddleMinute = 0;
    int32_t nAddTime = 0;
    float afAttr[30] = {};
    uint32_t adwSkillID[10] = {};
    uint8_t abySkillLev[10] = {};
    char16_t szName[16] = {};

    // Reads one block from 'bytes' (at least kBytes of them).
    static SPetBlock Read(const uint8_t* bytes) {
        SPetBlock b;
        KByteReader r(bytes, kBytes);
        r.Skip(8);
        r.ReadU64(b.qwPetID);
        r.ReadU8(b.byOperation);
        r.ReadU8(b.byReason);
        r.ReadU8(b.byLevel);
        r.ReadU8(b.byGrade);
        r.ReadU8(b.byState);
        r.ReadU8(b.byNameLen);
        r.ReadU8(b.bySkillCount);
        r.ReadU8(b.byNameChanged);
        r.ReadU16(b.wKindID);
        r.ReadU16(b.wHunger);
        r.ReadU16(b.wFamiliar);
        r.ReadU8(b.bySkillSlot);
        r.ReadU8(b.byStep);
        r.ReadU32(b.dwExp);
        r.ReadI32(b.nCurHP);
        r.ReadI32(b.nCurMP);
        r.ReadF32(b.fQuality);
        for (uint16_t& v : b.awFeedLev) r.ReadU16(v);
        for (int16_t& v : b.asFurther) r.ReadI16(v);
        r.ReadI32(b.nLastPlayMinute);
        r.ReadI32(b.nLastCuddleMinute);
        r.ReadI32(b.nAddTime);
        for (float& v : b.afAttr) r.ReadF32(v);
        for (int32_t i = 0; i < 10; ++i) {
            r.ReadU32(b.adwSkillID[i]);
            r.ReadU8(b.abySkillLev[i]);
            r.Skip(3);
        }
        for (char16_t& c : b.szName) {
            uint16_t u = 0;
            r.ReadU16(u);
            c = char16_t(u);
        }
        return b;
    }
    // The block's bytes (tests and the test server build blocks this way).
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out(kBytes, 0);
        auto put = [&](size_t at, const void* v, size_t n) { std::memcpy(out.data() + at, v, n); };
        put(8, &qwPetID, 8);
        const uint8_t head[8] = {byOperation, byReason, byLevel, byGrade, byState, byNameLen, bySkillCount, byNameChanged};
        put(16, head, 8);
        put(24, &wKindID, 2);
        put(26, &wHunger, 2);
        put(28, &wFamiliar, 2);
        out[30] = bySkillSlot;
        out[31] = byStep;
        put(32, &dwExp, 4);
        put(36, &nCurHP, 4);
        put(40, &nCurMP, 4);
        put(44, &fQuality, 4);
        put(48, awFeedLev, 16);
        put(64, asFurther, 24);
        put(88, &nLastPlayMinute, 4);
        put(92, &nLastCuddleMinute, 4);
        put(96, &nAddTime, 4);
        put(100, afAttr, 120);
        for (size_t i = 0; i < 10; ++i) {
            put(220 + 8 * i, &adwSkillID[i], 4);
            out[224 + 8 * i] = abySkillLev[i];
        }
        put(300, szName, 32);
        return out;
    }
};

// What a result code of 82/1 does: a message, a remark of the pet on duty
// (or a random one of 48005-48016), the NPC view to close (0 none), whether
// the pet test window closes; eUnknown for a code outside the table.
struct SPetResultEffect {
    enum EKind : int32_t { eNothing, eMessage, eSay, eRandomSay, eUnknown };
    EKind eKind = eNothing;
    int32_t nStringID = 0;
    int32_t nNpcView = 0;
    bool bTestWindow = false;
    bool operator==(const SPetResultEffect&) const = default;
};

// ---- the player's pet messages ----

// 82/3's list: fresh records; each pet's remark timers, cool-downs,
// timed entries, whole-second timers, shortcuts and fuse record carried
// over by its pet id.
void ReplaceAllPetAttrInfo(KPlayerBase& player, const std::vector<SPetBlock>& blocks, uint8_t extraSlots);
// 82/0 command 0.
void UpdatePetAttrValue(KPlayerBase& player, uint64_t petId, uint8_t kind, uint8_t byteValue, uint32_t value,
                        uint32_t second);

// Handlers of main type 82 (payload after the header).
int S2CPetSkillReq(KPlayerBase& player, CMessageReader& message);
int S2CUpdatePetPawn(CMessageReader& message);
int S2CPetSit(CMessageReader& message);
int S2CPetCoolDowns(KPlayerBase& player, CMessageReader& message);
int S2CPetTimedEntry(KPlayerBase& player, CMessageReader& message);
int S2CPetRemark(KPlayerBase& player, CMessageReader& message);
int S2CPetNumberMessage(KPlayerBase& player, CMessageReader& message);

// What a result code of 82/1 does.
SPetResultEffect PetResultEffect(uint8_t code);
// The message-box evolution report: ten lines of (before, now), both
// truncated; before = maximum HP and MP, then the eight values of 82/13
// in its order (physical attack, magic attack, physical defence, magic
// defence, physical avoidance, magic avoidance, physical accuracy,
// magic accuracy).
std::vector<KBasicString> PetEvolutionReportLines(const SPetAttrInfo& pet, const int32_t before[2],
                                                  const float values[8]);
// The evolution result window's report: value texts and their
// difference texts (the green tails).
std::vector<SPetReportLine> PetEvolutionCNLines(const SPetAttrInfo& pet, int32_t evoType, const int32_t before[2],
                                                const float saved[4]);

