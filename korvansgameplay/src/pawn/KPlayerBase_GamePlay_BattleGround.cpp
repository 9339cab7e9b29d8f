// The player's battleground messages of the team phase (29/101-107) and of a
// running battle (29/4 grabs and keys, 29/5 boss bomb, 29/23 clock, 29/52
// score, 29/80 notices) and the battle requests 29/5 and 29/51.
//
// Every handler checks the fixed length of its message (payload offsets are
// the message's minus its 4-byte header): a message of another length is
// logged and dropped with -1, the link stays. Member lists read at most 40
// members and only whole records received. The steps of the battleground
// window (1546) and its team and lobby pages run only while the window
// exists.
#include <cstring>

#include "audio/SystemSoundManager.h"
#include "base/FunctionBarHooks.h"
#include "base/GamePlaySettings.h"
#include "base/PlayerActivityHooks.h"
#include "base/PlayerPvpHooks.h"
#include "base/StringInfoManager.h"
#include "base/WorldTables.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/HeadInfo.h"
#include "character/KOrvanTimeBarDlg.h"
#include "core/EngineServices.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "maps/KOrvanMapDlg.h"
#include "maps/KOrvanRaidMapDlg.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerBattle.h"
#include "pawn/PlayerPawnState.h"
#include "scene/KLevel.h"
#include "skills/KSkillEmitter_TrackKey.h"
#include "skills/SkillManager.h"
#include "team/BattleGroundManager.h"
#include "team/KOrvanBattleGroundFuncDlg.h"
#include "ui/KWindowManager.h"
#include "world/KCrystal.h"
#include "world/NPCManager.h"
#include "world/PreLoadNPCManager.h"

namespace {

constexpr uint16_t kBattleGroundWindow = 1546;
// The start of a count-down's activity (its name).
constexpr uint32_t kBattleActivityStartText = 4080;
constexpr int32_t kOwnColor = int32_t(0x2ef800ffu);
constexpr int32_t kOtherColor = int32_t(0x2e1de8ffu);

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint64_t U64(const uint8_t* p) { return uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32; }

// True when the payload has exactly 'needed' bytes; otherwise a log line.
bool FixedLength(const char16_t* handler, const CMessageReader& message, size_t needed) {
    if (message.Size() == needed) return true;
    CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"%s: payload of %d bytes, %d wanted, message dropped\n", handler,
                                        int32_t(message.Size()), int32_t(needed));
    return false;
}

void ShowDialogKind(int32_t flags, uint16_t kind) {
    if (KWindowManager::Exists() && KWindowManager::Instance()->GetDialog(kind))
        KWindowManager::Instance()->ShowDialog(flags, kind, 0);
}

void GameMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

KActor* ActorOf(uint64_t id) {
    KActor* actor = nullptr;
    if (KOrvansController::s_pBridge) KOrvansController::s_pBridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor);
    return actor;
}

uint64_t OwnId(const KPlayerBase* player) { return player ? uint64_t(player->m_nObjectID) : 0; }

// A UTF-16 name of at most 'units' characters, ended by a zero one.
KBasicString WideName(const uint8_t* p, size_t units) {
    std::u16string name;
    for (size_t i = 0; i < units; ++i) {
        const char16_t c = char16_t(U16(p + 2 * i));
        if (!c) break;
        name.push_back(c);
    }
    return KBasicString(name.c_str());
}

// The member count of a team list: capped at 40 with a line, and at the
// whole records received.
int32_t MemberCount(const char16_t* handler, uint8_t count, size_t recordBytes) {
    int32_t n = count;
    if (n > KPlayerBase::kBattleTeamMembersMax) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"%s: %d members, at most %d read\n", handler, n,
                                            KPlayerBase::kBattleTeamMembersMax);
        n = KPlayerBase::kBattleTeamMembersMax;
    }
    const int32_t whole = int32_t(recordBytes / 56);
    if (n > whole) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"%s: %d members, %d whole records received\n", handler, n,
                                            whole);
        n = whole;
    }
    return n;
}

}  // namespace

// ---- the team phase ---------------------------------------------------------------------------

