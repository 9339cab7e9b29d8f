#pragma once
// KIBStuffListPage: the goods page of the base mall window (768): six goods
// lines, previous and next page buttons, the page text and a button to the
// cart page. CIBShopManager empties it (ClearData) and fills it (SetData)
// with each goods page the server sends; paging asks the next page with
// CIBShopManager::IBStuffPageReq and leaves the lines as they are until the
// answer arrives.
//
// KIBStuffListLine: one goods line: icon (never dragged), name, description,
// price in its money kind with a strike bar under a sale or third price, a
// race label, the quantity the player picks (0 up to the goods' maximum)
// and the cart, raise, lower and try-on buttons. Which button is which
// comes from the parameter the layout gives it: 0 cart, 1 raise, 2 lower,
// 3 try on.
//
// Goods of another money kind than the cart's ask question 18052 first; the
// question keeps its own copy of the goods, so an answer never reads a line
// that has changed meanwhile; yes empties the cart and adds the copy, no
// keeps the cart. An answer other than yes or no is logged and taken as no.
//
// Page children, by position: 0 previous, 1 next, 2-7 the lines (as many as
// the layout has), then the cart button. Line children: 0 description box,
// 1 icon, 2-4 buttons, 5 the picture of money kind 1, 6 try-on button.
//
// Main thread only; every action does nothing while ENABLENEWIBSHOPUI is on.
#include <cstdint>
#include <optional>

#include "core/KBasicString.h"
#include "mall/IBShopManager.h"
#include "ui/KFormattedTextData.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KRichEditorBase;
class KOrvanIBShopDlg;

class KIBStuffListLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KIBStuffListLine)
public:
    enum EParam : int32_t { eParam_Cart = 0, eParam_Raise = 1, eParam_Lower = 2, eParam_TryOn = 3 };
    static constexpr uint16_t kFittingRoomKind = 269;
    static constexpr int32_t kLongDescription = 43;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnCommand(uint32_t command, intptr_t parameter) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    virtual void SetData(const SIBStuffData& record);
    virtual void RefreshLine(int32_t filled);
    void ClearData();
    virtual void OnPutInCart();
    void OnTryOn();
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    // The texts the line draws itself, in drawing order (read-back tests).
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    // Race label colour words by the record's byRace (1-5).
    static uint32_t RaceColorWord(int32_t race);
    // The pending question's copy of the goods (tests).
    static const std::optional<SIBStuffData>& PendingQuestion() { return s_Question; }

    // What the line asks of higher areas (null: nothing done, false).
    static inline void (*s_pfnSetIconItemID)(KWindowBase* icon, uint32_t itemId) = nullptr;
    static inline bool (*s_pfnCheckDressUp)(KWindowBase* fittingRoom, uint32_t itemId) = nullptr;
    static inline void (*s_pfnDressUp)(KWindowBase* fittingRoom, uint32_t itemId, KWindowBase* owner) = nullptr;

    SIBStuffData m_Record;
    KWindowBase* m_pIcon = nullptr;
    KButtonBase* m_pCartBtn = nullptr;
    KButtonBase* m_pTryOnBtn = nullptr;
    KRichEditorBase* m_pDesc = nullptr;
    KButtonBase* m_pRaiseBtn = nullptr;
    KButtonBase* m_pLowerBtn = nullptr;
    KBasicString m_strCount;
    int32_t m_bFilled = 0;
    KFormattedTextData m_TipData;
    KFormattedTextData m_CompareTipData;
    KWindowBase* m_pCreditPic = nullptr;
    KBasicString m_strRace;
    uint32_t m_dwRaceColor = 255;
    KBasicString m_strSuffix;
    int32_t m_nDescShift = 0;
    KBasicString m_strBackPic;

protected:
    // Where the quantity is drawn (x from the line's left) and the least
    // quantity the lower button reaches.
    virtual int32_t CountX() const { return 226; }
    virtual int32_t LowestCount() const { return 0; }
    void UpdateCount();

private:
    KButtonBase* ButtonOfParam(int32_t param) const;
    static inline std::optional<SIBStuffData> s_Question;
};

class KIBStuffListPage : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KIBStuffListPage)
public:
    static constexpr int32_t kLines = 6;
    // Shown in the centre of the screen when the cart button is pressed
    // while purchases are blocked.
    static constexpr uint32_t kCartBlockedString = 18084;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    // Shows the page with up to six records of the manager's goods page.
    void SetData(int32_t first, int32_t second, const CIBShopManager& page);
    void ClearData();
    void OnPrePage();
    void OnNextPage();
    void OnShowCartListPage();

    // The page of the base mall window, or null (also in the region mall).
    static KIBStuffListPage* Find();

    KIBStuffListLine* m_apLine[kLines] = {};
    KButtonBase* m_pPrevBtn = nullptr;
    KButtonBase* m_pNextBtn = nullptr;
    int32_t m_nFirst = 0;
    int32_t m_nSecond = 0;
    int32_t m_nPageCount = 0;
    int32_t m_nCurPage = 0;
    KBasicString m_strPage;
    KButtonBase* m_pCartBtn = nullptr;
};

