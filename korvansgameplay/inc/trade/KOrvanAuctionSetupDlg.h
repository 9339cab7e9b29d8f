#pragma once
// KOrvanAuctionSetupDlg: the auction set-up window (dialog 1285), where the
// player puts one backpack item up (58/8) or an unsold own auction up
// again (58/11): the base and satisfied (buy-out) prices, one of four
// durations (classes 4-7) and the fee, confirmed in a box that carries the
// request's values as they were when OK was pressed.
//
// Children by position: 0 kept by the base, 1 OK, 2 the base price and 3
// the satisfied price (KOrvanPopupEdit), 4 the fee, 5-8 the duration check
// boxes, 9 kept by the base (the slot's place).
//
// Main thread only.
#include <array>
#include <cstdint>

#include "base/OrvansDialogKinds_Trade.h"
#include "trade/AuctionMessages.h"
#include "items/KOrvanInputItemBaseDlg.h"

class KCheckBox;
class KOrvanPopupEdit;

class KOrvanAuctionSetupDlg : public KOrvanInputItemBaseDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanAuctionSetupDlg)
public:
    static constexpr uint16_t kKind = eDialog_AuctionSetupDlg;
    // The duration class of the first check box; the four are 4 to 7.
    static constexpr int32_t kFirstDurationClass = 4;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnOK() override;
    void OnDropped(int32_t slot) override;
    int32_t CheckCorrectItem(SDragData* data) override;
    void ProcessIncorrectItem(SDragData* data) override;
    int32_t TipGenerate(int32_t slot, KFormattedTextData& tip) override;
    void OnDocked() override;
    static KOrvanAuctionSetupDlg* Find();

    // The fee of a base price and a duration class: 1 % (class 4), 2 %, 3 %,
    // else 4 %, rounded down, in 64 bits; never below 1.
    static uint32_t ComputeFee(uint32_t basePrice, int32_t durationClass);
    uint32_t GetFee() const { return ComputeFee(uint32_t(m_nBasePrice), m_nDuration); }
    void OnUpdateBasePrice(int32_t confirmed, int32_t value);
    void OnUpdateSatisfiedPrice(int32_t confirmed, int32_t value);
    // Ticks the box of the class (4-7) and keeps it; a class outside 4-7 is
    // logged and the current one stays ticked.
    void RefreshCheckBox(int32_t durationClass);
    void UpdateRenderString();
    void RefreshButtonState();
    void Reset();
    void SetReAuctionData(uint64_t auctionId, uint32_t basePrice, uint32_t satisfiedPrice,
                          const std::array<uint8_t, SAuctionItemPackHead::kPackBytes>& item);
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    static void MessageDlgCallBack2(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    static void OnBasePricePopupCallBack(void* owner, const void* data, int32_t size);
    static void OnSatisfiedPricePopupCallBack(void* owner, const void* data, int32_t size);

    KOrvanPopupEdit* m_pBasePrice = nullptr;
    KOrvanPopupEdit* m_pSatisfiedPrice = nullptr;
    KCheckBox* m_apCheck[4] = {};
    KWindowBase* m_pFeeLabel = nullptr;
    int32_t m_bReAuction = 0;
    uint64_t m_n64ReAuctionID = 0;
    int32_t m_nBasePrice = 0;
    int32_t m_nSatisfiedPrice = 0;
    int32_t m_nDuration = 1;
    std::array<uint8_t, SAuctionItemPackHead::kPackBytes> m_abyReAuctionItem{};
    KBasicString m_strFee;
    int32_t m_bOpen = 0;

private:
    void SetPriceText(KOrvanPopupEdit* field, uint32_t value);
};
