// The main player's battleground requests that the minimap's buttons make:
// 29/7 asks for the score information, 29/75 enters or leaves the lobby
// (route 3, the game server); the team map sign (29/6) both ways and the
// battleground's flag marks (29/42) on the map windows.
#include <algorithm>

#include "core/KException.h"
#include <cmath>
#include <cstring>

#include "audio/SystemSoundManager.h"
#include "base/FunctionBarHooks.h"
#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "core/LogManager.h"
#include "maps/KOrvanLargeMapDlg.h"
#include "maps/KOrvanMapDlg.h"
#include "maps/KOrvanRaidMapDlg.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerBattle.h"
#include "pawn/PlayerPawnState.h"
#include "team/BattleGroundMessages.h"
#include "team/KOrvanBattleGroundScoreDlg.h"
#include "team/KOrvanBattleGroundFuncDlg.h"
#include "team/PlayerTeamState.h"
#include "team/TeamManager.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "world/PreLoadNPCManager.h"
#include "audio/KAudioManager.h"
#include "render/KBoardTransition.h"
#include "render/KRenderInterface.h"
#include "render/TransitionManager.h"
#include "resources/KMaterial.h"
#include "resources/CommonResource.h"
#include "base/SysFunctionManager.h"
#include "base/WorldTables.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "team/BattleGroundManager.h"
#include "pawn/KGhostManager.h"

int KPlayerBase::C2SBattleInfoReq() {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 3, 29, 7);
    message.WriteZeros(4);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SBattleInfoReq")
}

// 29/75: [5] 1 enters the lobby, 0 leaves it; [6] the low byte of the team
// page's team id. Only while the battleground window and its team page
// exist (nothing is sent otherwise, result 0).
int KPlayerBase::C2SLobbyLoginOut(uint8_t enter) {
    K_GUARD_BEGIN
    const KOrvanBattleGroundFuncDlg* window = KOrvanBattleGroundFuncDlg::Find();
    if (!window || !window->TeamPage()) return 0;
    CMessageWriter message;
    WriteProtoHeader(message, 3, 29, 75);
    message.WriteU8(0);
    message.WriteU8(enter);
    message.WriteU8(uint8_t(window->TeamPage()->m_dwTeamUID));
    message.WriteU8(0);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SLobbyLoginOut")
}

// ---- map signs and flags ------------------------------------------------------------------------

// The team leader's map sign at a world point (29/6, 16 bytes: x at 8,
// y at 12): -1 and nothing sent without a team.
int KPlayerBase::C2STeamMapNotify(float x, float y) {
    K_GUARD_BEGIN
    if (!CTeamManager::Exists() || !CTeamManager::Instance()->IsInTeam()) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, 3, 29, 6);
    message.WriteZeros(4);
    message.WriteF32(x);
    message.WriteF32(y);
    SendGameMessage(message, false);
    return 0;
    K_GUARD_END(u"KPlayerBase::C2STeamMapNotify")
}

namespace {

template <class Window>
Window* ShownMapWindow() {
    if (!KWindowManager::Exists()) return nullptr;
    Window* window = KWindowManager::Instance()->FindDialog<Window>(Window::kKind);
    return window && !window->IsHidden() ? window : nullptr;
}

template <class Window>
Window* MapWindowOf() {
    return KWindowManager::Find<Window>(Window::kKind);
}

}  // namespace

// A team mate's map sign (29/6): a 10 s circle of kind 4 on the zone
// map and on the raid map, each only while shown.
int KPlayerBase::S2CTeamMapNotify(CMessageReader& message) {
    K_GUARD_BEGIN
    uint32_t xBits = 0, yBits = 0;
    const bool read = message.Size() == 16 && message.ReadAt(8, xBits) && message.ReadAt(12, yBits);
    float x = 0.0f, y = 0.0f;
    std::memcpy(&x, &xBits, sizeof x);
    std::memcpy(&y, &yBits, sizeof y);
    // Positions past the int range are no place on a map.
    if (!read || !std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1.0e9f || std::fabs(y) > 1.0e9f) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KPlayerBase::S2CTeamMapNotify: %d bytes, 16 with two finite floats wanted\n",
                                            int32_t(message.Size()));
        return -1;
    }
    const float px = float(int32_t(x)), py = float(int32_t(y));
    const uint64_t id = uint64_t(m_nObjectID);
    if (auto* large = ShownMapWindow<KOrvanLargeMapDlg>()) large->AddCircleIcon(uint32_t(id), uint32_t(id >> 32), px, py, 4, 10.0f);
    if (auto* raid = ShownMapWindow<KOrvanRaidMapDlg>()) raid->AddCircleIcon(uint32_t(id), uint32_t(id >> 32), px, py, 4, 10.0f);
    if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(32);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CTeamMapNotify")
}

