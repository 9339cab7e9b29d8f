// CMarriageManager: the marriage messages of the game server (main type 86),
// the wedding, and the two marriage mails.
#include "mail/MarriageManager.h"

#include "core/KException.h"

#include <cstring>

#include "audio/KAudioManager.h"
#include "base/MainPlayerHooks.h"
#include "base/NpcMenuHooks.h"
#include "base/SocialChatHooks.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "base/SocialWire.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "mail/KOrvanNPCDNADlg.h"
#include "mail/KOrvanProposDlg.h"
#include "mail/MailManager.h"
#include "base/KPlayerFace.h"
#include "pawn/KPlayerController.h"
#include "team/TeamManager.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

// Keeps the player's marriage record and turns the server's marriage messages into texts, question
// boxes, music and replies. Messages enter through ProcessMarriageCommand, which passes them on by
// sub type. The info message fills m_Info, and the partner getters, the answers' marriage id and
// the mail's receiver all draw on it, so they mean something only once it has arrived. Results can
// go on to the wedding steps or send a mail. The wedding may lock the input, and m_bInputLocked
// records that until ReleaseInputLock undoes it.
REGISTER_KSINGLETON(CMarriageManager);

using namespace social_wire;

namespace {

constexpr uint8_t kMarriageMainType = 86;
constexpr uint16_t kQuestionBox = 67;
constexpr uint16_t kWeddingBox = 68;
constexpr int32_t kStandingState = 2;
constexpr int32_t kTalkingState = 7;
constexpr int32_t kWeddingMusicChannel = 1;

// Gives -1 when there is no main player or controller. That equals neither state constant, so such
// a player counts as neither standing nor talking.
int32_t MainState() {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const KPlayerController* controller = main ? main.GetPlayerController() : nullptr;
    return controller ? controller->GetCurrentStateID() : -1;
}

// The NPC function view closes through the NPC menu; without the menu there
// is no view to close.
void CloseNpcView(int32_t function) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (main && SNpcMenuHooks::HasNpcMenu()) main.ToggleNpcFuncView(2, function, 0);
}
void CloseWhenTalking() {
    if (MainState() == kTalkingState) CloseNpcView(78);
}

bool Blocked(const KBasicString& name) { return SMainPlayerHooks::IsBlackListedName(name); }

bool ForbiddenWords(const KBasicString& text) { return SSocialChatHooks::HasForbiddenWord(text); }

}  // namespace

// A lock taken by the wedding must not outlive the manager, since nothing else would remember to
// undo it.
CMarriageManager::~CMarriageManager() { ReleaseInputLock(); }

void CMarriageManager::Destroy() {
    // The lock goes first, because no member may be touched after DeleteSelf. The destructor's own
    // call then finds the flag clear and does nothing.
    K_GUARD_BEGIN
    ReleaseInputLock();
    DeleteSelf();
    K_GUARD_END(u"CMarriageManager::Destroy")
}

// Acts only on a lock this manager took, so repeated calls are harmless and a lock set elsewhere
// is left alone. The flag is cleared even when the input manager is already gone.
void CMarriageManager::ReleaseInputLock() {
    K_GUARD_BEGIN
    if (!m_bInputLocked) return;
    m_bInputLocked = 0;
    if (CInputManager::Exists()) CInputManager::Instance()->LockSwitch(0);
    K_GUARD_END(u"CMarriageManager::ReleaseInputLock")
}

uint64_t CMarriageManager::GetTheOtherHalfUID() const {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // The lowest bit of the character type decides: type 3 has it set and takes partnerUid0, type
    // 2 takes partnerUid1. Without a main player the bit counts as clear.
    const bool gender1 = main && (main.GetCharacterType() & 1u);
    return gender1 ? m_Info.partnerUid0 : m_Info.partnerUid1;
    K_GUARD_END(u"CMarriageManager::GetTheOtherHalfUID")
}

KBasicString CMarriageManager::GetTheOtherHalfName() const {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // Must stay the same choice as in GetTheOtherHalfUID, or name and id would belong to different
    // people.
    const bool gender1 = main && (main.GetCharacterType() & 1u);
    return gender1 ? m_Info.partnerName0 : m_Info.partnerName1;
    K_GUARD_END(u"CMarriageManager::GetTheOtherHalfName")
}

