// KOrvanStorageWindowBase (items/KOrvanStorageWindowBase.h): the steps the
// storage window and the guild storage window take alike.
#include "items/KOrvanStorageWindowBase.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/BackpackPageSupport.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "ui/EffectUIManager.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include <cstring>

#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanStorageWindowBase, KDialogBase, 0)

void KOrvanStorageWindowBase::class_PropertiesSetup() {}

// Hides the page windows that the host window has come to overlap. Page entries may be null or
// already hidden, and while the host itself is hidden nothing is touched.
void KOrvanStorageWindowBase::HideItemPage_MoveOverlap() {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    for (int32_t p = 0; p < PageCount(); ++p) {
        KWindowBase* window = PageWindow(p);
        if (!window || window->IsHidden()) continue;
        if (BackpackPages::PageOverlapsHost(this, window)) HideItemPage(p);
    }
    K_GUARD_END(u"KOrvanStorageWindowBase::HideItemPage_MoveOverlap")
}

int KOrvanStorageWindowBase::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const int32_t moved = m_bMoving;
    // The moving flag is copied before this call, because the base class handles the release and
    // may end the move, after which the flag could no longer tell that there was one.
    const int result = KDialogBase::OnLButtonUp(origin, cursor);
    if (moved) {
        // Overlapping pages are hidden before the refresh, so that the refresh works from the
        // final set of visible pages.
        HideItemPage_MoveOverlap();
        FullRefresh();
    }
    return result;
    K_GUARD_END(u"KOrvanStorageWindowBase::OnLButtonUp")
}

// Leaves out the rent label, which AddRentLabel creates at run time and which is not part of the
// numbered layout. Counted in, it could shift the numbers of the children after it.
std::vector<KWindowBase*> KOrvanStorageWindowBase::LayoutChildren(const KWindowBase* rentLabel) const {
    K_GUARD_BEGIN
    std::vector<KWindowBase*> layout;
    for (int32_t i = 0; i < m_vecChild.Count(); ++i)
        if (m_vecChild[i] != rentLabel) layout.push_back(m_vecChild[i]);
    return layout;
    K_GUARD_END(u"KOrvanStorageWindowBase::LayoutChildren")
}

// Numbers start at 1. With five children, 1 to 5 give a window, while 0 and 6 give null.
KWindowBase* KOrvanStorageWindowBase::LayoutChild(const std::vector<KWindowBase*>& layout, int32_t n) {
    K_GUARD_BEGIN
    return n >= 1 && n <= int32_t(layout.size()) ? layout[size_t(n - 1)] : nullptr;
    K_GUARD_END(u"KOrvanStorageWindowBase::LayoutChild")
}

// Expects the close button as child 1 and the tabs right after it, so ten pages use children 2 to
// 11. The tabs array needs room for that many entries, and an entry becomes null if its child is
// not a button. The list is returned for the other Bind calls.
std::vector<KWindowBase*> KOrvanStorageWindowBase::BindLayout(const KWindowBase* rentLabel, KButtonBase*& close,
                                                             KButtonBase** tabs, int32_t pages) {
    K_GUARD_BEGIN
    std::vector<KWindowBase*> layout = LayoutChildren(rentLabel);
    close = dynamic_cast<KButtonBase*>(LayoutChild(layout, 1));
    for (int32_t p = 0; p < pages; ++p) tabs[p] = dynamic_cast<KButtonBase*>(LayoutChild(layout, 2 + p));
    return layout;
    K_GUARD_END(u"KOrvanStorageWindowBase::BindLayout")
}

// An empty onClick leaves the button's present handler alone. The handler holds its own copy of
// the function, so the caller's may go out of scope.
KButtonBase* KOrvanStorageWindowBase::BindButton(const std::vector<KWindowBase*>& layout, int32_t n,
                                                 std::function<void()> onClick) {
    K_GUARD_BEGIN
    KButtonBase* button = dynamic_cast<KButtonBase*>(LayoutChild(layout, n));
    if (button && onClick)
        button->m_pfnClickHandler = [onClick](const KPoint&, const KPoint&, int32_t) { onClick(); };
    return button;
    K_GUARD_END(u"KOrvanStorageWindowBase::BindButton")
}

