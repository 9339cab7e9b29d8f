#pragma once
// The local test server's builders of the world's messages: whole game
// messages (header, then payload) for spawning (7/0-7/5), destroying (8/0),
// moving (35/1), fighting (43/x: lock and hunt, attacks, the answer to a
// walk's interruption), information updates (36/x: the GM level and the
// password key pad among them), gathering (39/0), the NPC shops (55/x),
// the game-master replies (70) and the system notices (73/x). The records are the client's own (header-only).
#include <cstdint>
#include <utility>
#include <vector>

#include "bridge/ObjectMessages.h"
#include "bridge/SpawnMessages.h"
#include "pawn/FightMessages.h"
#include "pawn/MoveMessages.h"
#include "pawn/SystemMessages.h"
#include "pawn/WarpMessages.h"
#include "trade/NpcTradeMessages.h"
#include "world/UpdateInfoMessages.h"

namespace testserver {

// Route of everything the server sends the client.
constexpr uint8_t kClientRoute = 9;

// Little-endian numbers written at a fixed place of a message the caller
// sized.
inline void PutU16(std::vector<uint8_t>& m, size_t at, uint16_t v) {
    m[at] = uint8_t(v);
    m[at + 1] = uint8_t(v >> 8);
}
inline void PutU32(std::vector<uint8_t>& m, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) m[at + size_t(i)] = uint8_t(v >> (8 * i));
}
inline void PutU64(std::vector<uint8_t>& m, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) m[at + size_t(i)] = uint8_t(v >> (8 * i));
}

inline std::vector<uint8_t> WorldMessage(uint8_t mainType, uint8_t sub, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> m = {kClientRoute, 0, mainType, sub};
    m.insert(m.end(), payload.begin(), payload.end());
    return m;
}

// The object id, then the bytes (zero-padded to 'size' when it is larger).
inline std::vector<uint8_t> IdPayload(uint64_t id, const std::vector<uint8_t>& bytes = {}, size_t size = 0) {
    std::vector<uint8_t> out(8, 0);
    for (int i = 0; i < 8; ++i) out[size_t(i)] = uint8_t(id >> (8 * i));
    out.insert(out.end(), bytes.begin(), bytes.end());
    if (out.size() < size) out.resize(size, 0);
    return out;
}

template <class R>
std::vector<uint8_t> IdAndRecord(uint64_t id, const R& record, const std::vector<uint8_t>& further = {}) {
    CMessageWriter w;
    w.WriteU64(id);
    record.Write(w);
    w.WriteBytes(further.data(), further.size());
    return std::vector<uint8_t>(w.Data(), w.Data() + w.Length());
}

// A message of a record (the record writes its object id itself): the
// warp orders and answers of main type 34 (pawn/WarpMessages.h).
template <class R>
std::vector<uint8_t> RecordMessage(uint8_t mainType, uint8_t sub, const R& record) {
    CMessageWriter w;
    record.Write(w);
    return WorldMessage(mainType, sub, std::vector<uint8_t>(w.Data(), w.Data() + w.Length()));
}

