// KOrvanStoragePageBase (items/KOrvanStoragePageBase.h): the steps a storage
// page window and a guild storage floor window take alike.
#include "items/KOrvanStoragePageBase.h"

#include <tinyxml.h>

#include <algorithm>

#include "ui/DialogCacheDraw.h"
#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/BackpackPageSupport.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanStorageWindowBase.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

// Carries out what a storage page window and a guild storage floor window share: binding the
// layout, filling icons, selection, sorting, dropping, dragging and tips. Rules() supplies the
// sizes, names and switches in which the two differ, Icons() and PageArea() the pictures and the
// items, and Host() the storage window. That window holds the selection and the shown page, so
// clicks are forwarded to it and a finished move makes it choose its page anew. UpdateStorageBtn
// fills the icons, and ShowOccupiedIcons later relies on the ids they carry.
IMPLEMENT_KRUNTIME_CLASS(KOrvanStoragePageBase, KDialogBase, 0)

void KOrvanStoragePageBase::class_PropertiesSetup() {}

// Fallback record with default values. Being static, it outlives the call, so the returned
// reference stays valid.
const KOrvanStoragePageBase::SRules& KOrvanStoragePageBase::Rules() const {
    static const SRules kNone;
    return kNone;
}

// ---- small steps ----

KWindowBase* KOrvanStoragePageBase::ChildAt(int32_t position) const {
    // A position past the end gives null, so a short layout leaves members unset. Only the upper
    // bound is tested: the position must not be negative.
    K_GUARD_BEGIN
    return position < m_vecChild.Count() ? m_vecChild[position] : nullptr;
    K_GUARD_END(u"KOrvanStoragePageBase::ChildAt")
}

// A missing button counts as not disabled, so the commands below still run in a layout without it.
bool KOrvanStoragePageBase::IsDisabled(const KButtonBase* button) {
    return button && button->m_nButtonState == eButtonState_Disabled;
}

// Meant for after a Refusal() test, as the reason is fetched again here for the text.
void KOrvanStoragePageBase::RefusalLine(const char16_t* head) const {
    K_GUARD_BEGIN
    KOrvanStorageWindowBase::RefusalLine(head, Refusal());
    K_GUARD_END(u"KOrvanStoragePageBase::RefusalLine")
}

// Writes "Debug: <class>::<tail>" with the class name from the rules. It returns early when debug
// output is off, which saves building the string.
void KOrvanStoragePageBase::ClassDebugLine(const char16_t* tail) const {
    K_GUARD_BEGIN
    if (!IsDebugOutputOn()) return;
    KBasicString line(u"Debug: ");
    line += Rules().pszClass;
    line += u"::";
    line += tail;
    KOrvanStorageWindowBase::DebugLine(line.c_str());
    K_GUARD_END(u"KOrvanStoragePageBase::ClassDebugLine")
}

void KOrvanStoragePageBase::AskPageItems(int32_t page) const {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    const uint64_t id = player.GetObjectID();
    // The 64-bit object id travels as two 32-bit halves, low half first: 0x0000000500000007 is
    // sent as 7 and then 5. The page is cut to 8 bits and has to fit them.
    CItemManager::C2SGetItemExtension(Rules().byAreaKind, uint8_t(page), int32_t(uint32_t(id)),
                                      int32_t(uint32_t(id >> 32)), 0);
    K_GUARD_END(u"KOrvanStoragePageBase::AskPageItems")
}

int32_t KOrvanStoragePageBase::IsPageOnScreen() const {
    K_GUARD_BEGIN
    KOrvanStorageWindowBase* main = Host();
    if (!main || main->IsHidden()) return 0;
    // A page taken out of the storage window counts as on screen whenever that window is visible;
    // an inside page counts only while it is the shown one. With page 1 shown, inside page 2 gives
    // 0.
    return !main->IsInsidePage(m_wSubID) || main->m_bySwitchPage == m_wSubID ? 1 : 0;
    K_GUARD_END(u"KOrvanStoragePageBase::IsPageOnScreen")
}

