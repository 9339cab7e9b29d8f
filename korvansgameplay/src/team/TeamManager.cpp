/*
 * Keeps the main player's team in step with the server: command messages come in through
 * ProcRecvTeamCommand, which checks their size and hands them to one receiver per command. Results
 * of joining, leaving and dismissing switch the in-team state, while 22/42 fills the member
 * records and 22/40 and 22/41 fill states and state icons. Those three do nothing until a join
 * result has set m_bInTeam. Records are indexed with the main player among them, whereas the id
 * list and the member window leave that player out, so the two numberings differ. Leaving undoes
 * marks and windows first and empties the records last.
 */
#include "team/TeamManager.h"

#include "base/MainPlayerHooks.h"
#include "base/MiniGameHooks.h"
#include "base/PawnHooks.h"
#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "core/LogManager.h"
#include "team/RAIDManager.h"
#include "team/TeamMessages.h"

#include "audio/SystemSoundManager.h"
#include "base/GamePlaySettings.h"
#include "base/KPlayerFace.h"
#include "base/SysFunctionManager.h"
#include "base/TeamPanelHooks.h"
#include "base/TeamPawnHooks.h"
#include "bridge/GameClientBridge.h"
#include "character/CareerManager.h"
#include "character/ModifyManager.h"
#include "character/PlayerHeadInfo.h"
#include "core/KException.h"
#include "mall/IBShopManager.h"
#include "team/KOrvanBufferDlgBase.h"
#include "team/KOrvanTeamMemberDlg.h"
#include "team/TeamSignManager.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

REGISTER_KSINGLETON(CTeamManager);

namespace {

constexpr int32_t kTeamLogCategory = 13;

void TeamShowLine(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}
void TeamShowLine(uint32_t id, const KBasicString& name) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id, name);
}

// The line of each result code that only says something: the string id
// and whether the name goes into it (0 ends the table).
struct STeamResultLine {
    uint8_t code;
    uint32_t id;
    bool named;
};
constexpr STeamResultLine kTeamResultLines[] = {{2, 51002, false},  {4, 51004, false},  {5, 51017, false},  {6, 51006, true},
                                        {8, 51014, false},  {9, 51008, true},   {21, 51012, false}, {22, 51013, true},
                                        {23, 1244, true},   {24, 51018, false}, {25, 51222, false}, {26, 51223, false},
                                        {27, 51224, false}, {28, 25031, false}, {29, 51040, false}};

KBasicString TeamNameOf(const std::u16string& text) { return KBasicString(std::u16string_view(text)); }

}  // namespace

namespace {

constexpr uint16_t kTeamAllocationWindowKind = 772;
constexpr int32_t kTeamShowWithFocus = 0x12;
constexpr int32_t kTeamHide = 1;
constexpr uint32_t kTeamYesNoBox = 24;
constexpr int32_t kTeamInviteSound = 31;
// This is the two bits 0x80 and 0x02 together; CountPresentMembers tests the same bits one by one.
constexpr uint8_t kTeamAbsent = 0x82;

KPlayerFace TeamMainPlayer() { return KPlayerFace::MainPlayer(); }

// The result is null both without a window manager and when the dialog is not found, so callers
// test it before use.
KOrvanTeamMemberDlg* TeamMemberWindow() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanTeamMemberDlg>(KOrvanTeamMemberDlg::kKind);
}

KOrvanBufferDlgBase* TeamAllocationWindow() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanBufferDlgBase>(kTeamAllocationWindowKind);
}

// The bridge takes the id as two 32-bit halves, low half first: 0x0000000200000005 is looked up as
// 5 and 2. An id of 0, which marks an empty place in the id list, gives null without a lookup.
KPawnBase* TeamPawnById(uint64_t id) {
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    if (!bridge || id == 0 || bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1) return nullptr;
    return SPawnHooks::PawnOf(actor);
}

KPawnBase* TeamPawnByName(const KBasicString& name) {
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    if (!bridge || name.IsEmpty() || bridge->FindKActor(name, &actor) != 1) return nullptr;
    return SPawnHooks::PawnOf(actor);
}

void TeamRefreshHeadInfo(KPawnBase* pawn) {
    if (!pawn) return;
    // The head info comes back as a more general type; the cast gives null for a pawn with none or
    // with another kind, and the refresh is then skipped.
    if (auto* head = dynamic_cast<CPlayerHeadInfo*>(STeamPawnHooks::HeadInfoOf(pawn))) head->UpdateHeadInfoData();
}

// A null pawn is accepted, so the result of a lookup by id or name can be passed straight in even
// when that member has no actor here.
void TeamSetMark(KPawnBase* pawn, int32_t on, bool refresh = false) {
    if (!pawn) return;
    STeamPawnHooks::SetPartyMember(pawn, on);
    if (refresh) TeamRefreshHeadInfo(pawn);
}

// Without a string manager the text is empty, and callers that append it or use it as a format
// then go on with an empty string.
KBasicString TeamUIText(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

void TeamClearAllocationWindow() {
    if (KOrvanBufferDlgBase* window = TeamAllocationWindow()) window->ClearData();
}

void TeamRefreshAll() {
    if (const KPlayerFace main = TeamMainPlayer(); main && CModifyManager::Exists())
        CModifyManager::Instance()->RecvAllUpdateMessage(main.AsPawn(), 34, 0);
}

// Returns -1 so that a receiver can log and reject a message in a single return statement. Callers
// that answer with a bool, such as SetMemberInfo, ignore the value.
int TeamDropBad(const char16_t* text, int32_t a = 0, int32_t b = 0, int32_t c = 0) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, kTeamLogCategory, text, a, b, c);
    return -1;
}

// The team checks' own lines, at their own level, with the message dropped.
int TeamDropAt(int level, const char16_t* text, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
    CLogManager::Instance()->LogMessage(level, kTeamLogCategory, text, a, b, c, d);
    return -1;
}

// The main player's team id, which the range checks' lines name.
int32_t TeamMainPlayerTeamId() {
    return int32_t(TeamMainPlayer().GetTeamID());
}

// Puts the id together byte by byte, lowest first, so neither the alignment of p nor the byte
// order of the machine matters. The bytes 01 02 followed by six zeros give 0x0201, which is 513.
// Eight bytes must be readable at p.
uint64_t TeamU64At(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(p[i]) << (8 * i);
    return v;
}

// The text of up to `units` UTF-16 units at p, to its terminator.
KBasicString TeamNameAt(const uint8_t* p, size_t units) {
    std::u16string out;
    for (size_t i = 0; i < units; ++i) {
        const char16_t c = char16_t(p[2 * i] | (p[2 * i + 1] << 8));
        if (!c) break;
        out += c;
    }
    return KBasicString(std::u16string_view(out));
}

}  // namespace

