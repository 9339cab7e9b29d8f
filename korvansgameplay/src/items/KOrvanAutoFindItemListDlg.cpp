// KOrvanAutoFindItemListDlg: the pop-up list of an auto-put widget (see
// items/KOrvanAutoPutItem.h). Up to 24 pictures in rows of six; at scroll
// position 0 the first is the "clear" picture, so at position s > 0 the
// pictures start with entry s x 6 - 1.
#include "items/KOrvanAutoPutItem.h"

#include <algorithm>

#include "base/OrvansDialogKinds_Items.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "ui/KItemPicture.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

// Shows the items an auto-put widget has found and writes the player's choice back into that
// widget's picture. The widget hands over its entries, picture and refresh flag with
// SetAutoFindItemList and then shows the window, which makes OnShowWindow lay out the pictures.
// The dialog only borrows those pointers and drops them when it closes. Wheel and scroll bar
// change the scroll position and lay the list out again, while a click fills or clears the owner's
// picture, raises the flag and closes the list.
IMPLEMENT_KRUNTIME_CLASS(KOrvanAutoFindItemListDlg, KDialogBase, 0)

const uint16_t KOrvanAutoFindItemListDlg::kKind = eDialog_AutoFindItemListDlg;

namespace AutoFindList {

constexpr const char16_t* kClearIcon = u"NALLIANCE.ALS052";
constexpr uint32_t kLeftClick = 1;

// An unknown item or a missing manager gives the same NONE picture name that an erased picture
// has.
KBasicString IconOf(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (CItemManager::Exists() && CItemManager::Instance()->GetItemData(itemId, attr) == 0 && attr)
        return attr->strIconName;
    return KBasicString(u"NONE");
}

}  // namespace AutoFindList

void KOrvanAutoFindItemListDlg::class_PropertiesSetup() {}

void KOrvanAutoFindItemListDlg::Destroy() {
    K_GUARD_BEGIN
    m_vecItemPic.Resize(0);  // children: the window base frees them
    // The entries, the picture and the flag belong to the widget, so they are only forgotten here,
    // never freed.
    m_pFoundItem = nullptr;
    m_pOwnerPic = nullptr;
    m_pbRefreshCheck = nullptr;
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanAutoFindItemListDlg::Destroy")
}

// Counts the scroll steps of one row that are needed to reach the last entry. 24 to 29 entries
// need 1 step and 30 need 2: at position 1 the pictures show entries 5 to 28.
int32_t KOrvanAutoFindItemListDlg::ScrollRange(int32_t found) {
    // Floor division: 23 entries and the clear picture fill the 24
    // pictures exactly and need no scrolling.
    const int32_t over = found - kPictures;
    // Integer division cuts towards zero, so without this test 23 entries would give -1 / 6 + 1 =
    // 1 step.
    if (over < 0) return 0;
    return over / kColumns + 1;
}

void KOrvanAutoFindItemListDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The layout must have the scroll bar as its first child. With anything else there the pointer
    // is null, and the list works without a bar.
    m_pScrollBar = m_vecChild.Count() > 0 ? dynamic_cast<KScrollBarBase*>(m_vecChild[0]) : nullptr;
    // Pictures are made once; a second call keeps those that exist.
    if (m_vecItemPic.IsEmpty()) {
        for (int32_t i = 0; i < kPictures; ++i) {
            auto* picture = static_cast<KItemPicture*>(AddClientWindow(u"KItemPicture", 0, 0, 32, 32, 0, 1));
            // A failed creation leaves fewer pictures, which is why other code goes by the
            // vector's count and not by kPictures.
            if (!picture) break;
            picture->InitHoverPic();
            picture->InitSelectPic();
            picture->InitDestroyPic();
            picture->InitDamagePic();
            m_vecItemPic.PushBack(picture);
        }
    }
    if (m_pScrollBar) {
        m_pScrollBar->ShowWindow(eShow_Hide, 0);
        m_pScrollBar->SetEnable(0);
    }
    // Brings the new pictures and the window size to the empty state that UpdateAutoFindItemList
    // starts from.
    ClearItemIconPic();
    K_GUARD_END(u"KOrvanAutoFindItemListDlg::InitWindow")
}

void KOrvanAutoFindItemListDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanAutoFindItemListDlg::RenderWindow")
}

