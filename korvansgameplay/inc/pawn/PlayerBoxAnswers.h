#pragma once
// The answers of the player's confirmation boxes that the box callback
// (KPlayerBase::MessageDlgCallBack, pawn/KPlayerBase_Menus.cpp) hands on:
// which codes a box uses, the codes whose answers send requests of their
// own, the leave boxes, the item-use and put-on questions and the drop.
// Each is defined beside the requests it sends.
#include <cstdint>

class KPlayerBase;

// The codes a box uses (0, 4, 6, 7, 15, 23, 30, 62, 63 and above 69 are
// none); each clears the confirmation-box flag first, except 64-67
// (pawn/KPlayerBase_GamePlay_Callback.cpp).
bool IsListedBoxCode(uint16_t code);
bool ClearsBoxFlag(uint16_t code);
// The codes whose answers send a request of their own (17, 27, 29, 41,
// 44, 55, 56, 61, 64-69) and the debug line of 0, 7 and above 69: true
// when the code was one of them.
bool BoxCodeAction(KPlayerBase* player, int32_t answer, uint16_t code, const void* data, int32_t size);
// The leave boxes' answers (codes 18, 20, 21): 18 and 21 clear the
// leave-box flag and on Yes (8) log out with reason 0 or 4; 20 clears it
// and on Yes shuts down at once (pawn/KPlayerBase_SystemRequests.cpp).
void LeaveBoxAnswer(KPlayerBase* player, int32_t answer, uint16_t tag);
// A use box's OK (the player's kUse...Box codes): the pending use record,
// or the slot of the box's user data for code 47
// (pawn/KPlayerBase_GamePlay_ItemUse.cpp).
void UseBoxAnswer(KPlayerBase& player, int32_t answer, uint16_t functionCode, int32_t userSlot);
// The put-on confirmation box's OK (function codes 35 and 36): the pending
// put-on sent again, confirmed and unlimited
// (pawn/KPlayerBase_GamePlay_EquipMessages.cpp).
void UseEquipBoxAnswer(KPlayerBase& player, int32_t answer);
// The drop the box confirmed (46/2); 0 when sent
// (pawn/KPlayerBase_GamePlay_Item.cpp).
int C2SDropItem(uint16_t slot, uint8_t count, uint8_t extra, uint32_t itemId);
