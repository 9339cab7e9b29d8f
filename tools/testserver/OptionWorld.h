#pragma once
// The test server's side of the option window, the NPC functions and the
// guild storage's requests: the revive offers (34/41 by kind bits), the
// common instance's question (34/46), the pet revive offer (82/4), the
// answers to the NPC function requests (54/1, by function), the guild
// storage rent state (44/25), and the item-mall service results 27 and 28
// of the warp item (50/8). Every request it sees is kept whole
// (Requests()):
//
//   34/41 revive (13 one, 14 the mode)          -> kept (this world revives nobody)
//   34/0 byte 4 = 0 with kind 1 or 2 at 6 on the offered instance's point
//                                               -> kept; 34/0 code 0 (closed
//                                                  here), which frees the player
//   82/0 pet command 4 (revive, the kind at 13) -> kept
//   54/1 (the function at 4)                    -> 54/1 with the function's result
//                                                  (0 but for the functions
//                                                  given another), the NPC's id
//   44/25 (route 2)                             -> 44/25 with rentStateResult
//                                                  (0 opens the rent floors' menu)
//   44/26 (route 2, the floor at 4)             -> 44/26 with rentResult (20: rented)
//   44/27 (open the guild storage)              -> 44/12 with openStorageState
//                                                  (9: loaded)
//   46/8 use of the warp item the backpack holds
//                                               -> 50/8 result 27 (the record
//                                                  window in item mode)
//   46/8 use of the pet salve the backpack holds
//                                               -> 82/4, the three pet revive
//                                                  choices offered
//   50/8 (17, 28) (the item's use ended)        -> 50/8 result 28
//   50/8 any other                              -> kept
#include <cstdint>
#include <map>
#include <vector>

#include "ItemWorld.h"
#include "RequestLog.h"
#include "TestServer.h"
#include "WorldMessages.h"

namespace testserver {

// 54/x both ways: 4 the function; 5 the result (the request's value); 8 the
// NPC's id.
struct SNpcFuncRecord {
    uint8_t byFunction = 0;
    uint8_t byResult = 0;
    uint64_t qwNpcID = 0;
    template <class F>
    void Fields(F& f) {
        f(byFunction, byResult, KPad{2}, qwNpcID);
    }
    bool Read(CMessageReader& m) { return ReadFields(m, *this); }
    void Write(CMessageWriter& m) const { WriteFields(m, *this); }
};

// 82/4: 4 the player; 13-15 which of the three pet revive choices apply.
struct SPetReviveOfferRecord {
    uint64_t qwObjectID = 0;
    uint8_t abyChoice[3] = {};
    template <class F>
    void Fields(F& f) {
        f(qwObjectID, KPad{1}, abyChoice);
    }
    bool Read(CMessageReader& m) { return ReadFields(m, *this); }
    void Write(CMessageWriter& m) const { WriteFields(m, *this); }
};

class OptionWorld : public BackpackRequestWorld {
public:
    // The revive offers' kind bits (34/41 at 14), each a content of the
    // option window: the three ordinary choices (any mix), the battle, the
    // angel-only, the PK, the activity PK and the guild contest offers.
    static constexpr uint16_t kReviveHere = 0x1;
    static constexpr uint16_t kReviveTown = 0x2;
    static constexpr uint16_t kReviveStone = 0x4;
    static constexpr uint16_t kReviveBattle = 0x40;
    static constexpr uint16_t kReviveAngelOnly = 0x100;
    static constexpr uint16_t kRevivePK = 0x200;
    static constexpr uint16_t kReviveActivityPK = 0x400;
    static constexpr uint16_t kReviveGuildContest = 0x800;
    // The world's warp item (its use opens the record window without an NPC).
    static constexpr uint32_t kWarpItemId = 3206;
    // The sample's pet salve (3003): its use offers the pet revive choices.
    static constexpr uint32_t kPetSalveId = 3003;
    // The common instance the world offers (34/46) and the point it is
    // entered by.
    static constexpr uint16_t kInstanceId = 1;
    static constexpr uint32_t kInstancePointId = 7;

    using BackpackRequestWorld::BackpackRequestWorld;
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);

    static std::vector<uint8_t> ReviveOffer(uint64_t id, uint16_t kindBits, float seconds);
    static std::vector<uint8_t> InstanceOffer(uint64_t id, uint32_t pointId, uint16_t instanceId);
    static std::vector<uint8_t> PetReviveOffer(uint64_t id, bool first, bool second, bool third);
    static std::vector<uint8_t> NpcFuncAnswer(uint8_t sub, uint8_t function, uint8_t result, uint64_t npcId);
    static std::vector<uint8_t> GuildRentState(uint8_t result);
    static std::vector<uint8_t> GuildRentAnswer(uint8_t result);
    static std::vector<uint8_t> GuildStorageOpenAnswer(uint8_t state);
    static std::vector<uint8_t> ItemUseResult(uint64_t id, uint8_t kind, uint32_t itemId);

    // The result 54/1 answers a function with (0, the function begins, but
    // for the functions given another: the NPC talk's refusals 1-9).
    void SetFunctionResult(uint8_t function, uint8_t result) { m_mapFunctionResult[function] = result; }
    uint8_t FunctionResult(uint8_t function) const;
    uint8_t rentStateResult = 0;
    // The guild storage's answers: a floor's rent (20 rented, 21 and 22
    // refused) and the storage's open state (EOpenStorageState).
    uint8_t rentResult = 20;
    uint8_t openStorageState = 9;

private:
    std::map<uint8_t, uint8_t> m_mapFunctionResult;
};

}  // namespace testserver
