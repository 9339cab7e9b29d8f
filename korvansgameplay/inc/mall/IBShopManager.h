#pragma once
// CIBShopManager: the data manager of the item mall and the one handler of
// main type 28. It keeps the SessionKey every request carries, the goods
// page the goods list shows (six SIBStuffData), the region mall's catalogue
// (showcases, shelves by sort index, the must-buy and new-goods lists), the
// must-buy rotation, the special-sale state and a lucky-bar prize waiting for
// the holding area. It draws nothing: it fills its records, then calls the
// mall window of the active edition (768 KOrvanIBShopDlg while
// ENABLENEWIBSHOPUI is off, 811 KOrvanIBShopDlg_CN while it is on); window
// steps are skipped when that window does not exist.
//
// Outside input is never trusted: a short payload, a count whose entries run
// past the message, a name without its zero inside its field, an unknown sub
// command or result, a bad showcase or shelf is logged and dropped (a bad
// shelf alone; the session stays). The SessionKey and the account token of
// 28/23 stay in memory and are never logged or shown.
//
// Created on first use, destroyed by the engine's shutdown; not registered
// with the start order. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "mall/IBShopMessages.h"
#include "MessageReader.h"

class KOrvanIBShopDlg;

// One goods line of a page.
struct SIBStuffData {
    KBasicString strPicName;
    KBasicString strName;
    KBasicString strDesc;
    KBasicString strPrice;
    KBasicString strSalePrice;
    KBasicString strPrice3;
    uint32_t unStuffID = 0;
    uint32_t unItemID = 0;
    int32_t nBuyCount = 0;
    uint8_t byBundleCount = 0;
    uint8_t byMaxBuyCount = 0;
    uint8_t byMoneyKind = 0;
    uint8_t byCategory = 0;
    uint8_t byPageNo = 0;
    uint8_t byIndex = 0;
    uint8_t byRace = 0;
    int32_t bSalePrice = 0;
    int32_t bPrice3 = 0;
    int32_t bNew = 0;
    uint16_t wShelfID = 0;

    void Clear() { *this = SIBStuffData(); }
};

enum eSortKind : int32_t {
    eSortKind_None = 0,
    eSortKind_Time = 1,
    eSortKind_Price = 2,
    eSortKind_Popular = 3,
};

struct SIBShelfItemData {
    uint16_t wShowcaseID = 0;
    uint16_t wShelfID = 0;
    KBasicString strShelfName;
    uint32_t unItemID = 0;
    uint16_t wOnSaleDays = 0;
    uint8_t byBundleCount = 0;
    uint32_t unPrice = 0;
    uint32_t unSalePrice = 0;
    int32_t bMustBuy = 0;
    uint16_t wPopularity = 0;
    uint8_t byMoneyKind = 0;
    uint32_t unStuffID = 0;

    // The sale price when there is one, else the price; compared signed.
    int32_t EffectivePrice() const { return int32_t(unSalePrice ? unSalePrice : unPrice); }
};

struct SIBShelfData {
    uint16_t wShowcaseID = 0;
    uint16_t wShelfID = 0;
    KBasicString strName;
    uint16_t wShelfSortIndex = 0;
    std::vector<SIBShelfItemData*> vecItems;  // owned by a received shelf; not by the two lists
    int32_t eSort = eSortKind_None;
    uint8_t bySortFlag = 1;
};

struct SIBShowcaseData {
    uint16_t wShowcaseID = 0;  // type + 4
    KBasicString strName;
    uint8_t byMoneyKind = 0;
    std::vector<std::unique_ptr<SIBShelfData>> vecShelves;  // by sort index - 1; empty slots null
};

// Where the mall sells an item: -1 in the last three when nowhere.
struct SIBItemPageInfo {
    uint32_t unItemID = 0;
    int32_t nShowcaseID = -1;
    int32_t nShelfIndex = -1;
    int32_t nPage = -1;
};

