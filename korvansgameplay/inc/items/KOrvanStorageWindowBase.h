#pragma once
// KOrvanStorageWindowBase: what the storage window (KOrvanStorageMainDlg,
// 0x409) and the guild storage window (KOrvanGuildStorageMainDlg, 0x80B)
// share, and what their page windows (items/KOrvanStoragePageBase.h) ask of
// them: the shown page, the selected slot, which pages are inside, and the
// refreshes after a page comes back or moves.
//
// Both windows show one page of icons inside themselves and let any page be
// pulled out by its tab into a page window of its own. The steps both take
// alike are here as helpers: binding the layout's children past the rent
// label the window adds, filling the shown page's icons, the split
// calculator, the backpack's slot for an item taken out, a moved window's
// pages coming back.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class CItemAreaMain;
class KButtonBase;
class KOrvanTipReferenceData;
struct SDragData;
struct SITEMATTR;
class KItemPicture;
class KLabel;

class KOrvanStorageWindowBase : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanStorageWindowBase)
public:
    void class_PropertiesSetup() override;

    // ---- what the page windows ask ----
    virtual int32_t IsInsidePage(int32_t page) const {
        (void)page;
        return 0;
    }
    virtual void SetInsidePage(int32_t page, int32_t inside) {
        (void)page;
        (void)inside;
    }
    virtual int32_t AutoGenerateSwitchPage() const { return -1; }
    virtual void RefreshSwitchPage(int32_t page) { (void)page; }
    virtual void UpdateStorageBtn() {}
    virtual void UpdateRentState() {}
    virtual void UpdateRenderString() {}
    virtual void HideItemPage(int32_t page) { (void)page; }

    // ---- what the backpack asks of the guild storage window ----
    // A backpack item into the shown page's first empty slot, and a stored
    // item out to a backpack slot (KOrvanGuildStorageMainDlg's
    // SavePackItem2Storage and LoadStorageItem2Pack); nothing here.
    virtual void PutFromBackpack(uint32_t itemId, int32_t backpackSlot) {
        (void)itemId;
        (void)backpackSlot;
    }
    virtual void TakeToBackpack(uint32_t itemId, int32_t backpackIndex, int32_t storageIndex) {
        (void)itemId;
        (void)backpackIndex;
        (void)storageIndex;
    }
    // Page windows shown over this window come back inside.
    void HideItemPage_MoveOverlap();
    // After a move: the page windows left over this one come back, then
    // FullRefresh.
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int32_t GetSelectRealIndex() const { return m_nSelectRealIndex; }

    // The closed-page board's picture from the effect-UI table (a storage
    // window's or page window's kind, entry 1).
    static void SetBoardPicture(KWindowBase* board, uint16_t kind);
    // The configuration's region number (0 without the configuration).
    static int32_t RegionNumber();
    // A debug line while debug output is on.
    static void DebugLine(const char16_t* text);
    // The debug line head + reason while debug output is on.
    static void RefusalLine(const char16_t* head, const char16_t* reason);
    static KBasicString StorageText(uint32_t id);
    // The cursor, (-1, -1) without the input manager.
    static KPoint StorageCursor();
    // The item table's record of an id (null for 0 or an unknown one).
    static const SITEMATTR* StorageItemRecord(uint32_t itemId);
    // The item under a shown icon (slot `global` of the area) as the drag's
    // item, drag type and source kind `kind`: 1, or 0 for a missing or hidden
    // icon, an empty slot or an unknown item, with the debug lines
    // "<where> m_pItemIcon NULL" (also for an element out of range when
    // `rangeLine`) and "<where> unItemID=0".
    static int OfferIconItem(SDragData& data, KWindowBase* source, KItemPicture* const* icons, int32_t count,
                             int32_t element, bool rangeLine, CItemAreaMain* area, int32_t global, uint16_t kind,
                             const char16_t* where);
    // A tip's start: the mode and direction, the tip cleared; the index of
    // the hovered icon, -1 for none.
    static int32_t BeginTip(KWindowBase* hovered, int32_t* startMode, int32_t* direction, KOrvanTipReferenceData& tip,
                            KItemPicture* const* icons, int32_t count);

    int32_t m_nSelectRealIndex = -1;
    uint8_t m_bySwitchPage = 0;

