// KOrvanItemListDlg: what a lucky bar or a blue box can give (see
// items/KOrvanItemListDlg.h).
#include "items/KOrvanItemListDlg.h"

#include <algorithm>
#include <string>

#include "base/OrvansDialogKinds_Mall.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "items/BlueBoxManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "mall/IBLuckyBarManager.h"
#include "mall/KIBFruitMachine.h"
#include "base/KPlayerFace.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KListCtrl.h"
#include "ui/KWindowManager.h"

// Fills a popup list with the items a lucky bar or a blue box can give and sets it beside the
// machine or picture that asked. A request first stores the position and the next owner, then
// loads the entries; OnUpdate goes back to the first page, builds the rows and applies both stored
// values, and PopupDialog brings the window up. The page buttons enter again at UpdateItemList and
// reuse the loaded entries. Drawing closes the list once its owner is hidden. Callers come in
// through function pointers that a static initializer at the end fills in.
IMPLEMENT_KRUNTIME_CLASS(KOrvanItemListDlg, KDialogBase, 0)

namespace {

// A missing item manager and a failed lookup both come back as null, so callers need a single
// test.
const SITEMATTR* ItemRecord(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

// Returns 0 when there is no window manager; PlaceBeside then finds no room on the right for
// ordinary positive coordinates and tries the left side.
int32_t ScreenWidth() {
    if (!KWindowManager::Exists()) return 0;
    int32_t width = 0, height = 0;
    KWindowBase::GetScreenSize(width, height);
    return width;
}

// Null for a null window and also when the topmost parent is not a KDialogBase; callers must test
// the result.
KDialogBase* RootDialogOf(KWindowBase* window) {
    return window ? dynamic_cast<KDialogBase*>(window->GetRootParentDialog()) : nullptr;
}

}  // namespace

void KOrvanItemListDlg::class_PropertiesSetup() {}

// Looks the dialog up by its kind and gives null when no window manager exists, which
// ShowPictureList relies on.
KOrvanItemListDlg* KOrvanItemListDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanItemListDlg>(kKind);
    K_GUARD_END(u"KOrvanItemListDlg::Find")
}

// Entries per row: two for regions 0, 1, 4 and 5, one for any other number. The result must stay
// above 0, because UpdateItemList steps by it and divides by a page size built from it.
int32_t KOrvanItemListDlg::ColumnsOf(int32_t region) {
    K_GUARD_BEGIN
    switch (region) {
    case 0: case 1: case 4: case 5: return 2;
    default: return 1;
    }
    K_GUARD_END(u"KOrvanItemListDlg::ColumnsOf")
}

int32_t KOrvanItemListDlg::Columns() const {
    K_GUARD_BEGIN
    return ColumnsOf(KSystemConfig::LoadedRegionNo());
    K_GUARD_END(u"KOrvanItemListDlg::Columns")
}

// Tries the right side first, then the left, and last the right screen edge, where the list may
// cover its source. For w 200 and screen 1024: right 800 returns 800; left 600 with right 900
// returns 400; left 100 with right 900 returns 824.
int32_t KOrvanItemListDlg::PlaceBeside(int32_t left, int32_t right, int32_t w, int32_t screen) {
    K_GUARD_BEGIN
    if (right + w <= screen) return right;
    if (left >= w) return left - w;
    return screen - w;
    K_GUARD_END(u"KOrvanItemListDlg::PlaceBeside")
}

// The owner pointers and entries are dropped before the base tears the window down, so nothing
// here refers to another dialog afterwards.
void KOrvanItemListDlg::Destroy() {
    K_GUARD_BEGIN
    m_pOwnerDlg = nullptr;
    m_pNextOwnerDlg = nullptr;
    m_vecItems.clear();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanItemListDlg::Destroy")
}

void KOrvanItemListDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The children are taken in order: list, frame, previous button, next button. The layout must
    // keep that order, since nothing here looks a child up by name.
    SWindowChildCursor cursor{this};
    m_pList = cursor.Take<KListCtrl>();
    m_pFrame = cursor.Next();
    m_pPrevButton = cursor.Take<KButtonBase>();
    m_pNextButton = cursor.Take<KButtonBase>();
    // Testing the last of the four is enough to notice a layout that ends early. The dialog still
    // goes on: the other methods test the list and button pointers before they use them.
    if (!m_pNextButton)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanItemListDlg: the layout lacks children (%d of 4)\n",
                                            m_vecChild.Count());
    // Picture and name, twice where a row holds two entries.
    if (m_pList)
        for (int32_t column = 0; column < 4; ++column) m_pList->SetColumnWidth(column, column % 2 ? kNarrowColumn : 36);
    BindClick(m_pPrevButton, [this] { OnBtnPrevPage(); });
    BindClick(m_pNextButton, [this] { OnBtnNextPage(); });
    K_GUARD_END(u"KOrvanItemListDlg::InitWindow")
}