SHusbandWifeRecord CMarriageManager::HusbandWifeRecord() const {
    K_GUARD_BEGIN
    SHusbandWifeRecord record;
    record.nStatus = m_Info.state;
    record.nFamiliarity = m_wFamiliarity;
    // Unpacks the low 16 bits, then one byte, then the top byte: 0x190C07E8 gives 2024, 12, 25.
    auto date = [](uint32_t packed) {
        return SMarriageDate{uint16_t(packed), uint8_t(packed >> 16), uint8_t(packed >> 24)};
    };
    record.date = date(m_Info.values[1]);
    record.marryDay = date(m_Info.values[2]);
    record.text = m_Info.text;
    // The block is raw bytes from the info message: the first four form the map id and are copied,
    // which needs no alignment; the next four are single-byte fields.
    std::memcpy(&record.spouse.dwMapID, m_Info.block, 4);
    record.spouse.byLevel = m_Info.block[4];
    record.spouse.byCareer = m_Info.block[5];
    record.spouse.byOnline = m_Info.block[6];
    record.spouse.byNumber = m_Info.block[7];
    record.spouse.wLine = uint16_t(m_Info.details[0]);
    return record;
    K_GUARD_END(u"CMarriageManager::HusbandWifeRecord")
}

// The two zero bytes put the id at offset 4, so the body is 1 + 1 + 2 + 8 = 12 bytes. The message
// is built afresh and does not depend on a stored proposal.
void CMarriageManager::SendAnswer(uint8_t kind, uint8_t answer, uint64_t marriageId) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kMarriageMainType, 4);
    message.WriteU8(kind);
    message.WriteU8(answer);
    message.WriteZeros(2);
    message.WriteU64(marriageId);
    SendGameMessage(message, false);
    K_GUARD_END(u"CMarriageManager::SendAnswer")
}

// Replies by sending the stored proposal back with only byte 30 changed to the answer. Gives -1
// when no proposal has been stored or the send fails.
int CMarriageManager::C2SOvertureOfMarriageRes(uint8_t answer) {
    K_GUARD_BEGIN
    if (!m_bProposal) return -1;
    uint16_t units = 0;
    // The text length in units sits at offset 32, and the text itself starts at 68. A text of 10
    // units therefore sends 68 + 20 = 88 bytes, not the whole buffer.
    std::memcpy(&units, m_abyProposal.data() + 32, 2);
    // The stored record was checked on arrival: its text fits the record.
    const size_t bytes = 68 + 2 * size_t(units);
    m_abyProposal[30] = answer;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kMarriageMainType, 1);
    message.WriteBytes(m_abyProposal.data(), bytes);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CMarriageManager::C2SOvertureOfMarriageRes")
}