// ---- layout ----

int KOrvanStoragePageBase::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KItemPicture** icons = Icons();
    // The icon pointers are nulled before the layout is read, so until BindButtonsAndIcons runs
    // they test as missing.
    if (icons) std::fill(icons, icons + Rules().nPageSlots, nullptr);
    int32_t page = 0;
    if (LayoutReadInt(element, "SubID", page)) {
        // m_wSubID is multiplied into slot numbers throughout, so a page outside 0 to nPages - 1
        // is logged and not stored. The remaining properties are read all the same.
        if (page >= 0 && page < Rules().nPages)
            SetSubID(uint16_t(page));
        else
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"%s: SubID %d is not a %s (0 to %d)\n", Rules().pszClass,
                                                page, Rules().pszPage, Rules().nPages - 1);
    }
    return KDialogBase::XMLSetProperties(element);
    K_GUARD_END(u"KOrvanStoragePageBase::XMLSetProperties")
}

// Ties the layout children to members by position: 0 close, 2 drop, 3 sort, icons from 4 on.
// Reordering the layout therefore changes which control does what.
void KOrvanStoragePageBase::BindButtonsAndIcons(int32_t children, int32_t x, int32_t y) {
    K_GUARD_BEGIN
    const int32_t n = m_vecChild.Count();
    // Too few children are only reported; binding goes on, and what is missing becomes null.
    if (n < children)
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"%s: %s %d has %d of its %d layout children\n",
                                            Rules().pszClass, Rules().pszPage, int32_t(m_wSubID), n, children);
    // dynamic_cast gives null for a missing child and for one of another class alike.
    m_pCloseButton = dynamic_cast<KButtonBase*>(ChildAt(0));
    m_pDropButton = dynamic_cast<KButtonBase*>(ChildAt(2));
    // The handler keeps a plain pointer to this page, so it may only be called while the page
    // exists.
    if (m_pDropButton) m_pDropButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnDropItem(); };
    m_pSortButton = dynamic_cast<KButtonBase*>(ChildAt(3));
    if (m_pSortButton) m_pSortButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnSortItem(); };
    KItemPicture** icons = Icons();
    for (int32_t i = 0; icons && i < Rules().nPageSlots; ++i) {
        KItemPicture* icon = dynamic_cast<KItemPicture*>(ChildAt(4 + i));
        icons[i] = icon;
        // Rows of ten at a spacing of 39: icon 23 is in column 3 of row 2, at x + 117, y + 78.
        if (icon) icon->MoveTo(x + 39 * (i % 10), y + 39 * (i / 10), 0);
    }
    K_GUARD_END(u"KOrvanStoragePageBase::BindButtonsAndIcons")
}

// ---- refreshes ----