// Drawing is also where a hidden owner is noticed: the list closes itself at its next draw and
// skips drawing that time.
void KOrvanItemListDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The list belongs to its owner: it goes with it.
    if (m_pOwnerDlg && m_pOwnerDlg->IsHidden()) {
        // OnCancel is used instead of a plain hide so that the width of column 1 is put back too.
        OnCancel();
        return;
    }
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanItemListDlg::RenderWindow")
}

// The base handles the release, but its answer is dropped: the result is 1 for both mouse buttons,
// whatever the base reports.
int KOrvanItemListDlg::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonUp(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanItemListDlg::OnLButtonUp")
}

int KOrvanItemListDlg::OnRButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnRButtonUp(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanItemListDlg::OnRButtonUp")
}

int KOrvanItemListDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    // The height depends on the row count and on the next button, so it is worked out again after
    // the base has handled the showing.
    if (shown) AdjustHeight();
    return result;
    K_GUARD_END(u"KOrvanItemListDlg::OnShowWindow")
}

// Column 1 goes back to the narrow width because the machine's overload may have widened it. The
// picture's overload does not set a width and would otherwise inherit the wide one.
void KOrvanItemListDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pList) m_pList->SetColumnWidth(1, kNarrowColumn);
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanItemListDlg::OnCancel")
}

// ---- showing ---------------------------------------------------------------------------------

void KOrvanItemListDlg::ShowCanObtainItemData(KIBFruitMachine* machine, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (!machine || !machine->m_bExpanded) return;
    // With one entry per row the name column can take the wide width; with two entries it must
    // leave room for the second pair.
    if (m_pList) m_pList->SetColumnWidth(1, Columns() == 1 ? kWideColumn : kNarrowColumn);
    const KPoint at = machine->GetWindowPos();
    // Only the machine itself, not the page's margins around it.
    if (cursor.x < at.x + 74 || cursor.x > at.x + 296 || cursor.y < at.y + 80 || cursor.y > at.y + 432) return;
    // The position has to be stored before the refill, because OnUpdate reads m_nShowX and
    // m_nShowY during it.
    PreCaculatePos(machine);
    // The overloads differ by signedness: int32_t means a bar number, uint32_t an item id.
    // Changing an argument's type would quietly choose the other lookup.
    UpdateItemListData(machine->m_nBar);
    K_GUARD_END(u"KOrvanItemListDlg::ShowCanObtainItemData")
}

void KOrvanItemListDlg::ShowCanObtainItemData(KWindowBase* picture, uint32_t itemId) {
    K_GUARD_BEGIN
    KDialogBase* root = RootDialogOf(picture);
    if (!root) return;
    const uint16_t mall = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPUI) ? uint16_t(eDialog_IBShopDlgCN)
                                                                               : uint16_t(eDialog_IBShopDlg);
    // Requests are taken from pictures inside this list, so a listed box can be opened in turn,
    // and from the mall dialog chosen by the switch. Pictures under other dialogs are ignored.
    if (root != this && root->GetDialogKind() != mall) return;
    PreCaculatePos(picture);
    UpdateItemListData(itemId);
    K_GUARD_END(u"KOrvanItemListDlg::ShowCanObtainItemData")
}

// An item that is unknown or not a blue box changes neither entries nor window. The position and
// owner already stored for it stay pending and are not applied here.
void KOrvanItemListDlg::UpdateItemListData(uint32_t itemId) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = ItemRecord(itemId);
    if (!attr || attr->byFunction != kBlueBoxFunction) return;
    UpdateBlueBoxItemListData(*attr);
    K_GUARD_END(u"KOrvanItemListDlg::UpdateItemListData")
}

void KOrvanItemListDlg::UpdateBlueBoxItemListData(const SITEMATTR& record) {
    K_GUARD_BEGIN
    if (record.byFunction != kBlueBoxFunction) return;
    m_vecItems.clear();
    // The item's first argument is the row number in the blue box table; 0 or less skips the
    // lookup and leaves the list empty.
    const int32_t box = record.GetArgument(0);
    const SBlueBoxData* data = nullptr;
    if (box > 0 && CBlueBoxManager::Exists() && CBlueBoxManager::Instance()->GetBlueBoxData(uint32_t(box), data) == 0 &&
        data)
        for (const SBlueBoxItem& item : data->vecItems) m_vecItems.push_back({item.unItemID, item.unCount});
    // A box without a row still pops up: empty.
    OnUpdate();
    PopupDialog();
    K_GUARD_END(u"KOrvanItemListDlg::UpdateBlueBoxItemListData")
}

