#pragma once
// Team signs: the leader of a team or raid puts one of ten signs (0-9) on a
// pawn; members see it over the pawn's head and on the mini, large and raid
// maps. The sign data lives in a process-wide table of ten slots, built
// before the program entry and freed at exit, not in the manager object.
// So far the manager's handler of server messages exists; the messages
// themselves are applied once the feature is built.
#include <cstdint>

#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class KActor;
struct SClientPoint;

// How a map window places a world point: 1 and the window point (relative
// to the window's origin) when the point is to be drawn there.
class ITeamSignMapView {
public:
    virtual ~ITeamSignMapView() = default;
    virtual int TeamSignWindowPos(float worldX, float worldY, int32_t& x, int32_t& y) const = 0;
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
    void Destroy() override { DeleteSelf(); }
    static constexpr int kTeamSignCount = 10;
    // No actor carries this id (low half 4294000000, high half 0): an empty
    // slot holds it, and callers pass it when they give no target.
    static constexpr uint64_t kEmptyActorId = 0xFFF13D80ull;

    static STeamSignSlot s_aTeamSignSlots[kTeamSignCount];

    // Applies a team-sign message (main type 62): 0 when applied, -1 when
    // dropped.
    int ProcRecvTeamSignCommand(uint8_t byCmdType, CMessageReader& message);

    // The leader puts sign `sign` (0-9) on the target or takes it off. The
    // sign request is not built yet: each one is kept here until it sends.
    struct SSignRequest {
        int32_t nSign = 0;
        uint64_t qwTargetId = 0;
        bool operator==(const SSignRequest&) const = default;
    };
    int LeaderRegisterTeamSign(int32_t sign, uint64_t targetId, int32_t spare = 0);
    // The pop-up menu's team-sign entries for the request's target: a
    // sub-menu (caption 16277) of ten entries, command 39 with the sign
    // number 0-9 as parameter word, captioned by the sign keys' order
    // ("1" ... "9", then "0"). Nothing without menu data.
    void UpdatePopupMenu(SPopupMenuData& request);
    std::vector<SSignRequest> m_vecSignRequests;

    // The signs on the maps: each signed actor's last known world position
    // (UpdateMap_TeamMemberPos keeps it), placed by the map's view and drawn
    // with the sign's picture, 16 x 16 centred on the point. The minimap
    // draws them opaque; the zone and raid maps with their alpha.
    void RenderMiniMapIcon(const ITeamSignMapView& view, const SClientPoint& origin, uint8_t alpha = 255);
    void RenderLargeMapIcon(const ITeamSignMapView& view, const SClientPoint& origin, uint8_t alpha);
    void RenderRaidMapIcon(const ITeamSignMapView& view, const SClientPoint& origin, uint8_t alpha);
    // Brings the signed actors' positions up to date (a signed actor out of
    // sight keeps its last place). The number of signs placed.
    int32_t UpdateMap_TeamMemberPos();
    // The world position a slot's sign stands at (tests).
    float m_aSignWorldPos[kTeamSignCount][2] = {};
    int32_t m_aSignPlaced[kTeamSignCount] = {};

    // Pawn destruction: the signs on the pawn are dropped (their slots free).
    void TeamSignProcessWhenPawnBaseDestroy(KActor* pawn);

private:
    CTeamSignManager() = default;
};