void KOrvanStorageWindowBase::BindIcons(const std::vector<KWindowBase*>& layout, KItemPicture** icons, int32_t count,
                                        int32_t first, int32_t x, int32_t y) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < count; ++i) {
        icons[i] = dynamic_cast<KItemPicture*>(LayoutChild(layout, first + i));
        // Icons stand ten to a row, 39 apart in both directions. Icon 23 is in column 3 of row 2
        // and lands at x + 117, y + 78.
        if (icons[i]) icons[i]->MoveTo(x + 39 * (i % 10), y + 39 * (i / 10), 0);
    }
    K_GUARD_END(u"KOrvanStorageWindowBase::BindIcons")
}

// The result is null when the layout has no such child; the picture is changed just for a board
// that exists.
KWindowBase* KOrvanStorageWindowBase::BindBoard(const std::vector<KWindowBase*>& layout, int32_t n, uint16_t kind) {
    K_GUARD_BEGIN
    KWindowBase* board = LayoutChild(layout, n);
    if (board) SetBoardPicture(board, kind);
    return board;
    K_GUARD_END(u"KOrvanStorageWindowBase::BindBoard")
}

void KOrvanStorageWindowBase::CentreBoard(KWindowBase* board, int32_t bottom) const {
    // Centres the board across the window and sets its lower edge at bottom. Both widths are
    // halved as integers: 401 and 100 give 200 - 50 = 150. The board must not be null.
    K_GUARD_BEGIN
    board->MoveTo(m_nWidth / 2 - board->m_nWidth / 2, bottom - board->m_nHeight, 0);
    K_GUARD_END(u"KOrvanStorageWindowBase::CentreBoard")
}

int32_t KOrvanStorageWindowBase::RegionNumber() {
    K_GUARD_BEGIN
    return KSystemConfig::LoadedRegionNo();
    K_GUARD_END(u"KOrvanStorageWindowBase::RegionNumber")
}

// Shows the text as a game message while debug output is on and drops it silently otherwise, so
// callers need no test of their own.
void KOrvanStorageWindowBase::DebugLine(const char16_t* text) {
    K_GUARD_BEGIN
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
    K_GUARD_END(u"KOrvanStorageWindowBase::DebugLine")
}

void KOrvanStorageWindowBase::RefusalLine(const char16_t* head, const char16_t* reason) {
    K_GUARD_BEGIN
    if (!reason || !IsDebugOutputOn()) return;
    KBasicString line(head);
    line += reason;
    DebugLine(line.c_str());
    K_GUARD_END(u"KOrvanStorageWindowBase::RefusalLine")
}

// Gives an empty string when there is no string manager, so the result can be drawn without a
// test.
KBasicString KOrvanStorageWindowBase::StorageText(uint32_t id) {
    K_GUARD_BEGIN
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
    K_GUARD_END(u"KOrvanStorageWindowBase::StorageText")
}

KPoint KOrvanStorageWindowBase::StorageCursor() {
    K_GUARD_BEGIN
    if (!CInputManager::Exists()) return KPoint{-1, -1};
    const auto& c = CInputManager::Instance()->m_ptCursor;
    return KPoint{int32_t(c.x), int32_t(c.y)};
    K_GUARD_END(u"KOrvanStorageWindowBase::StorageCursor")
}

// Gives null for item id 0, for a missing item manager and for an id without a record, so callers
// need a single test.
const SITEMATTR* KOrvanStorageWindowBase::StorageItemRecord(uint32_t itemId) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    if (itemId == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
    K_GUARD_END(u"KOrvanStorageWindowBase::StorageItemRecord")
}