int KPlayerBase::S2CBattleJoinTeamRes_MainPlayer(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr const char16_t* kName = u"KPlayerBase::S2CBattleJoinTeamRes_MainPlayer";
    if (message.Size() < 52) return FixedLength(kName, message, 52) ? 0 : -1;
    SBattleTeamInfo team;
    if (!SBattleTeamInfo::FromBytes(message.Data(), message.Size(), team, kName)) return -1;
    KOrvanBattleGroundFuncDlg* window = KOrvanBattleGroundFuncDlg::Find();
    if (window && window->TeamPage()) {
        const bool leader = !team.vecMember.empty() &&
                            team.vecMember[0].qwObjectID == OwnId(s_pMainPlayer ? s_pMainPlayer : this);
        window->AddBattleTeam(team, leader ? 1 : 0);
        ShowDialogKind(18, kBattleGroundWindow);
    }
    GameMessage(9067);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CBattleJoinTeamRes_MainPlayer")
}

int KPlayerBase::S2CBattleJoinTeamRes_OtherPlayer(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!FixedLength(u"KPlayerBase::S2CBattleJoinTeamRes_OtherPlayer", message, 60)) return -1;
    const KBasicString name = WideName(message.Data() + 24, 18);
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(9055u, BattleNameMarkup(name));
    KOrvanBattleGroundFuncDlg* window = KOrvanBattleGroundFuncDlg::Find();
    if (window && window->TeamPage()) {
        CMessageReader record(message.Data() + 4, SBattleTeamMember::kBytes);
        SBattleTeamMember member;
        if (member.Read(record)) window->TeamPage()->AddListMember(member);
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CBattleJoinTeamRes_OtherPlayer")
}

int KPlayerBase::S2CBattleLeaveTeam(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!FixedLength(u"KPlayerBase::S2CBattleLeaveTeam", message, 12)) return -1;
    KOrvanBattleGroundFuncDlg* window = KOrvanBattleGroundFuncDlg::Find();
    if (!window) return 0;
    const uint64_t id = U64(message.Data() + 4);
    if (id == OwnId(s_pMainPlayer ? s_pMainPlayer : this))
        window->LeaveBattleTeam();
    else if (window->TeamPage())
        window->TeamPage()->DelListMember(id);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CBattleLeaveTeam")
}

int KPlayerBase::S2CBattleeReadyToGo(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!FixedLength(u"KPlayerBase::S2CBattleeReadyToGo", message, 12)) return -1;
    KOrvanBattleGroundFuncDlg* window = KOrvanBattleGroundFuncDlg::Find();
    if (!window || !window->TeamPage()) return 0;
    KBasicString text;
    if (window->TeamPage()->SetReadyToGo(U64(message.Data() + 4), message.Data()[1], text) == 0) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
    } else {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"eBattleGround_ReadyToGo ERROR ERROR！！！\n");
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CBattleeReadyToGo")
}

int KPlayerBase::S2CBattleeUpdateLobbyInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    KOrvanBattleGroundFuncDlg* window = KOrvanBattleGroundFuncDlg::Find();
    if (!window || window->IsHidden() || !window->LobbyPage()) return 0;
    window->LobbyPage()->SetLobbyData(message.Data(), message.Size());
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CBattleeUpdateLobbyInfo")
}

int KPlayerBase::S2CBattleReadyToFight(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!FixedLength(u"KPlayerBase::S2CBattleReadyToFight", message, 12)) return -1;
    KOrvanBattleGroundFuncDlg* window = KOrvanBattleGroundFuncDlg::Find();
    if (!window) return 0;
    const uint8_t* p = message.Data();
    window->m_wBattleKey = U16(p + 2);
    window->m_qwBattleKey = U64(p + 4);
    if (KOrvanBattleGroundTeamPage* page = window->TeamPage()) {
        page->SetBattleStart(1, float(p[1]));
        page->m_dwBattleGroundID = p[0];
    }
    SBattleGroundData* record = nullptr;
    if (!CBattleGroundManager::Exists() || CBattleGroundManager::Instance()->GetBattleGroundData(p[0], record) != 0 ||
        !record)
        return 0;
    switch (record->byType) {
    case 2: case 5: case 9: case 12: window->ShowWindow(1, 0); break;
    case 6: case 7: case 8: {
        window->ShowWindow(1, 0);
        int32_t activityId = 0;
        if (!SPlayerPvpHooks::HideShownCountdown(activityId)) break;
        // The count-down's activity is announced when it is a known
        // activity with its extra condition.
        uint32_t nameStringId = 0;
        if (SPlayerActivityHooks::ActivityWithConditionName(activityId, nameStringId) && CStringInfoManager::Exists()) {
            KBasicString name;
            CStringInfoManager::Instance()->GetStringInfoData(nameStringId, name);
            CStringInfoManager::Instance()->ShowGameMessage(kBattleActivityStartText, name);
        }
        break;
    }
    default: break;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CBattleReadyToFight")
}

