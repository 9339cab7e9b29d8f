/*
 * Answers the requests of the look-changing items in two steps. A 46/8 use of an item the backpack
 * holds gets that item's opening, and a later main type 50 message carries the player's choice and
 * gets its result. React drives both steps: it checks the request, notes it in m_requests, stores
 * the accepted look in the public fields, then pushes a message made by one of the static
 * builders. The steps share no state, so a choice is answered from its own fields, and the public
 * result fields decide whether a dye is accepted.
 */
#include "AppearanceWorld.h"

#include <algorithm>

#include "ItemWireSupport.h"
#include "items/ItemUseMessages.h"
#include "items/StorageMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kLookItemMain = 50;

// The three dyes share one decision layout and one result record, so React treats them in one
// branch. That branch takes a sub that is neither horse nor hair for the cloak, so a dye added
// here needs its own colour array there too.
bool IsDyeSub(uint8_t sub) {
    return sub == AppearanceWorld::kHorseDyeSub || sub == AppearanceWorld::kHairDyeSub ||
           sub == AppearanceWorld::kCloakDyeSub;
}

}  // namespace

std::vector<uint8_t> AppearanceWorld::DyeOpen(uint8_t sub, uint64_t id, uint8_t result, uint8_t slot, uint32_t itemId) {
    return RecordMessage(kLookItemMain, sub, SDyeOpenAnswer{id, 0, result, slot, itemId});
}

// byType keeps its default of 2, which tells this result from the type 0 opening on the same sub
// command. The colour parameter is a plain pointer, so the caller must supply three readable
// bytes.
std::vector<uint8_t> AppearanceWorld::DyeResult(uint8_t sub, uint64_t id, uint8_t result, const uint8_t colour[3],
                                                uint8_t slot, uint32_t itemId) {
    SDyeResultAnswer answer;
    answer.qwObjectID = id;
    answer.byResult = result;
    std::copy(colour, colour + 3, answer.abyColour);
    answer.bySlot = slot;
    answer.dwItemID = itemId;
    return RecordMessage(kLookItemMain, sub, answer);
}

std::vector<uint8_t> AppearanceWorld::HairStyleOpen(uint64_t id, uint8_t slot, uint32_t itemId) {
    return RecordMessage(kLookItemMain, kHairStyleSub, SCoiffureAnswer{id, 0, slot, 0, itemId});
}

// Shares its record and sub command with HairStyleOpen. Type 2 fills the style and leaves the slot
// 0, while the opening does the reverse.
std::vector<uint8_t> AppearanceWorld::HairStyleSet(uint64_t id, uint8_t style, uint32_t itemId) {
    return RecordMessage(kLookItemMain, kHairStyleSub, SCoiffureAnswer{id, 2, 0, style, itemId});
}

std::vector<uint8_t> AppearanceWorld::GenderOpen(uint8_t slot) {
    return RecordMessage(kLookItemMain, kGenderSub, SGenderOpenAnswer{0, slot});
}

std::vector<uint8_t> AppearanceWorld::GenderDone(uint64_t id, const uint8_t colour[3], uint8_t hair, uint8_t face,
                                                 uint8_t hidden) {
    SGenderDoneAnswer answer;
    std::copy(colour, colour + 3, answer.abyColour);
    answer.qwObjectID = id;
    answer.byHair = hair;
    answer.byFace = face;
    answer.byHidden = hidden;
    return RecordMessage(kLookItemMain, kGenderSub, answer);
}

std::vector<uint8_t> AppearanceWorld::StorageRentNotice(uint8_t result) {
    return RecordMessage(44, 10, SStorageByteAnswer{result});
}

// Each return of false comes before any Note or push, so a message turned down here leaves the log
// and the replies as they were.
bool AppearanceWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const uint8_t main = m.mainType(), sub = m.subCommand();
    if (main == 46 && sub == 8) {
        SUseItemRequest use;
        if (!ReadItemRequest(m, use) || !m_backpack.Holds(use.bySlot, use.dwItemID)) return false;
        switch (use.dwItemID) {
        case kHorseDyeId: replies.push_back(DyeOpen(kHorseDyeSub, m_qwMainId, openResult, use.bySlot, use.dwItemID)); break;
        case kHairDyeId: replies.push_back(DyeOpen(kHairDyeSub, m_qwMainId, openResult, use.bySlot, use.dwItemID)); break;
        case kCloakDyeId: replies.push_back(DyeOpen(kCloakDyeSub, m_qwMainId, openResult, use.bySlot, use.dwItemID)); break;
        case kHairStyleTicketId: replies.push_back(HairStyleOpen(m_qwMainId, use.bySlot, use.dwItemID)); break;
        case kGenderTicketId: replies.push_back(GenderOpen(use.bySlot)); break;
        default: return false;
        }
        m_requests.Note(m.bytes);
        return true;
    }
    if (main != kLookItemMain) return false;
    if (IsDyeSub(sub)) {
        SDyeDecisionRequest decision;
        if (!ReadItemRequest(m, decision) || decision.byOne != 1) return false;
        m_requests.Note(m.bytes);
        // A refusal leaves the kept colour alone, yet the answer still carries the requested one.
        // With dyeResult 1 and a hair request of 10, 20, 30, colours.hair is unchanged and the
        // reply holds 10, 20, 30 with result 1.
        if (dyeResult == 0) {
            uint8_t* kept = sub == kHorseDyeSub ? colours.horse : sub == kHairDyeSub ? colours.hair : colours.cloak;
            std::copy(std::begin(decision.abyColour), std::end(decision.abyColour), kept);
        }
        replies.push_back(DyeResult(sub, m_qwMainId, dyeResult, decision.abyColour, decision.bySlot, decision.dwItemID));
        return true;
    }
    if (sub == kHairStyleSub) {
        SCoiffureRequest choice;
        if (!ReadItemRequest(m, choice)) return false;
        m_requests.Note(m.bytes);
        hairStyle = choice.byStyle;
        replies.push_back(HairStyleSet(m_qwMainId, choice.byStyle, choice.dwItemID));
        return true;
    }
    if (sub == kGenderSub) {
        SGenderRequest choice;
        if (!ReadItemRequest(m, choice) || choice.dwMark != SGenderRequest::kMark) return false;
        m_requests.Note(m.bytes);
        // The gender choice overwrites the same array an applied hair dye does. This happens even
        // when answerGender is false; then the request is noted and handled but gets no reply.
        std::copy(std::begin(choice.abyColour), std::end(choice.abyColour), colours.hair);
        if (answerGender)
            replies.push_back(GenderDone(m_qwMainId, choice.abyColour, choice.byHair, choice.byFace, hiddenFlags));
        return true;
    }
    return false;
}

}  // namespace testserver