// ---- the region edition ----------------------------------------------------------------

// KIBStuffListLine_CN: a goods line of the region mall (811). As the base
// line, with: the quantity starting at 1 where REGIONNO is above 2 (else 0)
// and lowered no further than 1; the region cart; a "new" badge; and child
// 7, the buy-right-now button (sub-id 4), disabled while the window's
// purchases are blocked.
//
// Buy right now: refused with 18014 while a purchase waits for its answer,
// with box 29105 for a quantity outside 1 to the goods' maximum, with box
// 29103 when the backpack (its item-mall pages' room for the item taken
// off) cannot take the bundles. With ENABLENEWIBSHOPGIVEGIFT on the
// confirmation window (814) asks (buy, give as a gift, leave) and answers
// through OnConfirmBuy; with it off question 29102 asks. The request
// (28/107, one entry per unit) leaves only from a confirmation, and only
// then is the purchase marked pending. The question keeps its own typed
// copy of the goods; an answer other than yes or no is logged and taken
// as no.
class KIBStuffListLine_CN : public KIBStuffListLine {
    DECLARE_KRUNTIME_CLASS(KIBStuffListLine_CN)
public:
    static constexpr int32_t eParam_BuyNow = 4;
    static constexpr int32_t kMaxEntries = 24;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnCommand(uint32_t command, intptr_t parameter) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void SetData(const SIBStuffData& record) override;
    void RefreshLine(int32_t filled) override;
    void OnPutInCart() override;

    void OnBuyRightNow();
    // The confirmation window's answer: sends the request with the gift
    // flag (0 for the player, 1 as a gift) when the line still holds goods
    // of a valid quantity.
    void OnConfirmBuy(int32_t giftFlag);
    // Whether the goods may be bought as a gift: quantity 1 to 6 of an item
    // without the user-function flags 1, 2, 8, 16, 32 and 64.
    bool IsCanGiveGift() const;
    // The cart question's answer (yes: the region cart is emptied and the
    // goods put in). It hides the base line's callback of the same name,
    // which empties the base mall's cart.
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    static void MessageDlgCallBack_BuyRightNow(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    // The unit price the line charges (sale, third or normal price).
    int32_t UnitPrice() const;
    // 28/107 for n units of the record with the gift flag; 0 when sent.
    static int SendBuyRightNow(const SIBStuffData& record, int32_t giftFlag);

    // What the line asks of higher areas (null: nothing found, nothing done).
    // The room the main player's backpack has for the item (its item-mall
    // pages' room taken off), or -1 without a backpack window or when the
    // item table does not hold the item.
    static inline int32_t (*s_pfnBuyRoom)(uint32_t itemId) = nullptr;
    // Whether the item table's item carries a user-function flag.
    static inline bool (*s_pfnUserFunctionFlag)(uint32_t itemId, uint32_t flag) = nullptr;
    // Shows the confirmation window (814) for the line with the text and
    // the gift button's state; false when there is no such window.
    static inline bool (*s_pfnShowBuyConfirm)(KIBStuffListLine_CN* line, const KBasicString& text, bool canGift) = nullptr;
    // Tells the confirmation window that the line goes away.
    static inline void (*s_pfnForgetLine)(KIBStuffListLine_CN* line) = nullptr;

    // The open buy question's copy of the goods (tests).
    static const std::optional<SIBStuffData>& PendingBuyQuestion() { return s_BuyQuestion; }

    KButtonBase* m_pBuyNowBtn = nullptr;

protected:
    int32_t CountX() const override { return 188; }
    int32_t LowestCount() const override { return 1; }

private:
    static inline std::optional<SIBStuffData> s_BuyQuestion;
    static inline std::optional<SIBStuffData> s_CartQuestion;
};

// KIBStuffListPage_CN: the goods page of the region mall (child 8 of 811).
// Paging and the three sorts (time, price, popularity; a repeated sort
// reverses) refill the page from the shelves already received: nothing is
// sent. Children: 0 previous, 1 next, 2-7 the lines, 8 sort by time, 9 by
// price, 10 by popularity.
class KIBStuffListPage_CN : public KIBStuffListPage {
    DECLARE_KRUNTIME_CLASS(KIBStuffListPage_CN)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;

    // Local paging from the shelves already received; these hide the base
    // page's handlers of the same name, which ask the server for the page.
    void OnPrePage();
    void OnNextPage();
    void OnSortByTime();
    void OnSortByPrice();
    void OnSortByPopular();

    // The page of the region mall window, or null (also in the base mall).
    static KIBStuffListPage_CN* Find();

    KButtonBase* m_pSortTimeBtn = nullptr;
    KButtonBase* m_pSortPriceBtn = nullptr;
    KButtonBase* m_pSortPopularBtn = nullptr;

private:
    void Sort(int32_t kind);
};
