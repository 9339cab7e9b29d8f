/*
 * Keeps the client's picture of the raid in step with the server. ProcRecvRaidCommand takes a
 * sub-command with its payload, and the Recv methods check the length and write the result into
 * m_aTeams, which owns the member and info records by team. m_vecMembers is a flat copy of those
 * members, so a handler that changes them runs RebuildFlatList before it notifies the raid dialog.
 * SetJoinState is the one place that switches m_bInRaid, and it passes the new state to the pawn
 * marks, the dialog and the minimap. Invitations run the other way: RecvInvitation refuses at once
 * or opens a message box, and SendInvitationAnswer carries the reply back.
 */
#include "team/RAIDManager.h"

#include <algorithm>
#include <string>

#include "audio/SystemSoundManager.h"
#include "base/GamePlaySettings.h"
#include "base/KPlayerFace.h"
#include "base/MainPlayerHooks.h"
#include "base/PawnHooks.h"
#include "base/StringInfoManager.h"
#include "base/TeamMapHooks.h"
#include "base/TeamPanelHooks.h"
#include "base/TeamPawnHooks.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/ModifyManager.h"
#include "character/PlayerHeadInfo.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "mall/IBShopManager.h"
#include "team/KOrvanAllocateDlg.h"
#include "team/KOrvanRaidDlg.h"
#include "team/KOrvanTeamMemberDlg.h"
#include "team/TeamManager.h"
#include "ui/KWindowManager.h"

REGISTER_KSINGLETON(CRAIDManager);

namespace {

constexpr int32_t kRaidRaidLogCategory = 13;
constexpr int32_t kRaidHide = 1;
constexpr uint32_t kRaidYesNoBox = 24;

// Gives null while the window manager does not exist, so callers test the pointer before they use
// it.
template <class T>
T* RaidWindow(uint16_t kind) {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<T>(kind);
}

// Without a string manager the line is dropped and the calling handler carries on with its state
// changes.
void RaidShowLine(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}
void RaidShowLine(uint32_t id, const KBasicString& name) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id, name);
}
void RaidShowLine(uint32_t id, const KBasicString& first, const KBasicString& second) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id, first, second);
}

// Returns -1 so that a handler can log and reject in one return statement. RecvWholeRaid also
// calls it for its log line alone, when it skips a single entry.
int RaidDropBad(const char16_t* text, int32_t a = 0, int32_t b = 0) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, kRaidRaidLogCategory, text, a, b);
    return -1;
}

// Builds the value low byte first, so neither alignment nor host byte order matters: bytes 01 02
// followed by six zeros give 0x0201, or 513. The cast comes before the shift because shifts run up
// to 56 bits. The caller must have checked that 8 bytes are there.
uint64_t RaidU64At(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(p[i]) << (8 * i);
    return v;
}

// Reads up to the first zero unit or the end of the field, so a name that fills the field needs no
// terminator. The length is in 16-bit units: 17 units take 34 bytes, which the caller's size check
// has to cover.
KBasicString RaidNameAt(const uint8_t* p, size_t units) {
    std::u16string out;
    for (size_t i = 0; i < units; ++i) {
        const char16_t c = char16_t(p[2 * i] | (p[2 * i + 1] << 8));
        if (!c) break;
        out += c;
    }
    return KBasicString(std::u16string_view(out));
}

// The lookup takes the id as two halves, low 32 bits first. Id 0, a missing bridge or a failed
// lookup gives null, which RaidSetMark accepts, so members without a pawn here need no special
// case.
KPawnBase* RaidPawnById(uint64_t id) {
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    if (!bridge || id == 0 || bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1) return nullptr;
    return SPawnHooks::PawnOf(actor);
}

// An empty name is turned away before the lookup. That matters to ClearInfoMarks, since
// RecvTeamInfo assigns no name to an info record whose id matches no member.
KPawnBase* RaidPawnByName(const KBasicString& name) {
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    if (!bridge || name.IsEmpty() || bridge->FindKActor(name, &actor) != 1) return nullptr;
    return SPawnHooks::PawnOf(actor);
}