int CMarriageManager::ProcessMarriageCommand(uint8_t byCmdType, CMessageReader& message) {
    // With the feature switched off a message is swallowed and reported as handled (0); an unknown
    // sub type gives -1.
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLESWEETHEART)) return 0;
    // Sub types 1 and 4 are missing here because they go the other way: C2SOvertureOfMarriageRes
    // sends 1 and SendAnswer sends 4.
    switch (byCmdType) {
    case 0: return S2CProposal(message);
    case 2: return S2CResult(message);
    case 3: return S2CMarriageInfo(message);
    case 5: return S2CQuestion(message);
    case 6: return S2CInstanceInfo(message);
    default:
        Debug(u"CMarriageManager::ProcessMarriageCommand");
        return -1;
    }
    K_GUARD_END(u"CMarriageManager::ProcessMarriageCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Marriage, CMarriageManager, ProcessMarriageCommand);

int CMarriageManager::S2CProposal(CMessageReader& message) {
    K_GUARD_BEGIN
    const uint16_t units = U16(message, 32);
    // The size check covers the fixed-length copy below. The unit check bounds the length that
    // C2SOvertureOfMarriageRes later works out from the same field.
    if (message.Size() < size_t(kProposalBytes) || units > kMaxProposalUnits) {
        Log(LOG_ERROR, u"CMarriageManager::S2COvertureOfMarriage() %d bytes, text of %d units: dropped\n",
            int32_t(message.Size()), int32_t(units));
        return -1;
    }
    // Stored before any refusal below, because the reply is made from this copy and is not sent
    // without m_bProposal.
    std::memcpy(m_abyProposal.data(), message.Data(), kProposalBytes);
    m_bProposal = 1;
    KOrvanProposDlg* window = KWindowManager::Exists()
                                  ? KWindowManager::Instance()->FindDialog<KOrvanProposDlg>(KOrvanProposDlg::kKind)
                                  : nullptr;
    if (!window) return 0;
    // A player who is not standing, or whose state cannot be read, is not shown the window; answer
    // 2 goes out at once.
    if (MainState() != kStandingState) {
        C2SOvertureOfMarriageRes(2);
        return 0;
    }
    // A proposal the window cannot take (it is open, the ring is unknown,
    // no name) is refused at once rather than left unanswered.
    if (window->SetWasPropos(Text(message, 34, 16), Text(message, 68, units), U32(message, 24)) != 0) {
        C2SOvertureOfMarriageRes(2);
        return 0;
    }
    window->ShowWindow(eShow_Show, 0);
    return 0;
    K_GUARD_END(u"CMarriageManager::S2CProposal")
}

int CMarriageManager::S2CMarriageInfo(CMessageReader& message) {
    // 148 is the fixed part, which ends where the text begins. Each name takes 34 bytes, room for
    // 16 units and one more: 80 + 34 = 114, 114 + 34 = 148.
    K_GUARD_BEGIN
    if (message.Size() < 148)
        return GameMessageReceivers::DropShortPayload(u"CMarriageManager::ProcessMarriageCommand", 3,
                                                      int32_t(message.Size()), 148);
    // Filled aside and assigned in one go, so a message dropped as too short leaves the old record
    // whole.
    SMarriageInfo info;
    info.state = U8(message, 0);
    for (int i = 0; i < 3; ++i) info.values[i] = U32(message, 4 + 4 * size_t(i));
    info.marriageId = U64(message, 16);
    info.partnerUid0 = U64(message, 24);
    info.partnerUid1 = U64(message, 32);
    std::memcpy(info.block, message.Data() + 40, sizeof(info.block));
    for (int i = 0; i < 2; ++i) info.counts[i] = U32(message, 56 + 4 * size_t(i));
    for (int i = 0; i < 4; ++i) info.details[i] = U32(message, 64 + 4 * size_t(i));
    info.partnerName0 = Text(message, 80, 16);
    info.partnerName1 = Text(message, 114, 16);
    info.text = Text(message, 148, kMaxProposalUnits);
    m_Info = info;
    m_nMarriageState = info.state;
    // State 0 alone means single. The marriage hooks take state 3 as married, so the other values
    // are neither.
    m_bSingle = info.state == 0 ? 1 : 0;
    m_qwMarriageRequestID = info.marriageId;
    // Must follow the assignment of m_Info, which GetTheOtherHalfUID reads; earlier it would give
    // the previous record's partner.
    m_qwPartnerId = GetTheOtherHalfUID();
    return 0;
    K_GUARD_END(u"CMarriageManager::S2CMarriageInfo")
}

int CMarriageManager::S2CQuestion(CMessageReader& message) {
    K_GUARD_BEGIN
    if (U8(message, 0) != 3) return 0;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // When the question cannot be put to the player, because a box is already engaged or there is
    // no player or window manager, answer 2 is sent at once so that the server is not left
    // waiting.
    if (!main || main.IsMessageBoxEngaged() || !KWindowManager::Exists()) {
        SendAnswer(4, 2, m_qwMarriageRequestID);
        return 0;
    }
    main.SetMessageBoxPending(1);
    KOrvansWindowManager::MessageBox(25014, GetTheOtherHalfName(), nullptr, 0, 24, main.Get(),
                                     &KPlayerFace::MessageDlgCallBack, 4, 4, 1, 0, kQuestionBox, 0, nullptr, 0, 0.0f, 0,
                                     0, 0);
    return 0;
    K_GUARD_END(u"CMarriageManager::S2CQuestion")
}

int CMarriageManager::S2CInstanceInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    if (U8(message, 12) != 0) return 0;
    if (!KWindowManager::Exists()) return 0;
    if (auto* dna = KWindowManager::Instance()->FindDialog<KOrvanNPCDNADlg>(KOrvanNPCDNADlg::kKind))
        dna->AddDNAInstanceInfo3(message);
    return 0;
    K_GUARD_END(u"CMarriageManager::S2CInstanceInfo")
}

