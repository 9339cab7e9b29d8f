#pragma once
// KOrvanStorageSubDlgBase: a storage page window. The storage window
// (KOrvanStorageMainDlg, 0x409) shows one page inside itself; every page
// 0-9 also has a page window of its own, which the player pulls out by the
// page's tab (KStorageSwitchButton2) and leaves floating beside it.
//
// A page window keeps no item data: it reads the main player's storage
// area (400 slots, pages of 40) and hands every change to the server
// through the player's storage requests or the storage window, which it
// looks up on every call (none: the call does nothing). Its children come
// from the layout by position:
//   0 close, 1 page caption, 2 drop, 3 sort, 4-43 the icons (slot n at
//   28 + 39 (n mod 10), 49 + 39 (n div 10)), 44 the closed-page board,
//   45-46 its two extra windows, 47 the mission board, 48 the rent button
//   (hidden).
// A layout with fewer children leaves the missing members null. What it
// shares with the guild storage's floor windows is items/KOrvanStoragePageBase.h.
//
// The ten page classes KOrvanStorageSubDlg1 ... 10
// (items/KOrvanStorageSubDlgs.h) differ only in their dialog kind; the
// layout gives each its page by "SubID".
//
// Main thread only.
#include <array>
#include <cstdint>

#include "core/KBasicString.h"
#include "items/KOrvanStoragePageBase.h"

class KButtonBase;
class KItemPicture;
class KOrvanStorageMainDlg;
class KPlayerBase;
struct SDragData;

class KOrvanStorageSubDlgBase : public KOrvanStoragePageBase {
    DECLARE_KRUNTIME_CLASS(KOrvanStorageSubDlgBase)
public:
    static constexpr int32_t kIconCount = 40;
    static constexpr int32_t kChildClose = 0, kChildPageTab = 1, kChildDrop = 2, kChildSort = 3, kChildFirstIcon = 4,
                             kChildBoard = 44, kChildMissionBoard = 47, kChildRent = 48, kChildCount = 49;
    // What an OnDrop does with a drag type.
    enum EDropAction : int32_t {
        eDrop_Deposit = 0,  // a backpack item
        eDrop_Move = 1,     // a storage item
        eDrop_Refused = 2,  // result 0
        eDrop_Ignored = 3,  // taken, nothing done
        eDrop_Unknown = 4,  // taken, with a debug line
    };
    static EDropAction DropActionOf(uint16_t dragType);

    void class_PropertiesSetup() override;
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    // ---- what the storage window asks ----
    void UpdateRentState() override;
    // ---- item-mall guide forms (ENABLEIBITEMGUIDEINFO) ----
    // The tab's text colour by the page's state: white for an open mission
    // page or a running rent page, else light red while it is the storage
    // window's shown page, red otherwise (nothing without that window).
    void RefreshRentButtonPicture();
    void RefreshRentButtonPicture_CN();
    // The board of the page (RenderForbidBoard_CN): the mission board over a
    // locked mission page, the item-mall board (2233) and the link button
    // over a closed page or a rent page not running. Flag 1 while the cache
    // is drawn (the board itself), 0 over the cache (the button).
    void RenderForbidBoard_IBGuide(const KPoint& origin, int32_t flag);
    void RenderForbidBoard_CN(const KPoint& origin, int32_t flag);
    // The link button: the item-mall guide of this page (type page + 22).
    void OnLinkIBShop();

    void SetDragTargetPage(int32_t on, int32_t page);
    void UpdateDragTargetPage(SDragData* data);
    void RenderDragTargetPage(const KPoint& origin);
    // Why the page refuses an item operation: "Mission Need", "Rent
    // Overdue", "InitForbid" (null: usable).
    const char16_t* Refusal() const override;
    // A mission page without its flag, or a rent page overdue.
    bool IsLocked() const;

    static KOrvanStorageMainDlg* MainDlg();

    // ---- members ----
    KWindowBase* m_pRentButton = nullptr;
    std::array<KItemPicture*, kIconCount> m_pItemIcon{};
    KButtonBase* m_pPageTab = nullptr;
    // The caption's colour as the layout gave it: a page that opens again
    // (rented, its mission done) gets it back after a red lock colour.
    KColor m_TabLayoutColor{255, 255, 255, 255};
    KWindowBase* m_pForbidInfo[2] = {};
    KWindowBase* m_pMissionBoard = nullptr;

protected:
    const SRules& Rules() const override;
    KOrvanStorageWindowBase* Host() const override;
    CItemAreaMain* PageArea() const override;
    KItemPicture** Icons() override { return m_pItemIcon.data(); }
    bool SendSort() override;
    // The storage window's discard button and its page windows' disabled.
    void AfterSortSent(KOrvanStorageWindowBase& host) override;
    void SendDrop(const CCompItemData& item, int32_t slot) override;
    // The rent button: the item-mall guide's text of the page.
    uint32_t OtherButtonTip(const KWindowBase* hovered) const override;
    void DrawIntoCache() override;

private:
    // The rent and count texts (in the cache).
    void DrawPageTexts(const KPoint& abs);
    // The page's own lock board: the mission board with 2231 and 2232 over a
    // locked mission page, the forbid board and its two windows over a
    // closed or overdue page, nothing over an open page.
    void DrawOwnBoard(const KPoint& abs);
};
