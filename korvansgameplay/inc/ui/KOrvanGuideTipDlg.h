#pragma once
// KOrvanGuideTipDlg: the guide tips (dialog kind 0x207, one in the main
// layout). A tip raised by the game queues as a blinking icon button at the
// screen's right edge with its text in a bubble for its first 0.8 s less
// than its 3 s show time; queued tips take turns. A click opens the tip
// info window (KTipInfo, the first child) on the tip's help page, tells the
// server the tip was read (40/1, or 40/3 for forced tips) and removes every
// queued tip with the same help string id and forced value.
//
// The queue has no limit. While feature switch 102 (event tips) is on, only
// forced tips (raised by event tips) are queued.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KFormattedTextData.h"

class KButton;
class KCheckBox;
class KOrvanTextImageViewer;

// A queued tip.
struct SGuideTipData {
    int32_t m_nKind = 0;        // what the server records when the tip is read
    int32_t m_nHelpStringID = 0;  // the help page's string id; the tip's identity in the queue
    KBasicString m_strText;     // the bubble's text, the key of the help link
    float m_fShowTime = 3.0f;   // counts down while the tip is first
    int32_t m_bForced = 0;
};

class KTipInfo : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KTipInfo)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnCommand(uint32_t command, intptr_t param) override;

    // Fills the window with the tip's help page and shows it (only forced
    // tips while switch 102 is on).
    void SetTip(int32_t helpStringId, const KBasicString& text, int32_t forced);
    // The help-link button: the region's help window at the kept link.
    void OnLinkToHelpDialg();

    KButton* m_pCloseButton = nullptr;
    KButton* m_pCloseButton2 = nullptr;
    KButton* m_pLinkButton = nullptr;
    KOrvanTextImageViewer* m_pViewer = nullptr;
    KCheckBox* m_pCloseGuideTipBox = nullptr;
    KBasicString m_strHelpLink;

    // The values the close buttons send (their own marks) and the help-link button's.
    static constexpr intptr_t kCloseParam = 1;
    static constexpr intptr_t kCloseParam2 = 2;
    static constexpr intptr_t kLinkParam = 3;
};

class KOrvanGuideTipDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGuideTipDlg)
public:
    static const uint16_t kKind;  // eDialog_GuideTipDlg, defined in its source
    static constexpr float kBlinkTime = 0.6f;
    static constexpr float kShowTime = 3.0f;
    static constexpr float kBubbleTime = 0.8f;  // the bubble shows while more than this is left
    static constexpr int32_t kButtonY = 223;
    static constexpr const char16_t* kTipButtonSound = u"MSYS.124";

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnDirtyNotify() override;
    int OnCommand(uint32_t command, intptr_t param) override;
    using KDialogBase::MouseCursorInWindow;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void PopTip(int32_t kind, int32_t helpStringId, const KBasicString& text, int32_t forced);
    void SetShowGuildTip(int32_t show);
    void CalcAllTipIconPos();
    void RestartShine();

    // A queued tip and its icon (owned by the window as a child).
    struct STipButton {
        KButton* m_pButton = nullptr;
        std::unique_ptr<SGuideTipData> m_pData;
    };
    const SGuideTipData* FirstTip() const { return m_vecTipButtons.empty() ? nullptr : m_vecTipButtons[0].m_pData.get(); }

    KTipInfo* m_pTipInfo = nullptr;
    std::vector<STipButton> m_vecTipButtons;  // the queue; element 0 is on show
    int32_t m_nHighlightAlpha = 0;
    int32_t m_bMouseInside = 0;
    uint8_t m_byBlinkPhase = 1;
    float m_fBlinkCountdown = kBlinkTime;
    KFormattedTextData m_TipText;
    int32_t m_nButtonWidth = 0;
    int32_t m_nButtonHeight = 0;

private:
    STipButton* FindTipButton(const KWindowBase* button);
    intptr_t m_nNextButtonParam = 1;  // each icon sends its own value with its click
};
