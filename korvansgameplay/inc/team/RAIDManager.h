#pragma once
// The manager of raids. So far only its handlers of server messages
// exist; the messages themselves are applied once the feature is built.
#include <cstdint>

#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

// A member line of the raid window.
struct SRAIDMember {
    uint64_t m_qwId = 0;
    uint8_t m_bTeamLeader = 0;  // leads a team of the raid
    uint8_t m_byTeamIndex = 0;  // the raid team (0-9) the member is in
    uint8_t m_byState = 0;      // the member's state byte (0xFF an empty place)
};

class CRAIDManager : public CManagerBase, public KSingleton<CRAIDManager> {
    friend class KSingleton<CRAIDManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // One login's data: the logout deletes the manager and registers a
    // new one.
    void Destroy() override { DeleteSelf(); }
    // Applies a raid message (main type 23): 0 when applied, -1 when dropped.
    int ProcRecvRaidCommand(uint8_t byCmdType, CMessageReader& message);

    // The main player's raid, as far as the pop-up menus ask.
    bool IsInRaid() const { return m_bInRaid != 0; }
    bool IsRaidLeader() const { return m_bInRaid && m_bLeader; }
    // The raid leader may invite a player who is not a member.
    bool CanInvitation(uint64_t id, const KBasicString& name) const;
    int32_t GetInviteAuthority() const { return m_bInviteAuthority; }
    int32_t GetAuthority2() const { return m_bAuthority2; }
    bool IsSameRAID(uint64_t id) const;
    // The raid team (0-9) of a member, or -1.
    int32_t QueryTeamIndexByMember(uint64_t id) const;

    // Requests (route 2, main type 23).
    int TransformRAID();
    int SetTeamLeader(uint64_t id, uint8_t kind);
    int KickOutRAIDMember(uint64_t id, uint8_t team);
    int LeaveRaid(uint64_t id, uint8_t team);
    int RaidInvitation(uint64_t id, uint8_t kind);
    int RaidInvitationByName(const KBasicString& name, uint8_t kind);
    int SetPickupType(uint8_t type);
    int SetDistributeType(uint8_t type);
    // A raid result handled as if received: kept for the raid window.
    struct SRaidResult {
        uint8_t byResult = 0;
        KBasicString strName;
    };
    void RaidResult(const SRaidResult& result);
    std::vector<SRaidResult> m_vecResults;

    int32_t m_bInRaid = 0;
    int32_t m_bLeader = 0;
    int32_t m_bInviteAuthority = 0;
    int32_t m_bAuthority2 = 0;
    std::vector<SRAIDMember> m_vecMembers;
    // Members of the 10 raid teams present for a mission count: state
    // without bit 0x08 and not 0xFF.
    int32_t CountPresentMembers() const;

private:
    CRAIDManager() = default;
};