// With refresh set, the head display is rebuilt as well, provided the pawn's head info really is a
// CPlayerHeadInfo; otherwise the cast gives null and the step is skipped.
void RaidSetMark(KPawnBase* pawn, int32_t on, bool refresh = false) {
    if (!pawn) return;
    STeamPawnHooks::SetPartyMember(pawn, on);
    if (refresh)
        if (auto* head = dynamic_cast<CPlayerHeadInfo*>(STeamPawnHooks::HeadInfoOf(pawn))) head->UpdateHeadInfoData();
}

void RaidRefreshAll() {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || !CModifyManager::Exists()) return;
    for (int32_t t : {35, 37, 39}) CModifyManager::Instance()->RecvAllUpdateMessage(main.AsPawn(), t, 0);
}

void RaidUpdateStateMenu() {
    STeamPanelHooks::RefreshStateMenu();
}

// A hidden allocation dialog keeps its data; the clearing applies to one that is on screen.
void RaidClearShownAllocation() {
    if (auto* allocation = RaidWindow<KOrvanBufferDlgBase>(KOrvanAllocateDlg::kKind); allocation && !allocation->IsHidden())
        allocation->ClearData();
}

KBasicString RaidUIText(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

}  // namespace

// Returns 0 for a handled command and -1 for a payload of the wrong size. The reader is handed on
// without being advanced, so offsets in the Recv methods count from the same byte as p here.
int CRAIDManager::ProcRecvRaidCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    const size_t size = message.Remaining();
    // This also guards sub-command 45, which checks just an upper size limit and then reads p[0].
    // Sub-commands that use no payload, such as 1 and 50, still need at least one byte.
    if (size < 1) return -1;
    const uint8_t* p = message.Current();
    switch (byCmdType) {
    case 0: {
        if (size != 4) return -1;
        if (p[1]) {
            RaidShowLine(10000);
            SetJoinState(1);
        } else {
            RaidShowLine(10011);
        }
        if (CTeamManager::Exists()) {
            CTeamManager* team = CTeamManager::Instance();
            team->UpdatePickupType(team->m_byPickupType);
            team->UpdateDistributeType(team->m_byDistributeType);
        }
        // Both flags start as granted; sub-command 3 replaces them later with bits 0 and 1 of its
        // third byte.
        m_bInviteAuthority = m_bAuthority2 = 1;
        RaidRefreshAll();
        return 0;
    }
    case 1: {
        RaidShowLine(10001);
        // Read before SetJoinState(0), which resets m_bLeader; afterwards the test below could not
        // tell a former leader.
        const int32_t wasLeader = m_bLeader;
        SetJoinState(0);
        if (wasLeader) {
            CLogManager::Instance()->LogMessage(LOG_DEBUG, kRaidRaidLogCategory,
                                                u"ProcRecvRaidCommand() eRaid_Dismiss Legion Leader\n");
            RaidClearShownAllocation();
        }
        if (auto* raid = RaidWindow<KOrvanRaidDlg>(KOrvanRaidDlg::kKind)) raid->ShowWindow(kRaidHide, 0);
        RaidRefreshAll();
        return 0;
    }
    case 3:
        if (size != 4) return -1;
        // Two flags share one byte: a value of 2 gives m_bInviteAuthority 0 and m_bAuthority2 1.
        m_bInviteAuthority = p[2] & 1;
        m_bAuthority2 = (p[2] >> 1) & 1;
        return 0;
    case 6:
        // 72 bytes are a 4-byte head and two names of 34 bytes, at +4 and +38. A zero first byte
        // is accepted but shows nothing.
        if (size != 72) return -1;
        if (p[0]) RaidShowLine(10002, RaidNameAt(p + 4, 17), RaidNameAt(p + 38, 17));
        return 0;
    case 20: {
        const int result = RecvWholeRaid(message);
        // A rejected packet returns its error without triggering the refresh.
        if (result == 0) RaidRefreshAll();
        return result;
    }
    case 21: {
        const int result = RecvTeamInfo(message);
        if (result == 0) RaidRefreshAll();
        return result;
    }
    case 22: return RecvMemberFlags(message);
    case 42: return RecvInvitation(message);
    case 44: {
        // 38 bytes are the 4-byte head plus one 34-byte name.
        if (size != 38) return -1;
        SRaidResult result;
        result.byResult = p[1];
        result.byDistributeType = p[2];
        result.byPickupType = p[3];
        result.strName = RaidNameAt(p + 4, 17);
        RaidResult(result);
        return 0;
    }
    case 45:
        if (size > 4) return -1;
        if (auto* raid = RaidWindow<KOrvanRaidDlg>(KOrvanRaidDlg::kKind)) raid->CancelGetTeamInfo(p[0]);
        return 0;
    case 50: RaidShowLine(51215); return 0;
    case 51: RaidShowLine(51216); return 0;
    case 52: RaidShowLine(51217); return 0;
    case 53: RaidShowLine(51218); return 0;
    default:
        return GameMessageReceivers::ReportUnknownSubCommand(eUnknownSub_LogLine,
                                                             u"ProcRecvRaidCommand() ERAID_COMMAND=", byCmdType);
    }
    K_GUARD_END(u"CRAIDManager::ProcRecvRaidCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_RAID, CRAIDManager, ProcRecvRaidCommand);

// The marks are found through the member ids, so they have to come off before the records are
// freed. m_vecMembers is not touched here; the caller rebuilds it once the new members are in.
void CRAIDManager::ClearTeams() {
    K_GUARD_BEGIN
    for (SRaidTeam& team : m_aTeams) {
        for (const auto& member : team.vecMembers) RaidSetMark(RaidPawnById(member->qwId), 0);
        team.vecMembers.clear();
    }
    K_GUARD_END(u"CRAIDManager::ClearTeams")
}

void CRAIDManager::RebuildFlatList() {
    K_GUARD_BEGIN
    m_vecMembers.clear();
    // Entries come out in team order, then in member order within the team. The second value is
    // bit 1 of the flags: 0x02 gives 1, 0x05 gives 0.
    for (int32_t t = 0; t < kTeams; ++t)
        for (const auto& member : m_aTeams[t].vecMembers)
            m_vecMembers.push_back(SRAIDMember{member->qwId, uint8_t((member->byFlags >> 1) & 1), uint8_t(t), member->byFlags});
    K_GUARD_END(u"CRAIDManager::RebuildFlatList")
}

// 23/20: +0 n, from +4 n 48-byte entries.
int CRAIDManager::RecvWholeRaid(CMessageReader& message) {
    K_GUARD_BEGIN
    const uint8_t* p = message.Current();
    const size_t size = message.Remaining();
    // The upper limit of 2404 bytes is the 4-byte head plus 50 entries of 48 bytes.
    if (size < 1 || size > kMaxWholeRaidBytes)
        return RaidDropBad(u"ProcRecvRaidCommand() eRaid_AllMemberInfo length %d outside 1-2404; dropped\n", int32_t(size));
    const size_t n = p[0];
    // Keeps the entry reads below inside the payload: 3 members need 4 + 144 = 148 bytes, and
    // extra bytes are tolerated. A payload of 1 to 3 bytes passes the check above but fails here,
    // even with a count of 0.
    if (size < 4 + kMemberEntryBytes * n)
        return RaidDropBad(u"ProcRecvRaidCommand() eRaid_AllMemberInfo %d members past %d bytes; dropped\n", int32_t(n),
                       int32_t(size));
    if (!m_bInRaid) SetJoinState(1);
    // Has to run before the loop: clearing later would strip the marks from members who are in
    // both the old and the new list.
    ClearTeams();
    const uint64_t own = SMainPlayerHooks::ServerObjectId();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* e = p + 4 + kMemberEntryBytes * i;
        // The id fills bytes 0 to 7 and the name 8 to 41, then come five single bytes, the team
        // last. A bad team index costs this entry alone, while the rest of the list is still
        // taken.
        const uint8_t team = e[46];
        if (team >= kTeams) {
            RaidDropBad(u"ProcRecvRaidCommand() eRaid_AllMemberInfo entry %d in team %d skipped\n", int32_t(i), int32_t(team));
            continue;
        }
        auto member = std::make_unique<SRaidMemberInfo>();
        member->qwId = RaidU64At(e);
        member->strName = RaidNameAt(e + 8, 17);
        member->byLevel = e[42];
        member->byRace = e[43];
        member->byCareer = e[44];
        member->byFlags = e[45];
        // Bit 0 marks the leader. m_RaidLeader is a copy, so it outlives the record when
        // ClearTeams frees it, and it has to be taken before the record is moved into its team.
        if (member->byFlags & 1) {
            m_bLeader = member->qwId == own ? 1 : 0;
            m_RaidLeader = *member;
        }
        RaidSetMark(RaidPawnById(member->qwId), 1);
        m_aTeams[team].vecMembers.push_back(std::move(member));
    }
    RebuildFlatList();
    if (auto* raid = RaidWindow<KOrvanRaidDlg>(KOrvanRaidDlg::kKind)) raid->SetNeedRefresh();
    RaidUpdateStateMenu();
    return 0;
    K_GUARD_END(u"CRAIDManager::RecvWholeRaid")
}