class CIBShopManager : public KSingleton<CIBShopManager> {
    friend class KSingleton<CIBShopManager>;

public:
    static constexpr int32_t kStuffCount = 6;
    static constexpr int32_t kMustBuyShowcase = 0;
    static constexpr int32_t kNewGoodsShowcase = 1;
    static constexpr int32_t kShowcaseIdOffset = 4;
    static constexpr uint16_t kNewGoodsDays = 14;
    static constexpr int32_t kDefaultGuideType = 36;

    ~CIBShopManager();

    // The handlers of main type 28 (the routing table picks one by
    // ENABLENEWIBSHOPUI): 0 when applied, -1 when dropped with a log line.
    int ProcRecvIBCommand(uint8_t byCommand, CMessageReader& message);
    int ProcRecvNewIBCommand(uint8_t byCommand, CMessageReader& message);

    // ---- requests (route 3, main type 28) ----
    // 28/1: one entry per lucky bar whose switch ENABLEFRUITMACHINE1..3 is
    // on, in the order 1, 2, 3, with its 32-bit check value (checkSum null:
    // the lucky-bar manager's); byte 1 the guide type + 1 for a guide's
    // opening (KPlayerBase::C2SNewSessionGuideInfo), 0 for the function bar
    // and the mall key. SendGameMessage's result.
    static int SendIBShopOpen(uint32_t (*checkSum)(int32_t bar), uint8_t guideRecord = 0);
    // 28/3 with the given key, or with the manager's own.
    static int SendIBShopClose(uint32_t first, uint32_t second);
    static int SendIBShopClose();
    // 28/5 and 28/109 for a page of (first, second) selectors.
    int IBStuffPageReq(int32_t first, int32_t second, int32_t page);
    int NewIBStuffPageReq(int32_t first, int32_t second, int32_t page);
    // 28/11 for a history page.
    int IBHistoryReq(int32_t page);
    // 28/101 (the region mall's opening): the two data versions and the
    // three bars' 64-bit check values; guide type + 1 in byte 1 (0 for none,
    // a negative type).
    static int SendNewIBOpen(int32_t guideType);

    // The hidden flag of the active edition's mall window; true when it
    // does not exist. Invitations ask it whether the mall covers the screen.
    static bool IsHideIBShopDlg();

    // ---- the goods page and the catalogue ----
    const SIBStuffData& GetStuff(int32_t i) const { return m_aStuff[i]; }
    int32_t GetStuffCount() const { return m_nStuffCount; }
    int32_t GetPageCount() const { return m_nPageCount; }
    int32_t GetFirstSelector() const { return m_nFirstSelector; }
    int32_t GetSecondSelector() const { return m_nSecondSelector; }

    int GetShowcaseByIndex(int32_t showcaseId, SIBShowcaseData*& out);
    int GetShelfByIndex(int32_t showcaseId, int32_t shelfIndex, SIBShelfData*& out);
    const std::vector<std::unique_ptr<SIBShowcaseData>>& Showcases() const { return m_vecShowcases; }
    const SIBShelfData& MustBuyList() const { return m_MustBuy; }
    const SIBShelfData& NewGoodsList() const { return m_NewGoods; }
    // The next must-buy entry in rotation, or null.
    const SIBShelfItemData* GetMustBuyItemData();
    void SortStuff(int32_t showcaseId, int32_t shelfIndex, int32_t kind);
    void SortAllShelfStuff(int32_t kind);
    // The first shelf item selling info.unItemID (showcases in order,
    // shelves by index, items in order): showcase, shelf and page -1.
    void GetIBItemShelfInfo(SIBItemPageInfo& info);
    // The goods page of the guide type's first entry found on its shelf:
    // 0, or -1 (info untouched) when none.
    int GetIBItemPageInfo(int32_t guideType, SIBItemPageInfo& info);
    void SetNewIBStuffPageData(int32_t showcaseId, int32_t shelfIndex, int32_t page);
    void ShowNewIBShopDefaultPage();
    void ClearShowcaseTypeData();

