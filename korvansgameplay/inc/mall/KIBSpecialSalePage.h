#pragma once
// KIBSpecialSalePage_CN: the special-sale page of the region mall (811,
// child 14): a banner, a countdown of hours, minutes and seconds in seven
// digit pictures, two goods lines and a pager. The sale's state (0 not
// started, 1 running, 2 none), its remaining seconds and its start date
// come with 28/110; the page counts down on the frame time it is ticked
// with and asks the server once (28/109 with 200 as the shelf) when the
// time runs out. A countdown of 1000 hours or more shows 999:59:59.
//
// KIBSpecialSaleLine_CN: one goods line: buying one unit at once, asked in
// question 29102 (its own typed copy of the goods); yes sends 28/107 and
// only then marks the purchase pending; no asks the goods page again; an
// answer other than yes or no is logged and taken as no. The buy button is
// enabled only while the sale runs and stock is left.
//
// Page children: 0 previous, 1 next, 2 the no-countdown window, 3 and 4 the
// lines, 5-11 the digits, 12 the banner. Line children: 0 description, 1 a
// window shown with goods, 2 item picture, 3 the money picture window, 4
// try-on button, 5 buy-now button.
//
// Main thread only.
#include <cstdint>
#include <optional>

#include "core/KBasicString.h"
#include "mall/IBShopManager.h"
#include "ui/KFormattedTextData.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KRichEditorBase;

class KIBSpecialSaleLine_CN : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KIBSpecialSaleLine_CN)
public:
    static constexpr int32_t eParam_TryOn = 0;
    static constexpr int32_t eParam_BuyNow = 1;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnCommand(uint32_t command, intptr_t parameter) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    void SetData(const SIBStuffData& record);
    void RefreshLine(int32_t filled);
    void ClearData();
    void OnTryOn();
    void OnBuyRightNow();
    static void MessageDlgCallBack_BuyRightNow(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    static const std::optional<SIBStuffData>& PendingQuestion() { return s_Question; }

    SIBStuffData m_Record;
    KRichEditorBase* m_pDesc = nullptr;
    KWindowBase* m_pFilledBack = nullptr;
    KWindowBase* m_pIcon = nullptr;
    KWindowBase* m_pMoneyPic = nullptr;
    KButtonBase* m_pTryOnBtn = nullptr;
    KButtonBase* m_pBuyNowBtn = nullptr;
    int32_t m_bFilled = 0;
    // The item tip and the comparison tip (the worn item), as the goods
    // line keeps them.
    KOrvanTipReferenceData m_TipData;
    KOrvanTipReferenceData m_CompareTipData;
    KBasicString m_strRace;
    KBasicString m_strSuffix;
    uint32_t m_dwRaceColor = 255;
    int32_t m_nDescShift = 0;
    KBasicString m_strStock;
    KBasicString m_strStockFormat;
    KBasicString m_strBuyTip;

private:
    static inline std::optional<SIBStuffData> s_Question;
};

class KIBSpecialSalePage_CN : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KIBSpecialSalePage_CN)
public:
    static constexpr int32_t kLines = 2;
    static constexpr int32_t kDigits = 7;
    static constexpr int32_t kSaleShelf = 200;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    void ClearData();
    // The goods of the manager's page with the sale values (countdown
    // seconds, start date, start time).
    void SetData(int32_t showcase, int32_t shelf, const CIBShopManager& page, uint32_t seconds, uint32_t date,
                 uint32_t time);
    void RefreshBanner();
    void InitTimerPic(int32_t show);
    void OnPrePage();
    void OnNextPage();

    // The page of the region mall window, or null.
    static KIBSpecialSalePage_CN* Find();
    // The digit each digit window shows (-1: none yet), hundreds of hours
    // first.
    int32_t DigitShown(int32_t window) const { return m_anDigit[window]; }
    // The countdown as "HHH:MM:SS" from the digits shown.
    KBasicString CountdownText() const;

    KButtonBase* m_pPrevBtn = nullptr;
    KButtonBase* m_pNextBtn = nullptr;
    KWindowBase* m_pNoCountdown = nullptr;
    KIBSpecialSaleLine_CN* m_apLine[kLines] = {};
    KWindowBase* m_apDigit[kDigits] = {};
    KRichEditorBase* m_pBanner = nullptr;
    KBasicString m_astrDigitPic[10];
    // Seconds, kept as doubles so that many small frame times add up exactly enough.
    double m_dCountdown = 0.0;
    double m_dElapsed = 0.0;
    int32_t m_nShownHours = 0;
    int32_t m_nShownMinutes = 0;
    int32_t m_nShownSeconds = 0;
    uint8_t m_byState = 2;
    int32_t m_bCounting = 0;
    uint16_t m_wYear = 0;
    uint8_t m_byMonth = 0;
    uint8_t m_byDay = 0;
    uint8_t m_byHour = 0;
    uint8_t m_byMinute = 0;
    uint8_t m_bySecond = 0;
    int32_t m_nShowcase = 0;
    int32_t m_nShelf = 0;
    int32_t m_nPageCount = 0;
    int32_t m_nPage = 0;
    KBasicString m_strPage;
    KBasicString m_astrText[5];

private:
    void ShowDigit(int32_t window, int32_t digit);
    int32_t m_anDigit[kDigits] = {-1, -1, -1, -1, -1, -1, -1};
};
