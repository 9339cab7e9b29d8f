#pragma once
// The pages of the auction house window (KOrvanAuctionHouseDlg):
// - KViewAuctionsVirClass: the browse page's one implementation (filters,
//   the class tree, the search, result lines, tips and chat links);
//   KViewAuctionsPage and KViewAuctionsExtendPage are it with their own
//   line picture and names.
// - CItemClassifyTreeNode: a node of the class tree with its class range.
// - KAuctionOwnPage: what the two own pages share.
// - KManageAuctionsPage: the player's own auctions (put up, cancel, take
//   money or the item back, put up again).
// - KManageBidsPage: the auctions the player has bid on.
// The pages hold no auction data: they read CAuctionHouseManager when the
// window tells them to Update, and every request carries its auctioneer.
//
// Children are taken by position (the Parts' lists in the sources).
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KPropertyPage.h"
#include "ui/KTreeCtrl.h"

class KButtonBase;
class KCheckBox;
class KComboBox;
class KEdit;
class KItemPicture;
class KLabel;
class KListCtrl;
class KListItem;
class KOrvanPopupEdit;
struct SAHItemBase;
struct SAHSearchItem;

// The one-second lock on item-pack requests from tips.
struct SAuctionTipLock {
    int32_t m_bTipQueried = 0;
    float m_fTipQueryTime = 0.0f;
    // True (and the lock taken) when a request may leave now.
    bool Take() {
        if (m_bTipQueried) return false;
        m_bTipQueried = 1;
        m_fTipQueryTime = 0.0f;
        return true;
    }
    void Tick(double elapsed) {
        if (!m_bTipQueried) return;
        m_fTipQueryTime += float(elapsed);
        if (m_fTipQueryTime >= 1.0f) {
            m_bTipQueried = 0;
            m_fTipQueryTime = 0.0f;
        }
    }
};

// An amount as a text shows it, read back unsigned (0 for no number, the
// largest 32-bit value past it).
uint32_t AuctionAmountOfText(const KBasicString& text);
// The money kind of the auction windows ("SETCURRENTGOLDTYPE", or
// "SETGENERALNPCGOLDTYPE" when that holds 2 or more).
int32_t AuctionGoldType();
// The text of a remaining-time class 1-13 (empty for another value).
KBasicString AuctionTimeLeftText(int32_t timeLeft);

class CItemClassifyTreeNode : public CTreeNode {
public:
    int OnClick() override;
    int32_t m_nClassBegin = 0xFFFF;
    int32_t m_nClassEnd = 0xFFFF;
};

class KViewAuctionsVirClass : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KViewAuctionsVirClass)
public:
    static constexpr int32_t kLineHeight = 49;
    static constexpr float kSearchCoolDown = 5.0f;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void BeginPage() override;

    virtual void Update();
    virtual void ClearData();
    virtual void SetSelectedClassNode(CTreeNode* node);
    virtual void OnUpdateMinLevel(int32_t confirmed, int32_t value);
    virtual void OnUpdateMaxLevel(int32_t confirmed, int32_t value);
    virtual void ShowFullItemTip();
    // The picture under every result line and the class name of the texts.
    virtual const char16_t* LinePicture() const { return u"SALEA.SALE005"; }
    virtual const char16_t* PageName() const { return u"KViewAuctionsPage"; }

    int32_t GetSearchClassBegin() const;
    int32_t GetSearchClassEnd() const;
    void BuildClassTree();
    void OnSearch();
    void OnReset();
    void OnBid();
    void OnPrePage();
    void OnNextPage();
    void ListCtrl_ClickCallback(int32_t row);
    void RefreshButtonState();
    void UpdateRenderString();
    int InsertHyperLink(int32_t index);
    // The top level of the level range ("MAXPLAYERLEV", 100 taken as 110).
    static int32_t TopLevel();
    static void OnMinLevelPopupCallBack(void* owner, const void* data, int32_t size);
    static void OnMaxLevelPopupCallBack(void* owner, const void* data, int32_t size);

    KButtonBase* m_pBtnBid = nullptr;
    KButtonBase* m_pBtnSearch = nullptr;
    KButtonBase* m_pBtnReset = nullptr;
    KButtonBase* m_pBtnPrev = nullptr;
    KButtonBase* m_pBtnNext = nullptr;
    KWindowBase* m_pGoldLabel = nullptr;
    KWindowBase* m_pPageLabel = nullptr;
    KComboBox* m_pRaceCombo = nullptr;
    KComboBox* m_pRareCombo = nullptr;
    KEdit* m_pNameEdit = nullptr;
    KOrvanPopupEdit* m_pMinLevel = nullptr;
    KOrvanPopupEdit* m_pMaxLevel = nullptr;
    KCheckBox* m_pCheck = nullptr;
    KListCtrl* m_pList = nullptr;
    KTreeCtrl* m_pTree = nullptr;
    KOrvanTipReferenceData m_TipData;
    KOrvanTipReferenceData m_CompareTipData;
    int32_t m_nCurPage = 0;
    int32_t m_nPageCount = 1;
    float m_fSearchCoolDown = 0.0f;
    SAuctionTipLock m_TipLock;
    KItemPicture* m_pTipItemPicture = nullptr;
    // The races of the race combo's entries after entry 0, in order.
    int32_t m_anRaceOfEntry[5] = {};
    int32_t m_nRaceEntries = 0;
    KBasicString m_strGold;
    KBasicString m_strPage;