// Fills the drag data for the item under an icon and returns 1, or returns 0 with the data
// untouched. element is the icon's place on the page, while global is the slot in the whole
// storage area; the caller has to keep the two in step.
int KOrvanStorageWindowBase::OfferIconItem(SDragData& data, KWindowBase* source, KItemPicture* const* icons,
                                           int32_t count, int32_t element, bool rangeLine, CItemAreaMain* area,
                                           int32_t global, uint16_t kind, const char16_t* where) {
    K_GUARD_BEGIN
    auto line = [where](const char16_t* tail) {
        if (!IsDebugOutputOn()) return;
        KBasicString text(where);
        text += tail;
        DebugLine(text.c_str());
    };
    // An element out of range is passed over in silence unless rangeLine asks for a debug line.
    // The next test then covers both the range and a missing icon, and the range part keeps
    // icons[element] inside the array.
    if ((element < 0 || element >= count) && !rangeLine) return 0;
    if (element < 0 || element >= count || !icons[element]) {
        line(u" m_pItemIcon NULL");
        return 0;
    }
    // FillPageIcons shows icons for filled slots, so a hidden icon has nothing to drag.
    if (icons[element]->IsHidden()) return 0;
    const uint32_t itemId = area && global < area->GetTotalSize() ? area->GetItemIDByIndex(global) : 0;
    if (itemId == 0) {
        line(u" unItemID=0");
        return 0;
    }
    const SITEMATTR* attr = StorageItemRecord(itemId);
    if (!attr) return 0;
    data.m_wDragType = kind;
    data.m_wSourceKind = kind;
    data.m_dwItemId = itemId;
    // The global slot is stored in 16 bits, and the drop handlers later use it to find the item
    // again.
    data.m_wSlotIndex = uint16_t(global);
    data.m_pSourceWindow = source;
    data.m_strPicName = attr->strIconName;
    return 1;
    K_GUARD_END(u"KOrvanStorageWindowBase::OfferIconItem")
}

// Resets the tip and returns the place of the hovered icon, or -1 if it is none of them. The two
// out pointers may be null.
int32_t KOrvanStorageWindowBase::BeginTip(KWindowBase* hovered, int32_t* startMode, int32_t* direction,
                                          KOrvanTipReferenceData& tip, KItemPicture* const* icons, int32_t count) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    tip.ClearTipData();
    int32_t icon = -1;
    for (int32_t i = 0; i < count; ++i)
        if (hovered && hovered == icons[i]) icon = i;
    return icon;
    K_GUARD_END(u"KOrvanStorageWindowBase::BeginTip")
}

// The range is tested first, so inside is never read with a bad index. A zero in inside means that
// the page stands on its own outside the window and cannot be shown within it.
bool KOrvanStorageWindowBase::IsShowablePage(int32_t page, int32_t maxPage, const int32_t* inside,
                                             const char16_t* where) {
    K_GUARD_BEGIN
    const char16_t* fault = page < 0 || page >= maxPage ? u" byPageNow" : !inside[page] ? u" pBtn IsStandAlone" : nullptr;
    if (!fault) return true;
    if (IsDebugOutputOn()) {
        KBasicString line(where);
        line += fault;
        DebugLine(line.c_str());
    }
    return false;
    K_GUARD_END(u"KOrvanStorageWindowBase::IsShowablePage")
}

// Showing a tab also puts it back to its normal state, so SelectPage has to come afterwards or its
// pressed look is lost. The tab must not be null.
void KOrvanStorageWindowBase::ShowTab(KButtonBase* tab, bool shown) {
    K_GUARD_BEGIN
    if (shown) {
        tab->ShowWindow(0x12, 0);
        tab->SetButtonDefaultState(eButtonState_Normal);
    } else {
        tab->ShowWindow(1, 0);
    }
    K_GUARD_END(u"KOrvanStorageWindowBase::ShowTab")
}

// The page number is stored even when the tab is missing, and FillPageIcons takes its first slot
// from it.
void KOrvanStorageWindowBase::SelectPage(KButtonBase* tab, int32_t page) {
    K_GUARD_BEGIN
    if (tab) tab->SetButtonDefaultState(eButtonState_Pressed);
    m_bySwitchPage = uint8_t(page);
    K_GUARD_END(u"KOrvanStorageWindowBase::SelectPage")
}