// One call is one step of the wedding: 0 starts it, 1 to 6 show a text, 7 asks the player and 8
// ends it. A lock taken in step 0 lasts until step 7 or 8, or until the manager goes.
void CMarriageManager::Wedding(uint32_t detail, uint8_t flag) {
    K_GUARD_BEGIN
    KAudioManager* audio = KAudioManager::Exists() ? KAudioManager::Instance() : nullptr;
    switch (detail) {
    case 0:
        Show(13414);
        if (audio) {
            // The wedding's music has a channel of its own (1): switching the
            // program off fades the program's channel (0) out.
            audio->EnableMusicProgram(0);
            audio->StopMusic(kWeddingMusicChannel, 0.5f);
            audio->PlayMusic(KBasicString(u"T080"), kWeddingMusicChannel, 1.5f, 3.0f, 1);
        }
        // The input is locked only if the server sets the flag, and m_bInputLocked is set only
        // along with a real lock.
        if (flag && CInputManager::Exists()) {
            CInputManager::Instance()->LockSwitch(1);
            m_bInputLocked = 1;
        }
        return;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    // Step 1 shows entry 0 and step 6 entry 5, so the table needs at least six entries.
    case 6: Show(kWeddingTexts[detail - 1]); return;
    case 7: {
        // Released before the box opens, so that the player can answer it, and before the early
        // return, so that no lock stays behind when the box cannot be shown.
        ReleaseInputLock();
        const KPlayerFace main = KPlayerFace::MainPlayer();
        if (!main || main.IsMessageBoxEngaged() || !KWindowManager::Exists()) {
            SendAnswer(5, 0, m_qwMarriageRequestID);
            return;
        }
        main.SetMessageBoxPending(1);
        KOrvansWindowManager::MessageBox(13087, nullptr, nullptr, 0, 24, main.Get(),
                                         &KPlayerFace::MessageDlgCallBack, 4, 4, 1,
                                         0, kWeddingBox, 0, nullptr, 0, 20.0f, 0, 0, 1);
        return;
    }
    case 8:
        // Released here too, since step 7 may not have come; after a step 7 this does nothing.
        ReleaseInputLock();
        if (audio) {
            // The reverse of step 0: the wedding's channel is faded out and the music program is
            // switched back on.
            audio->StopMusic(kWeddingMusicChannel, 0.5f);
            audio->EnableMusicProgram(1);
        }
        return;
    default: return;
    }
    K_GUARD_END(u"CMarriageManager::Wedding")
}

