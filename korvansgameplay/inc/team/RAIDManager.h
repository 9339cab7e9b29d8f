#pragma once
// The manager of raids: up to ten teams under one raid leader, as the
// server reports them (the whole raid 23/20, team information 23/21, member
// flags 23/22, invitations 23/42 and results 23/44), the raid requests of
// the pop-up menus, the state window and the raid window, and the raid
// window (1542), the raid team panels (1543), the minimap's raid button and
// the members' team marks kept in step.
#include <cstdint>

#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

// A member of the raid as the menus and missions read it: the flat list of
// every team's members, rebuilt with the teams.
struct SRAIDMember {
    uint64_t m_qwId = 0;
    uint8_t m_bTeamLeader = 0;  // leads a team of the raid
    uint8_t m_byTeamIndex = 0;  // the raid team (0-9) the member is in
    uint8_t m_byState = 0;      // the member's flag byte (0xFF an empty place)
};

// One member of a raid team (the 48-byte entry of 23/20).
struct SRaidMemberInfo {
    uint64_t qwId = 0;
    KBasicString strName;
    uint8_t byLevel = 0;
    uint8_t byCareer = 0;
    uint8_t byRace = 0;   // the character type; the race is byRace >> 1
    uint8_t byFlags = 0;  // bit 0 raid leader, bit 1 its team's leader, bits 2-3 status marks
};

// One member's bars of a followed team (23/21).
struct SRaidTeamInfo {
    int32_t nMemberPos = -1;  // the member's place in its team's list, -1 none
    uint64_t qwId = 0;
    KBasicString strName;
    uint8_t byHP = 0;  // percent
    uint8_t byMP = 0;
};

struct SRaidTeam {
    int32_t bInfoPresent = 0;
    std::vector<std::unique_ptr<SRaidMemberInfo>> vecMembers;
    std::vector<std::unique_ptr<SRaidTeamInfo>> vecInfo;
};

class CRAIDManager : public CManagerBase, public KSingleton<CRAIDManager> {
    friend class KSingleton<CRAIDManager>;

public:
    static constexpr int32_t kTeams = 10;
    static constexpr size_t kMemberEntryBytes = 48;
    static constexpr size_t kInfoEntryBytes = 12;
    static constexpr size_t kMaxWholeRaidBytes = 2404;  // 50 members after the 4-byte head
    static constexpr size_t kMaxTeamInfoBytes = 604;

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
    // Whether the pop-up menu offers the raid invitation: not for nobody,
    // the main player or a member, and only from the raid leader.
    bool CanInvitation(uint64_t id, const KBasicString& name) const;
    int32_t GetInviteAuthority() const { return m_bInRaid ? m_bInviteAuthority : 1; }
    int32_t GetAuthority2() const { return m_bInRaid ? m_bAuthority2 : 1; }
    bool IsSameRAID(uint64_t id) const;
    bool IsSameRAID(const KBasicString& name) const;
    const SRaidMemberInfo* GetMemberInfo1(uint64_t id) const;
    // The raid team (0-9) of a member, or -1.
    int32_t QueryTeamIndexByMember(uint64_t id) const;
    const SRaidTeam& Team(int32_t index) const { return m_aTeams[size_t(index)]; }

    // Requests (route 2, main type 23): 1 once sent, except the
    // transformation and the leave (the send's result), the two loot types
    // (0) and the refusals (0; -1 for a listed player).
    int TransformRAID();
    int SetTeamLeader(uint64_t id, uint8_t kind);
    int SetAuthority(int32_t type, int32_t value);
    int KickOutRAIDMember(uint64_t id, uint8_t team);
    int MoveMember(uint8_t from, uint32_t idLow, uint32_t idHigh, uint8_t to);
    int ExchangeMember(uint8_t from, uint32_t id1Low, uint32_t id1High, uint8_t to, uint32_t id2Low, uint32_t id2High);
    int LeaveRaid(uint64_t id, uint8_t team);
    int NotifyTeamInfo(int32_t on, int32_t team);
    int RaidInvitation(uint64_t id, uint8_t kind);
    int RaidInvitationByName(const KBasicString& name, uint8_t kind);
    int SetPickupType(uint8_t type);
    int SetDistributeType(uint8_t type);
    // The answer 23/43 (0 accept, 1 refuse, 2 cannot answer now).
    static int SendInvitationAnswer(uint8_t answer, uint64_t inviter, uint64_t ownId);
    static void ProcMessageBoxCallBack(void* owner, int32_t button, uint16_t wFuncCode, void* data, int32_t size);

    // A raid result handled as if received: its line and its steps.
    struct SRaidResult {
        uint8_t byResult = 0;
        KBasicString strName;
        uint8_t byDistributeType = 0;
        uint8_t byPickupType = 0;
    };
    void RaidResult(const SRaidResult& result);
    std::vector<SRaidResult> m_vecResults;

    // The main player joins (1) or leaves (0) the raid.
    void SetJoinState(int32_t inRaid);
    // Clears the team marks of the followed teams' members (by name).
    void LeaveUpdateOtherPlayerHeadInfo();

    int32_t m_bInRaid = 0;
    int32_t m_bLeader = 0;
    int32_t m_bInviteAuthority = 1;
    int32_t m_bAuthority2 = 1;
    SRaidMemberInfo m_RaidLeader;
    SRaidTeam m_aTeams[kTeams];
    std::vector<SRAIDMember> m_vecMembers;
    // Members of the 10 raid teams present for a mission count: state
    // without bit 0x08 and not 0xFF.
    int32_t CountPresentMembers() const;

private:
    CRAIDManager() = default;
    int RecvWholeRaid(CMessageReader& message);
    int RecvTeamInfo(CMessageReader& message);
    int RecvMemberFlags(CMessageReader& message);
    int RecvInvitation(CMessageReader& message);
    void RebuildFlatList();
    void ClearTeams();
    // The team marks of the followed teams' members go (by name).
    void ClearInfoMarks();
};
