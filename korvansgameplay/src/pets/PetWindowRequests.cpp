/*
 * Builds the pet windows' requests and sends them to the game server under main type 82. Each
 * function writes the header, then its fields in a fixed order, and returns what SendGameMessage
 * answers. The order and width of the writes are the wire layout, so neither can change on this
 * side alone.
 */
#include "pets/PetWindowRequests.h"

#include "bridge/GameMessage.h"

namespace pet_window_requests {

int SendSkillFunction(uint64_t petId, uint32_t code) {
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 82, 10);
    message.WriteU64(petId);
    message.WriteU32(code);
    // These zeros fill the place where SendSkillLearn writes its skill id, so both forms of 82/10
    // have a 16-byte body.
    message.WriteZeros(4);
    return SendGameMessage(message, false);
}

int SendItemOnPet(uint8_t sub, uint64_t petId, uint32_t itemId, uint8_t extra) {
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 82, sub);
    message.WriteU64(petId);
    message.WriteU32(itemId);
    message.WriteU8(extra);
    // Pads the body to 16 bytes: 8 + 4 + 1 + 3.
    message.WriteZeros(3);
    return SendGameMessage(message, false);
}

}  // namespace pet_window_requests

namespace pet_window_requests {

int SendSkillLearn(uint64_t petId, uint32_t code, uint32_t skillId) {
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 82, 10);
    message.WriteU64(petId);
    message.WriteU32(code);
    message.WriteU32(skillId);
    return SendGameMessage(message, false);
}

// Unlike the other requests, this one puts the item first and the pet id last.
int SendSkillBook(uint32_t itemId, uint8_t slot, uint16_t skillId, uint64_t petId) {
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 82, 16);
    message.WriteU32(itemId);
    message.WriteU8(0);
    message.WriteU8(slot);
    message.WriteU16(skillId);
    message.WriteU64(petId);
    return SendGameMessage(message, false);
}

}  // namespace pet_window_requests
