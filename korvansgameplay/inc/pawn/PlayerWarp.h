#pragma once
// The warp steps the player's warp, passport, NPC-warp, revive, logout and
// item sources share (pawn/KPlayerBase_GamePlay_Warp*.cpp; docs/warps.md),
// with the few that the warp benchmark and the tests call. They are
// functions of the player, not its members: an edit of one recompiles the
// sources that call it, not every file that knows the player.
#include <cstdint>

class KPlayerBase;
struct KVector3;
struct SMapData;
struct SOtherMapWarpInfo;

// The warp lock: pressed keys cleared, input locked; and its release.
void LockInputForWarp(KPlayerBase& player);
void UnlockInputForWarp(KPlayerBase& player);
// Shows a string in the centre window and keeps its id in the player's
// m_dwLastShownText (0 none: nothing shown, the id kept).
void ShowPlayerText(KPlayerBase& player, uint32_t stringId);
// A warp result of the client's own (a refusal it can tell itself), read
// by the player's warp-result handler (KPlayerBase::S2CWarpResult) as if
// the server had answered it: a result record naming the player, the code
// and the instance id (codes 36 and 37); nothing is sent. The handler
// releases the warp lock and shows the code's text.
int AnswerWarpLocally(KPlayerBase& player, uint8_t code, uint16_t instanceId = 0);
// The text of a 34/6 passport set-up result, 0 for none.
uint32_t SetupPassportText(uint8_t result);
// The controller walks to the goal (its move goal).
void WalkToMoveGoal(KPlayerBase& player, const KVector3& goal);
// The start of a warp into another map from a parsed order (34/33, or a
// login spawn on another map): 0, -1 when refused.
int StartOtherMapWarp(KPlayerBase& player, const SOtherMapWarpInfo& info);
// The map's title board (its name, and a foothold map's holder).
void ShowMapTitleBoard(const SMapData& map);
// The answer to the passport offer of 34/8 (confirmation code 45): the
// box's 12 bytes, byte 8 the kind and byte 9 the slot.
void PassportOfferAnswer(KPlayerBase& player, int32_t answer, const uint8_t* data, int32_t size);