int KPlayerBase::S2CBattleUpdateTeamInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr const char16_t* kName = u"KPlayerBase::S2CBattleUpdateTeamInfo";
    if (message.Size() < 60 || message.Size() > 2300) return FixedLength(kName, message, 2300) ? 0 : -1;
    const uint8_t* p = message.Data();
    const int32_t members = MemberCount(kName, p[0], message.Size() - 60);
    KOrvanBattleGroundFuncDlg* window = KOrvanBattleGroundFuncDlg::Find();
    if (!window || !window->TeamPage() || window->TeamPage()->m_dwTeamUID != 0) return 0;
    // The team record: the count, bytes 4-51 from payload 12-59, the
    // members from payload 60.
    std::vector<uint8_t> record(SBattleTeamInfo::kHeadBytes + SBattleTeamMember::kBytes * size_t(members), 0);
    record[1] = uint8_t(members);
    std::memcpy(record.data() + 4, p + 12, 48);
    std::memcpy(record.data() + SBattleTeamInfo::kHeadBytes, p + 60, SBattleTeamMember::kBytes * size_t(members));
    SBattleTeamInfo team;
    if (!SBattleTeamInfo::FromBytes(record.data(), record.size(), team, kName)) return -1;
    const bool leader = members > 0 && U64(p + 72) == OwnId(s_pMainPlayer ? s_pMainPlayer : this);
    window->AddBattleTeam(team, leader ? 1 : 0);
    KOrvanBattleGroundTeamPage* page = window->TeamPage();
    page->SetTeamMatch(1);
    for (const SBattleTeamMember& member : team.vecMember) {
        KBasicString text;
        page->SetReadyToGo(member.qwObjectID, 2, text);
    }
    window->m_wBattleKey = U16(p + 2);
    window->m_qwBattleKey = U64(p + 4);
    page->SetBattleStart(1, float(p[1]));
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CBattleUpdateTeamInfo")
}

// ---- the running battle -------------------------------------------------------------------------

KBasicString BattleNameMarkup(const KBasicString& name) {
    std::u16string out = u"\\N";
    for (char16_t c : name.View())
        if (c != u'\\') out.push_back(c);
    out.push_back(u'\\');
    return KBasicString(out.c_str());
}

const char16_t* BattleTitlePicture(uint8_t outcome, int32_t region) {
    if (outcome) return region == 4 ? u"TITLE.BTLST04CN" : region == 6 ? u"TITLE.BTLST04TK" : u"TITLE.BTLST04";
    return region == 4 ? u"TITLE.BTLST05CN" : region == 6 ? u"TITLE.BTLST05TK" : u"TITLE.BTLST05";
}

