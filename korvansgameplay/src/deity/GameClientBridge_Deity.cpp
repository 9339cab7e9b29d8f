// The bridge's handlers of the DNA board (31) and deity keys (32). The DNA
// handler keeps the main player's DNA record itself (KPlayerBase's
// m_abyDNAData) and builds the DNA buff messages; the windows it drives
// (state dialog 258, guard-key dialog 267, DNA view 1028, change-key 1029,
// the deity-key state dialog's DNA page) take their parts once they exist.
#include "bridge/GameClientBridge.h"

#include <algorithm>
#include <string>

#include "core/LogManager.h"
#include "hud/KOrvanStateDlg.h"
#include "pawn/KPlayerBase.h"
#include "skills/DNABuffManager.h"
#include "skills/StateManager.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

namespace {

constexpr int kDeityLogCategory = 13;
constexpr uint16_t kDNAChangeKeyDlg = 1029;

// The main layout's state window, when it exists.
KOrvanStateDlg* DNAStateDlg() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanStateDlg>(KOrvanStateDlg::kKind) : nullptr;
}
uint16_t DNAValueAt8(const uint8_t* p) { return uint16_t(p[8] | (p[9] << 8)); }
// 31/17: a name slot of the team list (17 units).
constexpr size_t kDNANameSlotBytes = 34;

KBasicString Text(uint32_t id) {
    KBasicString text;
    CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// A zero-terminated UTF-16 text at an offset, ending at the terminator, at
// 'limit' bytes or at the end of what was received.
KBasicString NameAt(const CMessageReader& message, size_t offset, size_t limit) {
    std::u16string text;
    const size_t end = std::min(message.Size(), offset + limit);
    for (size_t at = offset; at + 1 < end; at += 2) {
        const char16_t c = char16_t(LoadLe<uint16_t>(message.Data() + at));
        if (c == 0) break;
        text.push_back(c);
    }
    return KBasicString(text.c_str());
}

// The second part of a state's tip, false when the state has no record.
bool TipSecondPart(uint16_t stateId, KBasicString& out) {
    CStateManager* states = CStateManager::Instance();
    SStateData* state = states->GetStateData(stateId);
    KBasicString* tip = nullptr;
    if (!state || states->ParseTipString(state, tip) != 0 || !tip) return false;
    out = tip[1];
    return true;
}

KBasicString BuffName(uint16_t buffId) {
    return Text(uint32_t(CDNABuffManager::Instance()->GetStringInfoID(buffId)));
}

// The level label of 31/17 kind 1: A1-A7, B1-B7, C1, C2.
KBasicString LevelLabel(uint8_t level) {
    KBasicString label;
    if (level <= 6) label.sprintf(u"A%d", int32_t(level) + 1);
    else if (level <= 13) label.sprintf(u"B%d", int32_t(level) - 6);
    else if (level == 14) label = KBasicString(u"C1");
    else if (level == 15) label = KBasicString(u"C2");
    return label;
}

template <class... T>
KBasicString Join(const T&... parts) {
    KBasicString out;
    ((out += parts), ...);
    return out;
}

// Clears the activated mark of record bytes 0 to 9.
void ResetOrbs(KPlayerBase* player) {
    for (int32_t i = 0; i < 10; ++i) player->m_abyDNAData[i] &= 0x7F;
}

}  // namespace