// 23/21: +0 n, from +4 n 12-byte entries grouped by team.
int CRAIDManager::RecvTeamInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    const uint8_t* p = message.Current();
    const size_t size = message.Remaining();
    // 604 bytes are the 4-byte head plus 50 entries of 12 bytes.
    if (size < 1 || size > kMaxTeamInfoBytes)
        return RaidDropBad(u"ProcRecvRaidCommand() eRaid_TeamInfoNotify length %d outside 1-604; dropped\n", int32_t(size));
    const size_t n = p[0];
    if (size < 4 + kInfoEntryBytes * n)
        return RaidDropBad(u"ProcRecvRaidCommand() eRaid_TeamInfoNotify %d entries past %d bytes; dropped\n", int32_t(n),
                       int32_t(size));
    // Team indexes are checked in a pass of their own before anything is cleared, so a bad packet
    // leaves the previous info in place. This is stricter than RecvWholeRaid, which skips single
    // entries.
    for (size_t i = 0; i < n; ++i)
        if (p[4 + kInfoEntryBytes * i + 10] >= kTeams)
            return RaidDropBad(u"error!! eRaid_TeamInfoNotify.. team %d; dropped\n", int32_t(p[4 + kInfoEntryBytes * i + 10]));
    // Teams that do not occur in this packet end up with no info and bInfoPresent at 0.
    for (SRaidTeam& team : m_aTeams) {
        team.vecInfo.clear();
        team.bInfoPresent = 0;
    }
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* e = p + 4 + kInfoEntryBytes * i;
        SRaidTeam& team = m_aTeams[e[10]];
        team.bInfoPresent = 1;
        auto info = std::make_unique<SRaidTeamInfo>();
        info->qwId = RaidU64At(e);
        info->byHP = e[8];
        info->byMP = e[9];
        // The packet carries no name or position, so both come from the member with the same id.
        // The member list must therefore already be there; without a match the record is still
        // stored, with neither field filled in.
        for (size_t k = 0; k < team.vecMembers.size(); ++k)
            if (team.vecMembers[k]->qwId == info->qwId) {
                info->nMemberPos = int32_t(k);
                info->strName = team.vecMembers[k]->strName;
                break;
            }
        team.vecInfo.push_back(std::move(info));
    }
    if (auto* raid = RaidWindow<KOrvanRaidDlg>(KOrvanRaidDlg::kKind)) raid->NotifyNeedGetTeamInfo();
    return 0;
    K_GUARD_END(u"CRAIDManager::RecvTeamInfo")
}

