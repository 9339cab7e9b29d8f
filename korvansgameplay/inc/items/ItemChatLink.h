#pragma once
// An item put into the chat input as a link (Shift + click on a backpack or
// storage icon). The link carries the item's 232-byte chat packing, so the
// receiver sees the item as it is; its maker and lowered level follow when
// their switches are on and the player has records for the item.
#include <cstdint>

class CCompItemData;

namespace ItemChatLink {

// Inserts the link into the window that has the key focus when that window
// is a rich input line or an edit line of the chat window (513) or of a
// bulletin window (1800, 1801). An edit line takes one link only ("Link>1").
// 1 when inserted, else 0 (a missing item, null here, and a failed pack
// give a debug message once the focused input is a link target).
int32_t InsertIntoFocusedInput(const CCompItemData* item);

}  // namespace ItemChatLink
