#pragma once
// The helpers of the player's backpack and storage handlers that more than
// one file uses: the readers of the two transactions' messages, an item's
// chat link and the move of the ticket list to its items' slots
// (pawn/KPlayerBase_GamePlay_Item.cpp, _ItemUse.cpp and _Storage.cpp).
#include <cstdint>

class CCompItemData;
class CMessageReader;
class KPlayerBase;
struct SBackpackTransaction;
struct SChatItemPack;
struct SStorageTransaction;

// Reads 46/12's forms into a transaction: 0, or -1 (the message is
// dropped whole, with its line).
int ReadBackpackTransaction(CMessageReader& message, SBackpackTransaction& out);
// 44/11 decoded (0) or dropped whole (-1, a debug text and a log line).
int ReadStorageTransaction(CMessageReader& message, SStorageTransaction& out);
// The chat link of an item (its 232-byte chat packing, and its maker's
// name and lowered level when their switches are on and the backpack's
// records hold them); -1 when the item does not pack.
int32_t PackItemChatLink(const KPlayerBase& player, const CCompItemData& item, SChatItemPack& pack);
// The time-limit tickets' entries take their items' current slots.
void RefreshTimeLimitTicketDataByBackpack(KPlayerBase& player);