// 23/22: +1 team, +2 flag bits, +3 set or clear, +4 the member's id.
int CRAIDManager::RecvMemberFlags(CMessageReader& message) {
    K_GUARD_BEGIN
    const uint8_t* p = message.Current();
    // Exactly 12 bytes: four single bytes and the 8-byte id.
    if (message.Remaining() != 12) return -1;
    const uint8_t teamIndex = p[1], bits = p[2], set = p[3];
    if (teamIndex >= kTeams) return RaidDropBad(u"error!! eRaid_UpdateMemberState.. team %d; dropped\n", int32_t(teamIndex));
    const uint64_t id = RaidU64At(p + 4);
    const uint64_t own = SMainPlayerHooks::ServerObjectId();
    SRaidTeam& team = m_aTeams[teamIndex];
    for (size_t k = 0; k < team.vecMembers.size(); ++k) {
        SRaidMemberInfo& member = *team.vecMembers[k];
        if (member.qwId != id) continue;
        // Just the bits named in the packet change: flags 0x05 with bits 0x01 become 0x04 on a
        // clear, and 0x05 with bits 0x02 become 0x07 on a set.
        if (set)
            member.byFlags |= bits;
        else
            member.byFlags &= uint8_t(~bits);
        // Setting the bit on somebody else also drops m_bLeader here, so handing over the lead
        // needs no separate clear for the main player.
        if (bits & 1) {
            // A clear only takes the mark from the main player himself.
            if (set)
                m_bLeader = id == own ? 1 : 0;
            else if (id == own)
                m_bLeader = 0;
        }
        // Tests the flags as they now stand, not the bits received. A member with bit 0 or 1 goes
        // to the front and the others keep their order: A, B, C with C flagged becomes C, A, B.
        if (member.byFlags & 3) {
            // Ownership is taken out first, because erasing the slot would otherwise free the
            // record. The object itself stays put, so the member reference remains valid.
            std::unique_ptr<SRaidMemberInfo> moved = std::move(team.vecMembers[k]);
            team.vecMembers.erase(team.vecMembers.begin() + std::ptrdiff_t(k));
            team.vecMembers.insert(team.vecMembers.begin(), std::move(moved));
            // The move shifts positions, so nMemberPos is worked out again by id; in the example C
            // goes from 2 to 0 and A from 0 to 1.
            for (const auto& info : team.vecInfo)
                for (size_t j = 0; j < team.vecMembers.size(); ++j)
                    if (team.vecMembers[j]->qwId == info->qwId) info->nMemberPos = int32_t(j);
        }
        // Takes the leader copy again after the flags have changed. front() is valid because the
        // loop body runs only for a team with members.
        if (team.vecMembers.front()->qwId == id && (team.vecMembers.front()->byFlags & 1))
            m_RaidLeader = *team.vecMembers.front();
        // The order may have changed under k, so the search ends with the first match.
        break;
    }
    RebuildFlatList();
    if (auto* raid = RaidWindow<KOrvanRaidDlg>(KOrvanRaidDlg::kKind)) {
        raid->NotifyNeedGetMemberState(teamIndex, id);
        raid->SetNeedRefresh();
    }
    RaidUpdateStateMenu();
    return 0;
    K_GUARD_END(u"CRAIDManager::RecvMemberFlags")
}

