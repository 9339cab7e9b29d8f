#pragma once
// KMultiCareer: the multi-career page of the character window (page id 5,
// its tab shown while ENABLEMULTIPLEJOB is on from level 75), and
// KKeyOfSoulWindow, one of its three keys of soul (careers).
//
// The time bar (10800 s, three hours) must fill before the player may switch
// to another open career; its states: 0 running (yellow), 1 stopped, 2
// running faster (the server's rate, 0xFFEA39FF), 3 full (green). The page
// ticks only while shown and running. A key's switch button asks the server
// for that career (36/4 sub-code 43, 8 bytes) or, for a newly opened key,
// opens the initial-gift window (285) on it; while the player does not stand
// still, or in a map of instance type 1, 7, 8 or 12, it only shows message
// 82621 or 82622.
//
// Keys read only the career records the player holds: a key without one
// answers -1 and keeps what it shows.
//
// Layout children of the page: close button, a kept child, the time bar,
// the state label, a kept child, the explanation editor, its scroll bar,
// the three keys. A key's: switch button, state picture, a kept child, the
// career label.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KScrollBarBase;
struct SMultiJobInfo;

class KKeyOfSoulWindow : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KKeyOfSoulWindow)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // In the cache pass the key's own picture over its own rectangle, then
    // the children.
    void RenderWindow(const KPoint& origin, int32_t mode) override;

    void SetNowMultiJobBtype(int32_t state) {
        if (state >= 0 && state <= 2) m_nRecordState = state;
    }
    int32_t SetStatePicName(int32_t index, const KBasicString& name);
    void SetKeyInfoJob(int32_t level);
    // Applies a shown state (0 current, 1 may switch, 2 not yet, 3 closed,
    // 4 initial): 0, or -1 for a state above 4 or a key without a record.
    int32_t UpdateNowState(int32_t shown);
    void OnBtnSwitchDlg();

    KOrvanTipReferenceData m_TipData;
    int32_t m_nRecordState = 2;
    int32_t m_nKeyIndex = 3;
    int32_t m_nShownState = 4;
    KBasicString m_astrPic[3];
    KButtonBase* m_pSwitchBtn = nullptr;
    KWindowBase* m_pStatePic = nullptr;
    KWindowBase* m_pThird = nullptr;
    KWindowBase* m_pCareerLabel = nullptr;
    KBasicString m_strShownPic;  // the picture of the shown state
};

class KMultiCareer : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KMultiCareer)
public:
    static constexpr float kBarMaximum = 10800.0f;
    static constexpr uint32_t kRunningColour = 0x00FFFFFF, kFasterColour = 0xFFEA39FF, kFullColour = 0x00FF00FF;
    static constexpr int32_t kTextIds[8] = {82627, 82628, 82629, 82630, 82631, 82632, 82614, 82615};

    void class_PropertiesSetup() override;
    void Init() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    // While shown, in the cache pass the page's own picture over its own
    // rectangle, then the children.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // The explanation from the scroll bar's line.
    void OnScrollBarNotify(int32_t position) override;
    using KPropertyPageBase::OnScrollBarNotify;
    // One line down (a negative delta) or up, within the scroll bar's range;
    // nothing while the bar is hidden. Always 1.
    int OnMouseWheel(int32_t delta) override;

    // The number of open keys: the player's records not closed (state 2).
    void UpDataOpenKeyOfSoulCount();
    int32_t UpdateData();
    KBasicString GetCalculateTime() const;
    void SetStateAndTimeBarCount(int32_t state, float rate);
    // 200 when the bar is then full, 0 otherwise, -1 without a bar.
    int32_t SetNowTimerBarCount(double seconds);
    void SetBarTime();
    int32_t SetOpenKeyOfSoul(int32_t key);
    int32_t SetNowKeyOfSoul(int32_t key);
    void UpdateRenderString();
    void OnBtnCloseDlg();
    // The state label's text and the time bar's window (ShowTimeBar), after
    // every change of the bar's values.
    void RefreshStateLabel();
    // The bar's values into its window, when the layout gives a progress
    // bar: the maximum, the count, the state's colour, the fill drawn
    // except while stopped.
    void ShowTimeBar();

    KOrvanTipReferenceData m_TipData;
    int32_t m_nCurrentKey = 3;
    KBasicString m_astrText[8];
    float m_fAccumulator = 0.0f;
    float m_fRate = 1.0f;
    int32_t m_nBarState = 1;
    int32_t m_nOpenKeys = 0;
    KButtonBase* m_pCloseBtn = nullptr;
    KKeyOfSoulWindow* m_apKey[3] = {};
    KWindowBase* m_pEditor = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    KWindowBase* m_pTimeBar = nullptr;
    KWindowBase* m_pStateLabel = nullptr;
    KWindowBase* m_apKept[2] = {};
    // The time bar's own values (its window only shows them).
    float m_fBarValue = 0.0f;
    float m_fBarMax = kBarMaximum;
    uint32_t m_dwBarColour = kRunningColour;
    int32_t m_bBarFill = 1;
};