// Also used on the owner's picture when the player chooses the clear entry, so it must not assume
// that the picture is a child of this dialog.
void KOrvanAutoFindItemListDlg::EraseItemIconPic(KItemPicture* picture) {
    K_GUARD_BEGIN
    if (!picture) return;
    picture->SetItemPic(KBasicString(u"NONE"), 0);
    picture->SetItemID(0);
    picture->SetItemIndex(-1);
    picture->SetShowMouseHover(0);
    picture->ShowWindow(eShow_Hide, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanAutoFindItemListDlg::EraseItemIconPic")
}

void KOrvanAutoFindItemListDlg::ClearItemIconPic() {
    K_GUARD_BEGIN
    for (KItemPicture* picture : m_vecItemPic) EraseItemIconPic(picture);
    // With no size the empty window covers no area; UpdateAutoFindItemList sets a size again once
    // there are entries.
    m_nWidth = 0;
    m_nHeight = 0;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanAutoFindItemListDlg::ClearItemIconPic")
}

// Must run before the window is shown, because showing it draws from these members. The pointers
// are kept, not their contents, so the caller's objects must live until the list closes. The count
// is passed separately, since the vector also holds unused slots.
void KOrvanAutoFindItemListDlg::SetAutoFindItemList(const KVector<SAutoFindItem*>* entries, int32_t count,
                                                    KItemPicture* owner, int32_t* refreshCheck) {
    K_GUARD_BEGIN
    m_pFoundItem = entries;
    m_nFoundCount = count;
    m_pOwnerPic = owner;
    m_pbRefreshCheck = refreshCheck;
    m_nScrollPos = 0;
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(ScrollRange(count));
        m_pScrollBar->SetPosition(0);
    }
    K_GUARD_END(u"KOrvanAutoFindItemListDlg::SetAutoFindItemList")
}

void KOrvanAutoFindItemListDlg::UpdateAutoFindItemList() {
    K_GUARD_BEGIN
    ClearItemIconPic();
    const int32_t n = m_nFoundCount;
    // The pictures are already cleared, so an empty list stays blank and without size.
    if (!m_pFoundItem || n <= 0) return;
    // The cache texture has the size of the list it was made for: a list
    // of another size needs a new one.
    ReleaseCache();
    m_nWidth = KOrvanAutoPutItem::ListWidth(n);
    // From 24 entries on, the clear picture no longer fits beside them; ScrollRange is above 0
    // from the same count.
    const bool scrolled = n >= kPictures;
    if (m_pScrollBar) {
        m_pScrollBar->SetEnable(scrolled ? 1 : 0);
        m_pScrollBar->ShowWindow(scrolled ? eShow_Display : eShow_Hide, 0);
        // The bar sits on the side away from the widget, in the strip that the wider scrolled list
        // leaves free.
        m_pScrollBar->SetRelativePos(m_bOpenLeft ? 3 : 221, m_pScrollBar->m_nY);
    }
    // The rows count the clear picture too (1 to 5 entries fill one row):
    // n div 6 + 1 rows, each picture 36 apart, with 6 pixels left around
    // the outer pictures as across the width. The scrolled list shows four
    // rows, as high as a list of 18 to 23 entries.
    m_nHeight = scrolled ? 152 : (n / kColumns) * kCell + 44;
    // When the list opens to the left, columns run from right to left, so the clear picture stays
    // next to the widget. This is the place of column 0: 3 entries give 108, and the four pictures
    // stand at 114, 78, 42 and 6. The scrolled value of 198 puts the last column at 24 and leaves
    // room for the bar.
    const int32_t base = n <= 5 ? kCell * n : n <= 23 ? 180 : 198;
    for (int32_t i = 0; i < m_vecItemPic.Count(); ++i) {
        const int32_t column = i % kColumns;
        const int32_t x = m_bOpenLeft ? base - column * kCell + 6 : column * kCell + 6;
        m_vecItemPic[i]->SetRelativePos(x, (i / kColumns) * kCell + 6);
    }
    const KVector<SAutoFindItem*>& entries = *m_pFoundItem;
    int32_t picture = 0;
    int32_t entry = 0;
    if (m_nScrollPos == 0) {
        if (!m_vecItemPic.IsEmpty()) {
            KItemPicture* clear = m_vecItemPic[0];
            clear->SetItemPic(KBasicString(AutoFindList::kClearIcon), 0);
            // Id 0 marks this picture as having no item, so QueryTipData gives no tip for it.
            clear->SetItemID(0);
            clear->SetShowMouseHover(1);
            clear->SetItemIndex(0);
            clear->ShowWindow(eShow_Display, 0);
        }
        picture = 1;
    } else {
        // The clear picture takes one place in the first row, so position 1 starts with entry 5
        // and position 2 with entry 11.
        entry = m_nScrollPos * kColumns - 1;
    }
    const int32_t entryCount = std::min<int32_t>(entries.Count(), KOrvanAutoPutItem::kMaxFound);
    for (; picture < m_vecItemPic.Count() && entry >= 0 && entry < entryCount; ++picture, ++entry) {
        const SAutoFindItem* e = entries[entry];
        // Entries are filled from the front, so the first id of 0 ends the list.
        if (!e || e->unItemID == 0) break;
        KItemPicture* p = m_vecItemPic[picture];
        p->SetItemPic(AutoFindList::IconOf(e->unItemID), KOrvanAutoPutItem::IconCount(e->nCount));
        p->SetItemID(e->unItemID);
        p->SetShowMouseHover(1);
        // This index is the place in the pop-up, unlike the one given to the owner's picture,
        // which comes from the entry's vecIndex.
        p->SetItemIndex(picture);
        p->ShowWindow(eShow_Display, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanAutoFindItemListDlg::UpdateAutoFindItemList")
}

void KOrvanAutoFindItemListDlg::CloseList() {
    K_GUARD_BEGIN
    ClearItemIconPic();
    // Forgetting the widget's pointers here means a later wheel or scroll call finds no entries to
    // read.
    m_pFoundItem = nullptr;
    m_pOwnerPic = nullptr;
    m_pbRefreshCheck = nullptr;
    m_nFoundCount = 0;
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanAutoFindItemListDlg::CloseList")
}

// Handles a click on a picture, whose place arrives in the low 16 bits of param. Other commands,
// and those sent to a hidden list, go to the base class.
int KOrvanAutoFindItemListDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden() || (command & 0xFFFF) != AutoFindList::kLeftClick) return KDialogBase::OnCommand(command, param);
    const int32_t index = int32_t(param & 0xFFFF);
    if (index < 0 || index >= m_vecItemPic.Count()) return 0;
    KItemPicture* clicked = m_vecItemPic[index];
    if (m_pOwnerPic) {
        // Only at scroll position 0 is the first picture the clear one; further down it holds an
        // ordinary entry.
        if (index == 0 && m_nScrollPos == 0) {
            EraseItemIconPic(m_pOwnerPic);
            // Must follow the erase, which sets the index to -1. The widget's AutoPutFirstItem
            // reads this mark and leaves the picture empty instead of filling it again.
            m_pOwnerPic->SetItemIndex(KOrvanAutoPutItem::kClearedIndex);
        } else if (m_pFoundItem) {
            // Looks the entry up by item id, so the place clicked needs no conversion for the
            // scroll position. A picture without an item matches nothing, and the list closes with
            // the owner's picture unchanged.
            for (const SAutoFindItem* e : *m_pFoundItem) {
                if (!e || e->unItemID == 0) break;
                if (e->unItemID != clicked->m_dwItemId) continue;
                m_pOwnerPic->SetItemPic(AutoFindList::IconOf(e->unItemID), clicked->m_wCount);
                m_pOwnerPic->SetItemID(e->unItemID);
                m_pOwnerPic->SetItemIndex(e->vecIndex.Count() > 0 ? e->vecIndex[e->vecIndex.Count() - 1] : -1);
                m_pOwnerPic->ShowWindow(eShow_Display, 0);
                break;
            }
        }
    }
    // The widget's next tick sees the flag and resets its check box. This has to come before
    // CloseList, which drops the pointer.
    if (m_pbRefreshCheck) *m_pbRefreshCheck = 1;
    m_bKeepOpen = 0;
    CloseList();
    return 1;
    K_GUARD_END(u"KOrvanAutoFindItemListDlg::OnCommand")
}

