// The storage window's item actions and its page rules: which pages may be
// used, the rent text of a page, where a dropped item lands, and the
// deposit, take-out, destroy and sort requests it sends through the main
// player. The window never changes items itself: the storage handlers
// refresh it when the server's answer has been applied.
#include "items/KOrvanStorageMainDlg.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "bridge/GameClientBridge.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPlayerBase.h"
#include "ui/KItemPicture.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanStorageMainDlg, KDialogBase, 0)

void KOrvanStorageMainDlg::class_PropertiesSetup() {}

namespace {

void StorageDlgDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

KBasicString StorageDlgText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

}  // namespace

void KOrvanStorageMainDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    auto child = [this](int32_t n) { return n >= 1 && n <= m_vecChild.Count() ? m_vecChild[n - 1] : nullptr; };
    m_pCloseBtn = child(1);
    for (int32_t p = 0; p < kPages; ++p) m_pSwitchBtn[p] = child(2 + p);
    m_pDropBtn = child(12);
    m_pSortBtn = child(13);
    for (int32_t i = 0; i < kPageSlots; ++i) {
        m_pItemIcon[i] = dynamic_cast<KItemPicture*>(child(14 + i));
        if (m_pItemIcon[i]) m_pItemIcon[i]->MoveTo(34 + 39 * (i % 10), 98 + 39 * (i / 10), 0);
    }
    m_pForbidBoard = child(54);
    m_pForbidBoardChild[0] = child(55);
    m_pForbidBoardChild[1] = child(56);
    m_pMissionBoard = child(57);
    m_pLinkIBShopBtn = child(58);
    if (m_pLinkIBShopBtn) m_pLinkIBShopBtn->ShowWindow(1, 0);
    UpdateStorageBtn_InsidePage();
    K_GUARD_END(u"KOrvanStorageMainDlg::InitWindow")
}

void KOrvanStorageMainDlg::UpdateStorageBtn_InsidePage() {
    K_GUARD_BEGIN
    for (KItemPicture* icon : m_pItemIcon)
        if (icon) icon->ShowWindow(1, 0);
    KPlayerBase* owner = Owner();
    CItemAreaMain* area = owner ? owner->GetStorageArea() : nullptr;
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    if (!area || !items) return;
    const int32_t first = m_bySwitchPage * kPageSlots;
    const int32_t last = std::min(first + kPageSlots, area->GetLastUnemptyIndex() + 1);
    for (int32_t slot = first; slot < last; ++slot) {
        CCompItemData* item = nullptr;
        KItemPicture* icon = m_pItemIcon[slot - first];
        if (!icon || area->GetItemByIdx(slot, item) != 0 || !item) continue;
        const SITEMATTR* attr = nullptr;
        if (items->GetItemData(item->GetItemID(), attr) != 0 || !attr) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                                u"KOrvanStorageMainDlg::UpdateStorageBtn_InsidePage slot %d: item %u "
                                                u"has no attribute record\n",
                                                slot, item->GetItemID());
            continue;
        }
        icon->SetItemPic(attr->strIconName, item->GetCount());
        icon->SetItemIndex(slot - first);
        icon->SetItemID(item->GetItemID());
        if (IsVisible()) icon->ShowWindow(0x12, 0);
        icon->SetShowIconState(items->GetEquipPicShowType(item));
    }
    if (m_bSortWait) m_bSortWait = 0;
    K_GUARD_END(u"KOrvanStorageMainDlg::UpdateStorageBtn_InsidePage")
}

KPlayerBase* KOrvanStorageMainDlg::Owner() const { return m_pOwner ? m_pOwner : KPlayerBase::s_pMainPlayer; }

bool KOrvanStorageMainDlg::IsUsablePage(uint32_t pageState, int32_t rentState, bool missionFlag) {
    return (pageState == kPageRent && rentState != kRentOverdue) || (pageState == kPageMission && missionFlag);
}