namespace {

void BattleMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

void ShowKind(int32_t flags, uint16_t kind) {
    if (KWindowManager::Exists() && KWindowManager::Instance()->GetDialog(kind))
        KWindowManager::Instance()->ShowDialog(flags, kind, 0);
}

constexpr uint16_t kBattleGroundWindowKind = 1546;

void ScreenSize(int32_t& width, int32_t& height) {
    width = height = 0;
    if (KWindowManager::Exists()) {
        width = KWindowManager::Instance()->m_nScreenWidth;
        height = KWindowManager::Instance()->m_nScreenHeight;
    }
}

// A title board of the battle: the picture centred at a fifth of the
// screen's height, sized to the picture when it is a texture (else 0 x 0),
// in 1.0 s, held 2.0 s, out 1.0 s. The board, or null without one.
KBoardTransition* ShowBattleTitle(const KBasicString& picture) {
    if (!CTransitionManager::Exists()) return nullptr;
    auto* board = static_cast<KBoardTransition*>(CTransitionManager::Instance()->SpawnTransition(TRANSITION_BOARD, 1, 1));
    if (!board) return nullptr;
    board->SetMaterial(0, 0, picture);
    int32_t w = 0, h = 0;
    if (KMaterial* material = CCommonResource::GetMaterial(board->m_pMaterialProp))
        if (material->GetClassKind() == eClassKind_Texture) {
            w = static_cast<KBitmapMaterial*>(material)->m_nWidth;
            h = static_cast<KBitmapMaterial*>(material)->m_nHeight;
        }
    int32_t screenW = 0, screenH = 0;
    ScreenSize(screenW, screenH);
    board->SetRect((screenW - w) / 2, screenH / 5, w, h);
    board->ShowInOut(1.0f, 2.0f, 1.0f, 2, 2, 1);
    return board;
}

KColor BoardColor(uint32_t value) {
    return KColor(uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24));
}

}  // namespace

void ShowBattleSideBoard(const KPlayerBase& player) {
    if (!CTransitionManager::Exists()) return;
    auto* board = static_cast<KBoardTransition*>(CTransitionManager::Instance()->SpawnTransition(TRANSITION_BOARD, 1, 1));
    if (!board) return;
    int32_t screenW = 0, screenH = 0;
    ScreenSize(screenW, screenH);
    board->SetMaterial(0, 0, KBasicString(u"SYS.014"));
    board->SetRect((screenW - 256) / 2, 100, 256, 128);
    // The battlegrounds part the players by camp mask (the name colours
    // and the hidden NPC marks read it too): mask 1 is the first side.
    const bool firstSide = player.m_nCampMask == 1;
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(firstSide ? 14295 : 14296, text);
    const float width = g_KRenderInterface ? g_KRenderInterface->CalcTextWidth(text.c_str(), 32, 0) : 0.0f;
    board->AddTxt(text, (screenW - int32_t(width)) / 2, 136, 330, 32, BoardColor(firstSide ? 0x0000F2FFu : 0xFFE62EFFu),
                  2, BoardColor(0x000000FFu));
    board->ShowInOut(2.0f, 2.0f, 2.0f, 2, 2, 1);
}