// 7/x: the spawn of each kind.
inline std::vector<uint8_t> SpawnLoginPlayer(uint64_t id, const SSPAWNLOGINPLAYERINFO& r, const std::vector<uint8_t>& further = {}) {
    return WorldMessage(7, eSpawnActor_LoginPlayer, IdAndRecord(id, r, further));
}
inline std::vector<uint8_t> SpawnOtherPawn(uint64_t id, const SSPAWNOTHERPAWNINFO& r,
                                           const std::vector<uint8_t>& further = std::vector<uint8_t>(8, 0)) {
    return WorldMessage(7, eSpawnActor_OtherPawn, IdAndRecord(id, r, further));
}
inline std::vector<uint8_t> SpawnNPC(uint64_t id, const SSPAWNKNPCMONSTERINFO& r) {
    return WorldMessage(7, eSpawnActor_NPCMonster, IdAndRecord(id, r));
}
// An NPC of a table id standing at a server point, the rest of its record
// as a fresh record has it.
inline std::vector<uint8_t> SpawnNPC(uint64_t id, uint16_t npcId, float serverX, float serverY) {
    SSPAWNKNPCMONSTERINFO r;
    r.fX = serverX;
    r.fY = serverY;
    r.wNPCID = npcId;
    return SpawnNPC(id, r);
}
inline std::vector<uint8_t> SpawnInteractive(uint64_t id, const SSPAWNINTERACTIVEACTORINFO& r) {
    return WorldMessage(7, eSpawnActor_InteractiveActor, IdAndRecord(id, r));
}
inline std::vector<uint8_t> SpawnTutorialPlayer(uint64_t id, const SSPAWNTUTORIALPLAYERINFO& r) {
    return WorldMessage(7, eSpawnActor_TutorialPlayer, IdAndRecord(id, r));
}
inline std::vector<uint8_t> SpawnPet(uint64_t id, const SSPAWNKPETINFO& r) {
    return WorldMessage(7, eSpawnActor_Pet, IdAndRecord(id, r));
}
// 8/0: the object goes.
inline std::vector<uint8_t> DestroyActor(uint64_t id) { return RecordMessage(8, 0, SObjectIdRecord{id}); }
// 35/1: a walk from one point to another (server coordinates x 8).
inline std::vector<uint8_t> Move(uint64_t id, uint8_t kind, uint16_t curX, uint16_t curY, uint16_t dstX, uint16_t dstY) {
    return WorldMessage(35, 1, IdAndRecord(id, SSpawnMoveRecord{kind, 0, 0, 0, curX, curY, dstX, dstY}));
}
// 43/1: an attack from a point (server coordinates) on a target, of a kind
// (0 an ordinary blow, 1 the strong blow).
inline std::vector<uint8_t> StartAttack(uint64_t id, uint8_t kind, uint16_t x, uint16_t y, uint64_t target,
                                        uint16_t damage = 0) {
    return WorldMessage(43, 1, IdAndRecord(id, SStartAtkRecord{0, kind, damage, x, y, target}));
}
// 43/1 with an ordinary blow.
inline std::vector<uint8_t> StartAttack(uint64_t id, uint16_t x, uint16_t y, uint64_t target) {
    return StartAttack(id, 1, x, y, target);
}
// 55/1: the end of an exchange at an NPC (result 1: done); 55/3: the
// limited goods left on a page of an NPC shop (result 0 applies them), each
// entry the item id, the page and the count left. Neither carries an id.
inline std::vector<uint8_t> NpcExchangeResult(uint8_t result) {
    return RecordMessage(55, 1, SNpcExchangeResultRecord{result});
}
struct SLimitGoods {
    uint32_t item = 0;
    uint8_t page = 1;
    uint16_t remain = 0;
};
inline std::vector<uint8_t> NpcLimitTrade(uint16_t shopId, uint8_t result, const std::vector<SLimitGoods>& goods) {
    CMessageWriter w;
    SNpcLimitTradeRecord{uint8_t(goods.size()), result, shopId}.Write(w);
    for (const SLimitGoods& g : goods) SNpcLimitGoodsRecord{g.item, g.page, g.remain}.Write(w);
    return WorldMessage(55, 3, std::vector<uint8_t>(w.Data(), w.Data() + w.Length()));
}
// 43/2: the attack stops.
inline std::vector<uint8_t> StopAttack(uint64_t id) {
    return WorldMessage(43, 2, IdAndRecord(id, SStopAtkRecord{}, std::vector<uint8_t>(4, 0)));
}
// 43/2 for the main player: the result (0: the waiting walk failed), the
// serial of the walk that waits for it and the pawn whose attack stops.
inline std::vector<uint8_t> StopAttack(uint64_t id, uint8_t result, uint16_t serial, uint64_t attacker) {
    return WorldMessage(43, 2, IdAndRecord(id, SStopAtkRecord{0, result, serial, attacker}));
}
// The serial of a client's walk interruption (43/2, request kind 0, a whole
// message header first), or -1 for any other message.
inline int32_t InterruptSerial(const std::vector<uint8_t>& clientMessage) {
    if (clientMessage.size() < 16 || clientMessage[2] != 43 || clientMessage[3] != 2 || clientMessage[5] != 0) return -1;
    return int32_t(clientMessage[6] | (clientMessage[7] << 8));
}
// The answer to a client's walk interruption: 43/2 with its serial.
inline std::vector<uint8_t> AnswerInterrupt(uint64_t mainId, const std::vector<uint8_t>& clientMessage, uint8_t result,
                                            uint64_t attacker) {
    const int32_t serial = InterruptSerial(clientMessage);
    return StopAttack(mainId, result, uint16_t(serial < 0 ? 0 : serial), attacker);
}
// 43/0 for the main player: the server locks a pawn (mode 3: the main
// player hunts it) with its target, HP, MP and server position.
inline std::vector<uint8_t> LockAndHunt(uint64_t id, uint8_t mode, uint64_t locked, uint64_t lockedTarget, int32_t hp,
                                        int32_t maxHp, float x, float y) {
    return RecordMessage(43, 0, SLockAndHuntRecord{id, mode, locked, lockedTarget, hp, maxHp, 0, 0, x, y});
}
// 36/4: one value of an object changes (its kind and the 32-bit value).
inline std::vector<uint8_t> UpdatePawnInfo(uint64_t id, uint8_t type, int32_t value) {
    return RecordMessage(36, 4, SUpdatePawnInfoRecord{id, type, 0, 0, value});
}
// 36/4 of kind 22: the player's game-master level.
inline std::vector<uint8_t> GMLevel(uint64_t id, uint8_t level) {
    return RecordMessage(36, 4, SUpdatePawnInfoRecord{id, 22, level, 0, 0});
}
// 36/5: a pawn's move speed.
inline std::vector<uint8_t> MoveSpeed(uint64_t id, float speed) { return RecordMessage(36, 5, SMoveSpeedRecord{id, speed}); }
// 36/0 and 36/3: an interactive actor's state (a crystal's owner state and
// side among it).
inline std::vector<uint8_t> InteractiveState(uint64_t id, uint8_t sub, uint8_t action, uint8_t motion, uint8_t state,
                                             uint8_t side) {
    return RecordMessage(36, sub, SInteractiveStateRecord{id, 0, action, motion, state, side});
}
// 36/4 of kind 31: the answer to the change-password request (36/4, 31):
// the key pad's ten digits right after the kind.
inline std::vector<uint8_t> ChangePassWordKeyPad(uint64_t id, const std::vector<uint8_t>& digits) {
    std::vector<uint8_t> bytes = {31};
    bytes.insert(bytes.end(), digits.begin(), digits.end());
    bytes.resize(11, 0);
    return WorldMessage(36, 4, IdPayload(id, bytes));
}
// The key pad's digits in the n-th order: the first order turned seven
// places on per order before (ten orders, then the first again).
inline std::vector<uint8_t> KeyPadOrder(uint32_t n) {
    static constexpr uint8_t kFirstOrder[10] = {3, 1, 4, 0, 5, 9, 2, 6, 8, 7};
    const uint32_t turn = 7 * (n % 10);
    std::vector<uint8_t> digits(10);
    for (uint32_t i = 0; i < 10; ++i) digits[i] = kFirstOrder[(i + turn) % 10];
    return digits;
}
// The width of each password field of the change-password texts (36/4, 32).
constexpr size_t kPasswordFieldBytes = 17;
// 36/4 of kind 32: the change of password's result right after the kind
// (0 changed, 1 the new passwords differ, 3 the old one is wrong).
inline std::vector<uint8_t> ChangePassWordResult(uint64_t id, uint8_t result) {
    return WorldMessage(36, 4, IdPayload(id, {32, result}, 16));
}
// 39/0: a gather action on an interactive actor.
inline std::vector<uint8_t> Gather(uint64_t id, uint8_t action, uint8_t motion, uint8_t state) {
    return RecordMessage(39, 0, SInteractiveStateRecord{id, 0, action, motion, state, 0});
}
// 70: a game-master reply (command id, value; the small value for the
// flag queries).
inline std::vector<uint8_t> GMReply(uint16_t commandId, int32_t value, uint8_t small = 0) {
    SGMReplyRecord reply;
    reply.bySmallValue = small;
    reply.wCommandID = commandId;
    reply.nValue = value;
    return RecordMessage(70, 0, reply);
}
// 73/3: the server drops the player.
inline std::vector<uint8_t> DropPlayer(uint8_t detail, int32_t cause, int32_t value) {
    return RecordMessage(73, 3, SDropPlayerRecord{detail, cause, value});
}

