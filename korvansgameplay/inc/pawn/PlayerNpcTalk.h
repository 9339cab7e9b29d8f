#pragma once
// What the player's NPC talk (pawn/KPlayerBase_GamePlay_NpcTalk.cpp) opens
// for a function besides its handlers.
#include <cstdint>

class KPawnBase;
class KPlayerBase;

// Hides the exclusive windows and shows the common menu (1031) for the
// function of the NPC.
void OpenCommonMenu(KPlayerBase& player, int32_t function, KPawnBase* npc);