// The layout is the inviter's id in bytes 0 to 7, the own id in 8 to 15, the kind in 16 and three
// zero bytes, low bytes first. Unpack reads the same offsets, so the two have to change together.
void CTeamManager::STeamInvitationData::Pack(uint8_t (&out)[kBytes]) const {
    K_GUARD_BEGIN
    for (int i = 0; i < 8; ++i) out[i] = uint8_t(qwInviter >> (8 * i));
    for (int i = 0; i < 8; ++i) out[8 + i] = uint8_t(qwOwnId >> (8 * i));
    out[16] = byKind;
    out[17] = out[18] = out[19] = 0;
    K_GUARD_END(u"STeamInvitationData::Pack")
}

// Anything but exactly kBytes of data is refused before out is touched, so a false result leaves
// the caller's record as it was.
bool CTeamManager::STeamInvitationData::Unpack(const void* data, int32_t size, STeamInvitationData& out) {
    K_GUARD_BEGIN
    if (!data || size != int32_t(kBytes)) return false;
    const auto* p = static_cast<const uint8_t*>(data);
    out.qwInviter = TeamU64At(p);
    out.qwOwnId = TeamU64At(p + 8);
    out.byKind = p[16];
    return true;
    K_GUARD_END(u"STeamInvitationData::Unpack")
}

// The answer is 0 when the player pressed button 8, 1 for another button, or the code from
// InvitationRefusal when no box was shown. The result is -1 if sending failed, else 0.
int CTeamManager::SendInvitationAnswer(uint8_t answer, const STeamInvitationData& invitation) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 2, 22, 3);
    message.WriteU8(answer);
    message.WriteU8(invitation.byKind);
    // Answer and kind take two bytes; the two zeros bring the inviter's id to offset 4 of the body
    // and the own id to offset 12.
    message.WriteZeros(2);
    message.WriteU64(invitation.qwInviter);
    message.WriteU64(invitation.qwOwnId);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CTeamManager::SendInvitationAnswer")
}

// Returns 0 when the player may be asked; any other value goes back to the inviter unchanged. The
// block list and the no-invitation option give 1, while being busy with a mini game, a message box
// or the shop, or not being able to take the command, gives 2. The first match wins, so a blocked
// inviter gets 1 even during a mini game.
uint8_t CTeamManager::InvitationRefusal(const KBasicString& inviter) {
    K_GUARD_BEGIN
    const KPlayerFace main = TeamMainPlayer();
    if (SMainPlayerHooks::IsBlackListedName(inviter)) return 1;
    if (SMiniGameHooks::PlayingMiniGame()) return 2;
    // The main player is tested before its methods are used here and below, so a missing one also
    // counts as busy.
    if (!main || !main.CheckIsLegalCommand(19)) return 2;
    const SGamePlaySettings* settings = GamePlaySettings();
    if (settings && settings->GetInterfaceOption(SGamePlaySettings::eIO_NoTeamInvite)) return 1;
    if (main.IsMessageBoxEngaged()) return 2;
    if (!CIBShopManager::IsHideIBShopDlg()) return 2;
    return 0;
    K_GUARD_END(u"CTeamManager::InvitationRefusal")
}

uint32_t CTeamManager::InvitationQuestion(uint8_t kind) {
    switch (kind) {
    case 1: return 10121;
    case 3: return 10123;
    case 4: return 10122;
    default: return 10117;
    }
}

// The 44 bytes are a name field of 17 units (34 bytes), the kind at 34, a byte that is not read,
// and the inviter's id at 36 to 43. The exact size test is what makes the fixed offsets below
// readable.
int CTeamManager::RecvInvitation(CMessageReader& message) {
    K_GUARD_BEGIN
    if (message.Remaining() != 44) return -1;
    const uint8_t* p = message.Current();
    const KBasicString inviter = TeamNameAt(p, 17);
    STeamInvitationData invitation;
    invitation.qwInviter = TeamU64At(p + 36);
    invitation.qwOwnId = SMainPlayerHooks::ServerObjectId();
    invitation.byKind = p[34];
    // A refusal is answered at once and still returns 0, because the message itself was handled
    // properly.
    if (const uint8_t refusal = InvitationRefusal(inviter)) {
        SendInvitationAnswer(refusal, invitation);
        return 0;
    }
    // The pending mark stays set while the question is open; ProcMessageBoxCallBack takes it back
    // once the player has answered.
    TeamMainPlayer().SetMessageBoxPending(1);
    if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(kTeamInviteSound);
    KBasicString text = inviter;
    text += TeamUIText(InvitationQuestion(invitation.byKind));
    uint8_t data[STeamInvitationData::kBytes];
    // The invitation travels with the box as plain bytes and comes back to the callback, so
    // several invitations would not share one stored record in the manager.
    invitation.Pack(data);
    if (KWindowManager::Exists())
        KWindowManager::Instance()->MessageBox(&text, kTeamYesNoBox, this, &CTeamManager::ProcMessageBoxCallBack, 4, 4, 1, 1,
                                               0, 1, data, int32_t(sizeof data), 0.0f, 0, 1, 1);
    return 0;
    K_GUARD_END(u"CTeamManager::RecvInvitation")
}

// Ends the question that RecvInvitation opened. Function codes other than 0 are ignored, so they
// neither clear the pending mark nor send an answer.
void CTeamManager::ProcMessageBoxCallBack(void*, int32_t button, uint16_t wFuncCode, void* data, int32_t size) {
    K_GUARD_BEGIN
    if (wFuncCode != 0) return;
    if (const KPlayerFace main = TeamMainPlayer()) main.SetMessageBoxPending(0);
    // The player may have joined a team while the box was open. The stale invitation then gets a
    // line on the screen and no answer is sent.
    if (CTeamManager::Exists() && CTeamManager::Instance()->IsInTeam()) {
        TeamShowLine(51015);
        return;
    }
    STeamInvitationData invitation;
    if (!STeamInvitationData::Unpack(data, size, invitation)) return;
    SendInvitationAnswer(button == 8 ? 0 : 1, invitation);
    K_GUARD_END(u"CTeamManager::ProcMessageBoxCallBack")
}