int32_t KOrvanStorageMainDlg::RentPageNumber(int32_t page) {
    static constexpr int32_t kNumbers[kPages] = {1, 2, 3, 4, 0, 5, 6, 7, 8, 9};
    return page >= 0 && page < kPages ? kNumbers[page] : 0;
}

uint32_t KOrvanStorageMainDlg::HoursLeft(uint32_t endHour, uint32_t nowHour) {
    return endHour > nowHour ? endHour - nowHour : 0;
}

KBasicString KOrvanStorageMainDlg::RentTimeText(uint32_t hoursLeft) {
    KBasicString text = StorageDlgText(2225);
    const uint32_t days = hoursLeft / 24, hours = hoursLeft % 24;
    KBasicString number;
    if (days > 0) {
        number.sprintf(u"%u", days);
        text += number;
        text += StorageDlgText(2226);
    }
    if (hours > 0) {
        number.sprintf(u"%u", hours);
        text += number;
        text += StorageDlgText(2227);
    }
    if (days == 0 && hours == 0) text += StorageDlgText(2228);
    return text;
}

KOrvanStorageMainDlg::SRentView KOrvanStorageMainDlg::RentView(int32_t page, uint32_t pageState, int32_t rentState,
                                                               bool missionFlag, uint32_t hoursLeft) {
    SRentView view;
    KBasicString number;
    number.sprintf(u"%d", RentPageNumber(page));
    auto closed = [&](uint32_t head) {
        view.strText = StorageDlgText(head);
        view.strText += number;
        view.strText += StorageDlgText(2223);
    };
    switch (pageState) {
        case kPageClosed: view.nRentState = -1, closed(2222); break;
        case kPageRent:
            view.nRentState = rentState;
            if (rentState == kRentNone) closed(2222);
            else if (rentState == kRentRunning) view.strText = RentTimeText(hoursLeft);
            else if (rentState == kRentOverdue) closed(2224);
            else view.bKeepText = true;
            break;
        case kPageMission:
            view.nRentState = kRentMission;
            view.strText = StorageDlgText(missionFlag ? 2229 : 2230);
            break;
        default: view.nRentState = -1, view.bKeepText = true; break;
    }
    view.bRed = pageState == kPageMission ? !missionFlag : rentState == kRentOverdue && pageState == kPageRent;
    return view;
}

// ---------------------------------------------------------------- page state

uint32_t KOrvanStorageMainDlg::PageState(int32_t page) const {
    const KPlayerBase* owner = Owner();
    return owner && page >= 0 && page < kPages ? owner->GetStoragePageState(page) : 0;
}

bool KOrvanStorageMainDlg::MissionFlag() const {
    const KPlayerBase* owner = Owner();
    return owner && owner->GetGameFunctionFlag(5, 4) != 0;
}

int32_t KOrvanStorageMainDlg::GetPageRentState(int32_t page) const {
    return page >= 0 && page < kPages ? m_aePageRentState[page] : kRentNone;
}

void KOrvanStorageMainDlg::SetPageRentState(int32_t page, int32_t state) {
    if (page >= 0 && page < kPages) m_aePageRentState[page] = state;
}

bool KOrvanStorageMainDlg::IsUsable(int32_t page) const {
    return IsUsablePage(PageState(page), GetPageRentState(page), MissionFlag());
}

int32_t KOrvanStorageMainDlg::IsInsidePage(int32_t page) const {
    if (page < 0 || page >= kPages) {
        StorageDlgDebug(u"Debug: KOrvanStorageMainDlg::IsInsidePage() nPageID");
        return 0;
    }
    return m_bInsidePage[page];
}

void KOrvanStorageMainDlg::SetInsidePage(int32_t page, int32_t inside) {
    if (page < 0 || page >= kPages) {
        StorageDlgDebug(u"Debug: KOrvanStorageMainDlg::SetInsidePage() nPageID");
        return;
    }
    m_bInsidePage[page] = inside;
}

