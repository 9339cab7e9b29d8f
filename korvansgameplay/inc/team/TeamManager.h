#pragma once
// The manager of the team: the main player's team as the server reports it
// (the invitations 22/2, the join and leave results 22/5, the member
// records 22/42, states 22/40 and state icons 22/41, the loot rules
// 22/60-61), which the maps, the chat, the missions and the pop-up menus
// read; it keeps the team member window (1541), the members' team marks
// and the team signs in step with the team.
#include <cstdint>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

struct STEAMMEMBERINFO_FORDLG;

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
    int32_t IsLeader() const { return m_bInTeam ? m_bLeader : 0; }
    int32_t IsTeamFull() const { return m_nTotalMemberCount == kMaxMemberRecords ? 1 : 0; }
    int32_t IsTeamKind1() const { return m_nTeamKind == 1 ? 1 : 0; }
    // In a team and a member record carries exactly that name.
    bool IsSameTeam(const KBasicString& name) const;
    int32_t GetTeamKind() const { return m_nTeamKind; }
    // The members other than the main player (the id list's valid entries).
    int32_t GetMemberCount() const { return GetOtherMemberCount(); }
    bool IsTeamMember(uint64_t id) const;
    // Whether the pop-up menu offers the invitation to the team: not for
    // nobody or the main player; always outside a team; in a raid as the
    // raid's rules allow; never for a member; else only for the leader.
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
    // The main player joins (1) or leaves (0) the team: the team signs are
    // asked for on joining and cleared on leaving, the team marks follow.
    void SetJoinTeamState(int32_t inTeam);
    // Store a loot rule, announce it (system line) and tell the state
    // window; a type out of range (pick-up above 2, distribution above 4)
    // is logged and dropped (-1).
    int UpdatePickupType(uint8_t type);
    int UpdateDistributeType(uint8_t type);
    // The announcement of a loot rule: UI text 10008 (in a raid) or 10118
    // with 10125/10126 and the type's name; empty for an unnamed type.
    static KBasicString LootRuleText(bool distribution, uint8_t type);
    // 22/89: a member died (nonzero flag) or came back.
    void S2CDeadReviveMessage(uint8_t dead, uint64_t id);

    // The invitation kept by the question box (20 bytes as the box keeps
    // them: inviter value, the main player's id, the kind).
    struct STeamInvitationData {
        static constexpr size_t kBytes = 20;
        uint64_t qwInviter = 0;
        uint64_t qwOwnId = 0;
        uint8_t byKind = 0;
        void Pack(uint8_t (&out)[kBytes]) const;
        static bool Unpack(const void* data, int32_t size, STeamInvitationData& out);
    };
    // The answer 22/3 (24 bytes): 0 accept, 1 refuse, 2 cannot answer now.
    static int SendInvitationAnswer(uint8_t answer, const STeamInvitationData& invitation);
    // Why an invitation is answered without asking (0 ask; else the answer
    // 1 or 2), in the order the checks run.
    static uint8_t InvitationRefusal(const KBasicString& inviter);
    // The question text of an invitation kind (10121, 10123, 10122, else
    // 10117).
    static uint32_t InvitationQuestion(uint8_t kind);
    // The invitation box's answer (function code 0 only): Yes (8) accepts,
    // any other way of closing refuses; nothing once in a team (51015).
    static void ProcMessageBoxCallBack(void* owner, int32_t button, uint16_t wFuncCode, void* data, int32_t size);
    // No member is known any more.
    void ResetTeamData();
    // Clears every id-list entry equal to the id (22/62).
    void ForgetMemberId(uint64_t id);

    int32_t m_bInTeam = 0;
    int32_t m_bLeader = 0;
    int32_t m_nTeamKind = 0;
    // The member records the maps read, one per member index 0-4 as the
    // server numbers the members (the leader's index comes with them):
    // name, branch and object id; and the state of each,
    // by the same index: 128 alive, 129 dead, 130 and others no mark; the
    // position in server map coordinates (origin at the map's corner) and
    // the map id. Only the first m_nTotalMemberCount records are valid; the
    // places behind them are empty.
    static constexpr int32_t kMaxMemberRecords = 5;
    // The ids of the members other than the main player, in member-index
    // order; the first m_byOtherMemberCount entries are valid.
    static constexpr int32_t kMaxOtherMembers = kMaxMemberRecords - 1;
    struct SMemberInfo {
        KBasicString strName;
        uint8_t byBranch = 0;
        uint64_t qwUID = 0;
        uint16_t wMaxHP = 0;
        uint16_t wMaxMP = 0;
    };
    struct SMemberState {
        uint8_t byState = 0;
        float fX = 0.0f;
        float fY = 0.0f;
        int32_t nMapID = 0;
        uint16_t wHP = 0;
        uint16_t wMP = 0;
        uint8_t byLevel = 0;
        uint8_t byCareer = 0;
        uint8_t byDisplay = 0;
    };
    SMemberInfo m_aMemberInfo[kMaxMemberRecords];
    SMemberState m_aMemberState[kMaxMemberRecords];
    uint64_t m_aMemberIds[kMaxOtherMembers] = {};
    uint8_t m_byOtherMemberCount = 0;

    // The valid member records (m_nTotalMemberCount, kept within 0-5).
    int32_t GetMemberRecordCount() const { return std::clamp(m_nTotalMemberCount, 0, kMaxMemberRecords); }
    int32_t GetOtherMemberCount() const { return std::min<int32_t>(m_byOtherMemberCount, kMaxOtherMembers); }
    // The record of a member index, or null outside 0-4.
    const SMemberInfo* GetMemberInfo(int32_t index) const;
    const SMemberState* GetMemberState(int32_t index) const;
    // Stores the record of a member index; an index outside 0-4 is logged
    // and refused (false).
    bool SetMemberInfo(int32_t index, const SMemberInfo& info);
    bool SetMemberState(int32_t index, const SMemberState& state);
    // Empties both records of a member index (nothing outside 0-4).
    void ClearMemberRecord(int32_t index);
    // The team's size: 1-5 members, the main player included; the records
    // from the count on are emptied. Anything else is logged and refused.
    bool SetTotalMemberCount(int32_t count);
    // The id at a place of the id list, or 0 past the valid entries.
    uint64_t GetMemberId(int32_t place) const;
    // Replaces the id list: at most four ids, more are logged and left out;
    // the places behind them are cleared. Returns the ids kept.
    int32_t SetMemberIds(const uint64_t* ids, size_t count);
    int32_t SetMemberIds(std::initializer_list<uint64_t> ids) { return SetMemberIds(ids.begin(), ids.size()); }
    // The id list from the valid records in member-index order, the main
    // player's own record left out.
    void RebuildMemberIds();
    // The member record index of an id (0 the leader), or -1.
    int32_t FindMemberInfoIndex(uint64_t id) const;
    // The id's index in the member-id list, or -1.
    int32_t FindMemberIdIndex(uint64_t id) const;
    // Members present for a mission count: state bit 0x80 set, 0x02 clear.
    int32_t CountPresentMembers() const;
    uint8_t m_byPickupType = 2;      // item pick-up rule of the team, 0-2
    uint8_t m_byDistributeType = 3;  // loot distribution rule of the team, 0-4
    int32_t m_nTotalMemberCount = 0;  // the team's members, the main player included (0-5)
    int32_t m_bRefreshMarks = 0;      // the next 22/42 gives the members their team marks
    // The member index of the main player's own record (0xFF none), and
    // the leader's, as the last 22/42 named them.
    uint8_t m_byMainPlayerInfoIdx = 0xFF;
    uint8_t m_byLeaderIdx = 0;

    // The team member window's record of member index `index`; the level
    // text only for levels 1 to maxLevel.
    void BuildWindowRecord(int32_t index, int32_t leader, int32_t maxLevel, STEAMMEMBERINFO_FORDLG& out) const;

private:
    CTeamManager() = default;
    int RecvInvitation(CMessageReader& message);
    int RecvStates(CMessageReader& message);
    int RecvStateIcons(CMessageReader& message);
    int RecvTeamInfo(CMessageReader& message);
    void LeaveSteps(const STeamResult& result);
    void DismissSteps(const STeamResult& result);
    void ClearMarks(bool viaWindow);
};
