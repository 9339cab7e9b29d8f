// The main player's battleground requests that the minimap's buttons make:
// 29/7 asks for the score information, 29/75 enters or leaves the lobby
// (route 3, the game server); the team map sign (29/6) both ways and the
// battleground's flag marks (29/42) on the map windows.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/FunctionBarHooks.h"
#include "base/StringInfoManager.h"
#include "base/ZoneMapHooks.h"
#include "bridge/GameMessage.h"
#include "core/LogManager.h"
#include "maps/KOrvanLargeMapDlg.h"
#include "maps/KOrvanMapDlg.h"
#include "maps/KOrvanRaidMapDlg.h"
#include "pawn/KPlayerBase.h"
#include "team/BattleGroundMessages.h"
#include "team/KOrvanBattleGroundScoreDlg.h"
#include "team/TeamManager.h"
#include "ui/KWindowManager.h"
#include "world/PreLoadNPCManager.h"

int KPlayerBase::C2SBattleInfoReq() {
    CMessageWriter message;
    WriteProtoHeader(message, 3, 29, 7);
    message.WriteZeros(4);
    return SendGameMessage(message, false);
}

int KPlayerBase::C2SLobbyLoginOut(uint8_t enter) {
    CMessageWriter message;
    WriteProtoHeader(message, 3, 29, 75);
    message.WriteU8(enter);
    message.WriteZeros(3);
    return SendGameMessage(message, false);
}

// ---- map signs and flags ------------------------------------------------------------------------

int KPlayerBase::C2STeamMapNotify(float x, float y) {
    if (!CTeamManager::Exists() || !CTeamManager::Instance()->IsInTeam()) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, 3, 29, 6);
    message.WriteZeros(4);
    message.WriteF32(x);
    message.WriteF32(y);
    SendGameMessage(message, false);
    return 0;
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
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<Window>(Window::kKind) : nullptr;
}

}  // namespace

int KPlayerBase::S2CTeamMapNotify(CMessageReader& message) {
    uint32_t xBits = 0, yBits = 0;
    const bool read = message.ReadAt(8, xBits) && message.ReadAt(12, yBits);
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
    SZoneMapHooks::PlaySystemSound(32);
    return 0;
}

int KPlayerBase::S2CBattleGroundResult(CMessageReader& message) {
    uint8_t code = 0;
    uint16_t value = 0;
    if (!message.ReadAt(9, code) || !message.ReadAt(10, value)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KPlayerBase::S2CBattleGroundResult: %d bytes, 12 wanted\n",
                                            int32_t(message.Size()));
        return -1;
    }
    if (code != kSurvivalCountDownResult) return GameMessageReceivers::DropUnbuiltReceiver(8, message);
    if (auto* minimap = MapWindowOf<KOrvanMapDlg>()) minimap->StartSurviveTimer(double(value));
    return 0;
}

int KPlayerBase::S2CBattleInfoRes(CMessageReader& message) {
    SBattleScoreAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    KOrvanBattleGroundScoreDlg* score = MapWindowOf<KOrvanBattleGroundScoreDlg>();
    if (!score) return 0;
    score->ClearScore();
    score->SetScoreType(answer.byScoreType);
    // The order of the lines: by place value, or the own side first (each
    // side in the message's order) for mode 2 and where no place is set.
    bool placed = false;
    for (const SBattleScoreEntry& entry : answer.vecEntry) placed = placed || entry.wPlace != 0;
    std::vector<const SBattleScoreEntry*> order;
    for (const SBattleScoreEntry& entry : answer.vecEntry) order.push_back(&entry);
    if (answer.byMode != 2 && placed) {
        std::stable_sort(order.begin(), order.end(),
                         [](const SBattleScoreEntry* a, const SBattleScoreEntry* b) { return a->wPlace < b->wPlace; });
    } else {
        const KPlayerBase* me = s_pMainPlayer ? s_pMainPlayer : this;
        const uint8_t ownSide = me->m_nCampMask == 1 ? 0 : 1;
        std::stable_partition(order.begin(), order.end(),
                              [ownSide](const SBattleScoreEntry* e) { return e->bySide == ownSide; });
    }
    for (const SBattleScoreEntry* entry : order) score->AddScore(*entry);
    score->SetPassedTime(answer.dPassedTime);
    score->CalculateTotalScore();
    if (answer.byMode == 0) score->m_bReverse = 1;
    score->SetBattleFinish(answer.byMode == 1);
    if (answer.byMode == 1) SFunctionBarHooks::SetBattleTime(0, 0);
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(18, KOrvanBattleGroundScoreDlg::kKind, 0);
    return 0;
}

int KPlayerBase::S2CBattleCentralServerResult(CMessageReader& message) {
    uint8_t code = 0;
    if (!message.ReadAt(1, code)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KPlayerBase::S2CBattleCentralServerResult: %d bytes, 2 wanted\n",
                                            int32_t(message.Size()));
        return -1;
    }
    constexpr uint16_t kBattleGroundWindow = 1546;
    if (code == 6 || code == 7) {
        if (KWindowManager::Exists() && KWindowManager::Instance()->GetDialog(kBattleGroundWindow))
            KWindowManager::Instance()->ShowDialog(code == 6 ? 18 : 1, kBattleGroundWindow, 0);
        return 0;
    }
    static constexpr struct {
        uint8_t code;
        uint32_t id;
    } kLines[] = {{8, 9050},   {9, 9058},   {13, 9058},  {10, 9051},  {11, 9052},  {12, 9060},  {14, 9057},
                  {15, 9053},  {16, 9061},  {17, 9064},  {18, 9056},  {19, 9062},  {20, 9063},  {21, 9065},
                  {22, 9066},  {23, 9070},  {24, 9073},  {26, 9071},  {27, 9074},  {28, 9075},  {29, 9082},
                  {31, 9079},  {32, 9080},  {37, 9086},  {40, 9089},  {47, 9049},  {50, 9103},  {54, 11214},
                  {55, 4079}};
    for (const auto& line : kLines) {
        if (line.code != code) continue;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(line.id);
        return 0;
    }
    CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"pBattleRes->byResult = %d\n", int32_t(code));
    return -1;
}

int KPlayerBase::S2CBattleFlagInfo(CMessageReader& message) {
    uint8_t count = 0, type = 0;
    if (!message.ReadAt(9, count) || !message.ReadAt(10, type)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KPlayerBase::S2CBattleFlagInfo: %d bytes, 12 wanted\n",
                                            int32_t(message.Size()));
        return -1;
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
}
