#pragma once
// The player's battle helpers that need no member of the player: the
// battleground clock (29/23), the side board of a battle notice, the
// closing title's picture, a name in the chat markup and the order of the
// battle record's entries (pawn/KPlayerBase_GamePlay_BattleGround.cpp,
// pawn/KPlayerBase_GamePlay_Battle.cpp, pawn/KPlayerBase_BattleEntries.cpp).
#include <array>
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"

class CMessageReader;
class KPlayerBase;

// 29/23: the battleground clock (total at payload 12, passed at 10).
int S2CBattleClock(CMessageReader& message);
// The board of notice kind 1: the side's picture and its line (string
// 14295 for side 1, else 14296). The side is the player's camp mask.
void ShowBattleSideBoard(const KPlayerBase& player);
// The closing title of 29/7 mode 1 and of 29/8 result 46: the picture
// of an outcome in a region.
const char16_t* BattleTitlePicture(uint8_t outcome, int32_t region);
// A name in the chat markup of a name: "\N", the name without its
// backslashes, "\".
KBasicString BattleNameMarkup(const KBasicString& name);
// The 100-byte battle entries of the battle record in the order they are
// listed: by their first 16-bit field (little-endian), rising; entries
// with equal keys keep the order they came in.
void SortBattleEntries(std::vector<std::array<uint8_t, 100>>& entries);