protected:
    void AddResultLine(int32_t index, const SAHSearchItem& record, uint64_t gold, int32_t playerLevel);
};

class KViewAuctionsPage : public KViewAuctionsVirClass {
    DECLARE_KRUNTIME_CLASS(KViewAuctionsPage)
public:
    void class_PropertiesSetup() override;
};

class KViewAuctionsExtendPage : public KViewAuctionsVirClass {
    DECLARE_KRUNTIME_CLASS(KViewAuctionsExtendPage)
public:
    void class_PropertiesSetup() override;
    const char16_t* LinePicture() const override { return u"TK.SALE005"; }
    const char16_t* PageName() const override { return u"KViewAuctionsExtendPage"; }
};

// What the two own pages share: the list with its turn buttons and labels,
// the tips of its icons, chat links and page turns. A page names its records
// (ReadRecord), the pack kind its tips ask for and the request of a page.
class KAuctionOwnPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KAuctionOwnPage)
public:
    static constexpr int32_t kLineHeight = 54;

    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void ShowFullItemTip();
    void UpdateRenderString();
    void OnPrePage();
    void OnNextPage();
    int InsertHyperLink(int32_t index);

    KButtonBase* m_pBtnMoney = nullptr;
    KButtonBase* m_pBtnItem = nullptr;
    KButtonBase* m_pBtnPrev = nullptr;
    KButtonBase* m_pBtnNext = nullptr;
    KWindowBase* m_pGoldLabel = nullptr;
    KWindowBase* m_pCountLabel = nullptr;
    KWindowBase* m_pPageLabel = nullptr;
    KWindowBase* m_pFixedLabel = nullptr;
    KListCtrl* m_pList = nullptr;
    KOrvanTipReferenceData m_TipData;
    KOrvanTipReferenceData m_CompareTipData;
    int32_t m_nCurPage = 0;
    int32_t m_nPageCount = 1;
    SAuctionTipLock m_TipLock;
    KItemPicture* m_pTipItemPicture = nullptr;
    KBasicString m_strGold;
    KBasicString m_strCount;
    KBasicString m_strPage;

protected:
    // Takes the children both own pages have: money and item buttons at 1
    // and 2, then from `turnAt` on the turn buttons, the list and the gold,
    // count, page and fixed labels; binds the turn buttons and, for the
    // English layout, widens them.
    void TakeSharedChildren(int32_t turnAt);
    // Copies the item fields of record `index` of the current page; false
    // when there is none.
    virtual bool ReadRecord(int32_t, SAHItemBase&) const { return false; }
    // The own auctions or bids the "count / limit" label shows.
    virtual int32_t OwnCount() const { return 0; }
    virtual uint8_t PackKind() const { return 0; }
    virtual uint8_t PageCommand() const { return 0; }
    virtual const char16_t* PageName() const { return u"KAuctionOwnPage"; }
};

class KManageAuctionsPage : public KAuctionOwnPage {
    DECLARE_KRUNTIME_CLASS(KManageAuctionsPage)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void BeginPage() override;

    void Update();
    void ClearData();
    void SetReAuctionData();
    void RefreshButtonState();
    void ListCtrl_ClickCallback(int32_t row);
    void OnAuction();
    void OnAuctionCancel();
    void OnWithDrawMoney();
    void OnWithDrawItem();
    void OnReAuction();
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    KButtonBase* m_pBtnAuction = nullptr;
    KButtonBase* m_pBtnReAuction = nullptr;
    KButtonBase* m_pBtnCancel = nullptr;

protected:
    bool ReadRecord(int32_t index, SAHItemBase& out) const override;
    int32_t OwnCount() const override;
    uint8_t PackKind() const override;
    uint8_t PageCommand() const override;
    const char16_t* PageName() const override { return u"KManageAuctionsPage"; }

private:
    int32_t SelectedLine() const;
};

class KManageBidsPage : public KAuctionOwnPage {
    DECLARE_KRUNTIME_CLASS(KManageBidsPage)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void BeginPage() override;

    void Update();
    void RefreshButtonState();
    void ListCtrl_ClickCallback(int32_t row);
    void OnBid();
    void OnWithDrawMoney();
    void OnWithDrawItem();
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    KButtonBase* m_pBtnBid = nullptr;

protected:
    bool ReadRecord(int32_t index, SAHItemBase& out) const override;
    int32_t OwnCount() const override;
    uint8_t PackKind() const override;
    uint8_t PageCommand() const override;
    const char16_t* PageName() const override { return u"KManageBidsPage"; }

private:
    int32_t SelectedLine() const;
};