// 23/42: +2 the inviter's name, +36 the inviter value.
int CRAIDManager::RecvInvitation(CMessageReader& message) {
    // 44 bytes are 2 leading bytes, the 34-byte name and the 8-byte inviter value.
    K_GUARD_BEGIN
    if (message.Remaining() != 44) return -1;
    const uint8_t* p = message.Current();
    const KBasicString inviter = RaidNameAt(p + 2, 17);
    const uint64_t value = RaidU64At(p + 36);
    const uint64_t own = SMainPlayerHooks::ServerObjectId();
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // Zero means the player gets asked. The first matching test decides, so a blacklisted name is
    // answered with 1 even when a 2 would apply as well. The test of main comes before the calls
    // that use it.
    uint8_t refusal = 0;
    const SGamePlaySettings* settings = GamePlaySettings();
    if (SMainPlayerHooks::IsBlackListedName(inviter))
        refusal = 1;
    else if (!main || !main.CheckIsLegalCommand(19))
        refusal = 2;
    else if (settings && settings->GetInterfaceOption(SGamePlaySettings::eIO_NoTeamInvite))
        refusal = 1;
    else if (main.IsMessageBoxEngaged())
        refusal = 2;
    else if (!CIBShopManager::IsHideIBShopDlg())
        refusal = 2;
    // A refusal is answered without showing a box; the result is -1 only if sending fails.
    if (refusal) return SendInvitationAnswer(refusal, value, own) < 0 ? -1 : 0;
    main.SetMessageBoxPending(1);
    if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(31);
    // The message carries no kind: the question for any other kind.
    CTeamManager::STeamInvitationData invitation;
    // The callback receives nothing but the box's data, so both ids needed for the answer are
    // packed into it and unpacked there.
    invitation.qwInviter = value;
    invitation.qwOwnId = own;
    uint8_t data[CTeamManager::STeamInvitationData::kBytes];
    invitation.Pack(data);
    KBasicString text = inviter;
    text += RaidUIText(CTeamManager::InvitationQuestion(0));
    if (KWindowManager::Exists())
        KWindowManager::Instance()->MessageBox(&text, kRaidYesNoBox, this, &CRAIDManager::ProcMessageBoxCallBack, 4, 4, 1, 1,
                                               0, 1, data, int32_t(sizeof data), 0.0f, 0, 1, 1);
    return 0;
    K_GUARD_END(u"CRAIDManager::RecvInvitation")
}

