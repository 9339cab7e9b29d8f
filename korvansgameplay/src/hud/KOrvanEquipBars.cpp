// The ring bars and the turn-equipment bars (hud/KOrvanEquipBars.h).
#include "hud/KOrvanEquipBars.h"

#include <algorithm>
#include <type_traits>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/KRolePage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "hud/KOrvanTargetRolePageDlg.h"
#include "input/InputManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "render/KRenderInterface.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TurnManager.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanRingBarDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTargetRingBarDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTurnEquipBarDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTargetTurnEquipBarDlg, KDialogBase, 0)

void KOrvanRingBarDlg::class_PropertiesSetup() {}
void KOrvanTargetRingBarDlg::class_PropertiesSetup() {}
void KOrvanTurnEquipBarDlg::class_PropertiesSetup() {}
void KOrvanTargetTurnEquipBarDlg::class_PropertiesSetup() {}

namespace {

constexpr int32_t kBarsLogCategory = 13;

void BarsDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

const SITEMATTR* BarsItem(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (itemId == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

KPoint BarsCursor() {
    if (!CInputManager::Exists()) return KPoint{-1, -1};
    const auto& c = CInputManager::Instance()->m_ptCursor;
    return KPoint{int32_t(c.x), int32_t(c.y)};
}

template <class T>
T* BarsChild(KWindowBase* owner, int32_t index) {
    if (index < 0 || index >= owner->m_vecChild.Count()) return nullptr;
    KWindowBase* child = owner->m_vecChild[index];
    if (!child) return nullptr;
    if constexpr (std::is_same_v<T, KWindowBase>) return child;
    else return child->IsKindOf(KRUNTIME_CLASS(KItemPicture)) ? static_cast<T*>(child) : nullptr;
}

// A ring picture follows what the pawn wears at a doll position.
void ShowWorn(KItemPicture* picture, KPlayerBase* pawn, int32_t position) {
    if (!picture) return;
    CCompItemData* worn = nullptr;
    const SITEMATTR* attr = nullptr;
    if (pawn && pawn->GetDollEquip(position, worn) == 100 && (attr = BarsItem(worn->GetItemID()))) {
        picture->SetItemPic(attr->strIconName, 1);
        picture->SetItemID(worn->GetItemID());
        picture->ShowWindow(eShow_Show, 0);
        return;
    }
    picture->SetItemPic(KBasicString(u"NONE"), 0);
    picture->SetItemID(0);
    picture->ShowWindow(eShow_Hide, 0);
}

KOrvanTargetRolePageDlg* ObservedPage() {
    auto* page = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanTargetRolePageDlg>(
                                                KOrvanTargetRolePageDlg::kKind)
                                          : nullptr;
    return page && !page->IsHidden() && page->GetDoll() ? page : nullptr;
}

KRolePage* OwnRolePage() {
    KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find();
    return character ? character->GetRolePage() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- ring bar

uint8_t KOrvanRingBarDlg::DollSlotOf(int32_t ringSlot) {
    static constexpr uint8_t kDoll[kRingSlots] = {11, 14, 15, 16};
    return ringSlot >= 0 && ringSlot < kRingSlots ? kDoll[ringSlot] : KPlayerBase::kNoEquipPos;
}

uint8_t KOrvanRingBarDlg::DollSlotOfParameter(int32_t parameter) {
    switch (parameter) {
        case 1: return 11;
        case 2: return 14;
        case 3: return 15;
        case 14: return 16;
        default: return KPlayerBase::kNoEquipPos;
    }
}

int32_t KOrvanRingBarDlg::RingSize() {
    const CFunctionOption* options =
        CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
    const int32_t size = options ? options->GetValue(FO_FUNCOPTRINGSIZE) : 1;
    return std::clamp(size, 1, kRingSlots);
}

void KOrvanRingBarDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_pOpenFrame = BarsChild<KWindowBase>(this, 0);
    m_pClosedFrame = BarsChild<KWindowBase>(this, 1);
    for (int32_t i = 0; i < kRingSlots; ++i) {
        m_apSlotWindow[size_t(i)] = BarsChild<KWindowBase>(this, 2 + i);
        m_apRingPic[size_t(i)] = BarsChild<KItemPicture>(this, 6 + i);
    }
    K_GUARD_END(u"KOrvanRingBarDlg::InitWindow")
}

void KOrvanRingBarDlg::SetOpenRingSize(int32_t count) {
    m_nOpenRingSize = std::clamp(count, 1, kRingSlots);
    if (!IsHidden()) RefreshUI();
}

void KOrvanRingBarDlg::RefreshUI() {
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    for (KItemPicture* picture : m_apRingPic)
        if (picture) picture->ShowWindow(eShow_Hide, 0);
    for (int32_t s = 0; s < kRingSlots; ++s)
        if (KWindowBase* slot = m_apSlotWindow[size_t(s)]) slot->ShowWindow(s < m_nOpenRingSize ? eShow_Show : eShow_Hide, 0);
    for (int32_t s = 0; s < m_nOpenRingSize; ++s) ShowWorn(m_apRingPic[size_t(s)], player, DollSlotOf(s));
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLESWEETHEART)) ShowWorn(m_apRingPic[3], player, 16);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanRingBarDlg::RefreshUI")
}

void KOrvanRingBarDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
}

