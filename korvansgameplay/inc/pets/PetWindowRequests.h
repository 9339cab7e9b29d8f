#pragma once
// The 20-byte pet requests the pet windows send themselves (main type 82,
// route 3): the skill functions of sub command 10 (code 4 opens the skill
// window, code 5 asks for the skill list), the level item (24), the
// contract stone (34), the fusion item (35) and the item uses on a pet
// confirmed in a box (14, 15). Each carries the pet id the window kept.
//
// Main thread only.
#include <cstdint>

namespace pet_window_requests {

// Sub command 10: pet id, the function code (u32), four bytes 0.
int SendSkillFunction(uint64_t petId, uint32_t code);
// Sub commands 24, 34 and 35: pet id, the item id, then one byte (34: the
// low byte of the item's argument 0) and three bytes 0.
int SendItemOnPet(uint8_t sub, uint64_t petId, uint32_t itemId, uint8_t extra);

}  // namespace pet_window_requests

namespace pet_window_requests {

// Sub command 10 from the skill window: pet id, the function code (u32, 0
// learn, 1 raise) and the skill id (u32).
int SendSkillLearn(uint64_t petId, uint32_t code, uint32_t skillId);
// Sub command 16, a skill book used on a pet: the book's item id, a byte 0,
// its backpack slot, the skill id (16 bits) and the pet id.
int SendSkillBook(uint32_t itemId, uint8_t slot, uint16_t skillId, uint64_t petId);

}  // namespace pet_window_requests