void KOrvanItemListDlg::UpdateItemListData(int32_t bar) {
    K_GUARD_BEGIN
    const IBLuckyBarList* list = nullptr;
    // A failed lookup returns before the clear, so an open list keeps its entries. This differs
    // from the blue box path, which pops up empty.
    if (!CIBLuckyBarManager::Exists() || CIBLuckyBarManager::Instance()->GetIBLuckyBarInfo(bar, list) != 0 || !list)
        return;
    m_vecItems.clear();
    for (const SIBLuckyBarItem& item : *list) m_vecItems.push_back({item.unItemID, item.byCount});
    OnUpdate();
    PopupDialog();
    K_GUARD_END(u"KOrvanItemListDlg::UpdateItemListData")
}

// Takes over a new set of entries. The page count starts at 1 so that the page check in
// UpdateItemList has a usable limit before the real count is known.
void KOrvanItemListDlg::OnUpdate() {
    K_GUARD_BEGIN
    m_nPageCount = 1;
    m_nCurPage = 0;
    UpdateItemList();
    SetRelativePos(m_nShowX, m_nShowY);
    // The owner changes here and not when the position is stored, so a refused request cannot tie
    // an open list to another dialog.
    m_pOwnerDlg = m_pNextOwnerDlg;
    K_GUARD_END(u"KOrvanItemListDlg::OnUpdate")
}

// Rebuilds the rows of the current page from m_vecItems. The page number is limited first, then
// the rows are made, then the buttons are set, and the height comes last because it depends on
// both.
void KOrvanItemListDlg::UpdateItemList() {
    K_GUARD_BEGIN
    if (m_nCurPage >= m_nPageCount) m_nCurPage = m_nPageCount - 1;
    if (m_nCurPage < 0) m_nCurPage = 0;
    const int32_t c = Columns();
    const int32_t perPage = kRowsPerPage * c;
    const int32_t n = int32_t(m_vecItems.size());
    const int32_t first = perPage * m_nCurPage;
    // The last page may be short: with 20 entries per page and 45 in the list, page 2 covers 40 to
    // 44, since min(45, 60) is 45.
    const int32_t end = std::min(n, perPage * (m_nCurPage + 1));
    if (m_pList) {
        m_pList->Reset();
        for (int32_t g = first; g < end; g += c) {
            KListCtrl::ListItemPack* row = m_pList->AddItem(KBasicString(), KBasicString(), 0, 0, kRowHeight, 0);
            if (!row) break;
            // The second condition lets an odd last entry stand alone in its row instead of
            // reading past the page.
            for (int32_t i = 0; i < c && g + i < end; ++i) {
                const int32_t idx = g + i;
                const SEntry& entry = m_vecItems[size_t(idx)];
                const SITEMATTR* attr = ItemRecord(entry.unItemID);
                if (!attr) {
                    // Keep the place so the next entry stays in its column.
                    row->AddContent(eListContent_String, -1);
                    row->AddContent(eListContent_String, -1);
                    continue;
                }
                // The static cast relies on the list creating a KListItemWinObject for
                // eListContent_WinObject; the two must stay matched.
                auto* cell = static_cast<KListItemWinObject*>(row->AddContent(eListContent_WinObject, -1));
                auto* picture = cell ? dynamic_cast<KItemPicture*>(cell->SetWinObject(u"KItemPicture", 32, 32)) : nullptr;
                if (picture) {
                    // The picture's number is 16 bits: a larger count from the
                    // box table shows 65535, not its low 16 bits.
                    picture->SetItemPic(attr->strIconName, uint16_t(std::min<uint32_t>(entry.unValue, 0xFFFF)));
                    picture->SetItemID(entry.unItemID);
                    // The index counts through the whole entry list, not within the page.
                    picture->SetItemIndex(idx);
                }
                const std::u16string_view name = attr->strItemName.View();
                // Length is counted in UTF-16 units. kNameHead must not exceed kLongName, because
                // substr throws when its start lies beyond the end of the name.
                if (int32_t(name.size()) < kLongName) {
                    if (KListItemContent* text = row->AddContent(eListContent_String, -1))
                        text->SetString(attr->strItemName);
                } else {
                    if (KListItemContent* head = row->AddContent(eListContent_String, -1))
                        head->SetString(KBasicString(std::u16string(name.substr(0, kNameHead)).c_str()));
                    // The rest of a long name goes to the name column of its own entry: column 1
                    // for i = 0, column 3 for i = 1.
                    if (KListItemContent* rest = row->AddContent(eListContent_String, 2 * i + 1))
                        rest->SetString(KBasicString(std::u16string(name.substr(kNameHead)).c_str()));
                }
            }
        }
        m_pList->Reposition();
        if (m_pList->GetItemCount() > 0) {
            // Rounds up: 45 entries at 20 per page give 2 + 1 = 3 pages, while 40 give exactly 2.
            m_nPageCount = n / perPage + (n % perPage ? 1 : 0);
            RefreshButtonState();
        } else {
            // Nothing to page through: neither button is offered.
            if (m_pPrevButton) m_pPrevButton->ShowWindow(eShow_Hide, 0);
            if (m_pNextButton) m_pNextButton->ShowWindow(eShow_Hide, 0);
        }
    }
    AdjustHeight();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemListDlg::UpdateItemList")
}

