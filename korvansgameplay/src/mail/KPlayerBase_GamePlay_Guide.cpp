// KPlayerBase: the guide (mentor) messages of the main player (75/0-75/2,
// 36/4 type 35). They show the mail area's guide windows, so they are
// defined beside them; the item mall's requests of the player are in
// pawn/KPlayerBase_GamePlay_MallSession.cpp.
//
// The guide results show their texts; the invitation-waiting window (1559)
// holds either the player's own invitation (mode 0, the player's own id) or
// an invitation to the player (mode 1, the inviter's id), and a second
// invitation while the player is busy or the window already shows one is
// answered busy (75/11). The guides that refused the player are kept, at
// most 21, oldest dropped first.
#include <algorithm>
#include <memory>

#include "pawn/KPlayerBase.h"

#include "base/GameMessageHooks.h"
#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/KWideFormat.h"
#include "core/LogManager.h"
#include "mail/KOrvanGuideWindows.h"
#include "MessageWriter.h"
#include "pawn/KPlayerController.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

namespace {

constexpr int32_t kGuideLogCategory = 13;
constexpr int32_t kGuideFunction = 59;
constexpr uint32_t kGuideShowFocus = 0x12;
// 75/1 names the other player from message offset 14 (payload 10).
constexpr size_t kNameOffset = 10;

void GuideString(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// The other player's name of 75/1: UTF-16 units up to a zero or the end of
// the message, whichever comes first.
KBasicString GuideName(const uint8_t* p, size_t size) {
    std::u16string name;
    for (size_t at = kNameOffset; at + 1 < size; at += 2) {
        const char16_t unit = char16_t(LoadLe16(p + at));
        if (unit == 0) break;
        name += unit;
    }
    return KBasicString(name.c_str());
}

// String N formatted with the name (through the checked formatter), shown
// as a game message and in the centre-information window with the type its
// record gives.
void TellGuideString(uint32_t id, const KBasicString& name) {
    if (!CStringInfoManager::Exists()) return;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    const KBasicString* pattern = nullptr;
    uint8_t type = 0, centre = 0;
    strings->GetStringData_Info(id, pattern, type, centre);
    if (!pattern) return;
    char16_t text[1024] = {};
    if (FormatWideString(text, pattern->c_str(), name.c_str()) < 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kGuideLogCategory, u"KPlayerBase: string %d takes no name\n",
                                            int32_t(id));
        return;
    }
    strings->ShowGameMessage(text);
    SGameMessageHooks::ShowCenterInfo(KBasicString(text), centre);
}

void HideGuideWindow(KDialogBase* window) {
    if (window) window->ShowWindow(1, 0);
}

int SendBusyAnswer(uint64_t inviter) {
    CMessageWriter m;
    WriteProtoHeader(m, eDestServerType_Center, eMainFuncType_Guide, 11);
    m.WriteU64(inviter);
    return SendGameMessage(m, false);
}

// The waiting window holds the player's own invitation: the guide function
// ends (and, with onlyShown, only while it shows, which it then stops
// doing). Step C of the results is the first, step D the second.
void GuideEndOwnInvitation(KPlayerBase& player, bool onlyShown) {
    KOrvanInviteGuideWaitingDlg* waiting = KOrvanInviteGuideWaitingDlg::Find();
    if (!waiting || waiting->GetPlayerID() != uint64_t(player.m_nObjectID)) return;
    if (onlyShown) {
        if (waiting->IsHidden()) return;
        HideGuideWindow(waiting);
    }
    player.ToggleNpcFuncView(2, kGuideFunction, 0);
}

}  // namespace

int KPlayerBase::S2CGuideCommonRes(CMessageReader& message) {
    K_GUARD_BEGIN
    if (message.Size() < 9)
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CGuideCommonRes", 0, int32_t(message.Size()), 9);
    const uint8_t code = message.Data()[8];
    struct SRow {
        uint8_t code;
        uint32_t text;
        int8_t step;  // 0 none, 'C', 'D'
    };
    static constexpr SRow kRows[] = {
        {22, 17502, 0},   {23, 17503, 0},   {24, 17505, 0},   {25, 17504, 0},   {31, 17508, 0},   {32, 17509, 0},
        {33, 17535, 'C'}, {40, 17526, 0},   {41, 17511, 0},   {42, 17516, 0},   {43, 17525, 'C'}, {44, 17510, 0},
        {45, 17512, 0},   {46, 17515, 0},   {47, 17517, 0},   {56, 17527, 0},   {57, 17528, 0},   {58, 51014, 0},
        {70, 17520, 'C'}, {71, 17520, 'C'}, {72, 17521, 0},   {73, 17522, 0},   {80, 17530, 'D'}, {81, 17530, 'D'},
        {82, 17531, 'D'}, {83, 17532, 0},
    };
    const SRow* row = std::find_if(std::begin(kRows), std::end(kRows), [code](const SRow& r) { return r.code == code; });
    if (row == std::end(kRows)) return 0;
    GuideString(row->text);
    if (code == 22 || code == 31)
        if (KOrvanGuideSystemDlg* system = KOrvanGuideSystemDlg::Find()) system->SetRelationFlag(code == 22 ? 1 : 0);
    if (code == 43) HideGuideWindow(KOrvanInviteGuideWaitingDlg::Find());
    if (row->step) GuideEndOwnInvitation(*this, row->step == 'D');
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CGuideCommonRes")
}