int KOrvanRingBarDlg::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) RefreshUI();
    return result;
}

int32_t KOrvanRingBarDlg::OpenSlotAt(const KPoint& cursor) const {
    for (int32_t s = 0; s < m_nOpenRingSize; ++s) {
        KItemPicture* picture = m_apRingPic[size_t(s)];
        if (!picture) {
            BarsDebug(u"KOrvanRingBarDlg::OnDrop() icon null");
            return -1;
        }
        if (picture->MouseCursorInWindow(cursor.x, cursor.y)) return s;
    }
    return -1;
}

int KOrvanRingBarDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    const uint32_t sub = command >> 16;
    if (event != 3 || sub != 7) return KDialogBase::OnCommand(command, param);
    if (CInputManager::Exists() && CInputManager::Instance()->m_byInputState != 0) return 1;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const uint8_t position = DollSlotOfParameter(int32_t(param));
    CCompItemData* worn = nullptr;
    if (player && player->GetDollEquip(position, worn) == 100)
        player->SetUnuseEquipPackage(position);
    else
        BarsDebug(u"DEBUG.KOrvanRingBarDlg::OnCommand()");
    return 1;
    K_GUARD_END(u"KOrvanRingBarDlg::OnCommand")
}

int KOrvanRingBarDlg::AskDragData(int32_t element, SDragData* data) {
    if (!data || element < 1 || element > kRingSlots) {
        BarsDebug(u"KOrvanRingBarDlg::AskDragData() SKIP 0");
        return 0;
    }
    KItemPicture* picture = m_apRingPic[size_t(element - 1)];
    if (!picture || picture->IsHidden()) {
        BarsDebug(u"KOrvanRingBarDlg::AskDragData() m_pPicSwitchBtn");
        return 0;
    }
    const SITEMATTR* attr = BarsItem(picture->m_dwItemId);
    if (!attr) {
        BarsDebug(u"KOrvanRingBarDlg::AskDragData() pItemAttr");
        return 0;
    }
    data->m_wSourceKind = 2;
    data->m_pSourceWindow = this;
    data->m_strPicName = attr->strIconName;
    data->m_dwItemId = picture->m_dwItemId;
    data->m_wSlotIndex = uint16_t(element - 1);
    return 1;
}

void KOrvanRingBarDlg::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) {
    (void)cancelled;
    if (!data || result) return;
    if (MouseCursorInWindow(point.x, point.y)) return;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const uint8_t position = DollSlotOf(data->m_wSlotIndex);
    CCompItemData* worn = nullptr;
    if (player && player->GetDollEquip(position, worn) == 100) player->SetUnuseEquipPackage(position);
}

int KOrvanRingBarDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data || data->m_wSourceKind != 1 || data->m_wDragType != 0) return 0;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) return 0;
    const int32_t index = data->m_wSlotIndex & 0xFF;
    CItemAreaMain* area = player->GetItemAreaMain();
    // A slot past the backpack is refused with a line; it is outside input.
    if (!area || index >= area->GetTotalSize()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kBarsLogCategory,
                                            u"KOrvanRingBarDlg::OnDrop() backpack index %d past the backpack: refused\n",
                                            index);
        return 0;
    }
    SPLAYERITEM head;
    if (area->GetItemByIdx_ITEM(index, head) != 0 || head.GetItemID() == 0) {
        CLogManager::Instance()->LogMessage(
            LOG_ERROR, kBarsLogCategory, u"KOrvanRingBarDlg::OnDrop !!! Cannot use NON-Exist Item/Equip!!! byBpIndex=%d\n",
            index);
        return 0;
    }
    const SITEMATTR* attr = BarsItem(head.GetItemID());
    if (!attr || attr->wClassify > 116) return 1;
    const int32_t slot = OpenSlotAt(BarsCursor());
    player->SetUseEquipPackage(index, slot < 0 ? KPlayerBase::kNoEquipPos : DollSlotOf(slot));
    return 1;
    K_GUARD_END(u"KOrvanRingBarDlg::OnDrop")
}

// ---------------------------------------------------------------- observed ring bar

void KOrvanTargetRingBarDlg::InitWindow() {
    KDialogBase::InitWindow();
    m_pSlotFrame = BarsChild<KWindowBase>(this, 0);
    m_pFurtherFrame = BarsChild<KWindowBase>(this, 1);
    for (int32_t i = 0; i < KOrvanRingBarDlg::kRingSlots; ++i) m_apRingPic[size_t(i)] = BarsChild<KItemPicture>(this, 2 + i);
}

int KOrvanTargetRingBarDlg::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) RefreshUI();
    return result;
}

void KOrvanTargetRingBarDlg::RefreshUI() {
    KOrvanTargetRolePageDlg* page = ObservedPage();
    if (!page) return;
    for (int32_t s = 0; s < KOrvanRingBarDlg::kRingSlots; ++s)
        ShowWorn(m_apRingPic[size_t(s)], page->GetDoll(), KOrvanRingBarDlg::DollSlotOf(s));
    OnDirtyNotify();
}

// ---------------------------------------------------------------- turn-equipment bar

namespace {

template <class Bar>
void BindTurnBar(Bar* bar) {
    for (int32_t i = 0; i < KOrvanTurnEquipBarDlg::kGroups; ++i) bar->m_apEmptyPic[size_t(i)] = BarsChild<KWindowBase>(bar, i);
    const bool withNone = bar->m_vecChild.Count() >= 7;
    bar->m_pNoTurnButton = withNone ? BarsChild<KItemPicture>(bar, 3) : nullptr;
    for (int32_t g = 0; g < KOrvanTurnEquipBarDlg::kGroups; ++g)
        bar->m_apGroupButton[size_t(g)] = BarsChild<KItemPicture>(bar, (withNone ? 4 : 3) + g);
}

// The group buttons show the pawn's owned groups.
template <class Bar>
void FillTurnButtons(Bar* bar, KPawnBase* pawn) {
    for (KItemPicture* button : bar->m_apGroupButton)
        if (button) button->ShowWindow(eShow_Hide, 0);
    if (!pawn) return;
    for (int32_t g = 0; g < KOrvanTurnEquipBarDlg::kGroups; ++g) {
        SStateData* state = nullptr;
        KItemPicture* button = bar->m_apGroupButton[size_t(g)];
        if (!button || pawn->FindNowTurnStateAttrByItemGroup(uint8_t(g), state) != 0 || !state) continue;
        button->SetItemPic(state->strIconName, 1);
        button->ShowWindow(eShow_Show, 0);
    }
    bar->OnDirtyNotify();
}

}  // namespace

void KOrvanTurnEquipBarDlg::InitWindow() {
    KDialogBase::InitWindow();
    BindTurnBar(this);
}