// Needs the final m_nPageCount. With three pages, page 0 offers next, page 1 both buttons and page
// 2 previous.
void KOrvanItemListDlg::RefreshButtonState() {
    K_GUARD_BEGIN
    if (m_pPrevButton) m_pPrevButton->ShowWindow(m_nCurPage != 0 ? eShow_Show : eShow_Hide, 0);
    if (m_pNextButton) m_pNextButton->ShowWindow(m_nCurPage + 1 < m_nPageCount ? eShow_Show : eShow_Hide, 0);
    K_GUARD_END(u"KOrvanItemListDlg::RefreshButtonState")
}

// The height follows the rows actually built, so a short last page gives a shorter window.
void KOrvanItemListDlg::AdjustHeight() {
    K_GUARD_BEGIN
    const int32_t rows = m_pList ? m_pList->GetItemCount() : 0;
    m_nHeight = kRowHeight * rows + kFrameHeight;
    if (m_pList) m_pList->m_nHeight = kRowHeight * rows;
    // The next button adds its height while it is shown, so RefreshButtonState must have run
    // before this.
    if (m_pNextButton && !m_pNextButton->IsHidden()) m_nHeight += m_pNextButton->m_nHeight;
    ReleaseCache();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemListDlg::AdjustHeight")
}

void KOrvanItemListDlg::OnBtnPrevPage() {
    K_GUARD_BEGIN
    if (m_nCurPage <= 0) return;
    --m_nCurPage;
    UpdateItemList();
    K_GUARD_END(u"KOrvanItemListDlg::OnBtnPrevPage")
}

void KOrvanItemListDlg::OnBtnNextPage() {
    K_GUARD_BEGIN
    if (m_nCurPage + 1 >= m_nPageCount) return;
    ++m_nCurPage;
    UpdateItemList();
    K_GUARD_END(u"KOrvanItemListDlg::OnBtnNextPage")
}

// Works on the dialog registered under kKind, so it needs the window manager and does nothing
// without one.
void KOrvanItemListDlg::PopupDialog() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager* manager = KWindowManager::Instance();
    // An open list is hidden first, so both branches below start from a hidden window.
    if (!IsHidden()) manager->ShowDialog(eShow_Hide, kKind, 0);
    // Under a lock dialog the list must be one itself to receive input.
    if (KWindowManager::IsLockActive(0))
        manager->LockDialog(kKind, 1, 1, 0);
    else
        manager->ShowDialog(eShow_Show, kKind, 0);
    K_GUARD_END(u"KOrvanItemListDlg::PopupDialog")
}

// ---- placement ---------------------------------------------------------------------------------

void KOrvanItemListDlg::PreCaculatePos(KIBFruitMachine* machine) {
    K_GUARD_BEGIN
    if (!machine) return;
    const KPoint at = machine->GetWindowPos();
    // The machine counts as 300 wide here, so the list starts at its left edge plus 300 where it
    // fits. The result is only stored; OnUpdate moves the window.
    m_nShowX = PlaceBeside(at.x, at.x + 300, m_nWidth, ScreenWidth());
    m_nShowY = at.y + 84;
    SetNextOwner(RootDialogOf(machine));
    K_GUARD_END(u"KOrvanItemListDlg::PreCaculatePos")
}

