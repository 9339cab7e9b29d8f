// The bridge's handlers of the DNA board (31) and deity keys (32). The DNA
// handler keeps the main player's DNA record itself (KPlayerBase's
// DeityState().m_abyDNAData) and builds the DNA buff messages; the windows it drives
// (state dialog 258, guard-key dialog 267, DNA view 1028, change-key 1029,
// the deity-key state dialog's DNA page) take their parts once they exist.
#include "bridge/GameClientBridge.h"

#include "core/KException.h"

#include <algorithm>
#include <string>

#include "bridge/ObjectMessages.h"
#include "core/LogManager.h"
#include "deity/DNAMessages.h"
#include "deity/KDeityKeyDNAViewPage.h"
#include "deity/KOrvanDeityKeyStateDlg.h"
#include "deity/KOrvanGuardKeyDlg.h"
#include "deity/PlayerDeityState.h"
#include "hud/KOrvanStateDlg.h"
#include "mail/KOrvanNPCDNADlg.h"
#include "npc/KOrvanNPCDNAViewDataDlg.h"
#include "pawn/KPlayerBase.h"
#include "skills/DNABuffManager.h"
#include "skills/StateManager.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

namespace {

constexpr int kDeityLogCategory = 13;

// The main layout's state window, when it exists.
KOrvanStateDlg* DNAStateDlg() {
    return KWindowManager::Find<KOrvanStateDlg>(KOrvanStateDlg::kKind);
}

KBasicString Text(uint32_t id) {
    KBasicString text;
    CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// The next name of 31/17: a UTF-16 text in a field of 'bytes' bytes (or
// what is left of the payload, when less), ending at its zero unit.
KBasicString NextDNAName(CMessageReader& message, size_t bytes) {
    const size_t field = std::min(bytes, message.Remaining());
    std::u16string text;
    message.ReadWideField(field / 2, text);
    message.Skip(field % 2);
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

// The deity-key state window's DNA board page, when the window exists.
KDeityKeyDNAViewPage* DNAViewPage() {
    KOrvanDeityKeyStateVirClass* window = KOrvanDeityKeyStateVirClass::Find();
    return window ? window->GetDNAViewPage() : nullptr;
}

// Clears the activated mark of record bytes 0 to 9.
void ResetOrbs(KPlayerBase* player) {
    for (int32_t i = 0; i < 10; ++i) player->DeityState().m_abyDNAData[i] &= 0x7F;
}

}  // namespace

int GameClientBridge::ProcessDNACommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KPlayerBase* player = AsMainPlayer(FindPayloadActor(message));
    if (!player) return -1;
    uint8_t* dna = player->DeityState().m_abyDNAData;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    switch (byCmdType) {
    case 3: {
        SDNAOrbsRecord orbs;
        if (!ReadRecord(message, orbs)) return -1;
        for (int32_t i = 0; i < 10; ++i) dna[i] = orbs.abyDNA[i];
        // The portrait plays the key's effects and shows its signs; the DNA
        // page and the guard-key window come with the DNA windows.
        if (KOrvanStateDlg* state = DNAStateDlg()) {
            state->PlayKeyEffect();
            state->PlayAnimation();
            state->RefreshShowUI_DNAKeySign();
            state->SpawnDNAViewEffect();
        }
        if (KOrvanDeityKeyStateVirClass* window = KOrvanDeityKeyStateVirClass::Find()) {
            window->SetShowDNAPage(1);
            if (KDeityKeyDNAViewPage* page = window->GetDNAViewPage()) page->RevealPage();
        }
        // The guard-key window's DNA key button follows the new key, then the
        // window comes up with the key focus.
        if (KOrvanGuardKeyDlg* panel = KOrvanGuardKeyDlg::Find()) {
            panel->RefreshDNAKeyBtn();
            panel->ShowWindow(eShow_Display | eShow_Focus, 0);
        }
        strings->ShowGameMessage(17356, int32_t(orbs.abyDNA[0]));
        return 0;
    }
    case 4: {
        SObjectByteRecord orb;
        if (!ReadRecord(message, orb)) return -1;
        const uint8_t v = orb.byValue;
        for (int32_t i = 1; i <= 6; ++i) {
            if ((dna[i] & 0x7F) == (v & 0x7F)) {
                dna[i] = v;
                break;
            }
        }
        if (KDeityKeyDNAViewPage* page = DNAViewPage()) page->UpdateDNAOrbState(v);
        return 0;
    }
    case 7: {
        SDNATeamBuffRecord team;
        if (!ReadRecord(message, team)) return -1;
        if (team.byShow != 1 && team.byShow != 2) return 0;
        if (KOrvanStateDlg* state = DNAStateDlg()) state->SetShowTeamDNABuffBulb(team.byShow == 1 ? 1 : 0, team.wBuffID);
        return 0;
    }
    case 8:
    case 9: {
        SDNABuffRecord buff;
        if (!ReadRecord(message, buff)) return -1;
        if (byCmdType == 9) {
            ResetOrbs(player);
            if (KDeityKeyDNAViewPage* page = DNAViewPage()) {
                page->ResetDNAOrbState();
                page->RefreshButtonState(1);
            }
        }
        if (KOrvanStateDlg* state = DNAStateDlg()) state->SetShowSingleDNABuffBulb(byCmdType == 8 ? 1 : 0, buff.wBuffID);
        return 0;
    }
    case 11: {
        SObjectByteRecord key;
        if (!ReadRecord(message, key)) return -1;
        dna[0] = key.byValue;
        KOrvanNPCDNAChangeKeyDlg* changeKey = KOrvanNPCDNAChangeKeyDlg::Find();
        // Without the change-key window the key counts as not being changed:
        // the state window's key signs are refreshed.
        if (changeKey && !changeKey->IsHidden())
            changeKey->CountDown(5);
        else if (KOrvanStateDlg* state = DNAStateDlg())
            state->RefreshShowUI_DNAKeySign();
        // The page moves its first orb before the guard-key window, which
        // reads the page's board, refreshes.
        if (KDeityKeyDNAViewPage* page = DNAViewPage()) page->ChangeFirstDNAOrb(key.byValue);
        if (KOrvanGuardKeyDlg* panel = KOrvanGuardKeyDlg::Find()) panel->RefreshUI();
        return 0;
    }
    case 13: {
        SDNAOrbChangeRecord change;
        if (!ReadRecord(message, change)) return -1;
        KDeityKeyDNAViewPage* page = DNAViewPage();
        // The pairs are bounded by what was received.
        for (int32_t i = 0; i < change.byPairs && message.Has(2); ++i) {
            SDNAOrbPair pair;
            pair.Read(message);
            for (int32_t e = 1; e <= 6; ++e) {
                if (dna[e] == pair.byOld) {
                    dna[e] = pair.byNew;
                    break;
                }
            }
            if (page) page->UpdateDNAOrbData(pair.byOld, pair.byNew);
        }
        dna[10] = change.byLast;
        if (page) {
            // The orbs are rebuilt from the record: an orb the server moved
            // that was not picked in this trial follows it too.
            page->SetDNAOrbData2();
            page->UpdateRemainSteps();
            page->ClearPageData();
            if (change.byFlag != 0) {
                page->CleanDNABuffEffect();
            } else {
                int32_t line = -1;
                page->CheckDNACheckerBoardlined(line, 1);
                page->RefreshButtonState(1);
            }
        }
        if (KOrvanGuardKeyDlg* panel = KOrvanGuardKeyDlg::Find()) panel->RefreshUI();
        return 0;
    }
    case 15: {
        // The NPC's DNA view reads the list from its start; the deity-key
        // page takes sixteen buff ids after the player's id (a short list
        // leaves the rest 0).
        if (KOrvanNPCDNAViewDataDlg* view = KOrvanNPCDNAViewDataDlg::Find()) view->UpdateDNABuffData(message);
        uint16_t ids[KDeityKeyDNAViewPage::kLines] = {};
        int32_t count = 0;
        message.Skip(8);
        while (count < KDeityKeyDNAViewPage::kLines && message.Has(2)) message.ReadU16(ids[count++]);
        if (KDeityKeyDNAViewPage* page = DNAViewPage()) page->UpdateDNABuffData(ids, count);
        return 0;
    }
    case 16: {
        SObjectByteRecord answer;
        if (!ReadRecord(message, answer)) return -1;
        const uint8_t result = answer.byValue;
        static constexpr uint32_t kFirst[] = {17022, 17023, 17024, 17061};
        if (result <= 3) strings->ShowGameMessage(kFirst[result]);
        else if (result == 5) strings->ShowGameMessage(17355);
        else if (result == 7) {
            if (KDeityKeyDNAViewPage* page = DNAViewPage()) page->OnMoveDNAOrbCancel();
        } else if (result == 8) {
            // The record follows the page: the marks go in both.
            ResetOrbs(player);
            if (KDeityKeyDNAViewPage* page = DNAViewPage()) page->ResetDNAOrbState();
        } else if (result >= 9 && result <= 13) strings->ShowGameMessage(17365 + (result - 9));
        else if (result >= 15 && result <= 17) strings->ShowGameMessage(17374 + (result - 15));
        else if (result == 18 || result == 19) strings->ShowGameMessage(17377);
        else if (result == 20) strings->ShowGameMessage(17378);
        else if (result == 21) strings->ShowGameMessage(17379);
        return 0;
    }
    case 17: {
        SDNABuffTextRecord buff;
        if (!ReadRecord(message, buff)) return -1;
        KBasicString& text = player->DeityState().m_strDNABuffMsg;
        text.Empty();
        const uint16_t buffId = buff.wBuffID;
        switch (buff.byKind) {
        case 0: text = Join(Text(17345), BuffName(buffId), Text(17346)); break;
        case 1:
            text = Join(NextDNAName(message, message.Remaining()), u", ", Text(17357), LevelLabel(buff.byLevel),
                        Text(17358), u", ", Text(17347), BuffName(buffId), Text(17346));
            break;
        case 2: {
            KBasicString tip;
            if (!TipSecondPart(buffId, tip)) return -1;
            for (int32_t i = 0; i < buff.byNames; ++i) {
                if (message.Remaining() == 0) break;  // the names end with the payload
                text += NextDNAName(message, SDNABuffTextRecord::kNameSlotBytes);
                text += u" ";
            }
            text += Join(Text(17347), tip, Text(17346));
            break;
        }
        case 3: text = Join(Text(17337), BuffName(buffId), Text(17349)); break;
        case 4:
            text = Join(NextDNAName(message, message.Remaining()), Text(17348), BuffName(buffId), Text(17350));
            break;
        case 5: {
            KBasicString first, second;
            if (!TipSecondPart(buff.wBuffID, first) || !TipSecondPart(buff.wSecondBuffID, second)) return -1;
            text = Join(Text(17351), second, Text(17352), first);
            break;
        }
        default: return -1;
        }
        if (KDeityKeyDNAViewPage* page = DNAViewPage()) page->UpdateDNABuffMsg(text);
        return 0;
    }
    case 20: {
        SDNAKeyLevelRecord key;
        if (!ReadRecord(message, key)) return -1;
        dna[10] = key.byLast;
        if (KDeityKeyDNAViewPage* page = DNAViewPage()) page->UpdateRemainSteps();
        if (key.byLevel == 49)
            strings->ShowGameMessage(17354);
        else
            strings->ShowGameMessage(17353, int32_t(key.byLevel));
        return 0;
    }
    case 22:
        for (int32_t i = 1; i <= 6; ++i) dna[i] |= 0x80;
        if (KDeityKeyDNAViewPage* page = DNAViewPage()) page->S2CActivateDNAByGuardKey();
        return 0;
    case 24:
    case 25: {
        SDNABuffRecord buff;
        if (!ReadRecord(message, buff)) return -1;
        if (KOrvanStateDlg* state = DNAStateDlg()) state->SetShowGuildDNABuffBulb(byCmdType == 24 ? 1 : 0, buff.wBuffID);
        if (byCmdType == 24) strings->ShowGameMessage(17370);
        return 0;
    }
    case 27: case 34: case 35: case 36: case 37: {
        // The DNA view's pages; dropped while the layout has no view.
        KOrvanNPCDNAViewDataDlg* view = KOrvanNPCDNAViewDataDlg::Find();
        if (!view) return 0;
        switch (byCmdType) {
        case 27: view->UpdateDNAGuildBuffData(message); break;
        case 34: view->UpdateBingoData(message); break;
        case 35: view->UpdateTeamBingoData(message); break;
        case 36: view->UpdateBingoCount(message); break;
        default: view->UpdateTeamBingoCount(message); break;
        }
        return 0;
    }
    default:
        CLogManager::Instance()->LogMessage(LOG_ERROR, kDeityLogCategory, u"ProcessDNACommand() Unknown Command(=%d)\n",
                                            int32_t(byCmdType));
        return ReportUnknownSubCommand(eUnknownSub_FatalReport, u"Fatal error!!", byCmdType, false, 1, 0);
    }
    K_GUARD_END(u"GameClientBridge::ProcessDNACommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_DNA, GameClientBridge, ProcessDNACommand);

int GameClientBridge::ProcessDeityKeyCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KPlayerBase* player = AsPlayer(FindPayloadActor(message));
    if (!player) return -1;
    switch (byCmdType) {
    case 0: return player->S2CKeyTrade(message);
    case 1: return player->S2CFeedExpKey(message);
    case 2: return player->S2CComposeDeityKey(message);
    case 3: return player->S2CDiscomposeDeityKey(message);
    case 4: return player->S2CUpdateDeityKey(message);
    case 5: return player->S2CSetupDeityKey(message);
    case 6: return player->S2CUseDeityKey(message);
    case 7: return player->S2CRepairDeityKey(message);
    case 8: {
        SConsciousnessRecord consciousness;
        if (!ReadRecord(message, consciousness)) return -1;
        player->SetConsciousness(consciousness.nConsciousness);
        if (KOrvanGuardKeyDlg* panel = KOrvanGuardKeyDlg::Find()) {
            if (consciousness.byKeyButton) panel->EnableKeyButton();
            else panel->DisableKeyButton();
        }
        return 0;
    }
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
    K_GUARD_END(u"GameClientBridge::ProcessDeityKeyCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_DeityKey, GameClientBridge, ProcessDeityKeyCommand);