int KPlayerBase::S2CBattleGroundResult(CMessageReader& message) {
    K_GUARD_BEGIN
    if (message.Size() != 12) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KPlayerBase::S2CBattleGroundResult: %d bytes, 12 wanted\n",
                                            int32_t(message.Size()));
        return -1;
    }
    const uint8_t code = message.Data()[9];
    const uint16_t value = uint16_t(message.Data()[10] | (message.Data()[11] << 8));
    static constexpr struct {
        uint8_t code;
        uint32_t id;
    } kLines[] = {{16, 9061}, {33, 9081}, {34, 9083}, {36, 9085}, {39, 9088}, {41, 9096}, {42, 9097},
                  {43, 9098}, {44, 9099}, {49, 9047}, {51, 9104}, {53, 4073}, {55, 4079}};
    for (const auto& line : kLines)
        if (line.code == code) {
            BattleMessage(line.id);
            return 0;
        }
    switch (code) {
    case 6: return 0;
    case 25: {
        // Entering the battle.
        if (!s_pMainPlayer) return 0;
        ShowKind(1, kBattleGroundWindowKind);
        if (KOrvanBattleGroundFuncDlg* window = KOrvanBattleGroundFuncDlg::Find())
            if (window->TeamPage()) window->TeamPage()->SetBattleStart(0, 60.0f);
        SFunctionBarHooks::ShowBattleGroundStatus(1);
        if (CBattleGroundManager::Exists()) CBattleGroundManager::Instance()->m_byBattleGroundType = uint8_t(value);
        if (value == 1 || value == 7 || value == 11) {
            SetDisplayKeyNum(0);
            PawnState().m_nShownKeyNum = 0;
            PawnState().m_nKeyTarget = 0;
        }
        KPawnBase::s_bHideAllPawns = 0;
        SetHide(0);
        ShowKind(18, KOrvanRaidMapDlg::kKind);
        return 0;
    }
    case 29:
        if (KGhostManager::Exists())
            KGhostManager::Instance()->ShowCounterTitleTransitionBoard(u"TITLE.BTLC0", int32_t(value), u"TITLE.BTLST00");
        return 0;
    case 35: {
        BattleMessage(9084);
        TeamState().m_wBattleGroundState = 0;
        if (KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find()) {
            if (KPawnBase* npc = menu->GetTalkNpcPawn())
                menu->ShowNpcMenu(npc);
            else if (IsDebugOutputOn() && CStringInfoManager::Exists())
                CStringInfoManager::Instance()->ShowGameMessage(u"Debug：S2CNpcTalk_EndFunc() NPC Null");
        }
        return 0;
    }
    case 38:
        // Leaving the battle.
        if (!s_pMainPlayer) return 0;
        if (KGhostManager::Exists())
            KGhostManager::Instance()->ShowCounterTitleTransitionBoard(u"TITLE.BTLC0", -1, u"TITLE.BTLST00");
        if (value) {
            BattleMessage(9087);
            TeamState().m_wBattleGroundState = 1;
        }
        ShowKind(1, KOrvanRaidMapDlg::kKind);
        SFunctionBarHooks::SetBattleTime(0, 0);
        ShowKind(1, KOrvanBattleGroundScoreDlg::kKind);
        SFunctionBarHooks::ShowBattleGroundStatus(0);
        return 0;
    case 45: BattleMessage(CSysFunctionManager::IsSwitchOn(FO_ENABLEWEEKSOLDIERPAY) ? 9106 : 9100); return 0;
    case 46: {
        const KBasicString picture(WorldTables::Region() == 6 ? u"TITLE.BTLST03TK" : u"TITLE.BTLST03");
        PawnState().m_strLastBattleTitle = picture;
        if (KBoardTransition* board = ShowBattleTitle(picture)) {
            KBasicString text;
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(14294, text);
            int32_t screenW = 0, screenH = 0;
            ScreenSize(screenW, screenH);
            const float width = g_KRenderInterface ? g_KRenderInterface->CalcTextWidth(text.c_str(), 26, 0) : 0.0f;
            board->AddTxt(text, int32_t(float(screenW - int32_t(width)) * 0.5f), screenH / 5 + 70, 330, 26,
                          BoardColor(0x7aacd6ffu), 2, BoardColor(0x000000FFu));
        }
        if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(140);
        return 0;
    }
    case 48:
        if (KOrvanBattleGroundFuncDlg* window = KOrvanBattleGroundFuncDlg::Find())
            if (window->TeamPage()) window->TeamPage()->SetBattleStart(0, 60.0f);
        BattleMessage(9048);
        return 0;
    case kSurvivalCountDownResult:
        if (auto* minimap = MapWindowOf<KOrvanMapDlg>()) minimap->StartSurviveTimer(double(value));
        return 0;
    default:
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"pBattleResult->byResult = %d\n", int32_t(code));
        return -1;
    }
    K_GUARD_END(u"KPlayerBase::S2CBattleGroundResult")
}