// Shows or hides the backpack together with this window. The sound is played on opening alone, and
// a backpack dialog that does not exist is left out.
void KOrvanStorageWindowBase::ShowBackpackBeside(int32_t shown, uint16_t backpackKind) {
    K_GUARD_BEGIN
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    if (windows && windows->GetDialog(backpackKind)) windows->ShowDialog(shown ? 0x12 : 1, backpackKind, 0);
    K_GUARD_END(u"KOrvanStorageWindowBase::ShowBackpackBeside")
}

// A disabled button gives false and leaves hidden unset. Otherwise hidden tells whether there was
// a window manager to pass the request to.
bool KOrvanStorageWindowBase::CloseByButton(KButtonBase* close, uint16_t kind, bool& hidden) {
    K_GUARD_BEGIN
    if (close && close->m_nButtonState == eButtonState_Disabled) return false;
    // The button gets its leave event before the dialog is hidden.
    if (close) close->OnLeaveWindow();
    hidden = KWindowManager::Exists();
    if (hidden) KWindowManager::Instance()->ShowDialog(1, kind, 0);
    return true;
    K_GUARD_END(u"KOrvanStorageWindowBase::CloseByButton")
}

// Reads the answer as two 32-bit integers, a confirm flag and the number, so data must point to at
// least eight bytes. {1, 5} gives true and 5, {0, 5} gives false without a message, and {1, 0}
// shows a message box and gives false. On false, number is unchanged.
bool KOrvanStorageWindowBase::ReadSplitAnswer(const void* data, int32_t& number) {
    K_GUARD_BEGIN
    int32_t answer[2] = {};
    // Copying the bytes makes no demand on the alignment or the type of what data points to.
    std::memcpy(answer, data, sizeof(answer));
    if (!answer[0]) return false;
    if (answer[1] == 0) {
        KOrvansWindowManager::MessageBox(2802, nullptr, nullptr, 0, 2, nullptr, nullptr, 1, 1, 1, 0, 0, 0, nullptr, 0,
                                         0.0f, 0, 0, 0);
        return false;
    }
    number = answer[1];
    return true;
    K_GUARD_END(u"KOrvanStorageWindowBase::ReadSplitAnswer")
}

// Replaces the board's picture when the effect data names one for this kind. With no data, an
// empty name or no tile on the board, the present picture stays. The board must not be null.
void KOrvanStorageWindowBase::SetBoardPicture(KWindowBase* board, uint16_t kind) {
    K_GUARD_BEGIN
    KBasicString picture;
    if (CEffectUIManager::Exists() && CEffectUIManager::Instance()->GetEffectUIData(kind, 1, picture) == 0 &&
        !picture.IsEmpty() && board->m_pSpellTile)
        board->m_pSpellTile->CutPicSetName(0, picture);
    K_GUARD_END(u"KOrvanStorageWindowBase::SetBoardPicture")
}

// Creates the label once. The pointer must start as null, and later calls return at once, so a
// repeated set-up adds no second label.
void KOrvanStorageWindowBase::AddRentLabel(KLabel*& label, int32_t x, int32_t y, int32_t width) {
    K_GUARD_BEGIN
    if (label) return;
    label = dynamic_cast<KLabel*>(AddClientWindow(u"KLabel", x, y, width, 16, 0, 1));
    if (label && KSystemConfig::IsEnglishRegionLoaded()) label->SetLabelWidth(width);
    K_GUARD_END(u"KOrvanStorageWindowBase::AddRentLabel")
}

// Belongs before FillPageIcons, which shows filled slots but never hides an icon; without this
// step, items of the former page would stay visible.
void KOrvanStorageWindowBase::HidePageIcons(KItemPicture* const* icons, int32_t pageSlots) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < pageSlots; ++i)
        if (icons[i]) icons[i]->ShowWindow(1, 0);
    K_GUARD_END(u"KOrvanStorageWindowBase::HidePageIcons")
}