int CMarriageManager::S2CResult(CMessageReader& message) {
    K_GUARD_BEGIN
    if (message.Size() < 5)
        return GameMessageReceivers::DropShortPayload(u"CMarriageManager::ProcessMarriageCommand", 2,
                                                      int32_t(message.Size()), 5);
    // The meaning of detail depends on the result: an index into a text table (3, 24), a yes or no
    // (4, 5, 11, 23) or the wedding step (20).
    const uint32_t detail = U32(message, 0);
    const uint8_t result = U8(message, 4), flag = U8(message, 6);
    const KBasicString name = Text(message, 8, 16);
    // This name comes from the stored record, the one above from the message itself. Before any
    // info message has arrived it is empty.
    const KBasicString half = GetTheOtherHalfName();
    auto leaveTeamOfKinds = [](bool kind3) {
        if (!CTeamManager::Exists()) return;
        CTeamManager* team = CTeamManager::Instance();
        const int32_t kind = team->GetTeamKind();
        // A team of kind 4 is left either way, one of kind 3 only when the caller passes true.
        // Result 4 thus leaves both kinds, while result 5 leaves a team of kind 3 alone.
        if (team->IsInTeam() && ((kind3 && kind == 3) || kind == 4)) {
            const KPlayerFace main = KPlayerFace::MainPlayer();
            team->LeaveTeam(main ? main.GetObjectID() : 0);
        }
    };
    switch (result) {
    case 0: Show(13090, name); break;
    case 1: Show(13091, half); break;
    case 2: Show(13089, name); break;
    case 3: {
        static constexpr uint32_t kTexts[] = {13421, 13418, 13419, 13420};
        // Detail 0 shows 13421 and detail 1 shows 13418; from 4 on nothing is shown, which keeps
        // the index inside the table.
        if (detail < 4) Show(kTexts[detail]);
        break;
    }
    case 4:
        Show(13402, half);
        // The mail's result is not looked at: a refused mail does not keep the player in the team.
        if (detail != 0) C2SSendMail(4);
        leaveTeamOfKinds(true);
        break;
    case 5:
        Show(13403, half);
        if (detail != 0) C2SSendMail(5);
        leaveTeamOfKinds(false);
        break;
    case 6: Show(13404, half); break;
    case 7: Show(13405); break;
    case 8: Show(13406); break;
    case 9: Show(13407); break;
    case 10:
        Show(13408, half);
        CloseWhenTalking();
        break;
    case 11:
        Show(25015);
        // Here the server's detail decides about closing the view, not the player's state as in
        // CloseWhenTalking.
        if (detail != 0) CloseNpcView(78);
        break;
    case 12:
        Show(25016);
        CloseWhenTalking();
        break;
    case 13:
        Show(25029, half);
        CloseWhenTalking();
        break;
    case 14: Show(13412); break;
    case 15: Show(13414); break;
    case 16:
        Show(25032, half);
        CloseWhenTalking();
        break;
    case 17: Show(25033, name); break;
    case 18:
        Show(25034, half);
        CloseWhenTalking();
        break;
    case 19:
        Show(25035, half);
        CloseWhenTalking();
        break;
    case 20: Wedding(detail, flag); break;
    case 21: Show(13422); break;
    case 22: Show(13423); break;
    case 23:
        Show(13424);
        if (detail != 0) CloseNpcView(78);
        break;
    case 24: {
        static constexpr uint32_t kTexts[] = {13428, 13425, 13426, 13427};
        if (detail < 4) Show(kTexts[detail]);
        break;
    }
    // Unknown results are ignored and still count as handled.
    default: break;
    }
    return 0;
    K_GUARD_END(u"CMarriageManager::S2CResult")
}

int CMarriageManager::C2SSendMail(int32_t kind) {
    K_GUARD_BEGIN
    if (kind != 4 && kind != 5) return -1;
    const KBasicString receiver = GetTheOtherHalfName();
    if (Blocked(receiver)) {
        Show(13074);
        return -1;
    }
    SMailSendRequest mail;
    mail.subject = StringText(25010);
    if (mail.subject.Length() > SUIMAILCONTENT::kMaxSubjectUnits) {
        Debug(u"Debug: OnSendMail() m_pSubjectEdit LEN");
        return -1;
    }
    // The word check is skipped only in region 2. Without a system config the region is unknown
    // and the check stays on.
    const bool checkWords = !(KSystemConfig::Exists() && KSystemConfig::Instance()->m_nRegionNo == 2);
    if (checkWords && ForbiddenWords(mail.subject)) {
        Show(5027);
        return -1;
    }
    // An empty name is refused here, which is what happens while no partner is known.
    if (receiver.Length() < 1 || receiver.Length() > SUIMAILCONTENT::kMaxNameUnits) {
        Debug(u"Debug: OnSendMail() m_pReceiverEdit LEN");
        return -1;
    }
    mail.receiver = receiver;
    mail.text = StringText(25011);
    // This limit is exclusive: a text of exactly kMaxProposalUnits is refused, whereas the subject
    // may be as long as its own limit.
    if (mail.text.Length() >= kMaxProposalUnits) {
        Debug(u"Debug: OnSendMail() m_pREditContent LEN");
        return -1;
    }
    if (checkWords && ForbiddenWords(mail.text)) {
        Show(5027);
        return -1;
    }
    mail.kindFlags = 2;
    mail.source = 3;
    mail.wValue = 57030;
    // Kind 4 carries 1,500,000 gold. The check at the top leaves only kind 5 for the other branch,
    // with 600,000.
    mail.gold = kind == 4 ? 1500000u : 600000u;
    if (!CMailManager::Exists()) return -1;
    return CMailManager::Instance()->C2SSendMail(mail);
    K_GUARD_END(u"CMarriageManager::C2SSendMail")
}