// Joins the fixed data from 22/42 with the changing data from 22/40 into one line for the window.
// An index outside the records leaves out blank, since it is reset first. The leader flag comes
// from the caller because neither record holds it.
void CTeamManager::BuildWindowRecord(int32_t index, int32_t leader, int32_t maxLevel, STEAMMEMBERINFO_FORDLG& out) const {
    K_GUARD_BEGIN
    out = STEAMMEMBERINFO_FORDLG{};
    if (index < 0 || index >= kMaxMemberRecords) return;
    const SMemberInfo& info = m_aMemberInfo[index];
    const SMemberState& state = m_aMemberState[index];
    // A level of 0, as in an emptied record, or one above maxLevel leaves the level text empty.
    if (state.byLevel >= 1 && state.byLevel <= maxLevel) {
        KBasicString level;
        level.sprintf(u"%d", int32_t(state.byLevel));
        if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(6553, &out.strLevel);
        out.strLevel += level;
    }
    if (state.byCareer != 0 && CCareerManager::Exists()) {
        const KBasicString& career = CCareerManager::Instance()->GetCareerName(state.byCareer);
        // The career manager answers an unknown career with this literal text, which is filtered
        // out here so that it does not reach the window.
        if (career != KBasicString(u"No Such Career")) out.strCareer = career;
    }
    out.strName = info.strName;
    if (state.byState != kTeamAbsent) out.strLine.sprintf(TeamUIText(8063).c_str(), int32_t(info.byBranch));
    out.wHP = state.wHP;
    out.wMaxHP = info.wMaxHP;
    out.wMP = state.wMP;
    out.wMaxMP = info.wMaxMP;
    out.qwUID = info.qwUID;
    out.byState = state.byState;
    out.nLeader = leader;
    out.nDNAKey = state.byDisplay;
    K_GUARD_END(u"CTeamManager::BuildWindowRecord")
}

