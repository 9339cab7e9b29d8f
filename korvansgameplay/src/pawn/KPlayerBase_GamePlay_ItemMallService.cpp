// KPlayerBase: the item-mall service items (50/8). The server answers a
// service item's use with a result kind: a text, or a service window to open
// with the player in the item-mall service state (4), or that window to close
// with the player standing again. The client tells the server when a service
// window closes (C2SIBUseResult). One table (kIBUseRows) holds each kind's
// text, player state and window step; a kind whose window the layout lacks
// changes nothing and answers -1.
#include "items/KOrvanElemAtkPotentialDlg.h"
#include "base/OrvansDialogKinds_Skills.h"
#include "items/KOrvanHpMpPotentialDlg.h"
#include "pawn/KPlayerBase.h"

#include <iterator>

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
    GAME_RECORD(SIBUseResultRecord, qwObjectID, byKind, byArgument, KPad{2}, unItemID)
};

void IBUseDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

KWindowManager* IBUseWindows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

// What a service result does to the main player's controller.
enum class EIBUseState : uint8_t { Keep, Service, Stand };

// The window step of a service result.
enum class EIBUseStep : uint8_t {
    None,
    Open,            // the exclusive windows of layout 0 go, the window shows with focus
    Close,           // the window hides
    CancelIfHidden,  // the window's OnCancel while it is hidden
    RecordMode,      // the NPC record window takes function 29, then opens
    SkillPanel,      // the skill tree shows its point-reduction panel
    SkillPanelOff,   // ... and closes it
    StatePanel,      // the character window enters point-reduction mode
    StatePanelOff,   // ... and leaves it
    PotentialOpen,   // a potential window takes its mode, then opens
    Career,          // the text names the player's inherited career (29, 30, 44)
    LevelCap,        // the text takes a level cap minus 10 (31, 32)
    ByArgument,      // the text by the argument: above 4 the second one (33, 34)
    ItemBox,         // a message box: the item's name and the text (60)
};

// Dialog ids the table names; kRepair is the repair window of the region.
constexpr uint16_t kRepair = 0xFFFF, kStorage = KOrvanStorageMainDlg::kKind, kRecord = KOrvanNPCRecordDlg::kKind,
                   kSkillTree = eDialog_SkillTreeDlg, kCharState = 0xFFFE, kPaymentUnbind = 802,
                   kStirPotential = 273, kElemAtkPotential = 275, kHpMpPotential = 278, kService1290 = 1290;

// One row per result kind: its text (0 none; for Career, LevelCap and
// ByArgument the first of its texts), the player state, the window step
// and its window, whether a shown window hides before, and the second text
// or the mode the step uses.
struct SIBUseRow {
    uint32_t text = 0;
    EIBUseState state = EIBUseState::Keep;
    EIBUseStep step = EIBUseStep::None;
    uint16_t dialog = 0;
    bool hideShownFirst = false;
    uint32_t second = 0;
};

constexpr SIBUseRow Text(uint32_t id) { return {id}; }
constexpr SIBUseRow Window(EIBUseState state, EIBUseStep step, uint16_t dialog, bool hideFirst = false,
                           uint32_t second = 0) {
    return {0, state, step, dialog, hideFirst, second};
}
constexpr SIBUseRow Worded(uint32_t text, EIBUseStep step, uint32_t second = 0) {
    return {text, EIBUseState::Keep, step, 0, false, second};
}