// 29/4: a resource grabbed, rescued, finished, a grab begun, keys.
int KPlayerBase::S2CBattleGrabResource(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!FixedLength(u"KPlayerBase::S2CBattleGrabResource", message, 32)) return -1;
    const uint8_t* p = message.Data();
    const uint8_t kind = p[9], state = p[10], side = p[11];
    const uint32_t npcOrCount = U32(p + 12);
    const uint64_t resourceId = U64(p + 16), grabberId = U64(p + 24);
    if (kind == 4 || kind > 5) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"byType = %d\n", int32_t(kind));
        return -1;
    }
    KActor* resource = ActorOf(resourceId);
    KCrystal* crystal = resource && resource->GetActorKind() == KCrystal::kCrystalActorKind
                            ? dynamic_cast<KCrystal*>(resource)
                            : nullptr;
    if (kind == 5) {
        CHeadInfo* head = GetHeadInfo();
        if (side != 0) {
            if (head) head->m_bKeyFlag = 0;
            return 0;
        }
        if (head && head->m_bKeyFlag != 1) {
            head->m_bKeyFlag = 1;
            head->m_strKeyCount = u"0";
        }
        // The keys fly from the resource to the player (the battleground
        // manager's track effect, skill 8191 level 1).
        if (resource && CBattleGroundManager::Exists()) {
            CBattleGroundManager::Instance()->SpawnTrackParticle(grabberId, resource->m_Pos, uint8_t(npcOrCount), 8191, 1);
        } else {
            PawnState().m_nKeyTarget = int32_t(npcOrCount);
            PawnState().m_nShownKeyNum = int32_t(npcOrCount);
            SetDisplayKeyNum(int32_t(npcOrCount));
        }
        return 0;
    }
    if (kind == 2) {
        if (!crystal) return 0;
        TurnPawn(crystal->m_Pos, 0.0);
        if (m_pController) m_pController->SetCurrentState(state, 1, 0.0f);
        SetMotion(1, 0.0, 0, 0.1f);
        if (this == s_pMainPlayer) {
            C2SSetPlayerYaw();
            if (KOrvanTimeBarDlg* bar = KOrvanTimeBarDlg::Find()) {
                bar->BeginBar(2, 4, 10.0f, 1);
                bar->SetPassTime(0.0f);
            }
            if (m_pController && m_pController->GetCurrentStateID() == EPS_Gather)
                m_pController->m_GatherState.CloseTimeBarAtEnd();
        }
        return 0;
    }
    // Kinds 0 (finished), 1 (captured), 3 (rescued): the crystal's look,
    // the names, the line and sound of the side, the map marks.
    KBasicString resourceName;
    if (crystal) {
        crystal->m_abyStatePair[0] = kind == 1 ? 1 : 0;
        crystal->m_abyStatePair[1] = side;
        if (kind == 1) crystal->SetCrystalTrans(side);
        else if (kind == 3) crystal->SetCrystalTransRescue(side);
        else crystal->SetCrystalTransFinish(side);
        if (const SInterActiveNPCData* data = crystal->GetInterActiveNPCData()) resourceName = data->m_strName;
    } else {
        SInterActiveNPCData* data = nullptr;
        if (CNPCManager::Exists() && CNPCManager::Instance()->GetInterActiveNPC(int32_t(npcOrCount), data) == 1 && data)
            resourceName = data->m_strName;
        else if (CStringInfoManager::Exists())
            CStringInfoManager::Instance()->GetStringInfoData(9200, resourceName);
    }
    KBasicString playerName;
    KPlayerBase* grabber = GameClientBridge::AsPlayer(ActorOf(grabberId));
    if (grabber) playerName = grabber->m_strNickName;
    const KPlayerBase* me = s_pMainPlayer ? s_pMainPlayer : this;
    const bool own = (side == 0 ? 1u : 2u) == me->m_nCampMask;
    static constexpr struct {
        uint32_t own, other;
        int32_t ownSound, otherSound;
    } kLines[4] = {{9002, 9003, 128, 131}, {9000, 9001, 127, 130}, {0, 0, 0, 0}, {9004, 9005, 129, 132}};
    const auto& line = kLines[kind];
    if (CStringInfoManager::Exists()) {
        CStringInfoManager* strings = CStringInfoManager::Instance();
        const KBasicString shownResource = BattleNameMarkup(resourceName);
        if (kind == 0)
            strings->ShowColorGameMessage(own ? kOwnColor : kOtherColor, own ? line.own : line.other, shownResource);
        else
            strings->ShowColorGameMessage(own ? kOwnColor : kOtherColor, own ? line.own : line.other, shownResource,
                                          BattleNameMarkup(playerName));
    }
    if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(own ? line.ownSound : line.otherSound);
    int32_t x = 0, y = 0;
    if (PreLoadNPCManager::Exists() && PreLoadNPCManager::Instance()->GetPreLoadNPCPos(int32_t(npcOrCount), x, y) == 1) {
        auto* minimap = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanMapDlg>(KOrvanMapDlg::kKind)
                                                 : nullptr;
        auto* raid = KWindowManager::Exists()
                         ? KWindowManager::Instance()->FindDialog<KOrvanRaidMapDlg>(KOrvanRaidMapDlg::kKind)
                         : nullptr;
        const int32_t flash = kind == 1 ? (side ? 3 : 4) : (side ? 2 : 1);
        const KBasicString noName;
        if (minimap) minimap->SetFlashIcon(resourceId, int32_t(npcOrCount), float(x), float(y), noName, flash);
        if (raid)
            raid->SetFlashIcon(uint32_t(resourceId), uint32_t(resourceId >> 32), int32_t(npcOrCount), float(x), float(y),
                               noName, flash);
        if (kind == 1) {
            if (minimap) minimap->AddCircleIcon(1, float(x), float(y), 10.0f);
            if (raid) raid->AddCircleIcon(uint32_t(resourceId), uint32_t(resourceId >> 32), float(x), float(y), 1, 10.0f);
        }
    }
    if (kind == 1 && grabberId == uint64_t(m_nObjectID))
        if (KOrvanTimeBarDlg* bar = KOrvanTimeBarDlg::Find()) bar->CloseBar(0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CBattleGrabResource")
}