void CRAIDManager::ProcMessageBoxCallBack(void*, int32_t button, uint16_t wFuncCode, void* data, int32_t size) {
    K_GUARD_BEGIN
    if (wFuncCode != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kRaidRaidLogCategory, u"ProcMessageBoxCallBack() wFuncCode=%d\n",
                                            int32_t(wFuncCode));
        return;
    }
    // Done before the returns below, so the pending state is lifted even when no answer is sent.
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    // The player may have joined a raid while the box was open; the question is then void and a
    // line is shown instead.
    if (CRAIDManager::Exists() && CRAIDManager::Instance()->IsInRaid()) {
        RaidShowLine(51220);
        return;
    }
    CTeamManager::STeamInvitationData invitation;
    if (!CTeamManager::STeamInvitationData::Unpack(data, size, invitation)) return;
    // Button 8 sends 0. Other buttons send 1, the same code RecvInvitation uses for a blacklisted
    // inviter.
    SendInvitationAnswer(button == 8 ? 0 : 1, invitation.qwInviter, invitation.qwOwnId);
    K_GUARD_END(u"CRAIDManager::ProcMessageBoxCallBack")
}

// Leaving takes the marks off but keeps the records in m_aTeams. Joining marks the main player
// alone; the other members get their marks from RecvWholeRaid or a join result.
void CRAIDManager::SetJoinState(int32_t inRaid) {
    K_GUARD_BEGIN
    m_bInRaid = inRaid ? 1 : 0;
    if (!m_bInRaid) {
        m_bLeader = 0;
        for (const SRaidTeam& team : m_aTeams)
            for (const auto& member : team.vecMembers) RaidSetMark(RaidPawnById(member->qwId), 0);
    } else if (KPawnBase* main = KPlayerFace::MainPlayer().AsPawn()) {
        STeamPawnHooks::SetPartyMember(main, 1);
    }
    if (auto* raid = RaidWindow<KOrvanRaidDlg>(KOrvanRaidDlg::kKind)) raid->EnableRaid(m_bInRaid);
    STeamMapHooks::EnableMinimapRaid(m_bInRaid);
    RaidUpdateStateMenu();
    K_GUARD_END(u"CRAIDManager::SetJoinState")
}

// Works only while m_bInRaid is set, so it has no effect after SetJoinState(0). That is why the
// branch for the player's own leaving calls ClearInfoMarks directly.
void CRAIDManager::LeaveUpdateOtherPlayerHeadInfo() {
    K_GUARD_BEGIN
    if (m_bInRaid) ClearInfoMarks();
    K_GUARD_END(u"CRAIDManager::LeaveUpdateOtherPlayerHeadInfo")
}

// Goes through the info records by name and redraws the heads, whereas SetJoinState goes through
// the member records by id and does not.
void CRAIDManager::ClearInfoMarks() {
    K_GUARD_BEGIN
    for (const SRaidTeam& team : m_aTeams)
        for (const auto& info : team.vecInfo) RaidSetMark(RaidPawnByName(info->strName), 0, true);
    K_GUARD_END(u"CRAIDManager::ClearInfoMarks")
}