// Each receiver gets the reader with at least one byte left, which lets RecvStates look at its
// count before its own size test. A negative result means the message was dropped or could not be
// read.
int CTeamManager::ProcRecvTeamCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    if (message.Remaining() < 1) return -1;
    switch (byCmdType) {
    case 2: return RecvInvitation(message);
    case 5: {
        STeamResultRecord record;
        if (message.Remaining() != 40) return GameMessageReceivers::DropShortPayload(u"CTeamManager::ProcRecvTeamCommand", byCmdType, int32_t(message.Remaining()), 40);
        if (!ReadRecord(message, record)) return -1;
        STeamResult result;
        result.byResult = record.byResult;
        result.strName = TeamNameOf(record.strName);
        result.byKind = record.byKind;
        result.byDistributeType = record.byDistributeType;
        result.byPickupType = record.byPickupType;
        result.byLeaveRaid = record.byLeaveRaid;
        TeamResult(result);
        TeamRefreshAll();
        return 0;
    }
    case 40: {
        const int result = RecvStates(message);
        TeamRefreshAll();
        return result;
    }
    case 41: return RecvStateIcons(message);
    case 42: return RecvTeamInfo(message);
    case 60:
    case 61: {
        if (message.Remaining() != 8) return -1;
        const uint8_t type = message.Current()[1];
        // The limit depends on the command: type 3 is refused for 60 but accepted for 61. The test
        // stands before the lines below so that a bad type is not announced as a change of rule.
        if (byCmdType == 60 ? type > 2 : type > 4)
            return TeamDropBad(byCmdType == 60 ? u"ProcRecvTeamCommand() EALLOCATELOWTYPE ERROR\n"
                                           : u"ProcRecvTeamCommand() EALLOCATEHIGHTYPE ERROR\n",
                           int32_t(type));
        // In a raid the change is announced under the raid leader's name and another string;
        // otherwise the name comes from member record 0.
        const CRAIDManager* raid = CRAIDManager::Exists() ? CRAIDManager::Instance() : nullptr;
        if (raid && raid->IsInRaid())
            TeamShowLine(10017, raid->m_RaidLeader.strName);
        else
            TeamShowLine(10016, m_aMemberInfo[0].strName);
        return byCmdType == 60 ? UpdatePickupType(type) : UpdateDistributeType(type);
    }
    case 62: {
        if (message.Remaining() != 8) return -1;
        ForgetMemberId(TeamU64At(message.Current()));
        return 0;
    }
    case 89: {
        if (message.Remaining() < 12) return GameMessageReceivers::DropShortPayload(u"CTeamManager::ProcRecvTeamCommand", byCmdType, int32_t(message.Remaining()), 12);
        const uint8_t* p = message.Current();
        // Byte 1 tells death from revival and the member's id starts at offset 4, which is why at
        // least 12 bytes are needed.
        S2CDeadReviveMessage(p[1], TeamU64At(p + 4));
        return 0;
    }
    default:
        return GameMessageReceivers::ReportUnknownSubCommand(eUnknownSub_LogLine, u"eCommand=", byCmdType);
    }
    K_GUARD_END(u"CTeamManager::ProcRecvTeamCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Team, CTeamManager, ProcRecvTeamCommand);

// 22/40: +0 n, +3 n member indexes, +8 n 20-byte states.
int CTeamManager::RecvStates(CMessageReader& message) {
    K_GUARD_BEGIN
    const uint8_t* p = message.Current();
    const size_t size = message.Remaining();
    if (!m_bInTeam) return 0;
    const size_t n = p[0];
    // With two states the message needs 8 + 2 * 20 = 48 bytes. The limit on n also keeps the index
    // bytes, 3 to 7, inside the eight-byte head.
    if (n > size_t(kMaxMemberRecords) || size < 8 + 20 * n)
        return TeamDropBad(u"CTeamManager::ProcRecvTeamCommand 22/40: %d states in %d bytes (5 at most); dropped\n", int32_t(n),
                       int32_t(size));
    // All indexes are checked before the first state is written, so one bad index drops the
    // message without changing any member.
    for (size_t i = 0; i < n; ++i)
        if (p[3 + i] >= kMaxMemberRecords)
            return TeamDropBad(u"CTeamManager::ProcRecvTeamCommand 22/40: member index %d; dropped\n", int32_t(p[3 + i]));
    for (size_t i = 0; i < n; ++i) {
        const uint8_t index = p[3 + i];
        CMessageReader record(p + 8 + 20 * i, 20);
        STeamMemberStateRecord r;
        if (!ReadRecord(record, r)) return -1;
        SMemberState& state = m_aMemberState[index];
        state.wHP = r.wHP;
        state.wMP = r.wMP;
        state.byState = r.byState;
        state.byLevel = r.byLevel;
        state.byCareer = r.byCareer;
        state.byDisplay = r.byDisplay;
        state.fX = r.fX;
        state.fY = r.fY;
        state.nMapID = r.nMapID;
    }
    KOrvanTeamMemberDlg* window = TeamMemberWindow();
    if (!window) return 0;
    const int32_t maxLevel = CSysFunctionManager::SwitchValue(FO_MAXPLAYERLEV);
    int32_t anyLeader = 0;
    for (int32_t index = 0; index < m_nTotalMemberCount; ++index) {
        if (index == m_byMainPlayerInfoIdx) continue;
        const int32_t line = index > m_byMainPlayerInfoIdx ? index - 1 : index;
        const STEAMMEMBERINFO_FORDLG* shown = window->GetMemberInfo(line);
        STEAMMEMBERINFO_FORDLG record;
        // 22/40 does not say who leads, so the flag is carried over from the line already shown. A
        // line that is not there yet counts as not leading.
        BuildWindowRecord(index, shown ? shown->nLeader : 0, maxLevel, record);
        if (record.IsAbsent())
            for (int32_t slot = 0; slot < KOrvanTeamMemberDlg::kStateSlots; ++slot) STEAMMEMBERINFO_FORDLG::SetState(index, slot, 0);
        anyLeader |= record.nLeader;
        window->UpdateMemberUIState(record, line);
    }
    // Leadership is worked out by exclusion: if none of the other members' lines carries the flag,
    // the main player is taken as the leader.
    m_bLeader = anyLeader ? 0 : 1;
    window->UpdateMemberUIState();
    window->ResetData(GetOtherMemberCount());
    window->OnDirtyNotify();
    return 0;
    K_GUARD_END(u"CTeamManager::RecvStates")
}

// 22/41: +0 n, +2 n member indexes, +7 n state counts, +12 the state ids.
int CTeamManager::RecvStateIcons(CMessageReader& message) {
    K_GUARD_BEGIN
    const uint8_t* p = message.Current();
    const size_t size = message.Remaining();
    if (!m_bInTeam) return 0;
    // After ResetTeamData the own index is 0xFF, so this also drops icons that arrive before 22/42
    // has said which record is the main player's.
    if (m_byMainPlayerInfoIdx >= m_nTotalMemberCount)
        return TeamDropAt(LOG_NOTICE, u"ProcRecvTeamCommand() m_byMainPlayerInfoIdx=%d, >= m_nTotalMemberCount=%d\n",
                          int32_t(m_byMainPlayerInfoIdx), m_nTotalMemberCount);
    if (m_nTotalMemberCount < 1 || m_nTotalMemberCount > kMaxMemberRecords)
        return TeamDropAt(LOG_ERROR, u"ProcRecvTeamCommand() m_nTotalMemberCount=%d Out of Range\n", m_nTotalMemberCount);
    const size_t n = p[0];
    if (n > size_t(kMaxMemberRecords) || size < 12)
        return TeamDropBad(u"CTeamManager::ProcRecvTeamCommand 22/41: %d entries in %d bytes; dropped\n", int32_t(n),
                       int32_t(size));
    // The main player's own entry only moves on through the state ids,
    // whatever its count; every other entry holds at most ten.
    size_t total = 0;
    // The counts are checked and added up before any icon changes. Five entries at most keep the
    // indexes in bytes 2 to 6 and the counts in 7 to 11, inside the 12-byte head.
    for (size_t i = 0; i < n; ++i) {
        if (p[2 + i] != m_byMainPlayerInfoIdx && p[7 + i] > KOrvanTeamMemberDlg::kStateSlots)
            return TeamDropAt(LOG_ERROR, u"ProcRecvTeamCommand() StateCount=%d, > MAX\n", int32_t(p[7 + i]));
        total += p[7 + i];
    }
    // Each id takes two bytes, so counts of 3 and 2 need 12 + 2 * 5 = 22 bytes. This is the bound
    // that the reads in the slot loop rely on.
    if (size < 12 + 2 * total)
        return TeamDropBad(u"CTeamManager::ProcRecvTeamCommand 22/41: %d state ids past the %d bytes; dropped\n",
                       int32_t(total), int32_t(size));
    KOrvanTeamMemberDlg* window = TeamMemberWindow();
    size_t at = 0;
    for (size_t i = 0; i < n; ++i) {
        const int32_t index = p[2 + i];
        const int32_t count = p[7 + i];
        if (index == m_byMainPlayerInfoIdx) {
            // Without this step the next member would be given the main player's ids.
            at += size_t(count);
            continue;
        }
        if (index >= m_nTotalMemberCount)
            return TeamDropAt(LOG_ERROR, u"ProcRecvTeamCommand() nMemberIdx=%d, nRealMemberIdx=%d, >= TotalCount=%d, TeamID = %d\n",
                              int32_t(i), index, m_nTotalMemberCount, TeamMainPlayerTeamId());
        const SMemberInfo* member = GetMemberInfo(index);
        if (!window || !member) return -1;
        const uint64_t id = member->qwUID;
        // The member must also have a line in the window. Stopping here leaves the icons of the
        // entries already handled in place.
        if (!window->GetMemberInfoByUID(uint32_t(id), uint32_t(id >> 32))) return -1;
        // All slots are written, not just the ones sent, so icons that ended are removed. With a
        // count of 3, slots 0 to 2 take the next three ids and the remaining slots get 0.
        for (int32_t slot = 0; slot < KOrvanTeamMemberDlg::kStateSlots; ++slot) {
            uint16_t key = 0;
            if (slot < count) {
                key = uint16_t(p[12 + 2 * at] | (p[12 + 2 * at + 1] << 8));
                ++at;
            }
            // The icons are kept under the member index, not under the window line, and the
            // clearing in RecvStates and RecvTeamInfo uses the same key.
            STEAMMEMBERINFO_FORDLG::SetState(index, slot, key);
        }
    }
    return 0;
    K_GUARD_END(u"CTeamManager::RecvStateIcons")
}

// 22/42: +0 the leader's member index, +1 the member count, +2 n records,
// +3 n member indexes, +8 n 48-byte records.
int CTeamManager::RecvTeamInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    const uint8_t* p = message.Current();
    const size_t size = message.Remaining();
    if (size < 8) return GameMessageReceivers::DropShortPayload(u"CTeamManager::ProcRecvTeamCommand", 42, int32_t(size), 8);
    if (!m_bInTeam) return 0;
    const uint8_t leaderIndex = p[0], memberCount = p[1];
    const size_t n = p[2];
    if (leaderIndex >= kMaxMemberRecords || memberCount > kMaxMemberRecords || memberCount < 1)
        return TeamDropAt(LOG_DEBUG, u"ProcRecvTeamCommand() eTeam_UpdateTeamInfo updating data ERROR!! TID=%d, byMemberCount=%d\n",
                          TeamMainPlayerTeamId(), int32_t(memberCount));
    if (n > size_t(kMaxMemberRecords) || size < 8 + 48 * n)
        return TeamDropBad(u"CTeamManager::ProcRecvTeamCommand 22/42: %d records in %d bytes (5 at most); dropped\n", int32_t(n),
                       int32_t(size));
    for (size_t i = 0; i < n; ++i)
        if (p[3 + i] >= kMaxMemberRecords)
            return TeamDropBad(u"CTeamManager::ProcRecvTeamCommand 22/42: member index %d; dropped\n", int32_t(p[3 + i]));
    // The old leader flag, ids and count are saved before they are overwritten; they decide
    // further down which icons are cleared and whether the allocation window is emptied.
    const int32_t wasLeader = m_bLeader;
    uint64_t oldIds[kMaxOtherMembers];
    std::copy(std::begin(m_aMemberIds), std::end(m_aMemberIds), oldIds);
    const int32_t oldCount = GetOtherMemberCount();
    const uint64_t own = SMainPlayerHooks::ServerObjectId();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t index = p[3 + i];
        // SetTotalMemberCount empties the places from memberCount on, so such a record would be
        // lost anyway. Skipping it also keeps the own index from pointing behind the team.
        if (index >= memberCount) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, kTeamLogCategory,
                                                u"CTeamManager::ProcRecvTeamCommand 22/42: member index %d of %d skipped\n",
                                                int32_t(index), int32_t(memberCount));
            continue;
        }
        CMessageReader record(p + 8 + 48 * i, 48);
        STeamMemberInfoRecord r;
        if (!ReadRecord(record, r)) return -1;
        SMemberInfo member;
        member.strName = TeamNameOf(r.strName);
        member.byBranch = r.byLine;
        member.qwUID = r.qwUID;
        member.wMaxHP = r.wMaxHP;
        member.wMaxMP = r.wMaxMP;
        // This replaces the fixed data only. The state at the same index stays as 22/40 last left
        // it until new states arrive.
        SetMemberInfo(index, member);
        // The test for 0 keeps an own id that is not known from matching a record whose id is 0.
        if (own != 0 && r.qwUID == own) m_byMainPlayerInfoIdx = index;
    }
    // The places behind the team are emptied.
    SetTotalMemberCount(memberCount);
    m_byLeaderIdx = leaderIndex;
    // The own index has to be settled by the loop above before this comparison means anything.
    m_bLeader = leaderIndex == m_byMainPlayerInfoIdx ? 1 : 0;
    // Must follow the records, the count and the own index, since the list is made from all three.
    RebuildMemberIds();
    KOrvanTeamMemberDlg* window = TeamMemberWindow();
    // The level text as 22/40 gives it: levels 1 to MAXPLAYERLEV.
    const int32_t maxLevel = CSysFunctionManager::SwitchValue(FO_MAXPLAYERLEV);
    // k counts the other members and so matches both the window line and the place in the id list,
    // while index also counts the main player.
    int32_t k = 0;
    for (int32_t index = 0; index < m_nTotalMemberCount && k < kMaxOtherMembers; ++index) {
        if (index == m_byMainPlayerInfoIdx) continue;
        STEAMMEMBERINFO_FORDLG record;
        BuildWindowRecord(index, index == leaderIndex ? 1 : 0, maxLevel, record);
        const uint64_t id = m_aMemberInfo[index].qwUID;
        // Icons are cleared when a line now shows somebody else. If the old ids were A, B, C and B
        // left, A keeps its icons at k = 0, while C at k = 1 differs from the old B and starts
        // blank until the next 22/41.
        if (window && (m_bRefreshMarks || k >= oldCount || oldIds[k] != id || record.IsAbsent()))
            for (int32_t slot = 0; slot < KOrvanTeamMemberDlg::kStateSlots; ++slot) STEAMMEMBERINFO_FORDLG::SetState(index, slot, 0);
        if (window && k < KOrvanTeamMemberDlg::kLines) window->AddMember(record, k);
        ++k;
    }
    // The count first, so that hiding the unused lines keeps the new ones.
    if (window) {
        window->ResetData(GetOtherMemberCount());
        window->UpdateMemberUIState();
    }
    // Losing the lead within a running team is noticed here; LeaveSteps and DismissSteps handle it
    // when the team ends.
    if (wasLeader && !m_bLeader) {
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kTeamLogCategory,
                                            u"ProcRecvTeamCommand() eTeam_UpdateTeamInfo Captain Step Down\n");
        TeamClearAllocationWindow();
    }
    if (const KPlayerFace main = TeamMainPlayer(); main && main.CheckPlayerIsLeader())
        if (KOrvanBufferDlgBase* allocation = TeamAllocationWindow(); allocation && allocation->IsHidden())
            allocation->ShowWindow(kTeamShowWithFocus, 0);
    // Set by TeamResult on joining, when the members' ids were not known yet. Clearing it
    // afterwards means later updates do not mark everyone again.
    if (m_bRefreshMarks) {
        for (int32_t place = 0; place < GetOtherMemberCount(); ++place) TeamSetMark(TeamPawnById(m_aMemberIds[place]), 1);
        m_bRefreshMarks = 0;
    }
    if (window) window->ResetData(GetOtherMemberCount());
    return 0;
    K_GUARD_END(u"CTeamManager::RecvTeamInfo")
}

