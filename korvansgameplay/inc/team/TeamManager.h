#pragma once
// The manager of the team: the main player's team as the server reports it
// (the join and leave results 22/5, the member records 22/42 and states
// 22/40, the loot rules 22/60-61), which the maps, the chat, the missions
// and the pop-up menus read. Invitations (22/2) and the members' state
// icons (22/41) come with the team member window.
#include <cstdint>

#include <algorithm>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class CTeamManager : public CManagerBase, public KSingleton<CTeamManager> {
    friend class KSingleton<CTeamManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // One login's data: the logout deletes the manager and registers a
    // new one.
    void Destroy() override { DeleteSelf(); }
    // Applies a team message (main type 22): 0 when applied, -1 when dropped.
    int ProcRecvTeamCommand(uint8_t byCmdType, CMessageReader& message);

    // The main player's team, as far as the pop-up menus ask (filled by the
    // team messages once they are applied).
    bool IsInTeam() const { return m_bInTeam != 0; }
    bool IsTeamLeader() const { return m_bInTeam && m_bLeader; }
    int32_t GetTeamKind() const { return m_nTeamKind; }
    int32_t GetMemberCount() const { return int32_t(m_vecMemberIds.size()); }
    bool IsTeamMember(uint64_t id) const;
    // Whether the leader may invite the player: in a team, leader, a free
    // place (6 members at most) and the player not yet a member.
    bool CanInvitation(uint64_t id, const KBasicString& name) const;

    // Requests (route 2, main type 22): 0 when sent, -1 when refused (a
    // target on the black list shows 51007).
    int TeamInvitation(uint64_t id, uint8_t kind);
    int TeamInvitationByName(const KBasicString& name, uint8_t kind);
    int LeaveTeam(uint64_t id);
    int KickOutTeam(uint64_t id);
    int AssignNewLeader(uint64_t id);
    int SetPickupType(uint8_t type);
    int SetDistributeType(uint8_t type);
    // A team result handled as if received: kept (with its name) for the
    // team window, which shows it once it exists.
    struct STeamResult {
        uint8_t byResult = 0;
        KBasicString strName;
        uint8_t byKind = 0;            // the team kind of a join (result 0)
        uint8_t byDistributeType = 0;  // the loot rules of a join
        uint8_t byPickupType = 0;
        uint8_t byLeaveRaid = 0;       // a leave that also leaves the raid
    };
    // Applies a team result: joining (0) and leaving (10 for the main
    // player's own name, 20) change the team; every code shows its line.
    // The result is kept (with its name) for the team window.
    void TeamResult(const STeamResult& result);
    std::vector<STeamResult> m_vecResults;
    // The main player joins (1) or leaves (0) the team; leaving forgets the
    // members.
    void SetJoinTeamState(int32_t inTeam);
    // No member is known any more.
    void ResetTeamData();
    // Clears every id-list entry equal to the id (22/62).
    void ForgetMemberId(uint64_t id);

    int32_t m_bInTeam = 0;
    int32_t m_bLeader = 0;
    int32_t m_nTeamKind = 0;
    std::vector<uint64_t> m_vecMemberIds;
    // The members' state bytes, in the order of m_vecMemberIds (missing ones
    // count as 0).
    std::vector<uint8_t> m_vecMemberStates;
    // The member records the maps read (at most kMaxMemberRecords, index 0
    // the leader): name, branch and object id; and the state of each, by
    // the same index: 128 alive, 129 dead, 130 and others no mark; the
    // position in server map coordinates (origin at the map's corner) and
    // the map id.
    static constexpr int32_t kMaxMemberRecords = 5;
    struct SMemberInfo {
        KBasicString strName;
        uint8_t byBranch = 0;
        uint64_t qwUID = 0;
    };
    struct SMemberState {
        uint8_t byState = 0;
        float fX = 0.0f;
        float fY = 0.0f;
        int32_t nMapID = 0;
    };
    std::vector<SMemberInfo> m_vecMemberInfo;
    std::vector<SMemberState> m_vecMemberState;
    int32_t GetMemberRecordCount() const {
        return int32_t(std::min<size_t>(std::min(m_vecMemberInfo.size(), m_vecMemberState.size()), kMaxMemberRecords));
    }
    // The member record index of an id (0 the leader), or -1.
    int32_t FindMemberInfoIndex(uint64_t id) const;
    // The id's index in the member-id list, or -1.
    int32_t FindMemberIdIndex(uint64_t id) const;
    // Members present for a mission count: state bit 0x80 set, 0x02 clear.
    int32_t CountPresentMembers() const;
    uint8_t m_byPickupType = 0;      // item pick-up rule of the team, 0-2
    uint8_t m_byDistributeType = 0;  // loot distribution rule of the team, 0-4
    // The member index of the main player's own record (0xFF none), and
    // the leader's, as the last 22/42 named them.
    uint8_t m_byMainPlayerInfoIdx = 0xFF;
    uint8_t m_byLeaderIdx = 0;

private:
    CTeamManager() = default;
};
