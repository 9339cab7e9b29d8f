/*
 * Builds the mission and NPC talk messages and answers the client's requests for them. The
 * builders write their bodies with a CMessageWriter and frame them through MissionPayload or
 * WorldMessage, or hand a ready record to RecordMessage. The class keeps no state: which mission
 * or round the player holds lives with the caller, who passes it in by reference for GiveUpAnswer
 * and ReactRounds to update. The React methods append their answers in the order the client should
 * get them. Their result says whether the message was recognised, which can be true with no answer
 * added.
 */
#include "MissionWorld.h"

#include <algorithm>

#include "WorldMessages.h"

namespace testserver {

namespace {

// Copies the writer's bytes into a vector of their own, so the callers can use a local writer and
// let it go when they return.
std::vector<uint8_t> MissionPayload(uint8_t sub, const CMessageWriter& w) {
    return WorldMessage(56, sub, std::vector<uint8_t>(w.Data(), w.Data() + w.Length()));
}

}  // namespace

std::vector<uint8_t> MissionWorld::FixInit(const std::vector<SMissionProgressEntry>& list0,
                                           const std::vector<SMissionProgressEntry>& list1) {
    CMessageWriter w;
    // The counts go out before any entry and are one byte each, so a list may hold at most 255
    // entries. The entries follow without a separator; these counts alone mark where list 0 ends
    // and list 1 begins.
    SMissionFixInitHead{eMISSION_LoginInit, uint8_t(list0.size()), uint8_t(list1.size())}.Write(w);
    for (const SMissionProgressEntry& e : list0) e.Write(w);
    for (const SMissionProgressEntry& e : list1) e.Write(w);
    return MissionPayload(3, w);
}

std::vector<uint8_t> MissionWorld::UnfixInit(const std::vector<SMissionProgressEntry>& entries) {
    CMessageWriter w;
    SMissionUnfixInitHead{uint8_t(entries.size())}.Write(w);
    for (const SMissionProgressEntry& e : entries) e.Write(w);
    return MissionPayload(4, w);
}

std::vector<uint8_t> MissionWorld::Change(uint8_t act, uint16_t slot, uint16_t missionId,
                                          const std::array<uint8_t, 10>& progress) {
    return RecordMessage(56, 2, SMissionChangeRecord{act, slot, missionId, progress});
}

// Slot 0 and the mission id set here are the ones WolfKilled and GiveUpAnswer repeat in their
// changes, so the three must stay in step.
std::vector<std::vector<uint8_t>> MissionWorld::AfterSpawn() {
    return {FixInit({SMissionProgressEntry{0, kWolfHuntId, {}}}, {}), UnfixInit({})};
}

std::vector<uint8_t> MissionWorld::WolfKilled() {
    // A change carries all ten progress bytes, not a difference: the first is the counter's new
    // value 1 and the other nine are sent as zero.
    return Change(eMISSION_Update, 0, kWolfHuntId, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}

std::vector<uint8_t> MissionWorld::GiveUpAnswer(const std::vector<uint8_t>& request, bool& held) {
    // Header (4), unset byte, action, two unset bytes, slot, mission, progress.
    constexpr size_t kRequestBytes = 22;
    // The length is tested first, so the reads of bytes 5, 10 and 11 stay inside the message.
    if (request.size() < kRequestBytes || request[5] != eMISSION_GiveUp) return {};
    // Low byte first: mission 105 arrives as 0x69 at 10 and 0x00 at 11.
    const uint16_t missionId = uint16_t(request[10] | (request[11] << 8));
    if (missionId != kWolfHuntId || !held) return {};
    // Cleared along with the answer, so a second give-up of the same mission gets an empty result.
    held = false;
    return Change(eMISSION_GiveUp, 0, missionId, {});
}

// Both the count and the ids are 16 bits wide here, unlike RandomPicks, which sends a one-byte
// count and 32-bit ids.
std::vector<uint8_t> MissionWorld::RandomList(const std::vector<uint16_t>& ids) {
    CMessageWriter w;
    w.WriteU16(uint16_t(ids.size()));
    w.WriteU16(0);
    for (uint16_t id : ids) w.WriteU16(id);
    return MissionPayload(34, w);
}

std::vector<uint8_t> MissionWorld::RandomPicks(uint16_t group, int32_t cycle, const std::vector<int32_t>& ids) {
    CMessageWriter w;
    w.WriteU16(group);
    w.WriteU8(uint8_t(ids.size()));
    w.WriteU8(0);
    w.WriteI32(cycle);
    for (int32_t id : ids) w.WriteI32(id);
    return MissionPayload(27, w);
}

// 'held' is both input and output: accepting a round sets it, completing that round sets it back
// to 0. At most one round is held at a time.
bool MissionWorld::ReactRounds(const std::vector<uint8_t>& bytes, uint16_t& held,
                               std::vector<std::vector<uint8_t>>& replies) {
    // Header (4), then 32 (or 0 for the list), the choice, the mission id,
    // the chosen item id: 12 bytes.
    if (bytes.size() < 12 || bytes[2] != 56) return false;
    const uint8_t sub = bytes[3];
    const uint16_t missionId = uint16_t(bytes[6] | (bytes[7] << 8));
    if (sub == 34) {
        replies.push_back(RandomPicks(kRoundGroup, kRoundCycle, {kHerbRoundId, kFenceRoundId}));
        std::vector<uint16_t> offered;
        // The picks above name both rounds whatever is held; only this list leaves the held one
        // out. With 110 held it offers just 111, with 0 held it offers both.
        for (uint16_t id : {kHerbRoundId, kFenceRoundId})
            if (id != held) offered.push_back(id);
        replies.push_back(RandomList(offered));
        return true;
    }
    if (sub == 32) {
        // A second accept, or one for another mission, changes nothing and gets no answer, yet
        // still counts as handled.
        if (missionId == kHerbRoundId && held == 0) {
            held = missionId;
            replies.push_back(Change(eMISSION_Accept, kRoundSlot, missionId, {}));
        }
        return true;
    }
    if (sub == 33) {
        // The test against 0 matters because 0 also means no round held: without it, a request
        // naming mission 0 would match and be answered as a completion.
        if (missionId != 0 && missionId == held) {
            held = 0;
            replies.push_back(Change(eMISSION_Complete, kRoundSlot, missionId, {}));
        }
        return true;
    }
    return false;
}

std::vector<uint8_t> MissionWorld::ElderSpawn() {
    SSPAWNKNPCMONSTERINFO elder;
    elder.fX = kElderServerX;
    elder.fY = kElderServerY;
    elder.wNPCID = kElderNpcId;
    return SpawnNPC(kElderId, elder);
}

std::vector<uint8_t> MissionWorld::StorekeeperSpawn() {
    SSPAWNKNPCMONSTERINFO keeper;
    keeper.fX = kStorekeeperServerX;
    keeper.fY = kStorekeeperServerY;
    keeper.wNPCID = kStorekeeperNpcId;
    return SpawnNPC(kStorekeeperId, keeper);
}

// The head is written as given: wCount is not taken from the indexes, so a caller must set it to
// their number, as ElderMainTalk does with 2 and OfferPage with 5.
std::vector<uint8_t> MissionWorld::TalkReply(const STalkReplyHead& head, const std::vector<uint16_t>& indexes) {
    CMessageWriter w;
    head.Write(w);
    for (uint16_t index : indexes) w.WriteU16(index);
    return MissionPayload(5, w);
}

std::vector<uint8_t> MissionWorld::ElderMainTalk(uint8_t displayMode) {
    STalkReplyHead head;
    head.byMissionType = 12;
    head.wCount = 2;
    head.wNpcID = kElderNpcId;
    head.dwTalkCode = 0;
    head.dwScriptID = kElderTalkScript;
    head.byDisplayMode = displayMode;
    // N300001: 0 TALK (the greeting), 1 ACCEPT 104 (the offered hunt).
    return TalkReply(head, {0, 1});
}

std::vector<uint8_t> MissionWorld::OfferPage(uint8_t displayMode) {
    STalkReplyHead head;
    head.byMissionType = 12;
    head.wCount = 5;
    head.wNpcID = kElderNpcId;
    // The talk code is the mission id with one more decimal digit: 104 * 10 + 1 gives 1041.
    head.dwTalkCode = kOfferedMissionId * 10u + 1u;
    head.dwScriptID = kOfferScript;
    head.byDisplayMode = displayMode;
    // Q10405: 0 TALK, 1 OBJECTIVE, 2 KILLNPC (three wolves), 3 GIVEEXP,
    // 4 OFFERBUTTONS.
    return TalkReply(head, {0, 1, 2, 3, 4});
}

std::vector<uint8_t> MissionWorld::NpcFuncAnswer(uint8_t sub, uint8_t function, uint64_t npcId) {
    CMessageWriter w;
    w.WriteU8(function);
    w.WriteU8(0);
    w.WriteU16(0);
    w.WriteU64(npcId);
    std::vector<uint8_t> out = WorldMessage(54, sub, std::vector<uint8_t>(w.Data(), w.Data() + w.Length()));
    out[0] = 9;
    return out;
}

bool MissionWorld::ReactTalk(const std::vector<uint8_t>& bytes, std::vector<std::vector<uint8_t>>& replies) {
    if (bytes.size() < 4) return false;
    const uint8_t main = bytes[2], sub = bytes[3];
    // Sixteen bytes cover the function at 4 and the NPC's id at 8 to 15, the last byte read below.
    if (main == 54 && sub <= 4 && bytes.size() >= 16) {
        uint64_t npc = 0;
        // Puts the id together from its low byte up; the elder's begins with 0x1E at byte 8.
        for (int i = 0; i < 8; ++i) npc |= uint64_t(bytes[size_t(8 + i)]) << (8 * i);
        // The elder's talk begins with its main talk (56/5) alone: the talk
        // window opens from it, and no begin answer (54/0) opens the menu
        // and reloads the backpack's pages while the window comes up.
        if (sub == 0 && npc == kElderId)
            replies.push_back(ElderMainTalk());
        else
            replies.push_back(NpcFuncAnswer(sub, bytes[4], npc));
        // The end of the elder's main talk (54/2, function 0) goes on with
        // its menu (the begin answer 54/0), which lists its functions.
        if (sub == 2 && bytes[4] == 0 && npc == kElderId) replies.push_back(NpcFuncAnswer(0, 112, npc));
        return true;
    }
    if (main == 56 && sub == 1 && bytes.size() >= 32) {
        SNpcTalkRequest request;
        // The reader starts after the four header bytes, since the request record describes the
        // body alone.
        CMessageReader in(bytes.data() + 4, bytes.size() - 4);
        // A request that cannot be read is still a 56/1, so it is taken as handled without an
        // answer.
        if (!request.Read(in)) return true;
        if (request.byKind == 4 && request.wQuestID == kOfferedMissionId) replies.push_back(OfferPage());
        // The refusal carries no command indexes and names the elder and her main talk script,
        // whatever the request held.
        if (request.byKind == 1) {
            STalkReplyHead refused;
            refused.byMissionType = 12;
            refused.byResult = 1;
            refused.wNpcID = kElderNpcId;
            refused.dwScriptID = kElderTalkScript;
            replies.push_back(TalkReply(refused, {}));
        }
        return true;
    }
    return false;
}

bool MissionWorld::ReactTipWord(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    if (m.mainType() != 20 || (m.subCommand() != 0x10 && m.subCommand() != 0x50)) return false;
    // The word as 16-bit characters, low byte first and without a terminator, so it is also found
    // inside a longer line. The match is case-sensitive.
    static const uint8_t kWord[] = {'e', 0, 'v', 0, 'e', 0, 'n', 0, 't', 0, 't', 0, 'i', 0, 'p', 0};
    if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) == m.bytes.end()) return false;
    // No held round is passed in or updated here, so saying the word again sends the same accept
    // again.
    replies.push_back(Change(eMISSION_Accept, kTipSlot, kFenceRoundId, {}));
    return true;
}

}  // namespace testserver