// The type is tested here as well because TeamResult passes its byte straight from the join
// result, without the test in ProcRecvTeamCommand. A refused type leaves both the stored rule and
// the panel unchanged.
int CTeamManager::UpdatePickupType(uint8_t type) {
    K_GUARD_BEGIN
    if (type > 2) return TeamDropBad(u"ProcRecvTeamCommand() EALLOCATELOWTYPE ERROR\n", int32_t(type));
    const KBasicString text = LootRuleText(false, type);
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
    m_byPickupType = type;
    STeamPanelHooks::SetStatePickupType(type);
    return 0;
    K_GUARD_END(u"CTeamManager::UpdatePickupType")
}

// Works like UpdatePickupType, with types 0 to 4. The stored type and the panel are set together
// so that they agree.
int CTeamManager::UpdateDistributeType(uint8_t type) {
    K_GUARD_BEGIN
    if (type > 4) return TeamDropBad(u"ProcRecvTeamCommand() EALLOCATEHIGHTYPE ERROR\n", int32_t(type));
    const KBasicString text = LootRuleText(true, type);
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
    m_byDistributeType = type;
    STeamPanelHooks::SetStateAllocateType(type);
    return 0;
    K_GUARD_END(u"CTeamManager::UpdateDistributeType")
}

// Type 2 names string 10131 as a pickup rule but 10132 as a distribution rule, so the flag has to
// match the type's origin. The result is empty for a type outside its table, and for distribution
// type 4 while its switch is off.
KBasicString CTeamManager::LootRuleText(bool distribution, uint8_t type) {
    K_GUARD_BEGIN
    static constexpr uint32_t kPickupNames[] = {10129, 10130, 10131};
    static constexpr uint32_t kDistributeNames[] = {10129, 10130, 10132, 10133, 10136};
    uint32_t name = 0;
    if (!distribution && type < 3) name = kPickupNames[type];
    if (distribution && type < 5 && (type != 4 || CSysFunctionManager::IsSwitchOn(FO_ENABLEDICEALLOCATE)))
        name = kDistributeNames[type];
    KBasicString text;
    if (!name) return text;
    const bool inRaid = CRAIDManager::Exists() && CRAIDManager::Instance()->IsInRaid();
    text.sprintf(TeamUIText(inRaid ? 10008 : 10118).c_str(), TeamUIText(distribution ? 10126 : 10125), TeamUIText(name));
    return text;
    K_GUARD_END(u"CTeamManager::LootRuleText")
}