int32_t KOrvanTurnEquipBarDlg::DetectGroupOf(KPawnBase* pawn) {
    if (!pawn) return -1;
    if (pawn->m_pAssignTurnState) {
        for (int32_t g = 0; g < kGroups; ++g) {
            SStateData* state = nullptr;
            if (pawn->FindNowTurnStateAttrByItemGroup(uint8_t(g), state) == 0 && state == pawn->m_pAssignTurnState) return g;
        }
        return -1;
    }
    KVector<SStateData*> states;
    pawn->FilterTurnEquipState(states);
    if (states.IsEmpty()) return -1;
    const int32_t group = pawn->GetTurnEquipGroupByState(states[states.Count() - 1]) - 1;
    if (group < 0 || group >= kGroups) {
        BarsDebug(u"(DEBUG)KOrvanTurnEquipBarDlg::DetectNowTurnGroupIndex() GetTurnData ERROR");
        return -1;
    }
    return group;
}

int32_t KOrvanTurnEquipBarDlg::DetectNowTurnGroupIndex() { return DetectGroupOf(KPlayerBase::s_pMainPlayer); }

void KOrvanTurnEquipBarDlg::RefreshButtonSelect(int32_t group) {
    if (m_pNoTurnButton) m_pNoTurnButton->SetMouseDownState(0);
    for (KItemPicture* button : m_apGroupButton)
        if (button) button->SetMouseDownState(0);
    m_nMarkedGroup = group;
    if (group == -1 && m_pNoTurnButton) m_pNoTurnButton->SetMouseDownState(1);
    if (group >= 0 && group < kGroups && m_apGroupButton[size_t(group)])
        m_apGroupButton[size_t(group)]->SetMouseDownState(1);
    OnDirtyNotify();
}

void KOrvanTurnEquipBarDlg::UpdateButtonIcon() { FillTurnButtons(this, KPlayerBase::s_pMainPlayer); }

int KOrvanTurnEquipBarDlg::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) UpdateButtonIcon();
    return result;
}

void KOrvanTurnEquipBarDlg::OnSwitchTurnEquip4Show(int32_t selection) {
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    KRolePage* page = OwnRolePage();
    if (page) page->UpdateTurnEquipBarBtn();
    if (selection < 0 || selection > 3) {
        BarsDebug(u"(DEBUG)KOrvanTurnEquipBarDlg::OnSwitchTurnEquip4Show() nSelectIconIndex ERROR");
        return;
    }
    if (player) {
        if (selection == 0) {
            player->AssignTurnModel(nullptr);
        } else {
            SStateData* state = nullptr;
            if (player->FindNowTurnStateAttrByItemGroup(uint8_t(selection - 1), state) == 0 && state)
                player->AssignTurnModel(state);
        }
        player->C2SAssignTurnModelReq(uint8_t(selection));
    }
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    if (page) page->RequestTurnEquipBarBtnUpdate();
    K_GUARD_END(u"KOrvanTurnEquipBarDlg::OnSwitchTurnEquip4Show")
}

void KOrvanTurnEquipBarDlg::RefreshButtonSelect_OnCommand(int32_t selection) {
    RefreshButtonSelect(selection - 1);
    OnSwitchTurnEquip4Show(selection);
}

int KOrvanTurnEquipBarDlg::OnCommand(uint32_t command, intptr_t param) {
    if ((command & 0xFFFF) == 1 && (command >> 16) == 7) {
        RefreshButtonSelect_OnCommand(int32_t(param));
        return 1;
    }
    return KDialogBase::OnCommand(command, param);
}

// ---------------------------------------------------------------- observed turn-equipment bar

void KOrvanTargetTurnEquipBarDlg::InitWindow() {
    KDialogBase::InitWindow();
    BindTurnBar(this);
}

int32_t KOrvanTargetTurnEquipBarDlg::DetectNowTurnGroupIndex() {
    KOrvanTargetRolePageDlg* page = ObservedPage();
    // Without the observed page there is no group (not group 1).
    if (!page) return -1;
    KPlayerBase* doll = page->GetDoll();
    return doll && doll->m_pNowTurnAttr && doll->m_pNowTurnAttr->byItemGroup < 3 ? doll->m_pNowTurnAttr->byItemGroup
                                                                                    : -1;
}

void KOrvanTargetTurnEquipBarDlg::UpdateButtonIcon() {
    KOrvanTargetRolePageDlg* page = ObservedPage();
    FillTurnButtons(this, page ? page->GetDoll() : nullptr);
}

int KOrvanTargetTurnEquipBarDlg::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) UpdateButtonIcon();
    return result;
}