// ---- NPC states and fights (42/4, 42/5, 43/4, 36/4 type 6) ----
// 42/4: one state added (action 0), updated (1) or removed (2); count is the
// number of states the server counts on the pawn before the change.
inline std::vector<uint8_t> SkillState(uint64_t id, uint8_t count, uint8_t action, uint8_t index, uint16_t stateId,
                                       uint32_t remainSeconds) {
    SSkillStateRecord state;
    state.qwObjectID = id;
    state.byCount = count;
    state.byAction = action;
    state.byIndex = index;
    state.dwRemainTime = remainSeconds;
    state.wStateID = stateId;
    return RecordMessage(42, 4, state);
}
// 42/5: the whole list, {state id, remaining seconds} per record.
inline std::vector<uint8_t> SkillStateList(uint64_t id, const std::vector<std::pair<uint16_t, uint32_t>>& states) {
    CMessageWriter w;
    SSkillStateListRecord{id, uint8_t(states.size())}.Write(w);
    for (const auto& [state, remain] : states) SSkillStateEntry{state, remain, 0, 0}.Write(w);
    return WorldMessage(42, 5, std::vector<uint8_t>(w.Data(), w.Data() + w.Length()));
}
// 43/4: the pawn fights; x and y in whole map units.
inline std::vector<uint8_t> FightState(uint64_t id, uint8_t flag, uint16_t x, uint16_t y, uint64_t attacker) {
    return RecordMessage(43, 4, SFightStateRecord{id, flag, x, y, attacker});
}
// 36/4 type 6: the mount item (0: none), colour bytes and speed bonus.
inline std::vector<uint8_t> RidingInfo(uint64_t id, int32_t item, uint8_t bonus) {
    CMessageWriter w;
    SRidingInfoRecord{id, 6, 0, 0, 0, item, bonus}.Write(w);
    w.WriteZeros(3);
    return WorldMessage(36, 4, std::vector<uint8_t>(w.Data(), w.Data() + w.Length()));
}

}  // namespace testserver
