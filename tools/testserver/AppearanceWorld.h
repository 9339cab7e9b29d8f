#pragma once
// The test server's side of the look-changing items: the dyes (mount 50/0,
// hair 50/1, guild cloak 50/24), the hair-style ticket (50/2), the
// gender-change ticket (50/19) and the storage rent notice (44/10).
//
//   46/8 use of a dye or ticket the backpack holds
//                         -> its opening: 50/0, 50/1 or 50/24 with result
//                            type 0 (the palette opens), 50/2 type 0 (the
//                            hair-style window), 50/19 byte 4 = 0 (the
//                            gender-change window); openResult other than
//                            0 refuses the dye (the client logs it)
//   50/0, 50/1, 50/24 decision (byte 4 = 1, the colour at 6-8, the dye's
//                            slot at 9 and id at 12)
//                         -> the result (type 2) with dyeResult: 0 applies
//                            the colour (kept as the player's), 1 refuses
//                            (the client puts the first colour back), 2 (the
//                            mount) refuses for the mount
//   50/2 choice (the ticket's slot at 6, the style number at 7, its id at 8)
//                         -> 50/2 type 2 with the style number as the
//                            ticket's argument index
//   50/19 choice (100034 at 4, the slot at 8, the colour at 9-11, hair and
//                face numbers at 12 and 13)
//                         -> 50/19 byte 4 = 1 with the player's id, the
//                            colour, the two numbers and hiddenFlags
// Every request of these kinds is kept whole (Requests()). The world's
// answers are built from the records below, the same layouts the client
// reads; offsets in their comments count from the message's start.
//
// The item ids are the test server's own: a world that holds one in its
// backpack (ItemWorld::Put) lets the client use it.
#include <cstdint>
#include <vector>

#include "ItemWorld.h"
#include "RequestLog.h"
#include "TestServer.h"
#include "WorldMessages.h"