    // ---- state ----
    // The key of the current visit (0, 0 outside one): a secret, never logged.
    uint32_t SessionKey[2] = {};
    uint64_t m_qwShowcaseDataVersion = 0;
    uint64_t m_qwBulletinDataVersion = 0;
    SIBCartTempData m_LuckyPrize;
    int32_t bNoLuckyPrize = 1;
    int32_t m_bCartTempLoading = 0;
    int32_t bPrice3Active = 0;
    int32_t m_nSpecialSaleState = 2;
    uint32_t m_adwSpecialSaleValue[3] = {};
    int32_t nGuideType = kDefaultGuideType;
    int32_t bBuyPending = 0;
    int32_t bCartBuyPending = 0;
    int32_t m_bTreeRebuildPending = 0;
    int32_t bDefaultPagePending = 0;
    size_t m_nMustBuyCursor = 0;

    // What the mall asks of higher areas, set by them when the program
    // loads (null: nothing found, nothing done).
    // The item-guide entries (item, showcase, shelf) of a guide type; false
    // when the type has no record.
    struct SGuideGoods {
        uint32_t unItemID = 0;
        int32_t nShowcaseID = -1;
        int32_t nShelfID = -1;
    };
    static inline bool (*s_pfnGuideGoods)(int32_t guideType, std::vector<SGuideGoods>& out) = nullptr;
    // CItemFunctionManager::UpdateIBItemGuideInfo.
    static inline void (*s_pfnUpdateIBItemGuideInfo)() = nullptr;
    // The login client's world ticket (the account token of 28/23).
    static inline void (*s_pfnSetWorldTicket)(const uint8_t token[12]) = nullptr;
    // The gift-mail window opens on an item bought as a gift (item, count,
    // the answer's mail argument).
    static inline void (*s_pfnOpenGiftMail)(uint32_t itemId, uint8_t count, uint8_t mailArg) = nullptr;

private:
    CIBShopManager() = default;

    // The mall window of the active edition, or null.
    static KOrvanIBShopDlg* EditionWindow();
    // Drops a message whose list of n entries of size bytes runs past it.
    static bool ListFits(const char16_t* receiver, uint8_t byCommand, const CMessageReader& message, int32_t n,
                         int32_t size);

    int ShowErrorMsgBase(CMessageReader& message);
    int ShowErrorMsgNew(CMessageReader& message);
    void CloseSession();
    void ApplyClosed(bool newMall);
    // Sub commands both editions handle alike (12, 15, 23, 29, 30, 40): 1
    // when the command is one of them (result in 'rc').
    bool ProcCommon(uint8_t byCommand, CMessageReader& message, bool newMall, int& rc);
    int FillGoodsPage(const char16_t* receiver, uint8_t byCommand, CMessageReader& message, int32_t n,
                      int32_t pageCount, int32_t first, int32_t second, bool firstPage);
    void FillFromGoodsEntry(SIBStuffData& stuff, const SIBGoodsEntry& entry);
    static bool FillItemLook(SIBStuffData& stuff, uint32_t itemId);
    int SetShowcaseTypeData(CMessageReader& message);
    int SetShelfData(CMessageReader& message);
    int SetSpecialSalePage(CMessageReader& message);
    // The special-sale page and the goods page of the region window take the
    // page just received (also an empty one).
    void RefreshSpecialSaleWindow();
    int SetBulletin(CMessageReader& message);
    // The region-4 wallet page takes a balance (the text: string 18102 or 18103).
    static void UpdateWallet(KOrvanIBShopDlg* window, int32_t balance, bool secondText);

    SIBStuffData m_aStuff[kStuffCount];
    int32_t m_nStuffCount = 0;
    int32_t m_nPageCount = 0;
    int32_t m_nFirstSelector = -1;
    int32_t m_nSecondSelector = -1;
    std::vector<std::unique_ptr<SIBShowcaseData>> m_vecShowcases;
    std::vector<std::unique_ptr<SIBShelfItemData>> m_vecOwnedItems;
    SIBShelfData m_MustBuy;
    SIBShelfData m_NewGoods;
};