// Returns false when the area or the item manager is missing. Empty slots and slots without an
// icon are passed over, and the page still counts as filled.
bool KOrvanStorageWindowBase::FillPageIcons(KItemPicture* const* icons, int32_t pageSlots, CItemAreaMain* area,
                                            const char16_t* where) {
    K_GUARD_BEGIN
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    if (!area || !items) return false;
    const int32_t first = m_bySwitchPage * pageSlots;
    // Stops after the last filled slot instead of walking the whole page. With 20 slots to a page,
    // page 2 starts at 40; if the last filled slot is 47, the loop ends before 48, and if it is 30
    // the loop does not run.
    const int32_t last = std::min(first + pageSlots, area->GetLastUnemptyIndex() + 1);
    for (int32_t slot = first; slot < last; ++slot) {
        CCompItemData* item = nullptr;
        KItemPicture* icon = icons[slot - first];
        if (!icon || area->GetItemByIdx(slot, item) != 0 || !item) continue;
        const SITEMATTR* attr = nullptr;
        if (items->GetItemData(item->GetItemID(), attr) != 0 || !attr) {
            // An item without a record is logged and left without a picture, and the rest of the
            // page is still filled.
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"%s slot %d: item %u has no attribute record\n", where,
                                                slot, item->GetItemID());
            continue;
        }
        icon->SetItemPic(attr->strIconName, item->GetCount());
        // The icon gets its place on the page, not the global slot: slot 45 on a page that starts
        // at 40 gives 5.
        icon->SetItemIndex(slot - first);
        icon->SetItemID(item->GetItemID());
        icon->m_wSourceIndex = item->GetMergeID();
        // While the window is hidden the icons are filled but not shown, so they do not appear
        // ahead of it.
        if (!IsHidden()) icon->ShowWindow(0x12, 0);
        icon->SetShowIconState(items->GetEquipPicShowType(item));
    }
    return true;
    K_GUARD_END(u"KOrvanStorageWindowBase::FillPageIcons")
}

// Asks the player how many items to split off a stack. Nothing happens, and prompt is left alone,
// when no calculator of this kind exists.
void KOrvanStorageWindowBase::OpenSplitCalculator(uint16_t kind, void (*answer)(void*, const void*, int32_t),
                                                  int32_t count, KBasicString& prompt) {
    K_GUARD_BEGIN
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    auto* calculator = windows ? windows->FindDialog<KOrvanCalculatorBase>(kind) : nullptr;
    if (!calculator) return;
    // The calculator keeps a bare pointer to this window, so the window has to live until the
    // answer has come.
    calculator->m_pCallbackOwner = this;
    calculator->m_pfnCallback = answer;
    // Emptied first, so that a text from an earlier call does not remain if there is no string
    // manager.
    prompt = KBasicString();
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(19202, prompt);
    calculator->SetPromptString(prompt);
    // At least one item has to stay in the old stack, so a stack of 10 can give up 9 at most.
    calculator->SetMaximumValue(count - 1);
    calculator->SetMoneyMode(0);
    windows->LockDialog(kind, 0, 1, 0);
    calculator->SetScreenNumber(1);
    K_GUARD_END(u"KOrvanStorageWindowBase::OpenSplitCalculator")
}

// Gives the global index of the first free slot on the page the backpack is showing, or -1. Other
// backpack pages are not searched, even when they have room.
int32_t KOrvanStorageWindowBase::AutomaticBackpackSlot(CItemAreaMain* backpack) {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* window =
        KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind)
                                 : nullptr;
    // A missing window or backpack ends here without a message, whereas a full page or an invalid
    // page number tells the player below.
    if (!window || !backpack) return -1;
    const int32_t page = window->GetCurrentPage();
    const int32_t slot = page >= 0 && page < backpack->GetPageCount() ? backpack->GetFirstEmptyIndexByPage(page) : -1;
    // A slot of -1 must not be translated, since it stands for no free slot and is no place on the
    // page.
    const int32_t target = slot < 0 ? -1 : backpack->TransLocalIndex2Global(page, slot);
    if (target < 0 && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(19200);
    return target;
    K_GUARD_END(u"KOrvanStorageWindowBase::AutomaticBackpackSlot")
}