// The name is looked up in the member records, which include the main player. An unknown id shows
// nothing except a debug line when debug output is on.
void CTeamManager::S2CDeadReviveMessage(uint8_t dead, uint64_t id) {
    K_GUARD_BEGIN
    const int32_t index = FindMemberInfoIndex(id);
    if (index < 0) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"DEBUG.KPlayerBase::S2CDeadReviveMessage() UID not Found");
        return;
    }
    TeamShowLine(dead ? 12008 : 12009, m_aMemberInfo[index].strName);
    K_GUARD_END(u"CTeamManager::S2CDeadReviveMessage")
}

// Carries out one result from the server. Codes that change the team have their own case, and
// those that merely inform are looked up in kTeamResultLines: code 6 shows 51006 with the name,
// code 4 shows 51004 without it. A code found in neither place is logged.
void CTeamManager::TeamResult(const STeamResult& result) {
    K_GUARD_BEGIN
    m_vecResults.push_back(result);
    switch (result.byResult) {
    case 0:
        // The members' ids come later with 22/42, so marking them is put off until RecvTeamInfo
        // sees this flag.
        m_bRefreshMarks = 1;
        // RecvTeamInfo, RecvStates and RecvStateIcons return early while m_bInTeam is 0, so the
        // join has to be recorded before they can do their work.
        SetJoinTeamState(1);
        UpdatePickupType(result.byPickupType);
        UpdateDistributeType(result.byDistributeType);
        m_nTeamKind = result.byKind;
        return;
    case 1:
        TeamShowLine(51001, result.strName);
        // The new member is found by name, the only identification that STeamResult is given here.
        TeamSetMark(TeamPawnByName(result.strName), 1);
        return;
    case 3: TeamShowLine(result.byKind == 1 ? 51019 : 51003, result.strName); return;
    case 10:
        TeamShowLine(51010, result.strName);
        LeaveSteps(result);
        return;
    case 20:
        TeamShowLine(51011);
        DismissSteps(result);
        return;
    default:
        for (const STeamResultLine& line : kTeamResultLines) {
            if (line.code != result.byResult) continue;
            if (line.named)
                TeamShowLine(line.id, result.strName);
            else
                TeamShowLine(line.id);
            return;
        }
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kTeamLogCategory, u"pResult->byResult = %d\n",
                                            int32_t(result.byResult));
        return;
    }
    K_GUARD_END(u"CTeamManager::TeamResult")
}

// The team marks of the members the team member window shows (by name),
// or of the raid's members while in a raid; then the main player's head.
void CTeamManager::ClearMarks(bool) {
    K_GUARD_BEGIN
    CRAIDManager* raid = CRAIDManager::Exists() ? CRAIDManager::Instance() : nullptr;
    if (raid && raid->IsInRaid()) {
        raid->LeaveUpdateOtherPlayerHeadInfo();
        return;
    }
    if (KOrvanTeamMemberDlg* window = TeamMemberWindow())
        for (int32_t i = 0; i < KOrvanTeamMemberDlg::kLines; ++i)
            if (const STEAMMEMBERINFO_FORDLG* record = window->GetMemberInfo(i))
                TeamSetMark(TeamPawnByName(record->strName), 0, true);
    for (int32_t index = 0; index < GetMemberRecordCount(); ++index)
        TeamSetMark(TeamPawnByName(m_aMemberInfo[index].strName), 0, true);
    if (const KPlayerFace main = TeamMainPlayer()) TeamRefreshHeadInfo(main.AsPawn());
    K_GUARD_END(u"CTeamManager::ClearMarks")
}

// One result code serves both a member who leaves and the main player leaving, so the first task
// is to tell whose name it carries.
void CTeamManager::LeaveSteps(const STeamResult& result) {
    K_GUARD_BEGIN
    const KPlayerFace main = TeamMainPlayer();
    // After a reset the own index is 0xFF, which fails this bound and gives null instead of a
    // record.
    const SMemberInfo* ownRecord = m_byMainPlayerInfoIdx < GetMemberRecordCount() ? GetMemberInfo(m_byMainPlayerInfoIdx) : nullptr;
    // The name may match the live player or the own record, which also works while the player's
    // pawn is missing. With neither a player nor any records there is nobody else it could mean,
    // so it counts as the own leave.
    const bool own = (main && main.GetName() == result.strName) || (ownRecord && ownRecord->strName == result.strName) ||
                     (!main && GetMemberRecordCount() == 0);
    // For another member just the mark and the window line go. The records and ids stay until the
    // server sends a new list.
    if (!own) {
        TeamSetMark(TeamPawnByName(result.strName), 0, true);
        if (KOrvanTeamMemberDlg* window = TeamMemberWindow()) window->MemberLeave(result.strName);
        return;
    }
    // Read first, because SetJoinTeamState(0) clears m_bLeader and the allocation window would
    // then not be emptied below.
    const int32_t wasLeader = IsLeader();
    SetJoinTeamState(0);
    if (result.byLeaveRaid && CRAIDManager::Exists()) CRAIDManager::Instance()->SetJoinState(0);
    if (KOrvanTeamMemberDlg* window = TeamMemberWindow()) window->ShowWindow(kTeamHide, 0);
    ClearMarks(true);
    if (wasLeader) {
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kTeamLogCategory, u"TeamResult() eTeam_Leave_OK Captain\n");
        TeamClearAllocationWindow();
    }
    // Comes last: SetJoinTeamState needs the ids and ClearMarks needs the names that this wipes.
    ResetTeamData();
    K_GUARD_END(u"CTeamManager::LeaveSteps")
}