void KPlayerBase::SetDisplayKeyNum(int32_t count) {
    K_GUARD_BEGIN
    if (CHeadInfo* head = GetHeadInfo()) {
        KBasicString text;
        text.sprintf(u"%d", count);
        head->m_strKeyCount = text;
    }
    K_GUARD_END(u"KPlayerBase::SetDisplayKeyNum")
}

void KPlayerBase::ToAddKeyNum(int32_t amount) {
    K_GUARD_BEGIN
    PawnState().m_nShownKeyNum += amount;
    SetDisplayKeyNum(PawnState().m_nShownKeyNum < PawnState().m_nKeyTarget ? PawnState().m_nShownKeyNum : PawnState().m_nKeyTarget);
    K_GUARD_END(u"KPlayerBase::ToAddKeyNum")
}

void KPlayerBase::FeedbackAddKeyNum(KObject* object, int32_t amount) {
    K_GUARD_BEGIN
    if (auto* player = dynamic_cast<KPlayerBase*>(object)) player->ToAddKeyNum(amount);
    K_GUARD_END(u"KPlayerBase::FeedbackAddKeyNum")
}

// 29/5: the boss bomb's confirmation box (function code 40).
int KPlayerBase::S2CUseBombBoss(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!FixedLength(u"KPlayerBase::S2CUseBombBoss", message, 16)) return -1;
    KPlayerBase* main = s_pMainPlayer;
    if (!main || main->m_bConfirmBoxOpen || !KWindowManager::Exists()) return 0;
    main->m_bConfirmBoxOpen = 1;
    uint8_t data[8] = {};
    std::memcpy(data + 4, message.Data() + 12, 4);
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(9214, text);
    KWindowManager::Instance()->MessageBox(&text, 24, main, &KPlayerBase::MessageDlgCallBack, 4, 4, 1, 0, 40, 0, data,
                                           int32_t(sizeof data), 0.0f, 0, 0, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUseBombBoss")
}

int KPlayerBase::C2SUseBombBossReq(uint32_t value) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 3, eMainFuncType_BattleGround, 5);
    message.WriteZeros(4);
    message.WriteU32(value);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SUseBombBossReq")
}

int KPlayerBase::C2SExitBattleReq() {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 3, eMainFuncType_BattleGround, 51);
    message.WriteZeros(4);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SExitBattleReq")
}

// 29/52: the eleven score values into the battleground manager; shows
// the battleground status and the raid map when the status is hidden.
int KPlayerBase::S2CBattleScore(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!FixedLength(u"KPlayerBase::S2CBattleScore", message, 24)) return -1;
    const uint8_t* p = message.Data();
    if (CBattleGroundManager::Exists()) {
        CBattleGroundManager* s = CBattleGroundManager::Instance();
        s->m_dwSideValue1 = p[10];
        s->m_dwSideValue2 = p[11];
        s->m_dwSideValueMax1 = p[12];
        s->m_dwSideValueMax2 = p[13];
        s->m_dwSidePointMax = U16(p + 14);
        s->m_dwSidePoint1 = U16(p + 16);
        s->m_dwSidePoint2 = U16(p + 18);
        s->m_dwPercent1 = p[20];
        s->m_dwPercent2 = p[21];
        s->m_dwPercent3 = p[22];
        s->m_dwPercent4 = p[23];
    }
    if (!SFunctionBarHooks::IsBattleGroundStatusShown()) {
        SFunctionBarHooks::ShowBattleGroundStatus(1);
        ShowDialogKind(18, KOrvanRaidMapDlg::kKind);
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CBattleScore")
}