void KOrvanStoragePageBase::UpdateStorageBtn() {
    // Refills the page's icons from the item area and then settles the sort button. Without icons
    // it returns at once, leaving the sort flags as they were.
    K_GUARD_BEGIN
    const SRules& rules = Rules();
    KItemPicture** icons = Icons();
    if (!icons) return;
    // All icons are reset first, so a slot emptied since the last refresh doesn't go on showing
    // its old item.
    for (int32_t i = 0; i < rules.nPageSlots; ++i)
        if (icons[i]) icons[i]->ShowWindow(1, 0);
    CItemAreaMain* area = PageArea();
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    if (area && items) {
        const int32_t first = int32_t(m_wSubID) * rules.nPageSlots;
        // Stops after the last used slot. With 50 slots a page, page 2 starts at 100; if slot 119
        // is the last one used, the end is min(150, 120) = 120. If the last used slot lies before
        // the page, the loop doesn't run.
        const int32_t end = std::min(first + rules.nPageSlots, area->GetLastUnemptyIndex() + 1);
        for (int32_t g = first; g < end; ++g) {
            CCompItemData* item = nullptr;
            if (area->GetItemByIdx(g, item) != 0 || !item || (rules.bSkipEmptyItems && item->GetItemID() == 0)) continue;
            const SITEMATTR* attr = nullptr;
            if (items->GetItemData(item->GetItemID(), attr) != 0 || !attr) {
                // One unknown item leaves only its own slot empty.
                CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                                    u"%s::UpdateStorageBtn %s %d slot %d: item %u has no attribute "
                                                    u"record\n",
                                                    rules.pszClass, rules.pszPage, int32_t(m_wSubID), g,
                                                    item->GetItemID());
                continue;
            }
            KItemPicture* icon = icons[g - first];
            if (!icon) continue;
            icon->SetItemPic(attr->strIconName, item->GetCount());
            // The icon gets its number on the page, not the area-wide slot g.
            icon->SetItemIndex(g - first);
            icon->SetItemID(item->GetItemID());
            icon->m_wSourceIndex = item->GetMergeID();
            // On a hidden page the picture and id are set but the icon isn't shown; OnShowWindow
            // does that later through ShowOccupiedIcons.
            if (!IsHidden()) icon->ShowWindow(0x12, 0);
            icon->SetShowIconState(items->GetEquipPicShowType(item));
        }
    }
    // The first refresh after OnSortItem only takes back the pending flag; the next one allows
    // sorting again and sets the button to normal.
    if (m_bSortPending) {
        m_bSortPending = 0;
    } else {
        m_bCanSort = 1;
        if (m_pSortButton) m_pSortButton->SetButtonDefaultState(eButtonState_Normal);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStoragePageBase::UpdateStorageBtn")
}

// Changes visibility alone and sets no pictures, so it depends on an earlier UpdateStorageBtn
// having filled the icons.
void KOrvanStoragePageBase::ShowOccupiedIcons() {
    K_GUARD_BEGIN
    KItemPicture** icons = Icons();
    if (!icons) return;
    const int32_t slots = Rules().nPageSlots;
    for (int32_t i = 0; i < slots; ++i)
        if (icons[i]) icons[i]->ShowWindow(1, 0);
    CItemAreaMain* area = PageArea();
    if (!area) return;
    const int32_t first = int32_t(m_wSubID) * slots;
    const int32_t end = std::min(first + slots, area->GetLastUnemptyIndex() + 1);
    for (int32_t g = first; g < end; ++g) {
        KItemPicture* icon = icons[g - first];
        if (!icon || area->IsEmpty(g)) continue;
        const uint32_t id = area->GetItemIDByIndex(g);
        // The icon must already carry the id now in the slot; otherwise it stays in the reset
        // state and doesn't show another item's picture.
        if (id != 0 && icon->m_dwItemId == id) icon->ShowWindow(0x12, 0);
    }
    K_GUARD_END(u"KOrvanStoragePageBase::ShowOccupiedIcons")
}

