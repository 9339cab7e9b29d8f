/*
 * Answers the option window's, NPC functions' and guild storage's requests with results a caller
 * can choose beforehand. React recognises a message by its types, its length and sometimes its
 * content, notes it in m_requests, and appends what the static builders make. The function
 * results, rentStateResult, rentResult and openStorageState are read when a request arrives, so
 * they must be set before it. The offer builders can also be called directly to send an offer
 * nobody asked for.
 */
#include "OptionWorld.h"

#include "ItemWireSupport.h"
#include "items/ItemUseMessages.h"
#include "items/StorageMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kItemUseEnded = 17;
constexpr uint8_t kWarpItemOpened = 27;
constexpr uint8_t kWarpItemClosed = 28;
constexpr uint8_t kPetReviveCommand = 4;

// The guild NPC function of the NPC function requests (54/1).
constexpr uint8_t kGuildNpcFunction = 8;

}  // namespace

std::vector<uint8_t> OptionWorld::ReviveOffer(uint64_t id, uint16_t kindBits, float seconds) {
    return RecordMessage(34, 41, SReviveOfferRecord{id, 0, kindBits, seconds});
}

std::vector<uint8_t> OptionWorld::InstanceOffer(uint64_t id, uint32_t pointId, uint16_t instanceId) {
    return RecordMessage(34, 46, SCommonInsWarpRecord{id, pointId, instanceId});
}

std::vector<uint8_t> OptionWorld::PetReviveOffer(uint64_t id, bool first, bool second, bool third) {
    return RecordMessage(82, 4, SPetReviveOfferRecord{id, {uint8_t(first), uint8_t(second), uint8_t(third)}});
}

std::vector<uint8_t> OptionWorld::NpcFuncAnswer(uint8_t sub, uint8_t function, uint8_t result, uint64_t npcId) {
    return RecordMessage(54, sub, SNpcFuncRecord{function, result, npcId});
}

std::vector<uint8_t> OptionWorld::GuildRentState(uint8_t result) {
    return RecordMessage(44, 25, SStorageByteAnswer{result});
}

std::vector<uint8_t> OptionWorld::GuildRentAnswer(uint8_t result) {
    return RecordMessage(44, 26, SStorageByteAnswer{result});
}

std::vector<uint8_t> OptionWorld::GuildStorageOpenAnswer(uint8_t state) {
    return RecordMessage(44, 12, SStorageByteAnswer{state});
}

std::vector<uint8_t> OptionWorld::ItemUseResult(uint64_t id, uint8_t kind, uint32_t itemId) {
    std::vector<uint8_t> payload = IdPayload(id);
    // The item id goes out low byte first: 3206 is 0x0C86, so its bytes are 0x86, 0x0C, 0, 0.
    payload.insert(payload.end(), {kind, 0, 0, 0, uint8_t(itemId), uint8_t(itemId >> 8), uint8_t(itemId >> 16),
                                   uint8_t(itemId >> 24)});
    return WorldMessage(50, 8, payload);
}

uint8_t OptionWorld::FunctionResult(uint8_t function) const {
    // Looked up with find, as operator[] would insert an entry and cannot be used in a const
    // method. A function without an entry gives 0.
    auto found = m_mapFunctionResult.find(function);
    return found == m_mapFunctionResult.end() ? 0 : found->second;
}

// False leaves the message to the caller. Most refusals come before the note, so a message this
// world declines is normally not in its log; 50/8 is the exception.
bool OptionWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const uint8_t main = m.mainType(), sub = m.subCommand();
    const std::vector<uint8_t>& b = m.bytes;
    if (main == 34 && sub == 41 && b.size() >= 16) {
        m_requests.Note(b);
        return true;
    }
    if (main == 34 && sub == 0 && b.size() >= 12 && b[4] == 0 && (b[6] == 1 || b[6] == 2)) {
        uint32_t point = 0;
        for (int i = 0; i < 4; ++i) point |= uint32_t(b[size_t(8 + i)]) << (8 * i);
        // Only the offered instance's point belongs here. Point 7 arrives as 7, 0, 0, 0 at bytes 8
        // to 11; any other is declined without being noted.
        if (point != kInstancePointId) return false;
        m_requests.Note(b);
        replies.push_back(RecordMessage(34, 0, SWarpResultRecord{m_qwMainId, 0, 0, 0}));
        return true;
    }
    // The command is at 12, but 14 bytes are required so that the kept request also holds the
    // revive kind at 13.
    if (main == 82 && sub == 0 && b.size() >= 14 && b[12] == kPetReviveCommand) {
        m_requests.Note(b);
        return true;
    }
    if (main == 54 && sub == 1 && b.size() >= 16) {
        SNpcFuncRecord request;
        if (!ReadItemRequest(m, request)) return false;
        m_requests.Note(b);
        replies.push_back(NpcFuncAnswer(1, request.byFunction, FunctionResult(request.byFunction), request.qwNpcID));
        // The guild NPC's functions (8) are opened by the guild answer
        // 26/30: allowed.
        if (request.byFunction == kGuildNpcFunction && FunctionResult(request.byFunction) == 0)
            replies.push_back(WorldMessage(26, 30, {1, 0, 0, 0}));
        return true;
    }
    // The range lets through exactly 25, 26 and 27, so one of the three answers below is sent for
    // each request. The open request 27 is answered under another sub type, 12.
    if (main == 44 && sub >= 25 && sub <= 27 && b.size() >= 8) {
        m_requests.Note(b);
        if (sub == 25) replies.push_back(GuildRentState(rentStateResult));
        if (sub == 26) replies.push_back(GuildRentAnswer(rentResult));
        if (sub == 27) replies.push_back(GuildStorageOpenAnswer(openStorageState));
        return true;
    }
    if (main == 46 && sub == 8) {
        SUseItemRequest use;
        // The order matters: the fields of 'use' mean something only once the read has succeeded,
        // and the backpack is asked last, with the slot and item together. An item it does not
        // hold in that slot is declined.
        if (!ReadItemRequest(m, use) || (use.dwItemID != kWarpItemId && use.dwItemID != kPetSalveId) ||
            !m_backpack.Holds(use.bySlot, use.dwItemID))
            return false;
        m_requests.Note(b);
        if (use.dwItemID == kPetSalveId)
            replies.push_back(PetReviveOffer(m_qwMainId, true, true, true));
        else
            replies.push_back(ItemUseResult(m_qwMainId, kWarpItemOpened, use.dwItemID));
        return true;
    }
    if (main == 50 && sub == 8 && b.size() >= 8) {
        // Noted before its content is looked at, so the log also keeps the service requests that
        // are then declined with false.
        m_requests.Note(b);
        if (b[6] == kItemUseEnded && b[7] == kWarpItemClosed) {
            replies.push_back(ItemUseResult(m_qwMainId, kWarpItemClosed, 0));
            return true;
        }
        return false;  // the other service requests are the session world's
    }
    return false;
}

}  // namespace testserver