int32_t KOrvanStorageMainDlg::AutoGenerateSwitchPage() const {
    for (int32_t p = 0; p < kPages; ++p)
        if (PageState(p) == kPageMission && m_bInsidePage[p]) return p;
    const KPlayerBase* owner = Owner();
    CItemAreaMain* area = owner ? const_cast<KPlayerBase*>(owner)->GetStorageArea() : nullptr;
    for (int32_t p = 0; p < kPages; ++p)
        if (PageState(p) == kPageRent && m_bInsidePage[p] &&
            (GetPageRentState(p) == kRentRunning || (area && area->GetItemSavedByPage(p) > 0)))
            return p;
    StorageDlgDebug(u"DEBUG:Storage AutoGenerateSwitchPage() NotFound.");
    return -1;
}

int32_t KOrvanStorageMainDlg::GetInsideBoardCount() const {
    const KPlayerBase* owner = Owner();
    CItemAreaMain* area = owner ? const_cast<KPlayerBase*>(owner)->GetStorageArea() : nullptr;
    const int32_t pages = area ? std::min<int32_t>(area->GetMaxPage(), kPages) : 0;
    int32_t count = 0;
    for (int32_t p = 0; p < pages; ++p) {
        if (!m_bInsidePage[p]) continue;
        const uint32_t state = PageState(p);
        if (state == kPageMission ||
            (state == kPageRent && (GetPageRentState(p) == kRentRunning || area->GetItemSavedByPage(p) > 0)))
            ++count;
    }
    return count;
}

std::array<KOrvanStorageMainDlg::STabPlace, KOrvanStorageMainDlg::kPages> KOrvanStorageMainDlg::TabPlaces(
    const uint32_t (&states)[kPages], const int32_t (&inside)[kPages]) {
    std::array<STabPlace, kPages> places{};
    int32_t n = 0, x = 28, y = 67;
    auto place = [&](int32_t p) {
        if (inside[p]) places[size_t(p)] = STabPlace{x, y, true};
        ++n;
        x += 66;
        if (n % 6 == 0) y -= 22, x = 28;
    };
    for (int32_t p = 0; p < kPages; ++p)
        if (states[p] == kPageMission) place(p);
    for (int32_t p = 0; p < kPages; ++p)
        if (states[p] != kPageMission) place(p);
    return places;
}

void KOrvanStorageMainDlg::ReceiveAllAlonePage() {
    for (int32_t& inside : m_bInsidePage) inside = 1;
    const int32_t page = AutoGenerateSwitchPage();
    if (page < 0) return;
    m_bySwitchPage = uint8_t(page);
    ++m_nStorageUpdates;
}

// ---------------------------------------------------------------- where an item lands

int32_t KOrvanStorageMainDlg::DecideAutoTargetSlot(int32_t page, uint32_t itemId, int32_t automatic) const {
    KPlayerBase* owner = Owner();
    CItemAreaMain* area = owner ? owner->GetStorageArea() : nullptr;
    if (!area || page < 0 || page >= area->GetPageCount()) return kNoSlot;
    int32_t slot = area->GetNextPushIndexByItemID(page, itemId);
    if (slot < 0) slot = area->GetFirstEmptyIndexByPage(page);
    if (slot < 0) {
        if (automatic) return page * kPageSlots;
        owner->ShowItemResponseError(34, 6, itemId, 0);
        return kNoSlot;
    }
    // Both searches answer a slot within the page.
    return area->TransLocalIndex2Global(page, slot);
}

// ---------------------------------------------------------------- requests

