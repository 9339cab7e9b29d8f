#pragma once
// The every-day activity window (2084, ENABLEGAMEACTIVESYSTEM): one line
// (KOneEveryDayActivityInfo) per activity group with a count limit, the
// day's point total and three chests the total trades for (85/2).
//
// Children in layout order: one child not used, the total label, the three
// chest pictures (kinds 0, 1, 2), the three chest buttons (kinds 0, 1, 2).
// A shorter layout leaves the later members empty. The lines are made by
// the window itself, 280 pixels shared among them from y 86.
//
// A chest button enables when the total reaches the chest's points (the
// same test the exchange makes; the server judges the trade). After an
// exchange request all three stay disabled until more than 0.3 s of ticks
// have passed.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Activity.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KItemPicture;
class KLabel;

class KOneEveryDayActivityInfo : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KOneEveryDayActivityInfo)
public:
    static constexpr int32_t kNoIndex = 10, kFontSize = 14;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;

    // -1 for an index above 9 (nothing changes), else 0.
    int SetShowText(int32_t nameStringId, int32_t countLimit, int32_t index);
    // -1 for a negative count; the count is held to the limit.
    int SetNowShowCount(int32_t count);
    // -1 for negative points or a line without its added label.
    int SetNowAddActivityCount(int32_t points);
    void ClearData();
    // The count label's text: "count/limit", or for index 0 (seconds)
    // "mm : ss" from the digits of the minutes and seconds.
    static KBasicString CountText(int32_t index, int32_t count, int32_t limit);

    KLabel* m_pNameLabel = nullptr;
    KLabel* m_pCountLabel = nullptr;
    KLabel* m_pAddLabel = nullptr;
    int32_t m_nIndex = kNoIndex;
    int32_t m_nCountLimit = 0;
    int32_t m_nShowCount = 0;
    int32_t m_nAddPoints = 0;
};

class KOrvanEveryDayActivityDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanEveryDayActivityDlg)
public:
    static constexpr uint16_t kKind = eDialog_EveryDayActivityDlg;
    static constexpr int32_t kChests = 3, kLineTop = 86, kLineSpan = 280;
    static constexpr int32_t kTotalCaptionText = 300;
    // The hold after an exchange request: the single-precision 0.3.
    static constexpr double kDelaySeconds = double(0.3f);

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;

    static KOrvanEveryDayActivityDlg* Find();
    int SetNowTotalActivityCount(int32_t total);
    int SetNowOneActivityInfo(int32_t index, int32_t count);
    int SetNowOneAddActivityNumber(int32_t index, int32_t points);
    KOneEveryDayActivityInfo* GetActivityInfobyOption(int32_t index);
    void UpdataOneButtonState(KButtonBase* button, uint8_t kind);
    void UpdateTotalButtonState();
    int UpdateData();
    void ExchangeChest(uint8_t kind);
    void StartDelayTime();
    void StopDelayTime();
    void ResetData();
    // Fills the lines and the total from the manager's last reply.
    void FillFromState();
    void OnBtnBronzeCallBack() { ExchangeChest(0); }
    void OnBtnSilverCallBack() { ExchangeChest(1); }
    void OnBtnThirdChestCallBack() { ExchangeChest(2); }

    std::vector<KOneEveryDayActivityInfo*> m_vecLines;
    int32_t m_nTotal = 0;
    double m_dDelayTime = 0.0;
    int32_t m_bDelay = 0;
    KBasicString m_strTotalCaption;
    KOrvanTipReferenceData m_TipData;
    KLabel* m_pTotalLabel = nullptr;
    KItemPicture* m_apChestPic[kChests] = {};
    KButtonBase* m_apChestBtn[kChests] = {};
};