using S = EIBUseState;
using W = EIBUseStep;
// Kinds 0-79; a row without text and step (55) is unknown.
constexpr SIBUseRow kIBUseRows[] = {
    /* 0 */ Text(18937), Text(18940), Text(18939), Text(18941), Text(18945), Text(18942), Text(18943),
    /* 7 */ Window(S::Service, W::CancelIfHidden, kRepair), Window(S::Service, W::None, 0),
    /* 9 */ Window(S::Stand, W::Close, kRepair), Window(S::Stand, W::Close, kStorage),
    /* 11 */ Text(18946), Text(19056), Text(18953), Text(18954), Text(18958), Text(18951), Text(18935), Text(19200),
    /* 19 */ Text(2819), Text(2821), Text(50207), Text(2389), Text(2390), Text(2823), Text(50208), Text(50062),
    /* 27 */ Window(S::Service, W::RecordMode, kRecord, true, 29), Window(S::Stand, W::Close, kRecord),
    /* 29 */ Worded(18969, W::Career), Worded(19002, W::Career),
    /* 31 */ Worded(19059, W::LevelCap, FO_MAXPLAYERLEV), Worded(19060, W::LevelCap, FO_MAXPLAYERJOBLEV),
    /* 33 */ Worded(19061, W::ByArgument, 19063), Worded(19062, W::ByArgument, 19064),
    /* 35 */ Window(S::Service, W::Open, kPaymentUnbind), Window(S::Keep, W::Close, kPaymentUnbind), Text(18210),
    /* 38 */ Window(S::Service, W::SkillPanel, kSkillTree, true), Window(S::Stand, W::SkillPanelOff, kSkillTree),
    /* 40 */ Window(S::Service, W::StatePanel, kCharState, true), Window(S::Stand, W::StatePanelOff, kCharState),
    /* 42 */ Window(S::Service, W::Open, kStirPotential, true), Window(S::Stand, W::Close, kStirPotential),
    /* 44 */ Worded(18921, W::Career),
    /* 45 */ Text(19010), Text(16732), Text(19015), Text(19016), Text(19030), Text(19031), Text(19032),
    /* 52 */ Window(S::Service, W::PotentialOpen, kElemAtkPotential, true, 26),
    /* 53 */ Window(S::Stand, W::Close, kElemAtkPotential),
    /* 54 */ Window(S::Service, W::PotentialOpen, kElemAtkPotential, true, 27), SIBUseRow{},
    /* 56 */ Text(19087), Text(19088), Text(19034), Text(19035), Worded(19102, W::ItemBox),
    /* 61 */ Window(S::Service, W::PotentialOpen, kHpMpPotential, false, 0), Window(S::Stand, W::Close, kHpMpPotential),
    /* 63 */ Window(S::Service, W::PotentialOpen, kHpMpPotential, false, 1), Window(S::Stand, W::Close, kHpMpPotential),
    /* 65 */ Window(S::Service, W::Open, kService1290), Window(S::Stand, W::Close, kService1290),
    /* 67 */ Text(19090), Text(19089), Text(19162), Text(19163), Text(19164), Text(19165), Text(19166),
    /* 74 */ Text(19167), Text(19168), Text(19173), Text(19174), Text(19177), Text(19178),
};
static_assert(std::size(kIBUseRows) == 80, "one row for each kind 0-79");