int GameClientBridge::ProcessDNACommand(uint8_t byCmdType, CMessageReader& message) {
    KPlayerBase* player = AsMainPlayer(FindPayloadActor(message));
    if (!player) return -1;
    const uint8_t* p = message.Data();
    const int32_t n = int32_t(message.Size());
    uint8_t* dna = player->m_abyDNAData;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    switch (byCmdType) {
    case 3:
        if (!PayloadHolds(message, 18)) return -1;
        for (int32_t i = 0; i < 10; ++i) dna[i] = p[8 + i];
        // The portrait plays the key's effects and shows its signs; the DNA
        // page and the guard-key window come with the DNA windows.
        if (KOrvanStateDlg* state = DNAStateDlg()) {
            state->PlayKeyEffect();
            state->PlayAnimation();
            state->RefreshShowUI_DNAKeySign();
            state->SpawnDNAViewEffect();
        }
        PendingOperation(u"KDeityKeyDNAViewPage::RevealPage", n);
        strings->ShowGameMessage(17356, int32_t(p[8]));
        return 0;
    case 4: {
        if (!PayloadHolds(message, 9)) return -1;
        const uint8_t v = p[8];
        for (int32_t i = 1; i <= 6; ++i) {
            if ((dna[i] & 0x7F) == (v & 0x7F)) {
                dna[i] = v;
                break;
            }
        }
        return PendingOperation(u"KDeityKeyDNAViewPage::UpdateDNAOrbState", n);
    }
    case 7:
        if (!PayloadHolds(message, 11)) return -1;
        if (p[10] != 1 && p[10] != 2) return 0;
        if (KOrvanStateDlg* state = DNAStateDlg()) state->SetShowTeamDNABuffBulb(p[10] == 1 ? 1 : 0, DNAValueAt8(p));
        return 0;
    case 8:
        if (!PayloadHolds(message, 10)) return -1;
        if (KOrvanStateDlg* state = DNAStateDlg()) state->SetShowSingleDNABuffBulb(1, DNAValueAt8(p));
        return 0;
    case 9:
        if (!PayloadHolds(message, 10)) return -1;
        ResetOrbs(player);
        if (KOrvanStateDlg* state = DNAStateDlg()) state->SetShowSingleDNABuffBulb(0, DNAValueAt8(p));
        return PendingOperation(u"KDeityKeyDNAViewPage::ResetDNAOrbState", n);
    case 11: {
        if (!PayloadHolds(message, 9)) return -1;
        dna[0] = p[8];
        KDialogBase* changeKey = KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kDNAChangeKeyDlg) : nullptr;
        // Without the change-key window the key counts as not being changed:
        // the state window's key signs are refreshed.
        if (changeKey && !changeKey->IsHidden())
            PendingOperation(u"KOrvanNPCDNAChangeKeyDlg::CountDown", n);
        else if (KOrvanStateDlg* state = DNAStateDlg())
            state->RefreshShowUI_DNAKeySign();
        return PendingOperation(u"KDeityKeyDNAViewPage::ChangeFirstDNAOrb", n);
    }
    case 13: {
        if (!PayloadHolds(message, 12)) return -1;
        // The pairs are bounded by what was received.
        const int32_t pairs = std::min<int32_t>(p[9], (n - 12) / 2);
        for (int32_t i = 0; i < pairs; ++i) {
            const uint8_t oldValue = p[12 + 2 * i];
            const uint8_t newValue = p[13 + 2 * i];
            for (int32_t e = 1; e <= 6; ++e) {
                if (dna[e] == oldValue) {
                    dna[e] = newValue;
                    break;
                }
            }
        }
        dna[10] = p[8];
        return PendingOperation(u"KDeityKeyDNAViewPage::UpdateDNAOrbData", n);
    }
    case 15: return PendingOperation(u"KDeityKeyDNAViewPage::UpdateDNABuffData", n);
    case 16: {
        if (!PayloadHolds(message, 9)) return -1;
        const uint8_t result = p[8];
        static constexpr uint32_t kFirst[] = {17022, 17023, 17024, 17061};
        if (result <= 3) strings->ShowGameMessage(kFirst[result]);
        else if (result == 5) strings->ShowGameMessage(17355);
        else if (result == 7) PendingOperation(u"KDeityKeyDNAViewPage::OnMoveDNAOrbCancel", n);
        else if (result == 8) {
            // The record follows the page: the marks go in both.
            ResetOrbs(player);
            PendingOperation(u"KDeityKeyDNAViewPage::ResetDNAOrbState", n);
        } else if (result >= 9 && result <= 13) strings->ShowGameMessage(17365 + (result - 9));
        else if (result >= 15 && result <= 17) strings->ShowGameMessage(17374 + (result - 15));
        else if (result == 18 || result == 19) strings->ShowGameMessage(17377);
        else if (result == 20) strings->ShowGameMessage(17378);
        else if (result == 21) strings->ShowGameMessage(17379);
        return 0;
    }
    case 17: {
        if (!PayloadHolds(message, 16)) return -1;
        KBasicString& text = player->m_strDNABuffMsg;
        text.Empty();
        const uint16_t buffId = LoadLe<uint16_t>(p + 12);
        switch (p[8]) {
        case 0: text = Join(Text(17345), BuffName(buffId), Text(17346)); break;
        case 1:
            text = Join(NameAt(message, 16, message.Size()), u", ", Text(17357), LevelLabel(p[10]), Text(17358), u", ",
                        Text(17347), BuffName(buffId), Text(17346));
            break;
        case 2: {
            KBasicString tip;
            if (!TipSecondPart(buffId, tip)) return -1;
            for (int32_t i = 0; i < p[9]; ++i) {
                const size_t at = 16 + kDNANameSlotBytes * size_t(i);
                if (at >= message.Size()) break;  // the names end with the payload
                text += NameAt(message, at, kDNANameSlotBytes);
                text += u" ";
            }
            text += Join(Text(17347), tip, Text(17346));
            break;
        }
        case 3: text = Join(Text(17337), BuffName(buffId), Text(17349)); break;
        case 4: text = Join(NameAt(message, 16, message.Size()), Text(17348), BuffName(buffId), Text(17350)); break;
        case 5: {
            KBasicString first, second;
            if (!TipSecondPart(LoadLe<uint16_t>(p + 12), first) || !TipSecondPart(LoadLe<uint16_t>(p + 14), second))
                return -1;
            text = Join(Text(17351), second, Text(17352), first);
            break;
        }
        default: return -1;
        }
        return PendingOperation(u"KDeityKeyDNAViewPage::UpdateDNABuffMsg", n);
    }
    case 20:
        if (!PayloadHolds(message, 10)) return -1;
        dna[10] = p[8];
        if (p[9] == 49)
            strings->ShowGameMessage(17354);
        else
            strings->ShowGameMessage(17353, int32_t(p[9]));
        return 0;
    case 22:
        for (int32_t i = 1; i <= 6; ++i) dna[i] |= 0x80;
        return PendingOperation(u"KDeityKeyDNAViewPage::S2CActivateDNAByGuardKey", n);
    case 24:
        if (!PayloadHolds(message, 10)) return -1;
        if (KOrvanStateDlg* state = DNAStateDlg()) state->SetShowGuildDNABuffBulb(1, DNAValueAt8(p));
        strings->ShowGameMessage(17370);
        return 0;
    case 25:
        if (!PayloadHolds(message, 10)) return -1;
        if (KOrvanStateDlg* state = DNAStateDlg()) state->SetShowGuildDNABuffBulb(0, DNAValueAt8(p));
        return 0;
    case 27: return PendingOperation(u"KOrvanNPCDNAViewDataDlg::UpdateDNAGuildBuffData", n);
    case 34: return PendingOperation(u"KOrvanNPCDNAViewDataDlg::UpdateBingoData", n);
    case 35: return PendingOperation(u"KOrvanNPCDNAViewDataDlg::UpdateTeamBingoData", n);
    case 36: return PendingOperation(u"KOrvanNPCDNAViewDataDlg::UpdateBingoCount", n);
    case 37: return PendingOperation(u"KOrvanNPCDNAViewDataDlg::UpdateTeamBingoCount", n);
    default:
        CLogManager::Instance()->LogMessage(LOG_ERROR, kDeityLogCategory, u"ProcessDNACommand() Unknown Command(=%d)\n",
                                            int32_t(byCmdType));
        return ReportUnknownSubCommand(eUnknownSub_FatalReport, u"Fatal error!!", byCmdType, false, 1, 0);
    }
}
GAME_MESSAGE_HANDLER(eMainFuncType_DNA, GameClientBridge, ProcessDNACommand);

