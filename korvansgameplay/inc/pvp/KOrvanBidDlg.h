#pragma once
// KOrvanBidDlg (dialog 1561): a guild's bid for the right to attack a
// castle. The bid-window data (76/9) give it the war and the closing time;
// the sign-up button opens the amount's calculator (at most the guild's
// funds), the bid button asks (84006) and sends 76/2 with confirmed 0; the
// server's question (result code 39) is answered with the same amount and
// confirmed 1. Result codes 9-12 and the bid's result (76/2) close it.
//
// Children by position: 0 kept, 1 the amount field, 2 the sign-up button,
// 3 the information text, 4 the bid button, 5 kept.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Pvp.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KOrvanPopupEdit;
class KRichEditorBase;

class KOrvanBidDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBidDlg)
public:
    static constexpr uint16_t kKind = eDialog_BidDlg;
    static constexpr uint8_t kNoWar = 255;
    static constexpr uint32_t kCloseTimeText = 84000;  // then 84001-84005, a paragraph each
    static constexpr uint32_t kBidQuestion = 84006, kServerQuestion = 84084;
    static constexpr uint32_t kNoGuild = 3037, kNoFunds = 7201;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;
    static KOrvanBidDlg* Find();

    // The bid-window data: the war, the kept value and the closing time.
    void SetBidWindow(uint8_t serialId, uint32_t value, const KBasicString& closeTime);
    void UpdateBidInfo();
    void OnSignUp();
    void OnBid();
    static void OnEnterBidPrice(void* owner, const void* data, int32_t size);
    static void OnConfirmBid(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    // Result code 39: the server asks again before it takes the bid.
    void AskBidMoney(uint32_t argument);
    static void OnConfirmBidMoney(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    // The amount field's text as a number (0 when empty or not one).
    int32_t Amount() const;
    // The guild's funds as the calculator's maximum: their low 32 bits
    // (0 without guild data).
    static int32_t FundsMaximum();

    uint8_t m_bySerialID = kNoWar;
    uint32_t m_dwValue = 0;
    KBasicString m_strCloseTime;
    KWindowBase* m_pFirstChild = nullptr;
    KOrvanPopupEdit* m_pAmount = nullptr;
    KButtonBase* m_pSignUpBtn = nullptr;
    KRichEditorBase* m_pInfo = nullptr;
    KButtonBase* m_pBidBtn = nullptr;
    KWindowBase* m_pLastChild = nullptr;
};
