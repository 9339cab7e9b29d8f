#pragma once
// KOrvanIBShopDlg: the item mall window of the base edition (dialog 768),
// used while ENABLENEWIBSHOPUI is off. It frames the mall's pages: the
// category tree built from "..\RiriData\ClientSide1\IBPageTable_R%d.KDat"
// with the lucky-bar node, three tabs (cart, goods, holding area with
// history), the goods list, lucky-bar, cart, holding-area and history pages,
// the three balances, the must-buy goods, a help and a resume button.
//
// The window sends only the session close (28/3, Escape or key 20 or the
// resume button) and the first history request; category clicks go through
// CIBShopManager::IBStuffPageReq. It opens on the server's first page
// (28/2) and hides on 28/4 or a closing result, never by itself. While shown
// the mall music "S013" plays on music channel 1.
//
// The toggle-ready flag lets the mall key and the function bar's button
// send an open or close at most once every 2 seconds of ticked frame time;
// the window is ticked also while hidden.
//
// Children, by position: 0, 1 held; 2 cart tab; 3 holding-area tab; 4 goods
// tab; 5 resume button; 6 must-buy name label; 7 must-buy picture; 8 goods
// list page; 9 lucky-bar page; 10 cart page; 11 holding-area page; 12
// history page; 13 help button; 14 category tree (KIBItemKindTreeCtrl); 15,
// 16 unused; 17 silver icon. Binding stops at the first missing position.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Mall.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KFormattedTextData.h"
#include "ui/KTreeCtrl.h"

class KButtonBase;
class KSimpleLabel;
class KIBItemKindTreeCtrl;
struct SIBStuffData;

// A node of the category tree: a money-kind node (top level) or a category.
class CIBItemKindTreeNode : public CTreeNode {
public:
    void RenderNormal(int32_t xOffset) override;
    void RenderHover(int32_t xOffset) override;
    void RenderSelected(int32_t xOffset) override;

    int32_t m_nMoneyKind = -1;
    int32_t m_nCategoryID = -1;
    int32_t m_bTopLevel = 0;
};

// The category tree: passes Escape and key 20 up to its window, and turns a
// category click into a goods-page request.
class KIBItemKindTreeCtrl : public KTreeCtrl {
    DECLARE_KRUNTIME_CLASS(KIBItemKindTreeCtrl)
public:
    void class_PropertiesSetup() override;
    int OnKey(uint8_t key) override;
    int OnClickNode(CTreeNode* node, const KPoint& point) override;

    // The first child of the first money-kind node whose first child has
    // that money kind; null at the first money-kind node without children.
    CIBItemKindTreeNode* FindFirstNodeByType(int32_t moneyKind);
    // Depth-first from node (its first child, then its next sibling): the
    // non-top-level node of that kind and category into out.
    void FindTreeNodeByType(CTreeNode* node, int32_t moneyKind, int32_t categoryId, CIBItemKindTreeNode*& out);
};

class KOrvanIBShopDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanIBShopDlg)
public:
    static constexpr uint16_t kKind = eDialog_IBShopDlg;
    static constexpr double kToggleInterval = 2.0;
    static constexpr int32_t kLuckyBarCategory = 10;
    static constexpr const char16_t* kPageTableFormat = u"..\\RiriData\\ClientSide1\\IBPageTable_R%d.KDat";
    static constexpr const char16_t* kMusic = u"S013";
    static constexpr int32_t kMusicChannel = 1;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void Destroy() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonClick(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseWheel(int32_t delta) override;
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t parameter) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // The must-buy price and the balances it draws itself.
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    // The window of the edition's kind (768, or 811 for the region mall), or null.
    static KOrvanIBShopDlg* FindKind(uint16_t kind);

    // The toggle-ready flag: true (and the flag cleared until 2 seconds of
    // ticks have passed) when the mall key or the function bar may send.
    bool TakeRequestAllowed();

    int LoadIBPageTableCreateTreeCtrl();
    void SetBRXMoney(int32_t amount);
    void SetCurrCredit(int32_t amount);
    void SetCurrSilver(int32_t amount);
    void SetMustBuyItemData(int32_t moneyKind, uint32_t itemId, uint32_t price, uint8_t bundleCount);
    void RefreshButtonState(int32_t first, int32_t second);
    void RefreshShowPage(int32_t pageKind, int32_t stopFlag, int32_t goodsTab);
    void UpdateLuckyBarCartTempData(int32_t flag);
    // The lucky-bar page's ready flag set (the page's own, and the
    // window's while the page is not built); the page's current machine
    // enables its start button.
    void SetLuckyBarReady();
    int32_t LuckyBarReady() const;
    void ClearData();
    void SelectIBItemTreeNodeAutoly();
    void OnShowCartList();
    void OnShowCartTemp();
    void OnShowHistory();
    void OnShowStuffList();
    void OnResumeGame();
    void OnOpenHelpDlg();
    // The lucky-bar node's steps (a click on it, or its layout command).
    void ShowLuckyBarPage();
    // A category of a money kind: refused with message 18003 while its
    // switch is off (kinds 0-2), else its first page is asked for.
    void RequestCategory(int32_t moneyKind, int32_t categoryId, bool testSwitch);
    // The cart page's money kind (-1: no kind yet, or no cart page), and
    // the goods lines' ways into the cart.
    int32_t CartMoneyKind() const;
    void AddToCart(const SIBStuffData& record);
    void ClearCart();

    // What the window asks of higher areas, set by them when the program
    // loads (null: nothing drawn or sounded).
    static inline void (*s_pfnPlayShowDlgSound)(KDialogBase* dialog) = nullptr;
    static inline void (*s_pfnSetItemPicture)(KWindowBase* picture, const KBasicString& name, uint16_t count) = nullptr;
    // The tooltip of an item into the buffer; with 'worn', the tooltip of
    // what the main player wears where the item would go (false: no tip).
    // A buffer the caller copies at once; null: no tip.
    static inline KFormattedTextData* (*s_pfnItemTip)(uint32_t itemId, bool worn) = nullptr;
    // The help window (2055 or 2085) shows a help entry.
    static inline void (*s_pfnShowHelpEntry)(KDialogBase* help, int32_t entry) = nullptr;
    // Entry n of a dialog kind's effect-UI pictures into out (false: none).
    static inline bool (*s_pfnEffectPicture)(uint32_t kind, int32_t n, KBasicString& out) = nullptr;

    // ---- bound children ----
    KButtonBase* m_pCartTab = nullptr;
    KButtonBase* m_pCartTempTab = nullptr;
    KButtonBase* m_pStuffTab = nullptr;
    KButtonBase* m_pResumeBtn = nullptr;
    KSimpleLabel* m_pMustBuyName = nullptr;
    KWindowBase* m_pMustBuyPic = nullptr;
    KWindowBase* m_pStuffListPage = nullptr;
    KWindowBase* m_pLuckyBarPage = nullptr;
    KWindowBase* m_pCartPage = nullptr;
    KWindowBase* m_pCartTempPage = nullptr;
    KWindowBase* m_pHistoryPage = nullptr;
    KButtonBase* m_pHelpBtn = nullptr;
    KIBItemKindTreeCtrl* m_pTree = nullptr;
    KWindowBase* m_pSilverIcon = nullptr;

    // ---- state ----
    KBasicString m_strBRXMoney;
    KBasicString m_strCredit;
    KBasicString m_strSilver;
    uint32_t m_unMustBuyItemID = 0;
    int32_t m_nMustBuyMoneyKind = -1;
    KBasicString m_strMustBuyPrice;
    KBasicString m_strMustBuyName;
    KFormattedTextData m_TipData;
    KFormattedTextData m_CompareTipData;
    struct SKindRecord {
        int32_t nKind = 0;  // as the table writes it (1-3)
        std::vector<int32_t> vecCategories;
    };
    std::vector<SKindRecord> m_vecKinds;
    int32_t m_bPurchasesBlocked = 1;
    int32_t m_bToggleReady = 1;
    double m_dToggleTimer = 0.0;
    // The lucky-bar page's ready flag as the window keeps it (the page,
    // when built, holds its own: LuckyBarReady), and the history page's
    // needs-fetch flag while that page is not built.
    int32_t m_bLuckyBarReady = 1;
    int32_t m_bHistoryNeedsFetch = 1;
};

// KOrvanIBShopDlg_CN: the region edition's mall window (dialog 811), used
// while ENABLENEWIBSHOPUI is on. So far what its openers and the cart
// answer need: the toggle-ready flag and the count of bought items waiting,
// which each cart answer (50/3) lowers by one, never below 0.
class KOrvanIBShopDlg_CN : public KOrvanIBShopDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanIBShopDlg_CN)
public:
    static constexpr uint16_t kKind = eDialog_IBShopDlgCN;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // Binds none of the base edition's children and builds no tree.
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnKey(uint8_t key) override;
    void DecreaseCartTempCount() {
        if (m_nCartTempCount > 0) --m_nCartTempCount;
    }
    int32_t m_nCartTempCount = 0;
    // Set while the region cart holds entries (its tab blinks).
    int32_t m_bBlinkOn = 0;
};