// The result is stored before it is looked at, so codes that are merely logged are kept too.
void CRAIDManager::RaidResult(const SRaidResult& result) {
    K_GUARD_BEGIN
    m_vecResults.push_back(result);
    CTeamManager* team = CTeamManager::Exists() ? CTeamManager::Instance() : nullptr;
    struct SLine {
        uint8_t code;
        uint32_t id;
        bool named;
    };
    static constexpr SLine kLines[] = {{2, 51202, false},  {3, 51203, true},   {4, 51204, false}, {5, 51205, false},
                                       {6, 51017, false},  {7, 51207, true},   {9, 51209, true},  {10, 51213, false},
                                       {12, 51214, true},  {13, 51219, false}, {14, 1244, true},  {15, 51221, true},
                                       {16, 51018, false}, {17, 51040, false}};
    switch (result.byResult) {
    case 0:
        // The team is switched to joined before its pickup and distribute types are set from the
        // result.
        if (team && !team->IsInTeam()) team->SetJoinTeamState(1);
        if (team) {
            team->UpdatePickupType(result.byPickupType);
            team->UpdateDistributeType(result.byDistributeType);
        }
        SetJoinState(1);
        if (!m_bLeader) {
            CLogManager::Instance()->LogMessage(
                LOG_DEBUG, kRaidRaidLogCategory, u"ProcRecvRaidCommand() eRaid_Invitation_FirstJoinOK -> Not the League Leader\n");
            RaidClearShownAllocation();
        }
        return;
    // The result carries a name but no id, so the pawn is looked up by name.
    case 1:
        RaidShowLine(51201, result.strName);
        RaidSetMark(RaidPawnByName(result.strName), 1);
        return;
    case 11: {
        RaidShowLine(51211, result.strName);
        const KPlayerFace main = KPlayerFace::MainPlayer();
        // The same code reports the player's own leaving and that of others; the name tells them
        // apart. For another member only that pawn's mark goes.
        if (main && main.GetName() == result.strName) {
            SetJoinState(0);
            if (auto* window = RaidWindow<KOrvanTeamMemberDlg>(KOrvanTeamMemberDlg::kKind)) window->ShowWindow(kRaidHide, 0);
            // The marks go with the records the team panels still hold.
            ClearInfoMarks();
        } else {
            RaidSetMark(RaidPawnByName(result.strName), 0, true);
        }
        return;
    }
    case 20:
        RaidShowLine(51212);
        LeaveUpdateOtherPlayerHeadInfo();
        return;
    default:
        for (const SLine& line : kLines) {
            if (line.code != result.byResult) continue;
            if (line.named)
                RaidShowLine(line.id, result.strName);
            else
                RaidShowLine(line.id);
            return;
        }
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kRaidRaidLogCategory, u"pResult->byResult = %d\n",
                                            int32_t(result.byResult));
        return;
    }
    K_GUARD_END(u"CRAIDManager::RaidResult")
}

// One of id and name is enough, and a match on either with a current member rules the invitation
// out. After that the answer depends on the main player leading the raid.
bool CRAIDManager::CanInvitation(uint64_t id, const KBasicString& name) const {
    K_GUARD_BEGIN
    if (id == 0 && name.IsEmpty()) return false;
    if (id == SMainPlayerHooks::ServerObjectId()) return false;
    if (IsSameRAID(id) || IsSameRAID(name)) return false;
    return IsRaidLeader();
    K_GUARD_END(u"CRAIDManager::CanInvitation")
}

bool CRAIDManager::IsSameRAID(const KBasicString& name) const {
    // An empty name is turned away first, or it would match a member whose name field arrived
    // empty.
    K_GUARD_BEGIN
    if (name.IsEmpty()) return false;
    for (const SRaidTeam& team : m_aTeams)
        for (const auto& member : team.vecMembers)
            if (member->strName == name) return true;
    return false;
    K_GUARD_END(u"CRAIDManager::IsSameRAID")
}

// The record stays owned by m_aTeams. The pointer survives the reordering in RecvMemberFlags but
// not ClearTeams, so it must not be kept across a new member list.
const SRaidMemberInfo* CRAIDManager::GetMemberInfo1(uint64_t id) const {
    K_GUARD_BEGIN
    for (const SRaidTeam& team : m_aTeams)
        for (const auto& member : team.vecMembers)
            if (member->qwId == id) return member.get();
    return nullptr;
    K_GUARD_END(u"CRAIDManager::GetMemberInfo1")
}

// Counts from the flat list, so it reflects the last RebuildFlatList. A state with bit 3 set is
// left out: 0x07 counts, 0x08 does not.
int32_t CRAIDManager::CountPresentMembers() const {
    K_GUARD_BEGIN
    int32_t count = 0;
    for (const SRAIDMember& member : m_vecMembers)
        if (member.m_byTeamIndex < 10 && !(member.m_byState & 0x08u) && member.m_byState != 0xFFu) ++count;
    return count;
    K_GUARD_END(u"CRAIDManager::CountPresentMembers")
}

// The body is 20 bytes: the answer, three zeros that bring the inviter value to +4, and the
// player's own id at +12. The inviter value goes back just as the invitation brought it.
int CRAIDManager::SendInvitationAnswer(uint8_t answer, uint64_t inviter, uint64_t ownId) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 2, 23, 43);
    message.WriteU8(answer);
    message.WriteZeros(3);
    message.WriteU64(inviter);
    message.WriteU64(ownId);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CRAIDManager::SendInvitationAnswer")
}