void KOrvanItemListDlg::PreCaculatePos(KWindowBase* picture) {
    K_GUARD_BEGIN
    if (!picture) return;
    const KPoint at = picture->GetWindowPos();
    m_nShowX = PlaceBeside(at.x, at.x + picture->m_nWidth, m_nWidth, ScreenWidth());
    m_nShowY = at.y;
    KDialogBase* root = RootDialogOf(picture);
    // The list is filled again under the cursor: the old picture is gone.
    if (root == this) picture->m_bHovered = 0;
    SetNextOwner(root);
    K_GUARD_END(u"KOrvanItemListDlg::PreCaculatePos")
}

// The list must not become its own owner, or hiding the real owner would no longer close it. A
// request from one of its own pictures therefore keeps the earlier owner.
void KOrvanItemListDlg::SetNextOwner(KDialogBase* owner) {
    K_GUARD_BEGIN
    if (owner && owner != this) m_pNextOwnerDlg = owner;
    K_GUARD_END(u"KOrvanItemListDlg::SetNextOwner")
}

int KOrvanItemListDlg::IsFixedChild(KWindowBase* window) const {
    K_GUARD_BEGIN
    return window && (window == m_pFrame || window == m_pPrevButton || window == m_pNextButton) ? 1 : 0;
    K_GUARD_END(u"KOrvanItemListDlg::IsFixedChild")
}

// Returns 0 when a tip was handed out through data and 1 when there is none. One hover can ask
// twice: first for the listed item, then for the worn item to compare it with.
int KOrvanItemListDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                    int32_t* direction, int32_t) {
    K_GUARD_BEGIN
    if (!hovered || IsFixedChild(hovered)) return 1;
    auto* picture = dynamic_cast<KItemPicture*>(hovered);
    const uint32_t itemId = picture ? picture->m_dwItemId : 0;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    CTipManager* tips = CTipManager::Exists() ? CTipManager::Instance() : nullptr;
    if (tips) tips->m_nTipDialogKind = kKind;
    if (itemId == 0) return 1;
    if (!tips || !tips->IsQueryingTip2()) {
        // The comparison with what the player wears comes second.
        if (tips) tips->RequestTip2AfterQuery();
        if (m_TipData.GenerateItemTipData(itemId) != 0) return 1;
        if (data) *data = &m_TipData;
        return 0;
    }
    // The second tip: what the main player wears in the listed item's place.
    m_EquipTipData.ClearTipData();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const SITEMATTR* attr = ItemRecord(itemId);
    // No comparison is made for classes above 116 or for an item of another race than the
    // player's.
    if (!player || !attr || attr->wClassify > 116 || attr->byRace != player.GetRace()) return 1;
    const uint8_t slot = CItemManager::TransEquipClassify2Index(attr->wClassify);
    CCompItemData* worn = nullptr;
    // GetDollEquip reports success with 100, not 0; an empty slot also ends without a second tip.
    if (player.GetDollEquip(slot, worn) != 100 || !worn) return 1;
    // The argument describes the worn item, with its slot, owner and own data, so that the second
    // tip is built from that item and not from the listed one.
    SItemTipArgument arg;
    arg.nOwnerType = 1;
    arg.nAreaType = 1;
    arg.byAreaIndex = slot;
    arg.unTargetItemID = worn->GetItemID();
    arg.unOwnerID = uint32_t(player.GetObjectId());
    arg.pItem = worn;
    if (m_EquipTipData.GenerateItemTipData(worn->Head(), &arg, nullptr) != 0) return 1;
    if (data) *data = &m_EquipTipData;
    return 0;
    K_GUARD_END(u"KOrvanItemListDlg::QueryTipData")
}

// ---- the callers' hooks -----------------------------------------------------------------------

namespace {

// The machine passes its list as a plain dialog; one of another class is ignored.
void ShowMachineList(KDialogBase* list, KIBFruitMachine* machine, const KPoint& cursor) {
    if (auto* dialog = dynamic_cast<KOrvanItemListDlg*>(list)) dialog->ShowCanObtainItemData(machine, cursor);
}

// A picture knows nothing of the list, so the dialog is looked up at each call and the request is
// dropped if there is none.
void ShowPictureList(KWindowBase* picture, uint32_t itemId) {
    if (KOrvanItemListDlg* list = KOrvanItemListDlg::Find()) list->ShowCanObtainItemData(picture, itemId);
}

}  // namespace

// The assignments run during static initialization, and the bool exists just to make that happen.
// The three pointers must not get a dynamic initializer of their own, which could run later and
// overwrite these values.
const bool g_bItemListHooksSet = (KIBFruitMachine::s_pfnShowCanObtainItemData = ShowMachineList,
                                  KItemPicture::s_pfnShowCanObtainItemData = ShowPictureList,
                                  KAcceleratePicture::s_pfnShowCanObtainItemData = ShowPictureList, true);