int32_t KOrvanStorageMainDlg::SavePackItem2Storage(uint32_t itemId, uint16_t backpackSlot, uint16_t storageIndex) {
    K_GUARD_BEGIN
    KPlayerBase* owner = Owner();
    if (!owner) return -1;
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    if (items && items->CheckUserFunctionFlag(itemId, 2)) {
        owner->ShowItemResponseError(16, 14, itemId, backpackSlot);
        return -1;
    }
    CItemAreaMain* storage = owner->GetStorageArea();
    int32_t target = storageIndex;
    if (storageIndex == kNoSlot) {
        const int32_t slot =
            m_bySwitchPage < storage->GetPageCount() ? storage->GetFirstEmptyIndexByPage(m_bySwitchPage) : -1;
        target = slot < 0 ? -1 : storage->TransLocalIndex2Global(m_bySwitchPage, slot);
        if (target < 0) {
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(2206);
            return -1;
        }
    }
    if (target >= kSlots) {
        StorageDlgDebug(u"Debug: KOrvanStorageMainDlg::SavePackItem2Storage() nGlobalStoragegIdx");
        return -1;
    }
    if (!IsUsable(target / kPageSlots)) {
        StorageDlgDebug(u"Debug: KOrvanStorageMainDlg::SavePackItem2Storage() SKIP. page closed");
        return -1;
    }
    CCompItemData* item = nullptr;
    if (owner->GetItemAreaMain()->GetItemByIDIndex(itemId, backpackSlot, item) != 0 || !item) {
        StorageDlgDebug(u"Debug: KOrvanStorageMainDlg::SavePackItem2Storage() GetItemByIDIndex");
        return -1;
    }
    if (items && items->CheckItemDynamicFunction(5, item, owner) == 0) {
        CMessageWriter result;
        result.WriteU8(13);
        CMessageReader reader(result.Data(), size_t(result.Length()));
        owner->S2CDepositStorage(reader);
        return -1;
    }
    return owner->C2SDepositItem(backpackSlot, item->GetCount(), itemId, uint16_t(target));
    K_GUARD_END(u"KOrvanStorageMainDlg::SavePackItem2Storage")
}

int32_t KOrvanStorageMainDlg::LoadStorageItem2Pack(uint32_t itemId, uint16_t backpackIndex, uint16_t storageIndex) {
    K_GUARD_BEGIN
    KPlayerBase* owner = Owner();
    if (!owner) return -1;
    if (storageIndex >= kSlots) {
        StorageDlgDebug(u"Debug: KOrvanStorageMainDlg::LoadStorageItem2Pack() byStorIndex");
        return -1;
    }
    if (!IsUsable(storageIndex / kPageSlots)) {
        StorageDlgDebug(u"Debug: KOrvanStorageMainDlg::LoadStorageItem2Pack() SKIP. page closed");
        return -1;
    }
    CItemAreaMain* backpack = owner->GetItemAreaMain();
    int32_t target = backpackIndex;
    if (backpackIndex == kAutomaticBackpackSlot) {
        KOrvanBackpackMainDlg* window =
            KWindowManager::Exists()
                ? KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind)
                : nullptr;
        if (!window) return -1;
        const int32_t page = window->GetCurrentPage();
        const int32_t slot = page >= 0 && page < backpack->GetPageCount() ? backpack->GetFirstEmptyIndexByPage(page) : -1;
        target = slot < 0 ? -1 : backpack->TransLocalIndex2Global(page, slot);
        if (target < 0) {
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(19200);
            return -1;
        }
    }
    CCompItemData* item = nullptr;
    if (owner->GetStorageArea()->GetItemByIDIndex(itemId, storageIndex, item) != 0 || !item || item->GetItemID() == 0) {
        StorageDlgDebug(u"Debug: KOrvanStorageMainDlg::LoadStorageItem2Pack() GetItemByIDIndex");
        return -1;
    }
    return owner->C2STakeItem(storageIndex, item->GetCount(), itemId, uint16_t(target));
    K_GUARD_END(u"KOrvanStorageMainDlg::LoadStorageItem2Pack")
}