namespace testserver {

// 50/0, 50/1, 50/24 result type 0: 4 id; 12 type 0; 13 result (0 go on);
// 14 the dye's backpack slot; 16 its item id.
struct SDyeOpenAnswer {
    uint64_t qwObjectID = 0;
    uint8_t byType = 0;
    uint8_t byResult = 0;
    uint8_t bySlot = 0;
    uint32_t dwItemID = 0;
    template <class F>
    void Fields(F& f) {
        f(qwObjectID, byType, byResult, bySlot, KPad{1}, dwItemID);
    }
    bool Read(CMessageReader& m) { return ReadFields(m, *this); }
    void Write(CMessageWriter& m) const { WriteFields(m, *this); }
};

// The dyes' result type 2: 12 type 2; 13 result; 14-16 red, green, blue;
// 17 slot; 20 item id.
struct SDyeResultAnswer {
    uint64_t qwObjectID = 0;
    uint8_t byType = 2;
    uint8_t byResult = 0;
    uint8_t abyColour[3] = {};
    uint8_t bySlot = 0;
    uint32_t dwItemID = 0;
    template <class F>
    void Fields(F& f) {
        f(qwObjectID, byType, byResult, abyColour, bySlot, KPad{2}, dwItemID);
    }
    bool Read(CMessageReader& m) { return ReadFields(m, *this); }
    void Write(CMessageWriter& m) const { WriteFields(m, *this); }
};

// The client's decision (16 bytes): 4 one; 6-8 red, green, blue; 9 slot;
// 12 item id.
struct SDyeDecisionRequest {
    uint8_t byOne = 1;
    uint8_t abyColour[3] = {};
    uint8_t bySlot = 0;
    uint32_t dwItemID = 0;
    template <class F>
    void Fields(F& f) {
        f(byOne, KPad{1}, abyColour, bySlot, KPad{2}, dwItemID);
    }
    bool Read(CMessageReader& m) { return ReadFields(m, *this); }
    void Write(CMessageWriter& m) const { WriteFields(m, *this); }
};

// 50/2 type 0: 12 type 0; 13 the ticket's slot; 16 its item id. Type 2:
// 14 the style (the ticket's argument index); 16 the item id.
struct SCoiffureAnswer {
    uint64_t qwObjectID = 0;
    uint8_t byType = 0;
    uint8_t bySlot = 0;
    uint8_t byStyle = 0;
    uint32_t dwItemID = 0;
    template <class F>
    void Fields(F& f) {
        f(qwObjectID, byType, bySlot, byStyle, KPad{1}, dwItemID);
    }
    bool Read(CMessageReader& m) { return ReadFields(m, *this); }
    void Write(CMessageWriter& m) const { WriteFields(m, *this); }
};

// The client's hair-style choice (12 bytes): 6 slot; 7 style number
// (index + 1); 8 item id.
struct SCoiffureRequest {
    uint8_t bySlot = 0;
    uint8_t byStyle = 0;
    uint32_t dwItemID = 0;
    template <class F>
    void Fields(F& f) {
        f(KPad{2}, bySlot, byStyle, dwItemID);
    }
    bool Read(CMessageReader& m) { return ReadFields(m, *this); }
    void Write(CMessageWriter& m) const { WriteFields(m, *this); }
};

// 50/19 byte 4 = 0 (no object id): 5 the ticket's backpack slot.
struct SGenderOpenAnswer {
    uint8_t byType = 0;
    uint8_t bySlot = 0;
    template <class F>
    void Fields(F& f) {
        f(byType, bySlot, KPad{2});
    }
    bool Read(CMessageReader& m) { return ReadFields(m, *this); }
    void Write(CMessageWriter& m) const { WriteFields(m, *this); }
};

// 50/19 byte 4 = 1: 5-7 the new hair colour; 8 id; 16 hair digit; 17 face
// digit; 18 the hiding flags of the worn pieces.
struct SGenderDoneAnswer {
    uint8_t byType = 1;
    uint8_t abyColour[3] = {};
    uint64_t qwObjectID = 0;
    uint8_t byHair = 0;
    uint8_t byFace = 0;
    uint8_t byHidden = 0;
    template <class F>
    void Fields(F& f) {
        f(byType, abyColour, qwObjectID, byHair, byFace, byHidden, KPad{1});
    }
    bool Read(CMessageReader& m) { return ReadFields(m, *this); }
    void Write(CMessageWriter& m) const { WriteFields(m, *this); }
};

// The client's gender-change choice (16 bytes): 4 100034; 8 slot; 9-11 the
// colour; 12 hair number; 13 face number.
struct SGenderRequest {
    static constexpr uint32_t kMark = 100034;
    uint32_t dwMark = kMark;
    uint8_t bySlot = 0;
    uint8_t abyColour[3] = {};
    uint8_t byHair = 0;
    uint8_t byFace = 0;
    template <class F>
    void Fields(F& f) {
        f(dwMark, bySlot, abyColour, byHair, byFace, KPad{2});
    }
    bool Read(CMessageReader& m) { return ReadFields(m, *this); }
    void Write(CMessageWriter& m) const { WriteFields(m, *this); }
};

class AppearanceWorld : public BackpackRequestWorld {
public:
    // The sub commands of main type 50 for each dye.
    static constexpr uint8_t kHorseDyeSub = 0;
    static constexpr uint8_t kHairDyeSub = 1;
    static constexpr uint8_t kHairStyleSub = 2;
    static constexpr uint8_t kGenderSub = 19;
    static constexpr uint8_t kCloakDyeSub = 24;
    // The world's own appearance items.
    static constexpr uint32_t kHorseDyeId = 3201;
    static constexpr uint32_t kHairDyeId = 3202;
    static constexpr uint32_t kCloakDyeId = 3203;
    static constexpr uint32_t kHairStyleTicketId = 3206;
    static constexpr uint32_t kGenderTicketId = 3205;

    using BackpackRequestWorld::BackpackRequestWorld;

    // Answers one of the requests above; false for any other message
    // (nothing added). A use of another item is not this world's.
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);

    // The answers themselves.
    static std::vector<uint8_t> DyeOpen(uint8_t sub, uint64_t id, uint8_t result, uint8_t slot, uint32_t itemId);
    static std::vector<uint8_t> DyeResult(uint8_t sub, uint64_t id, uint8_t result, const uint8_t colour[3],
                                          uint8_t slot, uint32_t itemId);
    static std::vector<uint8_t> HairStyleOpen(uint64_t id, uint8_t slot, uint32_t itemId);
    static std::vector<uint8_t> HairStyleSet(uint64_t id, uint8_t style, uint32_t itemId);
    static std::vector<uint8_t> GenderOpen(uint8_t slot);
    static std::vector<uint8_t> GenderDone(uint64_t id, const uint8_t colour[3], uint8_t hair, uint8_t face,
                                           uint8_t hidden);
    // 44/10: the storage rent purchase notice with its result (17-19 the
    // rent service's answers, any other an unknown result).
    static std::vector<uint8_t> StorageRentNotice(uint8_t result);

    // The result the openings and the dye results carry.
    uint8_t openResult = 0;
    uint8_t dyeResult = 0;
    // The hiding flags of a gender change's answer.
    uint8_t hiddenFlags = 0;
    // The colours the world keeps after an applied dye (red, green, blue),
    // by dye sub command.
    struct SColours {
        uint8_t horse[3] = {};
        uint8_t hair[3] = {};
        uint8_t cloak[3] = {};
    } colours;
    uint8_t hairStyle = 0;
    // Whether a gender change's choice is answered (the player rebuilt as
    // the other gender); without the answer the window stays open.
    bool answerGender = true;
};

}  // namespace testserver
