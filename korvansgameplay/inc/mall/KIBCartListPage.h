#pragma once
// KIBCartListPage: the cart page of the base mall window (768, child 10):
// up to 24 entries, one per unit bought, all of one money kind, shown in 24
// lines (KIBCartListLine) in three columns of eight, with a count and a sum
// per money kind. Buy sends 28/7 with every entry and empties the cart at
// once, before any answer.
//
// The unit price of an entry: the sale price when it has one, else the
// third price while CIBShopManager::bPrice3Active and the entry's flag are
// set, else the price. Sums never fall below 0. Names wider than 175 pixels
// keep their first 11 characters and "...". Nothing moves the first shown
// entry: 24 lines show every entry, so the scroll bar moves nothing.
//
// A removal index outside the cart is logged and ignored.
//
// Children, by position: 0 buy button (parameter 100); 1-24 the lines; 25
// the scroll bar. A line: 0 icon (never dragged), 1 kept; its layout
// attribute "LineID" is its entry index until the page assigns one.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KFormattedTextData.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KLabel;
class KScrollBarBase;
struct SIBStuffData;

struct SIBCartStuffData {
    KBasicString strPicName;
    KBasicString strName;
    KBasicString strPrice;
    KBasicString strSalePrice;
    KBasicString strPrice3;
    uint32_t unStuffID = 0;
    uint32_t unItemID = 0;
    uint8_t byMoneyKind = 0;
    uint8_t byCategory = 0;
    uint8_t byPageNo = 0;
    uint8_t byIndex = 0;
    uint8_t byBundleCount = 0;
    int32_t bSalePrice = 0;
    int32_t bPrice3 = 0;
    uint16_t wShelfID = 0;

    // The price the sums count and the line shows.
    const KBasicString& UnitPriceText() const;
    int32_t UnitPrice() const { return UnitPriceText().ToInt(); }
};

class KIBCartListLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KIBCartListLine)
public:
    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnCommand(uint32_t command, intptr_t parameter) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    KWindowBase* m_pChild1 = nullptr;
    KWindowBase* m_pIcon = nullptr;
    int32_t m_nIndex = 0;
    uint32_t m_unItemID = 0;
    int32_t m_nMoneyKind = -1;
    KFormattedTextData m_TipData;
    KFormattedTextData m_CompareTipData;
};

class KIBCartListPage : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KIBCartListPage)
public:
    static constexpr int32_t kLines = 24;
    static constexpr int32_t kBuyParam = 100;
    static constexpr int32_t kNameWidth = 175;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void OnScrollBarNotify(int32_t, KWindowBase*) override {}
    int OnCommand(uint32_t command, intptr_t parameter) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    void AddToCart(const SIBStuffData& record);
    void RemoveStuffFromCart(int32_t index);
    void ClearData();
    virtual void RefreshShowLines();
    void RefreshButtonState(int32_t enable);
    virtual void OnBuy();

    int32_t EntryCount() const { return int32_t(m_vecEntries.size()); }
    const SIBCartStuffData& Entry(int32_t i) const { return *m_vecEntries[size_t(i)]; }
    // The (count, sum) pair of a money kind: 0, 1, and every other kind.
    static int32_t PairOf(int32_t moneyKind) { return moneyKind == 0 ? 0 : moneyKind == 1 ? 1 : 2; }

    KIBCartListLine* m_apLine[kLines] = {};
    std::vector<std::unique_ptr<SIBCartStuffData>> m_vecEntries;
    int32_t m_nMoneyKind = -1;
    int32_t m_anTotal[6] = {};
    KBasicString m_astrTotal[6];
    KBasicString m_astrLabel[6];
    KButtonBase* m_pBuyBtn = nullptr;
    KScrollBarBase* m_pScroll = nullptr;
    int32_t m_nFirstShown = 0;

    // Grows with every change of the entries (an open question checks it).
    uint32_t m_nGeneration = 0;

protected:
    // The dialog kind whose effect-UI entries give the buy button's pictures.
    virtual uint32_t EffectKind() const { return 768; }
    // Whether entries keep the goods' shelf.
    virtual bool KeepsShelf() const { return false; }
    virtual const char16_t* PageName() const { return u"KIBCartListPage"; }
    // Whether RenderWindow draws the totals (the region cart's labels show them).
    virtual bool DrawsTotals() const { return true; }
    void UpdateTotalTexts();
};

// KIBCartListPage_CN: the cart page of the region mall window (811). Built
// like the base cart, entries keep the goods' shelf; children 26 and 27 are
// the count and sum labels (UpdateCoinTitle). Buy checks, in this order:
// a purchase already pending (18014), an empty cart (box 29104), the
// backpack window (775) exists, room for every item group (its bundles, in
// stacks for stackable items; box 29103), no other question open; then asks
// 29109 with the cart's count, sum and money kind. Yes sends 28/107 with
// the entries and sets both pending flags; the cart keeps its entries until
// the manager clears it on success.
//
// The question keeps its own copies of the entries and the cart's
// generation: when the cart changed while the question was open, the
// answer sends nothing (logged) and the player presses Buy again. An answer
// other than yes (8) or no (16) is logged and taken as no.
class KIBCartListPage_CN : public KIBCartListPage {
    DECLARE_KRUNTIME_CLASS(KIBCartListPage_CN)
public:
    static constexpr uint16_t kBoxTag = 811;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RefreshShowLines() override;
    void OnBuy() override;
    void UpdateCoinTitle();
    static void MessageDlgCallBack_BuyRightNow(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    // The page of the region mall window, or null (also in the base mall).
    static KIBCartListPage_CN* Find();
    // The main player's free backpack slots (usable minus occupied), or -1
    // without a backpack window (null: no backpack).
    static inline int32_t (*s_pfnFreeBackpackSlots)() = nullptr;
    // 1 when the backpack has room for every item group of the entries.
    int RoomForEntries(bool& unknownItem) const;

    // Game labels (KLabel): SetText lays out the lines they draw.
    KLabel* m_pCountLabel = nullptr;
    KLabel* m_pSumLabel = nullptr;

protected:
    uint32_t EffectKind() const override { return 811; }
    bool KeepsShelf() const override { return true; }
    const char16_t* PageName() const override { return u"KIBCartListPage_CN"; }
    bool DrawsTotals() const override { return false; }
};