void KOrvanStoragePageBase::UpdateRenderString() {
    K_GUARD_BEGIN
    CItemAreaMain* area = PageArea();
    // The two by-page calls are made only for a page the area has. Any other page, or no area at
    // all, gives "0/0".
    const bool has = area && m_wSubID < area->GetPageCount();
    m_strCount.sprintf(u"%d/%d", has ? area->GetItemSavedByPage(m_wSubID) : 0, has ? area->GetMaxAreaByPage(m_wSubID) : 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStoragePageBase::UpdateRenderString")
}

// Brings the pressed look of the icons and the drop button in line with the storage window's
// selection, which is an area-wide slot or -1 for none.
void KOrvanStoragePageBase::RefreshSelectIcon() {
    K_GUARD_BEGIN
    KOrvanStorageWindowBase* main = Host();
    KItemPicture** icons = Icons();
    if (!main || !icons) return;
    const int32_t selected = main->GetSelectRealIndex();
    CItemAreaMain* area = PageArea();
    const int32_t size = area ? area->GetTotalSize() : 0;
    // -1 passes and clears the marks, even without an area. A slot at or beyond the size returns
    // early, leaving marks and button unchanged.
    if (selected < -1 || selected >= size) {
        ClassDebugLine(u"RefreshSelectIcon() Range. GetSelectRealIndex");
        return;
    }
    // Disabled first and enabled again only if the loop meets the selected icon, so a selection on
    // another page leaves this page's button disabled.
    if (m_pDropButton) m_pDropButton->SetButtonDefaultState(eButtonState_Disabled);
    for (int32_t i = 0; i < Rules().nPageSlots; ++i) {
        KItemPicture* icon = icons[i];
        if (!icon) {
            ClassDebugLine(u"RefreshSelectIcon() pIcon=NULL");
            // A missing icon ends the loop either way; this rule decides whether OnDirtyNotify is
            // still called.
            if (Rules().bSelectionStopsAtMissingIcon) return;
            break;
        }
        // A hidden icon keeps its mark and can't enable the drop button.
        if (icon->IsHidden()) continue;
        // With 50 slots a page, icon 3 of page 1 is slot 53.
        const bool chosen = int32_t(m_wSubID) * Rules().nPageSlots + i == selected;
        icon->SetMouseDownState(chosen ? 1 : 0);
        if (chosen && m_pDropButton) m_pDropButton->SetButtonDefaultState(eButtonState_Normal);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStoragePageBase::RefreshSelectIcon")
}

// ---- drawing ----

void KOrvanStoragePageBase::DrawPageCache(const KPoint& abs) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    // Refilled only when invalid, so new content needs the cache invalidated first. DrawIntoCache
    // adds the page's content over the background and has to stay between StartCache and EndCache.
    if (!m_bCacheValid) {
        StartCache();
        DrawBackPicInCache(KColor{GetAlphaLevel(0), 255, 255, 255});
        DrawIntoCache();
        EndCache();
    }
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
    }
    K_GUARD_END(u"KOrvanStoragePageBase::DrawPageCache")
}

// ---- commands ----

int KOrvanStoragePageBase::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (Refusal()) {
        RefusalLine(u"Debug: OnCommand() SKIP. ");
        return 0;
    }
    KOrvanStorageWindowBase* main = Host();
    if (!main) return 0;
    // The low 16 bits are the event and the high 16 the control's command: 0x00030002 splits into
    // event 2 and sub 3.
    const uint32_t event = command & 0xFFFF, sub = command >> 16;
    const bool link = Rules().bForwardsLinkEvent && event == uint32_t(kLinkEvent);
    if (sub == uint32_t(kIconCommand) && (event == eCmd_LClick || event == eCmd_RClick || event == eCmd_LDBClick || link)) {
        // The storage window adds its shown page to the slot it is given:
        // hand it this page's slot relative to that page.
        const intptr_t slots = Rules().nPageSlots;
        // Slot 7 of page 2, with 50 slots a page and page 3 shown, gives 7 + 100 - 150 = -43; the
        // storage window adds 150 and arrives at 107. The result can be negative, so the
        // arithmetic must stay signed.
        const intptr_t forwarded = intptr_t(param & 0xFF) + slots * m_wSubID - slots * main->m_bySwitchPage;
        return main->OnCommand(command, forwarded);
    }
    // Tab clicks carry no slot and are passed on unchanged.
    if (sub == uint32_t(kTabCommand) && event == eCmd_LClick) return main->OnCommand(command, param);
    return 0;
    K_GUARD_END(u"KOrvanStoragePageBase::OnCommand")
}