uint16_t IBUseDialogKind(uint16_t dialog) {
    if (dialog == kCharState) return CModifyManager::CharStateDialogKind();
    if (dialog != kRepair) return dialog;
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    return uint16_t(english ? eDialog_RepairExtendDlg : eDialog_RepairDlg);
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
    const int32_t kind = result.byKind;
    if (kind >= int32_t(std::size(kIBUseRows)) || (kIBUseRows[kind].text == 0 && kIBUseRows[kind].step == EIBUseStep::None &&
                                                    kIBUseRows[kind].state == EIBUseState::Keep)) {
        IBUseDebug(u"Debug：S2CIBUseResult() EIBITEMRESULT");
        return -1;
    }
    const SIBUseRow& row = kIBUseRows[kind];
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    KWindowManager* windows = IBUseWindows();
    // A row's window is found by its dialog id first: without it nothing
    // changes (not even the player's state).
    const uint16_t dialogKind = row.dialog ? IBUseDialogKind(row.dialog) : 0;
    KDialogBase* dialog = dialogKind && windows ? windows->GetDialog(dialogKind) : nullptr;
    if (dialogKind && !dialog) return -1;
    if (row.hideShownFirst && !dialog->IsHidden()) windows->ShowDialog(1, dialogKind, 0);
    if (row.state == EIBUseState::Service && m_pController) m_pController->SetCurrentState(EPS_IBService, 1, 0.0f);
    if (row.state == EIBUseState::Stand && m_pController) m_pController->SetCurrentState(EPS_Stand, 1, 0.0f);
    auto open = [&] {
        windows->HideAllExclusiveDialog(0);
        windows->ShowDialog(0x12, dialogKind, 0);
    };
    const uint16_t career = uint16_t(GetCareer() & 0xFF);
    constexpr const char16_t* kCareerError = u"Debug: KPlayerBase::S2CChangeCareer() pCareer Error";
    switch (row.step) {
        case EIBUseStep::None:
            if (row.text && strings) strings->ShowGameMessage(row.text);
            return 0;
        case EIBUseStep::Open: open(); return 0;
        case EIBUseStep::Close: windows->ShowDialog(1, dialogKind, 0); return 0;
        case EIBUseStep::CancelIfHidden:
            if (dialog->IsHidden()) dialog->OnCancel();
            return 0;
        case EIBUseStep::RecordMode:
            if (KOrvanNPCRecordDlg* record = KOrvanNPCRecordDlg::Find()) record->SetNpcFunction(int32_t(row.second));
            open();
            return 0;
        case EIBUseStep::SkillPanel:
        case EIBUseStep::SkillPanelOff: {
            KOrvanSkillTreeDlg* tree = KOrvanSkillTreeDlg::Find();
            if (!tree) return -1;
            if (row.step == EIBUseStep::SkillPanel) tree->ShowPointReductionUI();
            else tree->ClosePointReductionUI();
            return 0;
        }
        case EIBUseStep::StatePanel:
        case EIBUseStep::StatePanelOff: {
            KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find();
            if (!character) return -1;
            if (row.step == EIBUseStep::StatePanel) character->ShowPointReductionUI();
            else character->ClosePointReductionUI();
            return 0;
        }
        case EIBUseStep::PotentialOpen:
            if (auto* element = dynamic_cast<KOrvanElemAtkPotentialDlg*>(dialog)) element->SetPotentialMode(int32_t(row.second));
            if (auto* hpmp = dynamic_cast<KOrvanHpMpPotentialDlg*>(dialog)) {
                hpmp->SetPotentialMode(int32_t(row.second));
                hpmp->OnUpdate();
            }
            open();
            return 0;
        case EIBUseStep::Career: {
            // The last of the career's line (root first) is the career itself.
            KVector<SCAREERATTR*> line;
            if (!CCareerManager::Exists() || !CCareerManager::Instance()->GetInheritCareerData(career, line) ||
                line.Count() == 0) {
                IBUseDebug(kCareerError);
                return 0;
            }
            const SCAREERATTR* inherited = line[line.Count() - 1];
            const bool own = inherited->wCareerID == career;
            if (kind == 29) {
                if (!own) IBUseDebug(kCareerError);
                else if (strings) strings->ShowGameMessage(row.text, CCareerManager::Instance()->GetCareerName(career));
            } else if (!own) {
                if (strings && kind == 30) strings->ShowGameMessage(row.text);
                if (strings && kind == 44)
                    strings->ShowGameMessage(row.text, CCareerManager::Instance()->GetCareerName(inherited->wCareerID));
            } else if (kind == 44) {
                IBUseDebug(kCareerError);
            }
            return 0;
        }
        case EIBUseStep::LevelCap: {
            const CFunctionOption* options =
                CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
            const int32_t top = options ? options->GetValue(int32_t(row.second)) : 0;
            if (strings) strings->ShowGameMessage(row.text, top - 10);
            return 0;
        }
        case EIBUseStep::ByArgument: {
            const int32_t argument = result.byArgument;
            if (strings) strings->ShowGameMessage(argument > 4 ? row.second : row.text, argument);
            return 0;
        }
        case EIBUseStep::ItemBox: {
            const SITEMATTR* attr = nullptr;
            KBasicString text;
            if (CItemManager::Exists() && CItemManager::Instance()->GetItemData(result.unItemID, attr) == 0 && attr)
                text = attr->strItemName;
            KBasicString tail;
            if (strings) strings->GetStringInfoData(row.text, tail);
            text += tail;
            if (windows) windows->MessageBox(&text, 2, nullptr, nullptr, 6, 6, 1, 0, 0, 1, nullptr, 0, 0.0f, 0, 1, 1);
            return 0;
        }
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CIBUseResult")
}
