#pragma once
// KOrvanBackpackSubDlgBase: a backpack page window. The backpack window
// (KOrvanBackpackMainDlg, 0x307) shows one page at a time in its own grid;
// any of pages 0 to 7 can be torn out of it by dragging its tab
// (KPackSwitchButton2) and then lives in its page window, a floating dialog
// of 20 item icons (4 rows of 5). Pages 8 to 11 have page windows too but
// never separate.
//
// A page window keeps no item data: it reads the main player's backpack
// area (CItemAreaMain, pages of 20 slots) and hands every item action to the
// backpack window, whose dialog it looks up on every call (none: the call
// does nothing). Its children come from the layout by position:
//   0 close, 1 page tab, 2 drop button, 3 sort button, 4-23 the icons
//   (row r, column c is icon r*5 + c at (26 + 39c, 46 + 39r)),
//   24 the forbidden board, 25 the item-mall guide button (hidden).
// A layout with fewer children leaves the missing members null.
//
// The twelve page classes KOrvanBackpackSubDlg1 ... 12
// (items/KOrvanBackpackSubDlgs.h) differ only in their dialog kind,
// 0x308 + page; the layout gives each its page by "SubID".
//
// Main thread only.
#include <array>
#include <cstdint>

#include "core/KBasicString.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KDialogBase.h"

class KAcceleratePicture;
class KButtonBase;
struct SDragData;

class KOrvanBackpackSubDlgBase : public KDialogBase, public IBackpackPageWindow {
    DECLARE_KRUNTIME_CLASS(KOrvanBackpackSubDlgBase)
public:
    static constexpr int32_t kIconCount = 20;
    static constexpr int32_t kSlotsPerPage = 20;
    static constexpr int32_t kPageCount = 12;
    // Layout child positions.
    static constexpr int32_t kChildClose = 0, kChildPageTab = 1, kChildDrop = 2, kChildSort = 3, kChildFirstIcon = 4,
                             kChildBoard = 24, kChildGuide = 25, kChildCount = 26;
    // The drag types this window deals in (the game's drag-type codes).
    static constexpr uint16_t kDragPackItem = 1, kDragEquipedItem = 2, kDragStorageItem = 7,
                              kDragNPCSellItem = 14, kDragGuildStorageItem = 23;
    // What an OnDrop does with a drag type (DropActionOf).
    enum EDropAction : int32_t {
        eDrop_MovePackItem = 0,      // within the backpack
        eDrop_StorageToPack = 1,     // out of the storage
        eDrop_BuyFromNpc = 2,        // an NPC shop's goods
        eDrop_GuildStorageToPack = 3,
        eDrop_Refused = 4,           // result 0
        eDrop_Ignored = 5,           // taken, nothing done
        eDrop_Unknown = 6,           // taken, with a debug note
    };
    static EDropAction DropActionOf(uint16_t dragType);
    // The page caption of a page that is not an item-mall page: four
    // spaces (three from page 9 on, whose number has two digits) and the
    // page number p + 1.
    static KBasicString PageCaption(int32_t page);

    KOrvanBackpackSubDlgBase();

    void class_PropertiesSetup() override;
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Clears the icons, reads "SubID" (0 to 11; anything else is logged and
    // leaves the page), then the dialog's keys.
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    // ---- the page's own operations ----
    virtual void OnSortItem();
    virtual void OnDropItem();
    void UpdateBackPackBtn() override;
    void UpdateRenderString() override;
    void RefreshSelectIcon() override;
    void RefreshSortBtn() override;

    // ---- what the backpack window asks of its page windows ----
    int32_t GetPageID() const override { return m_wSubID; }
    KAcceleratePicture* GetPageIcon(int32_t icon) override {
        return icon >= 0 && icon < kIconCount ? m_pItemIcon[size_t(icon)] : nullptr;
    }
    KButtonBase* GetPageSortBtn() override { return m_pSortButton; }
    KButtonBase* GetPageDropBtn() override { return m_pDropButton; }
    // 1 while the page's items are on screen: the page is separate, or it
    // is the backpack window's current page; 0 with the backpack hidden.
    int32_t IsVisiblePage();
    void SetSubID(uint16_t page) { m_wSubID = page; }
    uint16_t GetSubID() const { return m_wSubID; }

    // ---- guide mode (ENABLEIBITEMGUIDEINFO) and the drag target ----
    // The caption, the page tab and the guide button in guide mode.
    void UpdateRenderString_CN();
    // The board over a forbidden page (Normal) or a page that is not open
    // (CN); flag 1 while the window draws its cache, 0 over the cache.
    void RenderForbidBoard_IBGuide(const KPoint& position, int32_t flag);
    void RenderForbidBoard_Normal(const KPoint& position, int32_t flag);
    void RenderForbidBoard_CN(const KPoint& position, int32_t flag);
    // The board child's picture drawn by every board of the page.
    void DrawBoardPicture(const KPoint& position);
    // The guide button's click: the backpack window's item-mall guide.
    void OnLinkIBShop(const KPoint& origin, const KPoint& cursor, int32_t flag);
    // Passes the page under a dragged item to the backpack window; (0, 0)
    // clears it.
    void SetDragTargetPage(int32_t flag, int32_t page);
    // While a drag hovers over this page: this page is the drag target.
    void UpdateDragTargetPage(SDragData* data);
    // The drop highlight over the page tab while this page is the target.
    void RenderDragTargetPage(const KPoint& position);

    // The item-mall test of a page's own tab (UpdateRenderString's step 3).
    int32_t IsIBPage(KPlayerFace player) const;
    // The same in guide mode: with ENABLEIBBACKPACKUPGRADE the enabled mall
    // pages below the page count and the disabled ones up to tab 6.
    int32_t IsGuideIBPage(KPlayerFace player) const;
    // The backpack window, or null.
    static KOrvanBackpackMainDlg* MainDlg();

    // ---- members, in layout order of use ----
    KButtonBase* m_pIBGuideButton = nullptr;
    KButtonBase* m_pCloseButton = nullptr;
    std::array<KAcceleratePicture*, kIconCount> m_pItemIcon{};
    uint16_t m_wSubID = 0;
    KButtonBase* m_pPageTab = nullptr;
    KButtonBase* m_pSortButton = nullptr;
    KButtonBase* m_pDropButton = nullptr;
    int32_t m_bCanSort = 1;
    int32_t m_bSortPending = 0;
    KBasicString m_strCount;
    KWindowBase* m_pForbidBoard = nullptr;
    KOrvanTipReferenceData m_TipData;
    KOrvanTipReferenceData m_EquipTipData;

protected:
    // The sort button's state from the player's and the backpack's state
    // (UpdateBackPackBtn step 4 without the pending test).
    void ComputeSortButton(KPlayerFace player, KOrvanBackpackMainDlg* main);
    // The page's item data and extension data, when not yet received.
    void RequestPageData(KPlayerFace player, int32_t page);
    void ClearIconPointers() { m_pItemIcon.fill(nullptr); }
    void RenderLiveParts(const KPoint& abs, int32_t mode, bool loaded);
    void RenderNormalBoard(const KPoint& abs, int32_t flag);
};
