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
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KFormattedTextData.h"
#include "ui/KTreeCtrl.h"

class KButtonBase;
class KLabel;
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
    static const uint16_t kKind;  // eDialog_IBShopDlg, defined in its source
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

    virtual int LoadIBPageTableCreateTreeCtrl();
    virtual void SetBRXMoney(int32_t amount);
    void SetCurrCredit(int32_t amount);
    void SetCurrSilver(int32_t amount);
    void SetMustBuyItemData(int32_t moneyKind, uint32_t itemId, uint32_t price, uint8_t bundleCount);
    virtual void RefreshButtonState(int32_t first, int32_t second);
    virtual void RefreshShowPage(int32_t pageKind, int32_t stopFlag, int32_t goodsTab);
    virtual void UpdateLuckyBarCartTempData(int32_t flag);
    // The lucky-bar page's ready flag set (the page's own, and the
    // window's while the page is not built); the page's current machine
    // enables its start button.
    void SetLuckyBarReady();
    int32_t LuckyBarReady() const;
    virtual void ClearData();
    virtual void SelectIBItemTreeNodeAutoly();
    virtual void OnShowCartList();
    void OnShowCartTemp();
    void OnShowHistory();
    // The bought items waiting to be taken into the backpack: one fewer
    // for each that came (50/3), never below 0.
    void DecreaseCartTempCount() {
        if (m_nCartTempCount > 0) --m_nCartTempCount;
    }
    int32_t m_nCartTempCount = 0;
    virtual void OnShowStuffList();
    void OnResumeGame();
    void OnOpenHelpDlg();
    // The lucky-bar node's steps (a click on it, or its layout command).
    void ShowLuckyBarPage();
    // The effect-UI pictures both editions take at set-up: the goods tab's
    // four states (kind 811, entries 9-12), the lucky-bar page's back
    // picture (entry 2 of the window's kind) and the window's own (entry 1).
    void SetEffectPictures(uint16_t windowKind);
    // A category of a money kind: refused with message 18003 while its
    // switch is off (kinds 0-2), else its first page is asked for.
    void RequestCategory(int32_t moneyKind, int32_t categoryId, bool testSwitch);
    // The cart page's money kind (-1: no kind yet, or no cart page), and
    // the goods lines' ways into the cart.
    int32_t CartMoneyKind() const;
    void AddToCart(const SIBStuffData& record);
    void ClearCart();

    // What the window asks of higher areas, set by them when the program
    // loads (null: nothing drawn).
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
    KLabel* m_pMustBuyName = nullptr;  // a label whose text lines it draws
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

// ---- the region edition ----------------------------------------------------------------

// A node of the region mall's category tree: one of the four fixed entry
// nodes (type 0 must-buy, 1 new goods, 2 special sale, 3 lucky bar), a
// showcase (type = its showcase id, 4 and above) or one of its shelves
// (type = the showcase id, shelf index = the shelf's sort index).
class CIBItemKindTreeNode_CN : public CTreeNode {
public:
    void RenderNormal(int32_t xOffset) override;
    void RenderHover(int32_t xOffset) override;
    void RenderSelected(int32_t xOffset) override;

    int32_t m_nType = -1;
    int32_t m_nShelfIndex = -1;
    int32_t m_bTopLevel = 0;
    KBasicString m_strIcon;
    // Set while the special-sale node cools down (drawn grey).
    int32_t m_bGreyed = 0;

private:
    void RenderCaption(const KColor& color);
};

// The region mall's category tree: Escape and key 20 go up to the window; a
// click on a node without children shows its goods (fixed nodes and shelves
// from the catalogue already received, the special sale from the server at
// most once every 5 seconds, the lucky bar's page).
class KIBItemKindTreeCtrl_CN : public KTreeCtrl {
    DECLARE_KRUNTIME_CLASS(KIBItemKindTreeCtrl_CN)
public:
    void class_PropertiesSetup() override;
    int OnKey(uint8_t key) override;
    int OnClickNode(CTreeNode* node, const KPoint& point) override;

    // Depth-first from node (itself, its first child, its next sibling):
    // the last non-top-level node of that type and shelf index into out.
    void FindTreeNodeByType(CTreeNode* node, int32_t type, int32_t shelfIndex, CIBItemKindTreeNode_CN*& out);
    // The first child of the root of that type, or null.
    CIBItemKindTreeNode_CN* FindTopNodeByType(int32_t type);
};

class KIBBulletin_CN;
class KIBMyWalletPage_CN;
class KIBMyWalletPage_R5;
class KIBSpecialSalePage_CN;
struct SBulletinContent;