// Unlike LeaveSteps this needs no test of the name, since the end of the team concerns the main
// player in any case.
void CTeamManager::DismissSteps(const STeamResult& result) {
    K_GUARD_BEGIN
    const int32_t wasLeader = IsLeader();
    SetJoinTeamState(0);
    if (result.byLeaveRaid && CRAIDManager::Exists()) CRAIDManager::Instance()->SetJoinState(0);
    if (wasLeader) {
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kTeamLogCategory, u"TeamResult() eTeam_Dismiss_OK Captain\n");
        TeamClearAllocationWindow();
        // Guide teams, kind 2, also have their button and relation flag on the panel put back, but
        // only on the leader's side. The kind was stored by TeamResult on joining.
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLEGUIDE) && m_nTeamKind == 2) {
            STeamPanelHooks::RefreshGuideButton();
            STeamPanelHooks::SetGuideRelationFlag(0);
        }
    }
    // Stands before ResetData(0) because the marks are found through the names in the window's
    // lines.
    ClearMarks(true);
    if (KOrvanTeamMemberDlg* window = TeamMemberWindow()) {
        window->ResetData(0);
        window->ShowWindow(kTeamHide, 0);
    }
    ResetTeamData();
    K_GUARD_END(u"CTeamManager::DismissSteps")
}

// Switches the in-team state and everything that hangs on it: team signs, the main player's mark,
// the members' marks and the guide tips. It does not empty the member data; ResetTeamData does
// that afterwards.
void CTeamManager::SetJoinTeamState(int32_t inTeam) {
    K_GUARD_BEGIN
    const int32_t v = inTeam ? 1 : 0;
    // The old m_bInTeam is compared with the new value before it is overwritten, so signs are
    // requested or cleared on a real change and not when the same state is set again.
    if (CTeamSignManager::Exists()) {
        if (!m_bInTeam && v) CTeamSignManager::Instance()->C2STeamSignData();
        if (m_bInTeam && !v) CTeamSignManager::Instance()->ClearAllTeamSigns();
    }
    m_bInTeam = v;
    if (!v) m_bLeader = 0;
    const KPlayerFace main = TeamMainPlayer();
    if (main) STeamPawnHooks::SetPartyMember(main.AsPawn(), v);
    if (!v) {
        // Uses the id list, so the list must still be filled when the team is left.
        for (int32_t place = 0; place < GetOtherMemberCount(); ++place) TeamSetMark(TeamPawnById(m_aMemberIds[place]), 0);
        return;
    }
    if (!main) return;
    struct STip {
        int32_t flag;
        uint32_t text;
        int32_t tip;
    };
    static constexpr STip kTips[] = {{20, 14144, 65019}, {21, 14145, 65020}, {23, 14203, 65022}, {25, 14149, 65024}};
    KOrvanGuideTipDlg* tips = KOrvansWindowManager::s_pGuideTipDlg;
    // A tip is shown only while its function flag is not set on the main player, so those already
    // marked there do not come up again.
    for (const STip& tip : kTips)
        if (!main.GetGameFunctionFlag(0, tip.flag) && tips) tips->PopTip(tip.flag, tip.tip, TeamUIText(tip.text), 0);
    K_GUARD_END(u"CTeamManager::SetJoinTeamState")
}

// Empties counts, ids and records. m_bInTeam and m_bLeader are not touched here, so callers go
// through SetJoinTeamState(0) first.
void CTeamManager::ResetTeamData() {
    K_GUARD_BEGIN
    m_nTotalMemberCount = 0;
    m_byOtherMemberCount = 0;
    std::fill(std::begin(m_aMemberIds), std::end(m_aMemberIds), 0);
    for (int32_t index = 0; index < kMaxMemberRecords; ++index) ClearMemberRecord(index);
    // 0xFF lies above any record index and stands for an own place that is not known; 0 would
    // wrongly name the first record.
    m_byMainPlayerInfoIdx = 0xFF;
    m_byLeaderIdx = 0;
    K_GUARD_END(u"CTeamManager::ResetTeamData")
}

// The place is zeroed and the count kept, so the members behind it do not move up. TeamPawnById
// gives null for such a place, and the member's record stays until the next 22/42.
void CTeamManager::ForgetMemberId(uint64_t id) {
    K_GUARD_BEGIN
    for (uint64_t& member : m_aMemberIds)
        if (member == id) member = 0;
    K_GUARD_END(u"CTeamManager::ForgetMemberId")
}

// Asks the list of other members, from which RebuildMemberIds leaves out the main player's record.
// Outside a team the answer is false even if old ids are still stored.
bool CTeamManager::IsTeamMember(uint64_t id) const {
    K_GUARD_BEGIN
    if (!m_bInTeam) return false;
    return FindMemberIdIndex(id) >= 0;
    K_GUARD_END(u"CTeamManager::IsTeamMember")
}

// The result is a record index, which counts the main player too. With the records A, own, B it is
// 2 for B, where FindMemberIdIndex gives place 1, so the two results must not be mixed.
int32_t CTeamManager::FindMemberInfoIndex(uint64_t id) const {
    K_GUARD_BEGIN
    for (int32_t index = 0; index < GetMemberRecordCount(); ++index)
        if (m_aMemberInfo[index].qwUID == id) return index;
    return -1;
    K_GUARD_END(u"CTeamManager::FindMemberInfoIndex")
}

// The result is a place in the list of other members, fit for m_aMemberIds but not for the member
// records.
int32_t CTeamManager::FindMemberIdIndex(uint64_t id) const {
    K_GUARD_BEGIN
    for (int32_t place = 0; place < GetOtherMemberCount(); ++place)
        if (m_aMemberIds[place] == id) return place;
    return -1;
    K_GUARD_END(u"CTeamManager::FindMemberIdIndex")
}

// Searches the records and not the id list, so the main player's own name counts as the same team.
bool CTeamManager::IsSameTeam(const KBasicString& name) const {
    K_GUARD_BEGIN
    if (!m_bInTeam || name.IsEmpty()) return false;
    for (int32_t index = 0; index < GetMemberRecordCount(); ++index)
        if (m_aMemberInfo[index].strName == name) return true;
    return false;
    K_GUARD_END(u"CTeamManager::IsSameTeam")
}