void KOrvanStoragePageBase::OnSortItem() {
    K_GUARD_BEGIN
    KOrvanStorageWindowBase* main = Host();
    if (!main) return;
    if (IsDisabled(m_pSortButton)) {
        KOrvanStorageWindowBase::DebugLine(u"Debug: OnSortStor() SKIP Sorting. Button Disabled");
        return;
    }
    if (Refusal()) {
        RefusalLine(u"Debug: OnSortItem() SKIP. ");
        return;
    }
    // Set before SendSort, so that a refresh already finds the sort marked as pending.
    m_bCanSort = 0;
    m_bSortPending = 1;
    if (!SendSort()) return;
    // Sorting can put a different item into the selected slot, so the selection is dropped once
    // the request is out. RefreshSelectIcon has to follow to clear the mark and disable the drop
    // button.
    main->m_nSelectRealIndex = -1;
    RefreshSelectIcon();
    AfterSortSent(*main);
    K_GUARD_END(u"KOrvanStoragePageBase::OnSortItem")
}

void KOrvanStoragePageBase::OnDropItem() {
    K_GUARD_BEGIN
    KOrvanStorageWindowBase* main = Host();
    if (!main || IsDisabled(m_pDropButton)) return;
    if (Refusal()) {
        RefusalLine(u"Debug: OnDropItem() SKIP. ");
        return;
    }
    const int32_t selected = main->GetSelectRealIndex();
    // The selection is area-wide, hence the test against nSlots and not nPageSlots. -1, no
    // selection, ends here with a debug line.
    if (selected < 0 || selected >= Rules().nSlots) {
        ClassDebugLine(u"OnDropItem() GetSelectRealIndex");
        return;
    }
    CItemAreaMain* area = PageArea();
    CCompItemData* item = nullptr;
    // The order matters: the area is tested before its size, the slot before the lookup, and the
    // item before its id is read.
    if (!area || selected >= area->GetTotalSize() || area->GetItemByIdx(selected, item) != 0 || !item ||
        item->GetItemID() == 0) {
        if (KPlayerFace::MainPlayer()) KPlayerFace::MainPlayer().ShowItemResponseError(18, 11, 0, selected);
        return;
    }
    SendDrop(*item, selected);
    K_GUARD_END(u"KOrvanStoragePageBase::OnDropItem")
}

void KOrvanStoragePageBase::OnCancel() {
    K_GUARD_BEGIN
    if (IsDisabled(m_pCloseButton)) return;
    // The button is told that the cursor has left before the page is hidden beneath it, so it
    // doesn't keep its hover look.
    if (m_pCloseButton) m_pCloseButton->OnLeaveWindow();
    // The storage window takes the page back; without it nothing happens.
    if (KOrvanStorageWindowBase* main = Host()) main->HideItemPage(m_wSubID);
    K_GUARD_END(u"KOrvanStoragePageBase::OnCancel")
}

// Calls KWindowBase directly, not KDialogBase, and returns that result in every case. The refresh
// work is done only when the page is being shown and has a storage window.
int KOrvanStoragePageBase::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KWindowBase::OnShowWindow(shown);
    KOrvanStorageWindowBase* main = Host();
    if (!shown || !main) return result;
    ShowOccupiedIcons();
    if (Rules().bRentStateOnShow) UpdateRentState();
    UpdateRenderString();
    OnDirtyNotify();
    // Items are requested only if the page is visible, exists in the area and is still marked as
    // needing data, so showing it again doesn't ask without need.
    CItemAreaMain* area = PageArea();
    if (!IsHidden() && IsPageOnScreen() && area && m_wSubID < area->GetPageCount() && area->IsNeedReceiveDirty(m_wSubID))
        AskPageItems(m_wSubID);
    return result;
    K_GUARD_END(u"KOrvanStoragePageBase::OnShowWindow")
}