int GameClientBridge::ProcessDeityKeyCommand(uint8_t byCmdType, CMessageReader& message) {
    KPlayerBase* player = AsPlayer(FindPayloadActor(message));
    if (!player) return -1;
    const uint8_t* p = message.Data();
    const int32_t n = int32_t(message.Size());
    switch (byCmdType) {
    case 0: return player->S2CKeyTrade(message);
    case 1: return player->S2CFeedExpKey(message);
    case 2: return player->S2CComposeDeityKey(message);
    case 3: return player->S2CDiscomposeDeityKey(message);
    case 4: return player->S2CUpdateDeityKey(message);
    case 5: return player->S2CSetupDeityKey(message);
    case 6: return player->S2CUseDeityKey(message);
    case 7: return player->S2CRepairDeityKey(message);
    case 8:
        if (!PayloadHolds(message, 13)) return -1;
        player->SetConsciousness(LoadLe<int32_t>(p + 8));
        return p[12] ? PendingOperation(u"KOrvanGuardKeyDlg::EnableKeyButton", n)
                     : PendingOperation(u"KOrvanGuardKeyDlg::DisableKeyButton", n);
    case 9: return player->S2CSetKeyChip(message);
    case 12: return player->S2CSetupExpKeySlot(message);
    case 13: return player->S2CSetKeySlotExp(message);
    case 14: return player->S2CKeyElfTrade(message);
    case 20: return player->S2CUpdateDeityKeyElf(message);
    case 21: return player->S2CSetTargetStateElf(message);
    default:
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kDeityLogCategory,
                                            u"KPlayerBase::ProcessDeityKeyCommand() byGamePlay_DeityKeyType=%d)\n",
                                            int32_t(byCmdType));
        return -1;
    }
}
GAME_MESSAGE_HANDLER(eMainFuncType_DeityKey, GameClientBridge, ProcessDeityKeyCommand);