// KOrvanIBShopDlg_CN: the region edition's mall window (dialog 811), used
// while ENABLENEWIBSHOPUI is on. It frames the region pages: a category tree
// built from the server's showcases with four fixed entry nodes, the goods
// list (KIBStuffListPage_CN), the lucky bar, the cart (KIBCartListPage_CN),
// the wallet (KIBMyWalletPage_CN) with the purchase history, the special
// sale (KIBSpecialSalePage_CN) and a bulletin ticker (KIBBulletin_CN). It has
// no holding area; the cart keeps its entries while the window is hidden.
//
// Children, by position: 0, 1 held; 2 cart tab (blinks while the cart holds
// goods); 3 wallet and history tab; 4 goods tab; 5 resume button; 6 must-buy
// name label; 7 must-buy picture; 8 goods list page; 9 lucky-bar page; 10
// cart page; 11 the wallet page in region 4, 12 in every other region (the
// short KIBMyWalletPage_R5 in region 5); 13
// history page; 14 special-sale page; 15 help button; 16 category tree
// (KIBItemKindTreeCtrl_CN); 17, 18 skipped; 19 silver icon; 20 bulletin.
// Binding stops at the first missing position.
//
// The window sends 28/3 (Escape, key 20, the resume button), 28/116 (the
// wallet tab, region 4 only) and the first history request (28/11).
// Recharge pages open only through Platform::OpenUrl (http and https; any
// other address of string 18064 is logged and not opened).
class KOrvanIBShopDlg_CN : public KOrvanIBShopDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanIBShopDlg_CN)
public:
    static const uint16_t kKind;  // eDialog_IBShopDlgCN, defined in its source
    static constexpr float kSpecialSaleCoolDown = 5.0f;
    static constexpr const char16_t* kBlinkPicture = u"SHOPMALL.MAL072S";
    static constexpr int32_t kMaxBulletinCells = 512;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void Destroy() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnCommand(uint32_t command, intptr_t parameter) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    int LoadIBPageTableCreateTreeCtrl() override;
    void SetBRXMoney(int32_t amount) override;
    void RefreshButtonState(int32_t kind, int32_t ignored) override;
    void RefreshShowPage(int32_t pageKind, int32_t stopFlag, int32_t goodsTab) override;
    void UpdateLuckyBarCartTempData(int32_t flag) override;
    void ClearData() override;
    void SelectIBItemTreeNodeAutoly() override;
    void OnShowMyWallet_History();
    // The lucky-bar node's and command's steps.
    void ShowLuckyBarPageCN();

    // Message-box callbacks the manager attaches to its recharge questions:
    // OnConfirmRecharge (29106, region 4) shows the wallet on yes;
    // OpenStorageWeb (18076) opens the recharge page on yes.
    static void OnConfirmRecharge(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    static void OpenStorageWebCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    // Opens string 18064 when it is an http or https address: true when
    // handed to the opener; anything else is logged and not opened.
    static bool OpenStorageWeb();

    // The bulletin list: AddBulletinData appends one text of count cells
    // (more than 512 are dropped); DelBulletinData empties the list and
    // resets the ticker.
    void AddBulletinData(const SBulletinContent& cells);
    void DelBulletinData();
    int32_t BulletinCount() const { return int32_t(m_vecBulletin.size()); }
    // The lines the window writes over itself while debug output is on:
    // "(DEBUG)Count=" with the number of texts, then one line per text
    // with its index, its character count and its characters.
    std::vector<KBasicString> BulletinDebugLines() const;

    // The region window, or null (also in the base mall).
    static KOrvanIBShopDlg_CN* Find();

    // ---- bound children of this edition ----
    KButtonBase* m_pWalletTab = nullptr;
    KIBMyWalletPage_CN* m_pWalletPage = nullptr;  // null in region 5
    // The wallet page the wallet tab shows: the gem-point page above, or in
    // region 5 its short form (KIBMyWalletPage_R5, child 12).
    KWindowBase* m_pWalletView = nullptr;
    KIBSpecialSalePage_CN* m_pSpecialSalePage = nullptr;
    KIBItemKindTreeCtrl_CN* m_pTreeCN = nullptr;
    KIBBulletin_CN* m_pBulletin = nullptr;

    // ---- state ----
    // Set while the region cart holds entries (its tab blinks); the restore
    // marker is -1 once the normal picture is back.
    int32_t m_bBlinkOn = 0;
    int32_t m_nBlinkRestore = 0;
    KBasicString m_strCartNormalPic;
    KBasicString m_strCartBlinkPic;
    float m_fSpecialSaleTimer = kSpecialSaleCoolDown;
    std::vector<std::unique_ptr<SBulletinContent>> m_vecBulletin;
    int32_t m_nBulletinCursor = 0;
    // The blink phase and direction all region windows share.
    static inline float s_fBlinkPhase = 1.0f;
    static inline int32_t s_bBlinkDirection = 1;

private:
    void ShowContentPage();
    void Tabs(int32_t cart, int32_t goods, int32_t wallet);
};