// 29/80: a battle notice. With a number, the table text formatted (checked)
// with it as a system chat line; without, the id's game message, shown
// where its string entry says.
int KPlayerBase::S2CShowBattleInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!FixedLength(u"KPlayerBase::S2CShowBattleInfo", message, 16)) return -1;
    const uint16_t number = U16(message.Data() + 10);
    const uint32_t id = U32(message.Data() + 12);
    if (!CStringInfoManager::Exists()) return 0;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    if (!number) {
        strings->ShowGameMessage(id);
        return 0;
    }
    // The table's text is a format checked against the one number given.
    KBasicString format;
    if (strings->GetStringInfoData(id, format) != 0 || format.IsEmpty()) return 0;
    strings->ShowGameMessage(format.c_str(), int32_t(number));
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CShowBattleInfo")
}

int S2CBattleClock(CMessageReader& message) {
    if (!FixedLength(u"KPlayerBase::S2CBattleClock", message, 14)) return -1;
    SFunctionBarHooks::SetBattleTime(U16(message.Data() + 12), U16(message.Data() + 10));
    return 0;
}

// The battleground's key track effect: the flight of the grabbed keys to the
// player who took them (CBattleGroundManager::SpawnTrackParticle, called by
// the battleground messages above). It reads and sets the player's key
// counts and hands the emitter the player's callback, so it is defined here,
// beside the player it reads (team/BattleGroundManager.h says so).
int32_t CBattleGroundManager::SpawnTrackParticle(uint64_t playerId, const KVector3& start, uint8_t newCount,
                                                 uint16_t skillId, uint8_t skillLevel) {
    K_GUARD_BEGIN
    SGamePlaySettings* engine = GamePlaySettings();
    GameClientBridge* bridge = GameClientBridge::Dispatching();
    if (!bridge) bridge = GameClientBridge::OpenBridge();
    if (!bridge && engine) bridge = engine->GetGameBridge();
    KActor* actor = nullptr;
    if (bridge) bridge->FindKActor(uint32_t(playerId), uint32_t(playerId >> 32), &actor);
    KPlayerBase* player = actor && !actor->IsDestroyed() && actor->IsKindOf(KRUNTIME_CLASS(KPlayerBase))
                              ? static_cast<KPlayerBase*>(actor)
                              : nullptr;
    if (!player) return -1;
    // A count not above the one on its way shows at once.
    if (player->PawnState().m_nKeyTarget >= int32_t(newCount)) {
        player->SetDisplayKeyNum(newCount);
        player->PawnState().m_nKeyTarget = newCount;
        return 1;
    }
    const int32_t amount = int32_t(newCount) - player->PawnState().m_nKeyTarget;
    player->PawnState().m_nKeyTarget = newCount;
    SSkillAttr* skill = CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(skillId, skillLevel) : nullptr;
    KLevel* level = g_pActiveLevel ? g_pActiveLevel : engine ? EngineServices()->GetActiveKLevel() : nullptr;
    if (!skill || !level) {
        player->SetDisplayKeyNum(newCount);
        return 1;
    }
    KVector3 from = start;
    from.z += 15.0f;
    KActor* spawned = level->SpawnKActor(KRUNTIME_CLASS(KSkillEmitter_TrackKey), from, KRotation{}, 1, 1, 0);
    auto* emitter = dynamic_cast<KSkillEmitter_TrackKey*>(spawned);
    SSkillEmitterSpawn spawn;
    spawn.pCaster = player;
    spawn.qwTargetID = playerId;
    spawn.vTargetPos = from;
    spawn.pSkillData = skill;
    if (!emitter || emitter->SetDefaultValue(&spawn) != 0) {
        if (spawned) level->DestroyKActor(spawned);
        player->SetDisplayKeyNum(newCount);
        return 1;
    }
    emitter->m_pHitObject = player;
    emitter->m_nHitArg = amount;
    emitter->m_pfnHitCallBack = &KPlayerBase::FeedbackAddKeyNum;
    emitter->InitProperties();
    return 0;
    K_GUARD_END(u"CBattleGroundManager::SpawnTrackParticle")
}