// The score answer (29/7) into the score window (1547), which it shows:
// the lines by place value, or the own side first (mode 2, or no place
// values), the list refreshed from its first row; mode 0 then lists in
// reverse (from the next refresh), mode 1 finishes the battle and
// stops the battleground clock. Nothing but a log line for a cut answer.
int KPlayerBase::S2CBattleInfoRes(CMessageReader& message) {
    K_GUARD_BEGIN
    // 20 bytes and whole 60-byte entries, as many as the count says.
    const size_t size = message.Size();
    if (size < 20 || size != 20 + 60 * size_t(message.Data()[9])) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"KPlayerBase::S2CBattleInfoRes: %d bytes for %d entries, message dropped\n",
                                            int32_t(size), size < 20 ? -1 : int32_t(message.Data()[9]));
        return -1;
    }
    SBattleScoreAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    KOrvanBattleGroundScoreDlg* score = MapWindowOf<KOrvanBattleGroundScoreDlg>();
    if (!score) return 0;
    score->ClearScore();
    score->SetScoreType(answer.byScoreType);
    const KPlayerBase* me = s_pMainPlayer ? s_pMainPlayer : this;
    const uint8_t ownSide = me->m_nCampMask == 1 ? 0 : 1;
    for (uint32_t i : BattleScoreOrder(answer.vecEntry, answer.byMode, ownSide)) score->AddScore(answer.vecEntry[i]);
    score->SetPassedTime(answer.dPassedTime);
    score->CalculateTotalScore();
    // The list from its first row and the totals show this answer; mode 0's
    // reverse order shows from the next refresh of the list on.
    score->UpdateData(0);
    score->UpdateTotal();
    if (answer.byMode == 0) score->m_bReverse = 1;
    score->SetBattleFinish(answer.byMode == 1);
    if (answer.byMode == 1) SFunctionBarHooks::SetBattleTime(0, 0);
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(18, KOrvanBattleGroundScoreDlg::kKind, 0);
    if (answer.byMode == 1) {
        // The closing title and music of the outcome.
        const KBasicString picture(BattleTitlePicture(answer.byOutcome, WorldTables::Region()));
        PawnState().m_strLastBattleTitle = picture;
        if (KAudioManager::Exists()) {
            KAudioManager::Instance()->StopMusic(0, 0.5f);
            KAudioManager::Instance()->PlayMusic(KBasicString(BattleTitleMusic(answer.byOutcome)), 0, 1.5f, 3.0f, 0);
        }
        ShowBattleTitle(picture);
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CBattleInfoRes")
}

// The centre server's battleground result (29/100, the code at payload
// offset 1, on the main player): 6 shows the battleground window
// (1546), 7 hides it, the others show their game message; an unknown
// code is logged and -1. The steps of the window's team page wait for
// that window.
int KPlayerBase::S2CBattleCentralServerResult(CMessageReader& message) {
    K_GUARD_BEGIN
    if (message.Size() != 2) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KPlayerBase::S2CBattleCentralServerResult: %d bytes, 2 wanted\n",
                                            int32_t(message.Size()));
        return -1;
    }
    const uint8_t code = message.Data()[1];
    const bool window = KWindowManager::Exists() && KWindowManager::Instance()->GetDialog(kBattleGroundWindowKind);
    if (code == 6 || code == 7) {
        if (window) KWindowManager::Instance()->ShowDialog(code == 6 ? 18 : 1, kBattleGroundWindowKind, 0);
        return 0;
    }
    if (code == 29) {
        if (CStringInfoManager::Exists())
            KOrvansWindowManager::MessageBox(9082, nullptr, nullptr, 0, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0,
                                             0.0f, 0, 0, 0);
        return 0;
    }
    static constexpr struct {
        uint8_t code;
        uint32_t id;
    } kLines[] = {{8, 9050},   {9, 9058},   {13, 9058},  {10, 9051},  {11, 9052},  {12, 9060},  {14, 9057},
                  {15, 9053},  {16, 9061},  {17, 9064},  {18, 9056},  {19, 9062},  {20, 9063},  {21, 9065},
                  {22, 9066},  {23, 9070},  {24, 9073},  {26, 9071},  {27, 9074},  {28, 9075},
                  {31, 9079},  {32, 9080},  {37, 9086},  {40, 9089},  {47, 9049},  {50, 9103},  {54, 11214},
                  {55, 4079}};
    for (const auto& line : kLines) {
        if (line.code != code) continue;
        BattleMessage(line.id);
        KOrvanBattleGroundFuncDlg* funcDlg = window ? KOrvanBattleGroundFuncDlg::Find() : nullptr;
        if (funcDlg && code == 11) funcDlg->LeaveBattleTeam();
        if (funcDlg && funcDlg->TeamPage() && (code == 19 || code == 20 || code == 37))
            funcDlg->TeamPage()->SetTeamMatch(code == 19 ? 1 : 0);
        return 0;
    }
    CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"pBattleRes->byResult = %d\n", int32_t(code));
    return -1;
    K_GUARD_END(u"KPlayerBase::S2CBattleCentralServerResult")
}