int KOrvanAutoFindItemListDlg::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (KDialogBase::MouseCursorInWindow(ox, oy, px, py)) return 1;
    // The widget holds m_bKeepOpen while the mouse is over its guide area; once it lets go, the
    // first check with the mouse outside closes the list.
    if (!m_bKeepOpen && !IsHidden()) CloseList();
    return 0;
    K_GUARD_END(u"KOrvanAutoFindItemListDlg::MouseCursorInWindow")
}

int KOrvanAutoFindItemListDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        UpdateAutoFindItemList();
    } else {
        // Hiding the window by any route drops the borrowed pointers, even if CloseList wasn't the
        // caller.
        SetAutoFindItemList(nullptr, 0, nullptr, nullptr);
        ClearItemIconPic();
    }
    return result;
    K_GUARD_END(u"KOrvanAutoFindItemListDlg::OnShowWindow")
}

int KOrvanAutoFindItemListDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    const int32_t range = ScrollRange(m_nFoundCount);
    // A negative delta moves down and a positive one up, one row at a time and held between 0 and
    // the range.
    if (delta < 0 && m_nScrollPos < range) ++m_nScrollPos;
    else if (delta > 0 && m_nScrollPos > 0) --m_nScrollPos;
    if (m_pScrollBar) m_pScrollBar->SetPosition(m_nScrollPos);
    UpdateAutoFindItemList();
    return 1;
    K_GUARD_END(u"KOrvanAutoFindItemListDlg::OnMouseWheel")
}

void KOrvanAutoFindItemListDlg::OnScrollBarNotify(int32_t position, KWindowBase*) {
    K_GUARD_BEGIN
    const int32_t range = ScrollRange(m_nFoundCount);
    // The position from the bar is held to the range, since the first entry to show is computed
    // from it.
    m_nScrollPos = position < 0 ? 0 : position > range ? range : position;
    UpdateAutoFindItemList();
    K_GUARD_END(u"KOrvanAutoFindItemListDlg::OnScrollBarNotify")
}

// Returns 0 when a tip was supplied and 1 when there is none. The caller receives a pointer to
// m_TipData, so the text is valid only until the next query rebuilds it.
int KOrvanAutoFindItemListDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                            int32_t* direction, int32_t) {
    K_GUARD_BEGIN
    auto* picture = dynamic_cast<KItemPicture*>(hovered);
    if (!picture || picture->m_dwItemId == 0) return 1;
    m_TipData.ClearTipData();
    if (m_TipData.GenerateItemTipData(picture->m_dwItemId) != 0) return 1;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanAutoFindItemListDlg::QueryTipData")
}