protected:
    // The window's pages and the page window of one (null for none).
    virtual int32_t PageCount() const { return 0; }
    virtual KWindowBase* PageWindow(int32_t page) const {
        (void)page;
        return nullptr;
    }
    // Tabs, icons, rent state and texts again.
    virtual void FullRefresh() {}
    // The layout's children in their order, without the rent label the
    // window adds itself.
    std::vector<KWindowBase*> LayoutChildren(const KWindowBase* rentLabel) const;
    // The n-th (from 1) of those children, or null.
    static KWindowBase* LayoutChild(const std::vector<KWindowBase*>& layout, int32_t n);
    // After the dialog's own set-up: the layout's children, the close button
    // (1) and the page tabs (2 on) bound.
    std::vector<KWindowBase*> BindLayout(const KWindowBase* rentLabel, KButtonBase*& close, KButtonBase** tabs,
                                         int32_t pages);
    // The n-th child as a button, clicking runs `onClick` (null: none).
    static KButtonBase* BindButton(const std::vector<KWindowBase*>& layout, int32_t n, std::function<void()> onClick);
    // The icons from child `first` on, slot i placed at
    // (x + 39 (i mod 10), y + 39 (i div 10)).
    static void BindIcons(const std::vector<KWindowBase*>& layout, KItemPicture** icons, int32_t count, int32_t first,
                          int32_t x, int32_t y);
    // The n-th child as the closed-page board with its picture (null: none).
    static KWindowBase* BindBoard(const std::vector<KWindowBase*>& layout, int32_t n, uint16_t kind);
    // The board centred across the window, its bottom at `bottom`.
    void CentreBoard(KWindowBase* board, int32_t bottom) const;
    // Whether a page may be shown: below `maxPage` and inside (else the
    // debug line "<where> byPageNow" or "<where> pBtn IsStandAlone").
    static bool IsShowablePage(int32_t page, int32_t maxPage, const int32_t* inside, const char16_t* where);
    // A tab shown (normal) or hidden.
    static void ShowTab(KButtonBase* tab, bool shown);
    // The page's tab pressed and the page shown.
    void SelectPage(KButtonBase* tab, int32_t page);
    // Shown: the show sound and the backpack beside the window; hidden: the
    // backpack hidden.
    void ShowBackpackBeside(int32_t shown, uint16_t backpackKind);
    // Escape by the close button: nothing while it is disabled (false),
    // else the button left and the window hidden through the window
    // manager (true; `hidden` says whether there was one).
    bool CloseByButton(KButtonBase* close, uint16_t kind, bool& hidden);
    // The split calculator's answer ({confirmed, number}): false when not
    // confirmed, and with the box of string 2802 for 0.
    static bool ReadSplitAnswer(const void* data, int32_t& number);
    // The rent label at its place, as wide as the texts run.
    void AddRentLabel(KLabel*& label, int32_t x, int32_t y, int32_t width);
    static void HidePageIcons(KItemPicture* const* icons, int32_t pageSlots);
    // The shown page's icons from the area. An item the
    // item table does not know is skipped with a log line ("<where> slot
    // <n>: item <id> has no attribute record"); the others are filled.
    // False without an area or the item table.
    bool FillPageIcons(KItemPicture* const* icons, int32_t pageSlots, CItemAreaMain* area, const char16_t* where);
    // Opens the split calculator (dialog `kind`) for a stack of `count`:
    // the prompt T(19202), the largest number count - 1.
    void OpenSplitCalculator(uint16_t kind, void (*answer)(void*, const void*, int32_t), int32_t count,
                             KBasicString& prompt);
    // The backpack slot an item taken out lands in (the backpack window's
    // shown page's first empty slot): -1 without the backpack or its
    // window, and with message 19200 when that page is full.
    static int32_t AutomaticBackpackSlot(CItemAreaMain* backpack);
};
