#pragma once
// KOrvanAuctionBidDlg: the bid window (dialog 1286). A page hands it the
// auction (SetAuction) and asks for the player's earlier bid (58/14); the
// answer (58/15) shows it as the lock dialog. The player bids or buys out;
// the checks (money, minimum raise, buy-out price, the own-bid limit) come
// first, then a confirmation, then 58/16.
//
// Children by position: 0 spare, 1 buy-out button, 2 bid button, 3 the bid
// price (KOrvanPopupEdit), 4 the item picture, 5 the current price, 6 the
// buy-out price, 7 the earlier bid.
//
// Amounts are read back from the texts the field and labels show (so an
// amount typed into the bid field is the one checked and sent) as unsigned
// 32-bit numbers and compared in 64 bits.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Trade.h"
#include "trade/AuctionHouseManager.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KItemPicture;
class KOrvanPopupEdit;

class KOrvanAuctionBidDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanAuctionBidDlg)
public:
    static constexpr uint16_t kKind = eDialog_AuctionBidDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;
    static KOrvanAuctionBidDlg* Find();

    void SetAuction(SAHMarkedItem record);
    void SetPreBidPrice(uint32_t amount);
    // The minimum raise over the current price: 10, times 10 while the
    // raise x 100 is below the current price.
    int64_t GetMinAddPriceForBid() const;
    void Reset();
    void OnUpdateBidPrice(int32_t confirmed, int32_t value);
    void OnBid();
    void OnDirectBuy();
    static void MessageDlgBidCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    static void MessageDlgDirectBuyCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    static void OnBidPricePopupCallBack(void* owner, const void* data, int32_t size);

    // The numbers the field and labels show (0 for a text that is no number,
    // or a missing child).
    uint32_t BidPrice() const;
    uint32_t CurPrice() const;
    uint32_t BuyOutPrice() const;
    uint32_t EarlierBid() const;

    KWindowBase* m_pSpare = nullptr;
    KButtonBase* m_pBtnBuyOut = nullptr;
    KButtonBase* m_pBtnBid = nullptr;
    KOrvanPopupEdit* m_pBidPrice = nullptr;
    KWindowBase* m_pCurPriceLabel = nullptr;
    KWindowBase* m_pBuyOutLabel = nullptr;
    KWindowBase* m_pEarlierLabel = nullptr;
    KItemPicture* m_pItemPicture = nullptr;
    uint64_t m_n64AuctionID = 0;
    int32_t m_bRaiseRequired = 1;
    KOrvanTipReferenceData m_TipData;

private:
    // The amount as decimal text into the bid field or a label (a label
    // without a text gets one, so that the amount shows and reads back).
    void SetLabel(KWindowBase* label, uint64_t value);
    uint32_t LabelAmount(KWindowBase* label) const;
    // The item table's name for the picture's item id (the confirmations' name).
    KBasicString PictureItemName() const;
    void AnswerBox(int32_t answer, uint8_t buyOut);
};
