#pragma once
// The online reward windows (ENABLEONLINEREWARD): KOrvanOnlineRewardDlg
// (280) for the ordinary online-time prizes and KOrvanOnlineReward_SpecialIPDlg
// (281) for the special set. Each counts down to the current stage's prize
// (67/20, 67/22 set it), shines its button when the prize is ready and
// claims it (67/21, 67/23); its tip lists the stage's items.
//
// Two layouts by ENABLENEWONLINEREWARD: the compact one (on: 87 x 94, the
// count-down as "m:s", two info children with tips of their own) and the
// old one (the layout's size, a status label, "h : m : s").
//
// Children in layout order: info child 1 ("ShowIndex" 10), info child 2
// ("ShowIndex" 11), the reward button, the status label, the count-down
// label. A shorter layout leaves the later members empty.
//
// The special window is the ordinary one with its own prize list, claim,
// button pictures by state (compact layout) and place.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Activity.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KSimpleLabel;
struct SOnlineTimePrize;

class KOrvanOnlineRewardDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanOnlineRewardDlg)
public:
    static constexpr uint16_t kKind = eDialog_OnlineRewardDlg;
    static constexpr double kShineSeconds = 0.7;
    static constexpr int32_t kTipWidth = 290, kInfoTip1 = 10, kInfoTip2 = 11;
    static constexpr int32_t kCountingText = 25082, kReadyText = 25083;
    static constexpr int32_t kNotReadyMessage = 41000, kTipTitleText = 41002, kTipItemsText = 41003,
                             kInfoText1 = 41006, kInfoText2 = 41008;
    enum ERewardState : uint8_t { eReward_CountDown = 1, eReward_Ready = 2, eReward_Finished = 3 };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnShowWindow(int32_t shown) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    static KOrvanOnlineRewardDlg* Find();
    // The server's state of the current stage (67/20).
    virtual void SetRewardArgument(int32_t seconds, uint8_t rowIndex, uint8_t stageIndex, uint8_t state);
    void GetReward();
    void UpdateGetRewardState(uint8_t state);
    void UpdateGetRewardIconShine();
    void RefreshCountDownTime();
    void RefreshRewardString();
    void SetRewardItemName();
    void OnGetReward();
    void UpdateBtnRewardIcon(int32_t stageIndex);

    // The item list of a stage: "name * count" joined by " " (English
    // regions) or "、"; it ends at the first item the item table lacks.
    static KBasicString JoinItemNames(const SOnlineTimePrize& prize, int32_t stageIndex, bool english);
    // The count-down text: compact "m:s" (minutes not wrapped at the hour),
    // old "h : m : s".
    static KBasicString CountDownText(double remain, bool compact);
    // The picture base of a stage: REWARD03-05 for stages 1-3, else 02.
    static KBasicString StagePictureBase(int32_t stageIndex);
    bool Compact() const;

    KOrvanTipReferenceData m_TipData;
    KButtonBase* m_pRewardButton = nullptr;
    KSimpleLabel* m_pRewardLabel = nullptr;
    KSimpleLabel* m_pCountDownLabel = nullptr;
    KBasicString m_strRewardItemNames;
    KBasicString m_strButtonPicture;
    KBasicString m_strShinePicture;
    KWindowBase* m_pInfoChild1 = nullptr;
    KWindowBase* m_pInfoChild2 = nullptr;
    double m_dRemainTime = 0.0;
    double m_dShineTime = 0.0;
    int32_t m_bCountDown = 0;
    int32_t m_bRewardReady = 0;
    int32_t m_bShineOn = 0;
    int32_t m_bActive = 0;
    int32_t m_nPrizeIndex = 0;
    int32_t m_nStageIndex = 0;

protected:
    virtual const SOnlineTimePrize* Prize() const;
    virtual void SendClaim();
    virtual int32_t InfoText1() const { return kInfoText1; }
    // The special window's compact layout turns its button at the end of
    // the count-down.
    virtual void OnCountDownEnd() {}
    void ApplyButtonPictures(const KBasicString& normal, const KBasicString& pressed, const KBasicString& hover,
                             const KBasicString& disabled);
};

class KOrvanOnlineReward_SpecialIPDlg : public KOrvanOnlineRewardDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanOnlineReward_SpecialIPDlg)
public:
    static constexpr uint16_t kKind = eDialog_OnlineReward_SpecialIPDlg;
    static constexpr int32_t kSpecialInfoText1 = 41007;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;

    static KOrvanOnlineReward_SpecialIPDlg* Find();
    void SetRewardArgument(int32_t seconds, uint8_t rowIndex, uint8_t stageIndex, uint8_t state) override;
    void SetBtnRewardIcon(int32_t stageIndex) { UpdateBtnRewardIcon(stageIndex); }
    void SetBtnRewardIconState(uint8_t state);

protected:
    const SOnlineTimePrize* Prize() const override;
    void SendClaim() override;
    int32_t InfoText1() const override { return kSpecialInfoText1; }
    void OnCountDownEnd() override;
};
