// KPlayerBase: the item-mall service items (50/8). The server answers a
// service item's use with a result kind: a text, or a service window to open
// with the player in the item-mall service state (4), or that window to close
// with the player standing again. The client tells the server when a service
// window closes (C2SIBUseResult).
#include "pawn/KPlayerBase.h"

#include "base/OrvansDialogKinds_Crafting.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/CareerManager.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/ModifyManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "items/KOrvanStorageMainDlg.h"
#include "npc/KOrvanNPCRecordDlg.h"
#include "pawn/KPlayerController.h"
#include "skills/KOrvanSkillTreeDlg.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

namespace {

// 50/8 from the server: 4-11 the player, 12 the result kind, 13 its
// argument, 16-19 the service item.
struct SIBUseResultRecord {
    uint64_t qwObjectID = 0;
    uint8_t byKind = 0;
    uint8_t byArgument = 0;
    uint32_t unItemID = 0;

    template <class F>
    void Fields(F& f) {
        f(qwObjectID, byKind, byArgument, KPad{2}, unItemID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SIBUseResultRecord&) const = default;
};

constexpr int32_t kStateItemMallService = 4;
constexpr uint16_t kPaymentUnbindKind = 802, kStirPotentialKind = 273, kElemAtkPotentialKind = 275,
                   kHpMpPotentialKind = 278, kServiceKind1290 = 1290;

void IBUseDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

KWindowManager* IBUseWindows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

KDialogBase* IBUseDialog(uint16_t kind) {
    KWindowManager* windows = IBUseWindows();
    return windows ? windows->GetDialog(kind) : nullptr;
}

uint16_t IBUseRepairKind() {
    const bool english = KSystemConfig::Exists() && KSystemConfig::Instance()->IsEnglishRegion();
    return uint16_t(english ? eDialog_RepairExtendDlg : eDialog_RepairDlg);
}

// "open w": the exclusive windows of layout 0 go, w shows with focus.
int IBUseOpen(uint16_t kind) {
    KWindowManager* windows = IBUseWindows();
    if (!windows || !windows->GetDialog(kind)) return -1;
    windows->HideAllExclusiveDialog(0);
    windows->ShowDialog(0x12, kind, 0);
    return 0;
}

int IBUseClose(uint16_t kind) {
    KWindowManager* windows = IBUseWindows();
    if (!windows || !windows->GetDialog(kind)) return -1;
    windows->ShowDialog(1, kind, 0);
    return 0;
}

// Kinds 27, 38, 40, 42, 52 and 54 hide their window first when it shows.
void IBUseHideShown(uint16_t kind) {
    KDialogBase* dialog = IBUseDialog(kind);
    if (dialog && !dialog->IsHidden()) IBUseClose(kind);
}

// The texts of kinds 0-6, 11-26, 45-51, 56-59 and 67-79.
uint32_t IBUseText(int32_t kind) {
    static constexpr uint32_t k0[] = {18937, 18940, 18939, 18941, 18945, 18942, 18943};
    static constexpr uint32_t k11[] = {18946, 19056, 18953, 18954, 18958, 18951, 18935, 19200,
                                       2819,  2821,  50207, 2389,  2390,  2823,  50208, 50062};
    static constexpr uint32_t k45[] = {19010, 16732, 19015, 19016, 19030, 19031, 19032};
    static constexpr uint32_t k56[] = {19087, 19088, 19034, 19035};
    static constexpr uint32_t k67[] = {19090, 19089, 19162, 19163, 19164, 19165, 19166,
                                       19167, 19168, 19173, 19174, 19177, 19178};
    if (kind >= 0 && kind <= 6) return k0[kind];
    if (kind >= 11 && kind <= 26) return k11[kind - 11];
    if (kind >= 45 && kind <= 51) return k45[kind - 45];
    if (kind >= 56 && kind <= 59) return k56[kind - 56];
    if (kind >= 67 && kind <= 79) return k67[kind - 67];
    return 0;
}

}  // namespace

int KPlayerBase::C2SIBUseResult(uint8_t first, uint8_t second) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 3, eMainFuncType_ItemFunction, 8);
    message.WriteZeros(2);
    message.WriteU8(first);
    message.WriteU8(second);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SIBUseResult")
}