int KPlayerBase::S2CGuideCommonRes2(CMessageReader& message) {
    K_GUARD_BEGIN
    if (message.Size() < 9)
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CGuideCommonRes2", 1, int32_t(message.Size()), 9);
    const uint8_t* p = message.Data();
    const uint64_t other = LoadLe64(p);
    const uint8_t kind = p[8];
    const KBasicString name = GuideName(p, message.Size());
    KOrvanInviteGuideWaitingDlg* waiting = KOrvanInviteGuideWaitingDlg::Find();
    switch (kind) {
    case 48:
        HideGuideWindow(KOrvanInviteGuideListDlg::Find());
        if (waiting) {
            waiting->SetName(name);
            waiting->SetMode(KOrvanInviteGuideWaitingDlg::kModeOwn);
            waiting->SetPlayerID(uint64_t(m_nObjectID));
            waiting->ShowWindow(kGuideShowFocus, 0);
        }
        break;
    case 49: TellGuideString(17518, name); break;
    case 50: {
        const int32_t state = m_pController ? m_pController->GetCurrentStateID() : -1;
        const bool busy = state == EPS_Trade || state == EPS_Talk || state == EPS_Stall;
        if (busy || !waiting || !waiting->IsHidden()) {
            SendBusyAnswer(other);
            break;
        }
        waiting->SetName(name);
        waiting->SetMode(KOrvanInviteGuideWaitingDlg::kModeInvited);
        waiting->SetPlayerID(other);
        waiting->ShowWindow(kGuideShowFocus, 0);
        break;
    }
    case 51:
        TellGuideString(17519, name);
        HideGuideWindow(waiting);
        break;
    case 52:
        TellGuideString(17513, name);
        HideGuideWindow(waiting);
        GuideEndOwnInvitation(*this, false);
        break;
    case 53: TellGuideString(17514, name); break;
    case 54:
        TellGuideString(17523, name);
        HideGuideWindow(waiting);
        GuideEndOwnInvitation(*this, false);
        if (int32_t(m_vecRejectGuider.size()) > kRejectGuiderKeep) m_vecRejectGuider.erase(m_vecRejectGuider.begin());
        m_vecRejectGuider.push_back(name);
        break;
    case 55: TellGuideString(17524, name); break;
    default: break;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CGuideCommonRes2")
}

// 1 when a guide of this name (same units, same length) refused the player.
int KPlayerBase::IsRejectGuider(const KBasicString& name) const {
    K_GUARD_BEGIN
    for (const KBasicString& refused : m_vecRejectGuider)
        if (refused == name) return 1;
    return 0;
    K_GUARD_END(u"KPlayerBase::IsRejectGuider")
}

int KPlayerBase::S2CTeacherInfoBDL(CMessageReader& message) {
    K_GUARD_BEGIN
    // [4] count, [5] [6] header values, from [8] entries of 48 bytes.
    constexpr size_t kEntries = 4, kEntrySize = 48;
    if (message.Size() < 3)
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CTeacherInfoBDL", 2, int32_t(message.Size()), 3);
    KOrvanInviteGuideListDlg* list = KOrvanInviteGuideListDlg::Find();
    if (!list) return 0;
    const uint8_t* p = message.Data();
    const int32_t asked = p[0];
    const int32_t inMessage = message.Size() > kEntries ? int32_t((message.Size() - kEntries) / kEntrySize) : 0;
    // The record has room for 12 entries: the rest are logged and dropped.
    const int32_t count = std::min({asked, inMessage, SGuideListRecord::kEntries});
    if (count < asked)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kGuideLogCategory,
                                            u"KPlayerBase::S2CTeacherInfoBDL: %d guides announced, %d taken\n", asked,
                                            count);
    auto record = std::make_unique<SGuideListRecord>();
    record->byHeader0 = p[1];
    record->byHeader1 = p[2];
    record->byCount = uint8_t(count);
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* entry = p + kEntries + kEntrySize * size_t(i);
        SGuideListRecord::SEntry& out = record->aEntries[i];
        out.qwPlayerID = LoadLe64(entry);
        out.byValueA = entry[8];
        out.byValueB = entry[44];
        for (int32_t u = 0; u < SGuideListRecord::kNameUnits; ++u) out.szName[u] = char16_t(LoadLe16(entry + 10 + 2 * u));
    }
    list->UpdateGuideList(std::move(record));
    list->RefreshUI();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CTeacherInfoBDL")
}

int KPlayerBase::S2CSetGuideExp(CMessageReader& payload) {
    K_GUARD_BEGIN
    // The payload from the object id: [13] show flag, [16..19] change,
    // [20..21] the new points.
    if (payload.Size() < 18)
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSetGuideExp", 4, int32_t(payload.Size()), 18);
    if (this != s_pMainPlayer) return 0;
    const uint8_t* p = payload.Data();
    const int32_t change = int32_t(LoadLe32(p + 12));
    if (p[9] != 0 && CStringInfoManager::Exists()) {
        if (change >= 0) CStringInfoManager::Instance()->ShowGameMessage(59007, change);
        else CStringInfoManager::Instance()->ShowGameMessage(59008, 0u - uint32_t(change));  // the loss, without overflow
    }
    m_wGuidePoints = LoadLe16(p + 16);
    if (KOrvanGuideSystemDlg* system = KOrvanGuideSystemDlg::Find(); system && !system->IsHidden())
        system->UpdateRenderString();
    if (m_wGuidePoints >= 33000) GuideString(17536);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetGuideExp")
}
