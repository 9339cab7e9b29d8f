#pragma once
// KOrvanFinanceDlg (dialog 1050): the finance office. It shows the state
// the server last sent (77/11, written by CDomesticAffairsManager) and
// turns one of three buttons (deposit, take out the interest, take out the
// principal; at most one enabled) into one confirmed request 77/12.
//
// Children by position: 0 kept, 1 deposit, 2 take out the interest, 3 take
// out the principal, 4 the close button, 5 the summary text, 6 its scroll
// bar.
//
// Main thread only.
#include <cstdint>

#include "ui/KDialogBase.h"

class KButtonBase;
class KRichEditorBase;
class KScrollBarBase;

// What a finance question is about, as the message box carries it: the
// operation (0 deposit, 1 take out the principal, 2 take out the interest)
// and the calculator's answer (its result word and the amount entered).
struct SFinancePendingOperation {
    uint32_t dwOperation = 0;
    int32_t nResult = 0;
    int32_t nAmount = 0;
};

class KOrvanFinanceDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanFinanceDlg)
public:
    static constexpr uint16_t kKind = 1050;
    static constexpr uint16_t kCalculatorKind = 518;
    static constexpr int64_t kGoldCeiling = 2140000000;
    static constexpr int32_t kAmountSuffix = 6779, kDaySuffix = 6780;
    static constexpr int32_t kCalculatorPrompt = 16224, kDepositQuestion = 84370, kInterestQuestion = 84371;
    static constexpr int32_t kPrincipalQuestion = 84372, kCeilingMessage = 18210;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void OnScrollBarNotify(int32_t position) override;
    void OnCancel() override;
    static KOrvanFinanceDlg* Find();

    void RefreshUI();
    void ClearAllData();
    void UpdateFixRenderString();
    void UpdateRenderString();
    void UpdateBtnState();
    void OnDeposit();
    void OnGetInterest();
    void OnGetPrincipal();
    void OnTakePrincipal(const void* data, int32_t size);
    static void OnCalculatorAnswer(void* owner, const void* data, int32_t size);
    static void OnConfirm(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    // The rate as the summary writes it ("%1.2f%%" of the rate x 100).
    static KBasicString RateText(float rate);
    // The main player's gold (0 without one).
    static int64_t Gold();

    int64_t m_i64Principal = 0;
    KBasicString m_strInterestStart;
    uint16_t m_wDays = 0;
    float m_fInterestRate = 0.0005f;
    int64_t m_i64Interest = 0;
    int64_t m_i64MaxPrincipal = 500000;
    uint16_t m_wPrincipalDays = 0;
    uint32_t m_unPrincipalStartMinute_From20080101 = 0;
    uint32_t m_unInterestStartMinute_From20080101 = 0;
    int32_t m_nPeriod = 0;
    int32_t m_bDataEnable = 0;
    KBasicString m_astrFixed[7];
    SFinancePendingOperation m_Pending;
    int32_t m_nRecordByte5 = 0;
    KWindowBase* m_pFirstChild = nullptr;
    KButtonBase* m_pDepositBtn = nullptr;
    KButtonBase* m_pInterestBtn = nullptr;
    KButtonBase* m_pPrincipalBtn = nullptr;
    KButtonBase* m_pCloseBtn = nullptr;
    KRichEditorBase* m_pSummary = nullptr;
    KScrollBarBase* m_pScroll = nullptr;

private:
    void Ask(const SFinancePendingOperation& pending, const KBasicString& question);
};
