#pragma once
// KOrvanStoragePageBase: what a storage page window (KOrvanStorageSubDlgBase,
// items/KOrvanStorageSubDlgBase.h) and a guild storage floor window
// (KOrvanGuildStorageSubDlgBase, guild/KOrvanGuildStorageSubDlg.h) share.
//
// Both are one page of their storage window (KOrvanStorageWindowBase)
// pulled out by its tab. Neither keeps item data: each reads its area and
// hands every change to the server or to its storage window, which it looks
// up on every call (none: the call does nothing). Their children start
// alike (0 close, 2 discard, 3 sort, 4 on the icons), and these steps are
// the same in both, with the differences as data (SRules) or as the
// overrides below: the page id from the layout, the icons, the count text,
// the selection, the commands handed to the storage window, sort and
// discard, closing, showing, the end of a move, the drag of an item, the
// tips and the cached drawing.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class CCompItemData;
class CItemAreaMain;
class KButtonBase;
class KItemPicture;
class KOrvanStorageWindowBase;
struct SDragData;

class KOrvanStoragePageBase : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanStoragePageBase)
public:
    // What tells one kind of page window from the other.
    struct SRules {
        const char16_t* pszClass = u"KOrvanStoragePageBase";  // in log and debug lines
        const char16_t* pszPage = u"page";                    // "page" or "floor"
        int32_t nPages = 0;
        int32_t nPageSlots = 0;
        int32_t nSlots = 0;        // every page's
        uint16_t wDragKind = 0;    // the drag type of the page's items
        uint8_t byAreaKind = 0;    // the area of the item-extension request
        int32_t nTipDataSource = 0;
        bool bSkipEmptyItems = false;             // an empty record's icon stays empty without a log line
        bool bSelectionStopsAtMissingIcon = false;  // a missing icon ends the selection's refresh unmarked
        bool bForwardsLinkEvent = false;          // the icons' link event goes to the storage window
        bool bRentStateOnShow = false;            // showing refreshes the rent state too
        bool bNoWindowAnswersZero = false;        // a button-up without the storage window answers 0
        bool bNamesTipOwner = false;              // a tip names this window's kind to the tip manager
        uint8_t byTipAreaType = 2;                // the item tip argument's area type (2 on both kinds)
    };
    static constexpr int32_t kIconCommand = 7, kTabCommand = 19, kLinkEvent = 51;

    void class_PropertiesSetup() override;
    // Clears the icons, reads "SubID" (a page of the window; anything else
    // is logged and leaves the page), then the dialog's keys.
    int XMLSetProperties(TiXmlElement* element) override;
    // The end of a move: the storage window takes back the pages over it,
    // this page leaves it (while shown) and it refreshes, asking for the
    // shown page's items when they are due.
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnShowWindow(int32_t shown) override;
    // The icons' clicks (and the link event where the rules say so) go to the
    // storage window as a slot relative to its shown page; a tab's click too.
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;

    // ---- what the storage window asks ----
    // Icons from the area; an item the item table does not know leaves its
    // own slot empty (logged) and the rest are shown.
    void UpdateStorageBtn();
    // What showing does with the icons: all hidden, then those of the page's
    // occupied slots shown as the last refresh filled them (an icon that
    // refresh left for another item, or none, stays hidden). The sort's
    // wait is not touched: showing is no refresh.
    void ShowOccupiedIcons();
    void UpdateRenderString();
    void RefreshSelectIcon();
    virtual void UpdateRentState() {}
    // 1 while the page's items are on screen: detached, or the storage
    // window's shown page; 0 with the storage window hidden.
    int32_t IsPageOnScreen() const;
    void SetSubID(uint16_t page) { m_wSubID = page; }
    uint16_t GetSubID() const { return m_wSubID; }
    // Button callbacks.
    void OnSortItem();
    void OnDropItem();
    // Why the page refuses an item operation (null: usable).
    virtual const char16_t* Refusal() const { return nullptr; }

    // ---- members ----
    KButtonBase* m_pCloseButton = nullptr;
    uint16_t m_wSubID = 0;
    KButtonBase* m_pSortButton = nullptr;
    KButtonBase* m_pDropButton = nullptr;
    int32_t m_bCanSort = 1;
    int32_t m_bSortPending = 0;
    KBasicString m_strCount;
    KOrvanTipReferenceData m_TipData;
    KBasicString m_strRentState;
    int32_t m_eRentState = 5;
    KWindowBase* m_pForbidBoard = nullptr;

protected:
    virtual const SRules& Rules() const;
    virtual KOrvanStorageWindowBase* Host() const { return nullptr; }
    virtual CItemAreaMain* PageArea() const { return nullptr; }
    virtual KItemPicture** Icons() { return nullptr; }
    KItemPicture* const* Icons() const { return const_cast<KOrvanStoragePageBase*>(this)->Icons(); }
    // Asks the server to sort this page: false when nothing was sent.
    virtual bool SendSort() { return false; }
    virtual void AfterSortSent(KOrvanStorageWindowBase& host) { (void)host; }
    virtual void SendDrop(const CCompItemData& item, int32_t slot) {
        (void)item;
        (void)slot;
    }
    // The tip text of a button the page adds to close, sort and discard.
    virtual uint32_t OtherButtonTip(const KWindowBase* hovered) const {
        (void)hovered;
        return 0;
    }
    // The page's texts in the cache.
    virtual void DrawIntoCache() {}

    // The debug line head + Refusal() while debug output is on.
    void RefusalLine(const char16_t* head) const;
    // "Debug: <class>::<tail>" while debug output is on.
    void ClassDebugLine(const char16_t* tail) const;
    // The server's items of a page of the area (the main player's request).
    void AskPageItems(int32_t page) const;
    static bool IsDisabled(const KButtonBase* button);
    // After the dialog's own set-up, a log line when the layout gives fewer
    // than `children`; the children 0 close, 2 discard and 3 sort (clicks
    // bound); the icons from 4 placed from (x, y) on, 39 apart.
    void BindButtonsAndIcons(int32_t children, int32_t x, int32_t y);
    // The cache (background and DrawIntoCache) made when stale, then drawn.
    void DrawPageCache(const KPoint& abs);
    // The child at a position, null past the last.
    KWindowBase* ChildAt(int32_t position) const;
};
