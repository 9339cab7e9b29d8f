// KOrvanBuildingInputItemDlg: a building's material contribution.
#include "pvp/KOrvanBuildingInputItemDlg.h"

#include <algorithm>

#include "guild/GuildSetupSupport.h"
#include "core/KException.h"
#include "items/ItemManager.h"
#include "base/KPlayerFace.h"
#include "pvp/KOrvanDomesticAffairsDlg.h"
#include "ui/KDragDrop.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanBuildingInputItemDlg, KOrvanInputItemBaseDlg, 0)

using namespace social_wire;

void KOrvanBuildingInputItemDlg::class_PropertiesSetup() {}

void KOrvanBuildingInputItemDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanInputItemBaseDlg::InitWindow();
    // The overload with a count runs after the plain one. kSlots is also the bound
    // BuildContribution uses when it copies the slots.
    KOrvanInputItemBaseDlg::InitWindow(kSlots);
    K_GUARD_END(u"KOrvanBuildingInputItemDlg::InitWindow")
}

// Extends the list that CheckCorrectItem accepts from. A repeated id is dropped, so the list holds
// each id once.
void KOrvanBuildingInputItemDlg::AddItemID(uint32_t itemId) {
    K_GUARD_BEGIN
    if (std::find(m_vecItemIDs.begin(), m_vecItemIDs.end(), itemId) == m_vecItemIDs.end()) m_vecItemIDs.push_back(itemId);
    K_GUARD_END(u"KOrvanBuildingInputItemDlg::AddItemID")
}

// Returns 1 for an item whose id was registered with AddItemID, otherwise 0. An empty list turns
// every item down, so the ids have to be added before anything can be accepted.
int32_t KOrvanBuildingInputItemDlg::CheckCorrectItem(SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 0;
    return std::find(m_vecItemIDs.begin(), m_vecItemIDs.end(), data->m_dwItemId) != m_vecItemIDs.end() ? 1 : 0;
    K_GUARD_END(u"KOrvanBuildingInputItemDlg::CheckCorrectItem")
}

int KOrvanBuildingInputItemDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KOrvanInputItemBaseDlg::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    } else {
        // The accepted ids last for one showing. They have to be registered again after a hide,
        // and because the show does not clear them this may happen before the window opens.
        m_vecItemIDs.clear();
    }
    return result;
    K_GUARD_END(u"KOrvanBuildingInputItemDlg::OnShowWindow")
}

// Only asks the question; the slots are read and sent in OnConfirm.
void KOrvanBuildingInputItemDlg::OnOK() {
    K_GUARD_BEGIN
    if (!KOrvanDomesticAffairsDlg::Find() || !m_pBuilding || !KWindowManager::Exists()) return;
    const KBasicString text = social_wire::StringText(kConfirmText);
    KWindowManager::Instance()->MessageBox(&text, 24, this, &KOrvanBuildingInputItemDlg::OnConfirm, 4, 4, 1, 0, 0xFFFF,
                                           0, nullptr, 0, 0.0f, 0, 1, 1);
    K_GUARD_END(u"KOrvanBuildingInputItemDlg::OnOK")
}

// Fills the record from the slots and returns whether at least one held a known item. Building and
// list selector are filled in either case, so the result, not the record, tells whether there is
// something to send.
bool KOrvanBuildingInputItemDlg::BuildContribution(SContributeItemRecord& out) const {
    K_GUARD_BEGIN
    out = SContributeItemRecord{};
    bool any = false;
    const std::vector<SInputItemSlot>& slots = GetSlots();
    for (size_t i = 0; i < size_t(kSlots); ++i) {
        if (i >= slots.size()) break;
        const SInputItemSlot& slot = slots[i];
        const SITEMATTR* item = nullptr;
        if (slot.unItemID == 0 || slot.byCount == 0 || !CItemManager::Exists() ||
            CItemManager::Instance()->GetItemData(slot.unItemID, item) != 0 || !item)
            continue;
        // The slot number stays the index, so gaps remain zero: with slots 0 and 2 filled, entries
        // 0 and 2 are set and entry 1 keeps its cleared value.
        out.adwItemID[i] = slot.unItemID;
        out.abyCount[i] = slot.byCount;
        any = true;
    }
    if (m_pBuilding) {
        out.byBuildingID = m_pBuilding->byBuildingID;
        out.byBuildingLevel = uint8_t(m_pBuilding->wLevel);
    }
    if (const KOrvanDomesticAffairsDlg* affairs = KOrvanDomesticAffairsDlg::Find())
        out.byListSelector = affairs->m_byListSelector;
    return any;
    K_GUARD_END(u"KOrvanBuildingInputItemDlg::BuildContribution")
}

void KOrvanBuildingInputItemDlg::OnConfirm(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    if (answer != 8 || !KWindowManager::Exists()) return;
    auto* self = KWindowManager::Instance()->FindDialog<KOrvanBuildingInputItemDlg>(kKind);
    // Checked again because the dialogs or the building may have gone while the question was open.
    if (!self || !KOrvanDomesticAffairsDlg::Find() || !self->m_pBuilding) return;
    // The slots are read before the hide lets them go.
    SContributeItemRecord record;
    const bool any = self->BuildContribution(record);
    KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    // Without a usable slot the window still closes and only the request is left out.
    if (any && CDomesticAffairsManager::Exists()) CDomesticAffairsManager::Instance()->C2CSRequestContributeItemBuildPage(record);
    K_GUARD_END(u"KOrvanBuildingInputItemDlg::OnConfirm")
}

void KOrvanBuildingInputItemDlg::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    const KOrvanDomesticAffairsDlg* affairs = KOrvanDomesticAffairsDlg::Find();
    // The list and page to refresh come from the affairs dialog, so there is no request when it is
    // not open.
    if (affairs && CDomesticAffairsManager::Exists())
        CDomesticAffairsManager::Instance()->C2CSRequestUpdateBuildPage(affairs->m_byListSelector, affairs->m_byBuildPage);
    K_GUARD_END(u"KOrvanBuildingInputItemDlg::OnCancel")
}
