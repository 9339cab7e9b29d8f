#pragma once
// The game-master text's character cell: the broadcasts' queue
// (npc/KOrvanGMBroadcastDlg.h), the bulletin writer and the player's GM
// command carry it without including the player.
#include <cstdint>

#include "bridge/GameMessage.h"

// One character of a formatted game-master text (12 bytes on the wire):
// attribute (0 plain), the UTF-16 character, its width in pixels, its colour.
struct SGMTextCell {
    uint8_t byAttribute = 0;
    uint8_t byReserved = 0;
    uint16_t wChar = 0;
    float fWidth = 0.0f;
    uint32_t dwColor = 0x000000FFu;  // bytes FF 00 00 00, lowest first
    GAME_RECORD(SGMTextCell, byAttribute, byReserved, wChar, fWidth, dwColor)
};
GAME_MESSAGE_RECORD(SGMTextCell);