// The battleground's flag marks (29/42, types 0, 3, 6, 8, 10, 13): a
// flash mark per entry on the minimap and the raid map, with a 10 s
// circle of kind 1 for mark kind 1.
int KPlayerBase::S2CBattleFlagInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t count = 0, type = 0;
    if (!message.ReadAt(9, count) || !message.ReadAt(10, type)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KPlayerBase::S2CBattleFlagInfo: %d bytes, 12 wanted\n",
                                            int32_t(message.Size()));
        return -1;
    }
    // The side-value types: the two values at payload 14 and 15.
    if (type == 1 || type == 2 || type == 5 || type == 7 || type == 9 || type == 11 || type == 12) {
        if (message.Size() < 16) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KPlayerBase::S2CBattleFlagInfo: %d bytes, 16 wanted\n",
                                                int32_t(message.Size()));
            return -1;
        }
        if (CBattleGroundManager::Exists()) {
            CBattleGroundManager::Instance()->m_dwSideValue1 = message.Data()[14];
            CBattleGroundManager::Instance()->m_dwSideValue2 = message.Data()[15];
        }
        return 0;
    }
    if (type != 0 && type != 3 && type != 6 && type != 8 && type != 10 && type != 13) return 0;
    if (message.Size() < 12u + 16u * count) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KPlayerBase::S2CBattleFlagInfo: %d entries do not fit %d bytes\n",
                                            int32_t(count), int32_t(message.Size()));
        return -1;
    }
    auto* minimap = MapWindowOf<KOrvanMapDlg>();
    auto* raid = MapWindowOf<KOrvanRaidMapDlg>();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = 12 + 16 * i;  // the payload after the 4-byte header
        uint8_t markKind = 0, side = 0;
        uint64_t key = 0;
        uint32_t npcId = 0;
        message.ReadAt(at, markKind);
        message.ReadAt(at + 1, side);
        message.ReadAt(at + 4, key);
        message.ReadAt(at + 12, npcId);
        if (markKind > 1) continue;
        int32_t x = 0, y = 0;
        if (!PreLoadNPCManager::Exists() || PreLoadNPCManager::Instance()->GetPreLoadNPCPos(int32_t(npcId), x, y) != 1)
            continue;
        const int32_t flashKind = markKind == 1 ? (side ? 3 : 4) : (side ? 2 : 1);
        const KBasicString noName;
        if (minimap) minimap->SetFlashIcon(key, int32_t(npcId), float(x), float(y), noName, flashKind);
        if (raid) raid->SetFlashIcon(uint32_t(key), uint32_t(key >> 32), int32_t(npcId), float(x), float(y), noName, flashKind);
        if (markKind == 1) {
            if (minimap) minimap->AddCircleIcon(1, float(x), float(y), 10.0f);
            if (raid) raid->AddCircleIcon(uint32_t(key), uint32_t(key >> 32), float(x), float(y), 1, 10.0f);
        }
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CBattleFlagInfo")
}
