#pragma once
// Team signs: the leader of a team or raid puts one of ten signs (0-9) on a
// pawn; members see it over the pawn's head and on the mini, large and raid
// maps. The sign data lives in a process-wide table of ten slots, built
// before the program entry and freed at exit, not in the manager object.
// The server orders the changes with a one-byte sequence number: a change
// out of order asks for the whole state again (62/2, answered by 62/3).
// With ENABLETEAMSIGN off every operation does nothing and every sign
// message is dropped.
#include <cstdint>

#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class KActor;
struct SClientPoint;

// How a map window places a sign: from the map position a slot keeps for
// that map, 1 and the top-left corner of the 16 x 16 icon (relative to the
// window's origin) when the icon is to be drawn there.
class ITeamSignMapView {
public:
    virtual ~ITeamSignMapView() = default;
    virtual int TeamSignWindowPos(int32_t mapX, int32_t mapY, int32_t& x, int32_t& y) const = 0;
};

// One sign number's slot.
struct STeamSignSlot {
    int32_t m_nMiniMapReady = 0;   // m_aMiniMapPos is valid
    int32_t m_nLargeMapReady = 0;  // m_aLargeMapPos is valid
    int32_t m_nRaidMapReady = 0;   // m_aRaidMapPos is valid
    int32_t m_aMiniMapPos[2] = {};
    int32_t m_aLargeMapPos[2] = {};
    int32_t m_aRaidMapPos[2] = {};
    uint64_t m_qwActorId;          // the signed actor; the empty actor id when free
    KBasicString* m_pPicture = nullptr;  // owned resource name of the sign's picture

    STeamSignSlot();
    ~STeamSignSlot();
    STeamSignSlot(const STeamSignSlot&) = delete;
    STeamSignSlot& operator=(const STeamSignSlot&) = delete;
};

struct SPopupMenuData;

class CTeamSignManager : public CManagerBase, public KSingleton<CTeamSignManager> {
    friend class KSingleton<CTeamSignManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // One login's data: the logout deletes the manager and registers a
    // new one.
    // Frees the slots' pictures and empties the program-wide slots, so that a
    // manager started again (or a later one) finds them as at start-up.
    void Destroy() override;
    static constexpr int kTeamSignCount = 10;
    // No actor carries this id (low half 4294000000, high half 0): an empty
    // slot holds it, and callers pass it when they give no target.
    static constexpr uint64_t kEmptyActorId = 0xFFF13D80ull;

    static STeamSignSlot s_aTeamSignSlots[kTeamSignCount];

    // Applies a team-sign message (main type 62): 0 when applied, -1 when
    // dropped.
    int ProcRecvTeamSignCommand(uint8_t byCmdType, CMessageReader& message);

    // Init: the switch, the empty slots and their pictures
    // ("MINIMAP02.POINT11" .. "MINIMAP02.POINT19", then "MINIMAP02.POINT10").
    int Init() override;
    int32_t m_bEnabled = 0;
    uint8_t m_bySequence = 0;    // the last applied sequence number
    int32_t m_bSequenceKnown = 0;
    bool Enabled() const { return m_bEnabled != 0; }
    static KBasicString SignPicture(int32_t slot);

    // The slot (0-9) holding the actor id, else 10 (also while disabled).
    int32_t FindTeamSignIndex(uint64_t id) const;
    // Players and NPC-kind actors (NPCs, monsters, pets) take signs.
    static int32_t CheckTargetSignable(const KActor* actor);
    static int32_t IsTheSameTeamOrRaid(uint64_t id);
    void SetHeadInfoTeamSign(uint64_t id, int32_t sign);
    // For the head info's drawing: 1 while its sign's slot holds the pawn,
    // else the head info's sign goes (10) and 0.
    int32_t CheckRegisteredTeamSign(KActor* pawn);
    void ClearMapRenderData();
    void ClearAllTeamSigns();
    void RegisterTeamSign(uint64_t id, int32_t slot);
    void UnRegisterTeamSign(int32_t slot);
    // The next sequence number in order (the stored one plus one, modulo
    // 256) is applied; any other asks for the whole state.
    int32_t CheckSequenceNumber(uint8_t sequence);
    // Requests (route 2, main type 62): 62/0 and 62/1 only from a leader and
    // only once the sequence is known (else 62/2 asks for the state).
    int C2SRegisterTeamSign(uint64_t id, int32_t slot);
    int C2SUnRegisterTeamSign(int32_t slot);
    int C2STeamSignData();

    // The leader puts sign `slot` (0-9; 10 the target's own sign) on the
    // target, or takes it off when the target carries it. With the empty
    // actor id the main player's current target is meant (the sign keys).
    // 0 when a request went out, -1 otherwise (50300-50302 tell why).
    int LeaderRegisterTeamSign(int32_t slot, uint64_t targetId, int32_t spare = 0);
    // The pop-up menu's team-sign entries for the request's target: a
    // sub-menu (caption 16277) of ten picture entries, command 39 with the
    // slot 0-9 as parameter, then "remove" (16278, command 39, slot 10) and
    // 16214 (command 42). Nothing without menu data or while disabled.
    void UpdatePopupMenu(SPopupMenuData& request);
    // The signs on the maps. Only signs on members of the player's team or
    // raid reach the maps. Each slot keeps one position per map (mini map,
    // zone map, raid map) in that map's own coordinates with a ready flag;
    // the raid map takes positions only while it is shown.
    //
    // From KPawnBase::SetPosition: a signed member's three map positions
    // follow his move.
    void UpdateMap_PawnPos(KActor* pawn);
    // The map manager's tick: the positions not ready yet, from the signed
    // member's pawn (loaded) or the main player's target carrying the id.
    // Nothing before the login started or without a main player.
    void UpdateMapRenderData();
    // The zone-map positions of signed team members from the team's member
    // states: on the main player's line and map the sign stands at the
    // member's reported place, elsewhere it leaves the zone map. Runs only
    // while the zone map is shown. The number of positions set.
    int32_t UpdateMap_TeamMemberPos();
    // Draws the signs whose position on that map is ready, each the slot's
    // picture, 16 x 16 where the map's view puts it. The minimap draws them
    // opaque; the zone and raid maps with their alpha.
    void RenderMiniMapIcon(const ITeamSignMapView& view, const SClientPoint& origin, uint8_t alpha = 255);
    void RenderLargeMapIcon(const ITeamSignMapView& view, const SClientPoint& origin, uint8_t alpha);
    void RenderRaidMapIcon(const ITeamSignMapView& view, const SClientPoint& origin, uint8_t alpha);

    // Pawn destruction: the pawn's slot loses its map positions (the ready
    // flags); the registration stays, so the sign returns with the pawn.
    void TeamSignProcessWhenPawnBaseDestroy(KActor* pawn);

private:
    CTeamSignManager() = default;
    // The three map positions of a slot from a world position; with
    // missingOnly the ready ones stay as they are.
    void PlaceSignOnMaps(int32_t slot, float worldX, float worldY, bool missingOnly);
};
