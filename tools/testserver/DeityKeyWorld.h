#pragma once
// The test server's deity keys (main type 32): the say line "deity" opens
// the deity-key functions and hands the player one key, set up and ready
// to use; the use request is answered.
//
//   the say line "deity"   -> 36/4 game-function flag group 6 bit 0 on,
//                             32/4 the key list (key 1, level 40),
//                             32/5 key 1 set up, 32/8 the consciousness
//                             (enough for a use) with the key button on
//                             36/4 group 6 bit 1 on (the DNA board),
//                             31/3 the board's orbs, 31/20 its steps
//   32/6 (use the key)     -> 32/6 result 1 for key 1
//   31/12 (orb moves)      -> 31/13 the moves confirmed, flag 0
//   the say line "keyring" -> 32/4 the full key list (kFullKeys: element
//                             keys at levels 50, 20, 19, 80, 96 and a
//                             damaged one, function keys composed into
//                             them, a free and a damaged free one)
//   32/5 (set up key k)    -> 32/5 result 1, key k set up (0 takes the
//                             set-up key out), then 32/4 the full list
//   32/1 (feed a key)      -> 32/4 the key one level up, then 32/1 result 1
//   32/2 (compose)         -> 32/4 the function key composed into the
//                             element key, then 32/2 result 1
//   32/3 (decompose)       -> 32/4 the function key free, then 32/3 result 1
//   32/7 (repair)          -> 32/4 the key sound again, then 32/7 result 1
//   (the records change before the result comes, so the windows' refresh
//   on the result shows the new state: a feed's level line, a repaired
//   key's disabled button)
//
//   the say line "keysmith" -> the key smith (NPC 58, id kKeySmithId: the
//                             compose, decompose and repair functions)
//                             beside the player in the guild territory
//                             and the begin of his talk (54/0), while he
//                             is not there; his talk's end (54/3) takes
//                             him away (8/0); the call sets the player's
//                             gold to kKeySmithGold (36/4 type 1) and puts
//                             one key essence (item kEssenceItemId, class
//                             510) into backpack slot kEssenceSlot when
//                             it is empty
//   32/1 with the essence   -> besides the answer above, the essence used
//                             up (46/11) while the slot holds it
//
// Offsets in the comments count from the payload's start (the player's id).
#include <cstdint>
#include <vector>

#include "TestServer.h"

namespace testserver {

class ItemWorld;

class DeityKeyWorld {
public:
    static constexpr uint8_t kKeyID = 1;
    static constexpr uint8_t kKeyLevel = 40;
    static constexpr int32_t kConsciousness = 1000000;

    // 32/4 action 0: the player's keys (8 bytes each from 12).
    static std::vector<uint8_t> KeyList(uint64_t mainId);
    // 32/5 result 1: the key set up (its aura record from 12).
    static std::vector<uint8_t> SetUp(uint64_t mainId);
    // 32/6: the use's result at 17, the key at 18.
    static std::vector<uint8_t> UseResult(uint64_t mainId, uint8_t result);
    // The board: orb 0 on 25, the movable orbs on 1, 9, 17, 33, 41, 48,
    // the fixed ones on 7, 43, 4; ten steps.
    static constexpr uint8_t kOrbs[10] = {25, 1, 9, 17, 33, 41, 48, 7, 43, 4};
    static constexpr uint8_t kSteps = 10;
    // 31/3: the board's ten orb bytes from 8.
    static std::vector<uint8_t> Board(uint64_t mainId);
    // 31/13 for a 31/12: the steps left, the pairs echoed (as many as came).
    static std::vector<uint8_t> MoveAnswer(const Message& m, uint64_t mainId);
    // The full key list: {id, level, composed into, state}, experience.
    struct SFullKey {
        uint8_t byKeyID, byKeyLev, byComposeTo, byState;
        uint32_t dwValue;
    };
    static constexpr SFullKey kFullKeys[] = {
        {1, 50, 0, 0, 100},  {2, 20, 0, 0, 500},  {3, 19, 0, 0, 0},   {4, 80, 0, 0, 9999999},
        {5, 96, 0, 0, 10},   {6, 30, 0, 1, 0},    {32, 10, 1, 0, 0},  {33, 12, 1, 0, 0},
        {34, 20, 2, 0, 0},   {35, 5, 3, 0, 0},    {36, 40, 4, 0, 0},  {37, 41, 4, 0, 0},
        {38, 42, 4, 0, 0},   {39, 60, 4, 0, 0},   {40, 1, 0, 0, 0},   {41, 3, 0, 1, 0}};
    // 32/4 action 0 with kFullKeys.
    static std::vector<uint8_t> FullKeyList(uint64_t mainId);
    // 32/5 result 1 for the key a 32/5 asks for (byte 4), the key it
    // replaces as the one taken off.
    static std::vector<uint8_t> SetUpAnswer(const Message& m, uint64_t mainId, uint8_t previous);
    // The levels the key-function answers give the keys they change: the
    // element keys kKeyLevel, function keys kFunctionKeyLevel.
    static constexpr uint8_t kFunctionKeyLevel = 5;
    // 32/1, 32/2, 32/3, 32/7: the result at 17, the key at 18.
    static std::vector<uint8_t> KeyResult(uint8_t sub, uint64_t mainId, uint8_t result, uint8_t keyId);
    // 32/4 action 2: one key's new record.
    static std::vector<uint8_t> KeyUpdate(uint64_t mainId, uint8_t keyId, uint8_t level, uint8_t into, uint8_t state);
    // The answers to the key functions (the changed key, then result 1);
    // false for other messages. Short requests are answered with result 0.
    static bool ReactKeyFunction(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies);
    // Answers the say line, 32/6 and 31/12; false for any other message.
    static bool React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies);

    static constexpr uint64_t kKeySmithId = 0x3000000000000092ull;
    static constexpr uint16_t kKeySmithNpcId = 58;
    static constexpr float kKeySmithServerX = 652.0f, kKeySmithServerY = 540.0f;
    // The gold the smith's call gives the player (36/4 type 1), enough for
    // a repair (1000) or a compose.
    static constexpr int32_t kKeySmithGold = 5000;
    // The say line "keysmith" and the talk's end with him; here is whether
    // he stands there. False for any other message and for the talk's end,
    // which is answered as every other.
    static bool ReactKeySmith(const Message& m, uint64_t mainId, bool& here,
                              std::vector<std::vector<uint8_t>>& replies);
    // The key essence the smith's call gives, and the 32/1 that feeds it.
    static constexpr int kEssenceSlot = 108;
    static constexpr uint32_t kEssenceItemId = 2671;
    // True when the reply list grew.
    static bool ReactKeyEssence(const Message& m, ItemWorld& items, std::vector<std::vector<uint8_t>>& replies);
};

}  // namespace testserver