// The bound is the size of the array, not the current member count. An index behind the team
// therefore gives an emptied record, and null means that the index itself is impossible.
const CTeamManager::SMemberInfo* CTeamManager::GetMemberInfo(int32_t index) const {
    K_GUARD_BEGIN
    return index >= 0 && index < kMaxMemberRecords ? &m_aMemberInfo[index] : nullptr;
    K_GUARD_END(u"CTeamManager::GetMemberInfo")
}

const CTeamManager::SMemberState* CTeamManager::GetMemberState(int32_t index) const {
    K_GUARD_BEGIN
    return index >= 0 && index < kMaxMemberRecords ? &m_aMemberState[index] : nullptr;
    K_GUARD_END(u"CTeamManager::GetMemberState")
}

// An index at or above the current count is accepted, because RecvTeamInfo writes the records
// before it sets the new count.
bool CTeamManager::SetMemberInfo(int32_t index, const SMemberInfo& info) {
    K_GUARD_BEGIN
    if (index < 0 || index >= kMaxMemberRecords) {
        TeamDropBad(u"CTeamManager::SetMemberInfo: member index %d outside 0-4; refused\n", index);
        return false;
    }
    m_aMemberInfo[index] = info;
    return true;
    K_GUARD_END(u"CTeamManager::SetMemberInfo")
}

bool CTeamManager::SetMemberState(int32_t index, const SMemberState& state) {
    K_GUARD_BEGIN
    if (index < 0 || index >= kMaxMemberRecords) {
        TeamDropBad(u"CTeamManager::SetMemberState: member index %d outside 0-4; refused\n", index);
        return false;
    }
    m_aMemberState[index] = state;
    return true;
    K_GUARD_END(u"CTeamManager::SetMemberState")
}

void CTeamManager::ClearMemberRecord(int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index >= kMaxMemberRecords) return;
    m_aMemberInfo[index] = SMemberInfo{};
    m_aMemberState[index] = SMemberState{};
    K_GUARD_END(u"CTeamManager::ClearMemberRecord")
}

// Sets the count and empties what lies behind it, so members who left do not linger: a count of 3
// clears records 3 and 4. A count of 0 is refused and changes nothing; emptying the team is the
// job of ResetTeamData.
bool CTeamManager::SetTotalMemberCount(int32_t count) {
    K_GUARD_BEGIN
    if (count < 1 || count > kMaxMemberRecords) {
        TeamDropBad(u"CTeamManager::SetTotalMemberCount: %d members outside 1-5; refused\n", count);
        return false;
    }
    m_nTotalMemberCount = count;
    for (int32_t index = count; index < kMaxMemberRecords; ++index) ClearMemberRecord(index);
    return true;
    K_GUARD_END(u"CTeamManager::SetTotalMemberCount")
}

// Gives 0 for a place outside the list, the same value that ForgetMemberId leaves in a forgotten
// place.
uint64_t CTeamManager::GetMemberId(int32_t place) const {
    K_GUARD_BEGIN
    return place >= 0 && place < GetOtherMemberCount() ? m_aMemberIds[place] : 0;
    K_GUARD_END(u"CTeamManager::GetMemberId")
}

// Replaces the whole list. Ids past the fourth are left out with a log line, unused places become
// 0, and a null pointer empties the list whatever count says. The result is the number of places
// now in use.
int32_t CTeamManager::SetMemberIds(const uint64_t* ids, size_t count) {
    K_GUARD_BEGIN
    if (count > size_t(kMaxOtherMembers))
        TeamDropBad(u"CTeamManager::SetMemberIds: %d ids, the list holds 4; the rest left out\n", int32_t(count));
    const size_t kept = std::min(count, size_t(kMaxOtherMembers));
    for (size_t place = 0; place < size_t(kMaxOtherMembers); ++place) m_aMemberIds[place] = place < kept && ids ? ids[place] : 0;
    m_byOtherMemberCount = ids ? uint8_t(kept) : 0;
    return m_byOtherMemberCount;
    K_GUARD_END(u"CTeamManager::SetMemberIds")
}

void CTeamManager::RebuildMemberIds() {
    K_GUARD_BEGIN
    uint64_t ids[kMaxMemberRecords] = {};
    size_t count = 0;
    for (int32_t index = 0; index < GetMemberRecordCount(); ++index)
        if (index != m_byMainPlayerInfoIdx) ids[count++] = m_aMemberInfo[index].qwUID;
    SetMemberIds(ids, count);
    K_GUARD_END(u"CTeamManager::RebuildMemberIds")
}

// The target may be given by id, by name or by both, and either one is enough to recognise a
// member. Outside a team anyone but the main player may be invited.
bool CTeamManager::CanInvitation(uint64_t id, const KBasicString& name) const {
    K_GUARD_BEGIN
    if (id == 0 && name.IsEmpty()) return false;
    if (id == SMainPlayerHooks::ServerObjectId()) return false;
    if (!m_bInTeam) return true;
    const CRAIDManager* raid = CRAIDManager::Exists() ? CRAIDManager::Instance() : nullptr;
    if (raid && raid->IsInRaid()) {
        // In a raid the target passes if the raid itself allows it, or if the player has the right
        // to invite and the target is not in the raid by id or name.
        if (!raid->CanInvitation(id, name) &&
            (!raid->GetInviteAuthority() || raid->IsSameRAID(id) || raid->IsSameRAID(name)))
            return false;
    } else if (IsTeamMember(id) || IsSameTeam(name)) {
        return false;
    }
    // Passing the raid or team test is not enough; inside a team the main player must also be its
    // leader.
    return IsLeader() != 0;
    K_GUARD_END(u"CTeamManager::CanInvitation")
}

int32_t CTeamManager::CountPresentMembers() const {
    K_GUARD_BEGIN
    // The other members' state bytes, each found by its id's record.
    int32_t count = 0;
    for (int32_t place = 0; place < GetOtherMemberCount(); ++place) {
        // An id without a record gives index -1, for which GetMemberState returns null, so a
        // forgotten or unknown member counts as state 0.
        const SMemberState* state = GetMemberState(FindMemberInfoIndex(m_aMemberIds[place]));
        const uint8_t value = state ? state->byState : 0;
        // Bit 0x80 must be set and bit 0x02 clear: 0x80 is counted, while 0x82, the absent state,
        // and 0 are not.
        if ((value & 0x80u) && !(value & 0x02u)) ++count;
    }
    return count;
    K_GUARD_END(u"CTeamManager::CountPresentMembers")
}