int KPlayerBase::S2CIBUseResult(CMessageReader& message) {
    K_GUARD_BEGIN
    SIBUseResultRecord result;
    if (!result.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CIBUseResult", 8, int32_t(message.Size()),
                                                      LeastRecordBytes<SIBUseResultRecord>());
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    const int32_t kind = result.byKind;
    auto enterService = [this] {
        if (m_pController) m_pController->SetCurrentState(kStateItemMallService, 1, 0.0f);
    };
    auto stand = [this] {
        if (m_pController) m_pController->SetCurrentState(EPS_Stand, 1, 0.0f);
    };
    if (const uint32_t text = IBUseText(kind)) {
        if (strings) strings->ShowGameMessage(text);
        return 0;
    }
    const uint16_t career = uint16_t(GetCareer() & 0xFF);
    // The last of the career's line (root first) is the career itself.
    auto inherited = [career]() -> const SCAREERATTR* {
        KVector<SCAREERATTR*> line;
        if (!CCareerManager::Exists() || !CCareerManager::Instance()->GetInheritCareerData(career, line) ||
            line.Count() == 0)
            return nullptr;
        return line[line.Count() - 1];
    };
    constexpr const char16_t* kCareerError = u"Debug: KPlayerBase::S2CChangeCareer() pCareer Error";
    switch (kind) {
        case 7: {
            enterService();
            KDialogBase* repair = IBUseDialog(IBUseRepairKind());
            if (!repair) return -1;
            if (repair->IsHidden()) repair->OnCancel();
            return 0;
        }
        case 8: enterService(); return 0;
        case 9: stand(); return IBUseClose(IBUseRepairKind());
        case 10: stand(); return IBUseClose(KOrvanStorageMainDlg::kKind);
        case 27: {
            IBUseHideShown(KOrvanNPCRecordDlg::kKind);
            enterService();
            KOrvanNPCRecordDlg* record = KOrvanNPCRecordDlg::Find();
            if (!record) return -1;
            record->SetNpcFunction(29);
            return IBUseOpen(KOrvanNPCRecordDlg::kKind);
        }
        case 28: stand(); return IBUseClose(KOrvanNPCRecordDlg::kKind);
        case 29: case 30: case 44: {
            const SCAREERATTR* line = inherited();
            if (!line) {
                IBUseDebug(kCareerError);
                return 0;
            }
            const bool own = line->wCareerID == career;
            if (kind == 29) {
                if (!own) IBUseDebug(kCareerError);
                else if (strings) strings->ShowGameMessage(18969, CCareerManager::Instance()->GetCareerName(career));
            } else if (!own) {
                if (kind == 30 && strings) strings->ShowGameMessage(19002);
                if (kind == 44 && strings)
                    strings->ShowGameMessage(18921, CCareerManager::Instance()->GetCareerName(line->wCareerID));
            } else if (kind == 44) {
                IBUseDebug(kCareerError);
            }
            return 0;
        }
        case 31: case 32: {
            const CFunctionOption* options =
                CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
            const int32_t top = options ? options->GetValue(kind == 31 ? FO_MAXPLAYERLEV : FO_MAXPLAYERJOBLEV) : 0;
            if (strings) strings->ShowGameMessage(kind == 31 ? 19059 : 19060, top - 10);
            return 0;
        }
        case 33: case 34: {
            const int32_t argument = result.byArgument;
            const uint32_t text = kind == 33 ? (argument > 4 ? 19063 : 19061) : (argument > 4 ? 19064 : 19062);
            if (strings) strings->ShowGameMessage(text, argument);
            return 0;
        }
        case 35: enterService(); return IBUseOpen(kPaymentUnbindKind);
        case 36: return IBUseClose(kPaymentUnbindKind);
        case 37: if (strings) strings->ShowGameMessage(18210); return 0;
        case 38: {
            IBUseHideShown(KOrvanSkillTreeDlg::kKind);
            enterService();
            KOrvanSkillTreeDlg* tree = KOrvanSkillTreeDlg::Find();
            if (!tree) return -1;
            tree->ShowPointReductionUI();
            return 0;
        }
        case 39: {
            stand();
            KOrvanSkillTreeDlg* tree = KOrvanSkillTreeDlg::Find();
            if (!tree) return -1;
            tree->ClosePointReductionUI();
            return 0;
        }
        case 40:
            IBUseHideShown(CModifyManager::CharStateDialogKind());
            enterService();
            if (!IBUseDialog(CModifyManager::CharStateDialogKind())) return -1;
            if (KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find()) {
                character->ShowPointReductionUI();
                return 0;
            }
            return -1;
        case 41:
            stand();
            if (!IBUseDialog(CModifyManager::CharStateDialogKind())) return -1;
            if (KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find()) {
                character->ClosePointReductionUI();
                return 0;
            }
            return -1;
        case 42:
            IBUseHideShown(kStirPotentialKind);
            enterService();
            return IBUseOpen(kStirPotentialKind);
        case 43: stand(); return IBUseClose(kStirPotentialKind);
        case 52: case 54:
            IBUseHideShown(kElemAtkPotentialKind);
            enterService();
            if (!IBUseDialog(kElemAtkPotentialKind)) return -1;
            GameClientBridge::PendingOperation(u"KOrvanElemAtkPotentialDlg::SetPotentialMode", 0);
            return IBUseOpen(kElemAtkPotentialKind);
        case 53: stand(); return IBUseClose(kElemAtkPotentialKind);
        case 60: {
            const SITEMATTR* attr = nullptr;
            KBasicString text;
            if (CItemManager::Exists() && CItemManager::Instance()->GetItemData(result.unItemID, attr) == 0 && attr)
                text = attr->strItemName;
            KBasicString tail;
            if (strings) strings->GetStringInfoData(19102, tail);
            text += tail;
            if (KWindowManager* windows = IBUseWindows())
                windows->MessageBox(&text, 2, nullptr, nullptr, 6, 6, 1, 0, 0, 1, nullptr, 0, 0.0f, 0, 1, 1);
            return 0;
        }
        case 61: case 63:
            enterService();
            if (!IBUseDialog(kHpMpPotentialKind)) return -1;
            GameClientBridge::PendingOperation(u"KOrvanHpMpPotentialDlg::SetPotentialMode", 0);
            return IBUseOpen(kHpMpPotentialKind);
        case 62: case 64: stand(); return IBUseClose(kHpMpPotentialKind);
        case 65: enterService(); return IBUseOpen(kServiceKind1290);
        case 66: stand(); return IBUseClose(kServiceKind1290);
        default:
            IBUseDebug(u"Debug：S2CIBUseResult() EIBITEMRESULT");
            return -1;
    }
    K_GUARD_END(u"KPlayerBase::S2CIBUseResult")
}