// Finishes a move of the page window. A plain click returns after the base handling; after a move
// the storage window settles which page it shows and refreshes itself.
int KOrvanStoragePageBase::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const int32_t wasMoving = m_bMoving;
    const int result = KDialogBase::OnLButtonUp(origin, cursor);
    KOrvanStorageWindowBase* main = Host();
    if (!main) return Rules().bNoWindowAnswersZero ? 0 : result;
    if (!wasMoving) return result;
    main->HideItemPage_MoveOverlap();
    int32_t page = m_wSubID;
    // If HideItemPage_MoveOverlap has hidden this page, the storage window shows it. If it is
    // still visible, it counts as taken out and the storage window picks another page.
    if (!IsHidden()) {
        main->SetInsidePage(m_wSubID, 0);
        page = main->AutoGenerateSwitchPage();
    }
    // No inside page left (-1) goes to the storage window as it is: its page
    // choice refuses it with its own debug line.
    main->RefreshSwitchPage(page);
    main->UpdateStorageBtn();
    main->UpdateRentState();
    main->UpdateRenderString();
    CItemAreaMain* area = PageArea();
    // Read after RefreshSwitchPage, since that call may have changed the shown page.
    const int32_t shownPage = main->m_bySwitchPage;
    if (area && shownPage < area->GetPageCount() && area->IsNeedReceiveDirty(shownPage)) AskPageItems(shownPage);
    return result;
    K_GUARD_END(u"KOrvanStoragePageBase::OnLButtonUp")
}

// ---- drag and tips ----

int KOrvanStoragePageBase::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 0;
    KBasicString where(u"Debug: ");
    where += Rules().pszClass;
    where += u"::AskDragData()";
    // Refused pages offer nothing. The prefix is copied so that the plain text remains for
    // OfferIconItem below.
    if (Refusal()) {
        KBasicString head(where);
        head += u" SKIP. ";
        RefusalLine(head.c_str());
        return 0;
    }
    // Uses m_wSubID for the slot, not the storage window's shown page, because a page taken out
    // can differ from it.
    return KOrvanStorageWindowBase::OfferIconItem(*data, this, Icons(), Rules().nPageSlots, element, true, PageArea(),
                                                  int32_t(m_wSubID) * Rules().nPageSlots + element, Rules().wDragKind,
                                                  where.c_str());
    K_GUARD_END(u"KOrvanStoragePageBase::AskDragData")
}

// Answers 0 and points *data at this window's m_TipData, or 1 for no tip. Items and buttons take
// separate paths; the index is not used here.
int KOrvanStoragePageBase::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                        int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)index;
    const int32_t icon =
        KOrvanStorageWindowBase::BeginTip(hovered, startMode, direction, m_TipData, Icons(), Rules().nPageSlots);
    // Both kinds of page window name themselves as the tip's owner, as the
    // personal storage window does.
    if (Rules().bNamesTipOwner && CTipManager::Exists()) CTipManager::Instance()->m_nTipDialogKind = GetDialogKind();
    if (icon < 0) {
        uint32_t text = 0;
        if (!hovered) return 1;
        if (hovered == m_pCloseButton) text = 19201;
        else if (hovered == m_pSortButton) text = 14069;
        else if (hovered == m_pDropButton) text = 14070;
        else text = OtherButtonTip(hovered);
        // An id of 0 means the hovered window has no tip, which includes whatever OtherButtonTip
        // doesn't know.
        if (text == 0) return 1;
        const KColor white{255, 255, 255, 255};
        // A string id without a text gives no tip, not an empty tip box.
        if (!m_TipData.AddNewLineTipString(text, KOrvanTipReferenceData::kTipWidth, KOrvanTipReferenceData::kTipWidth,
                                           white, 1, 0))
            return 1;
        if (data) *data = &m_TipData;
        return 0;
    }
    // Icon 4 of page 2 with 50 slots a page is slot 104. StorageItemTip answers non-zero when it
    // builds no tip, and *data then stays untouched.
    const int32_t global = int32_t(m_wSubID) * Rules().nPageSlots + icon;
    if (BackpackPages::StorageItemTip(m_TipData, PageArea(), KPlayerFace::MainPlayer(), global, Rules().byTipAreaType,
                                      Rules().nTipDataSource, true) != 0)
        return 1;
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanStoragePageBase::QueryTipData")
}