void KOrvanStorageMainDlg::OnDropItem4Real(int32_t index) {
    m_vecActions.push_back(SAction{eAction_Drop, index});
    KPlayerBase* owner = Owner();
    CCompItemData* item = nullptr;
    if (!owner || owner->GetStorageArea()->GetItemByIdx(index, item) != 0 || !item) {
        StorageDlgDebug(u"Debug: KOrvanStorageMainDlg::OnDropItem4Real() GetItemByIdx");
        return;
    }
    owner->C2SDropStorageItem(item->GetItemID(), uint16_t(index), item->GetCount());
}

int32_t KOrvanStorageMainDlg::OnSortItem() {
    KPlayerBase* owner = Owner();
    m_bSortWait = 1;
    if (!owner || owner->GetStorageArea()->GetItemSaved() <= 0) return 0;
    owner->C2SSortStorageItem(m_bySwitchPage);
    m_nSelectRealIndex = -1;
    return 1;
}

// A drag the storage shows released: outside every window and not taken,
// the item is to be destroyed (asked with the destroy box).
void KOrvanStorageMainDlg::ReleasedOutside(uint32_t itemId, int32_t sourceSlot) {
    KPlayerBase* owner = Owner();
    if (!owner || !IsUsable(m_bySwitchPage)) return;
    CCompItemData* item = nullptr;
    if (owner->GetStorageArea()->GetItemByIDIndex(itemId, sourceSlot, item) != 0 || !item) return;
    owner->C2SDropStorageItem(itemId, uint16_t(sourceSlot), item->GetCount());
}

// ---------------------------------------------------------------- commands

int KOrvanStorageMainDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const int32_t sub = int32_t(command >> 16), event = int32_t(command & 0xFFFF);
    KPlayerBase* owner = Owner();
    if (!owner) return sub;
    CItemAreaMain* storage = owner->GetStorageArea();
    if (sub == kIconCommand) {
        if (param < 0 || param >= kPageSlots) return sub;
        const int32_t global = int32_t(param) + m_bySwitchPage * kPageSlots;
        CCompItemData* item = nullptr;
        if (storage->GetItemByIdx(global, item) != 0) item = nullptr;
        if (event == eCmd_LClick) {
            m_nSelectRealIndex = global;
            const bool alt = CInputManager::Exists() && CInputManager::Instance()->m_bAltDown;
            if (item && alt && item->GetCount() > 1) OnCutItem4Real(global);
        } else if (event == eCmd_LDBClick && item) {
            LoadStorageItem2Pack(item->GetItemID(), kAutomaticBackpackSlot, uint16_t(global));
        }
        return sub;
    }
    if (sub == kTabCommand && event == eCmd_LClick) {
        const int32_t page = int32_t(param);
        if (page < 0 || page >= std::min<int32_t>(storage->GetMaxPage(), kPages) || !m_bInsidePage[page]) return sub;
        m_bySwitchPage = uint8_t(page);
        m_nSelectRealIndex = -1;
        UpdateStorageBtn_InsidePage();
        if (storage->IsNeedReceiveDirty(page)) {
            const uint64_t id = owner->GetObjectID();
            CItemManager::C2SGetItemExtension(CItemManager::EIRA_Storage, uint8_t(page), int32_t(uint32_t(id)),
                                              int32_t(uint32_t(id >> 32)), 0);
        }
    }
    return sub;
    K_GUARD_END(u"KOrvanStorageMainDlg::OnCommand")
}

void KOrvanStorageMainDlg::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    KPlayerBase* owner = Owner();
    if (!owner) return;
    constexpr int32_t kStateItemMallService = 4, kStateNpcTalk = 7;
    if (owner->m_nPlayerStateId == kStateItemMallService)
        GameClientBridge::PendingOperation(u"KPlayerBase::C2SIBUseResult", 0);
    else if (owner->m_nPlayerStateId == kStateNpcTalk)
        owner->ToggleNpcFuncView(2, 5, 0);
    K_GUARD_END(u"KOrvanStorageMainDlg::OnCancel")
}
