#pragma once
// KTotalMissionTipControlPanel: the frame the tracked missions' tips are
// listed in. At rest only its title strip shows ("<<" and the title); a
// hover of 0.1 s fades it in over 0.4 s with its buttons (recover all,
// reduce all, expand all, close, open, hide) and a grip at the bottom by
// which the player drags its height (at least 26 pixels); over the shown
// grip the cursor is the height cursor (14) with the tip of string 14406.
//
// Children by order: the six buttons, the grip, the remaining-time tip (a
// KMissionTip with "ShowRemainTime", handed to the function bar). Main
// thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KDialogBase.h"

class KMissionTip;

class KTotalMissionTipControlPanel : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KTotalMissionTipControlPanel)
public:
    static constexpr double kFadeSeconds = 0.4;
    static constexpr float kHoverDelay = 0.1f;
    static constexpr int32_t kMinHeight = 26;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The title (the first static text) at its position in its own colour,
    // font size 14.
    void RenderStaticText(const KPoint& origin, int32_t mode, int32_t outline, int32_t fitHeight) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    using KDialogBase::MouseCursorInWindow;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void ShowControlPanel();
    void HideControlPanel();
    void AdjustWidth();
    void RefreshButtonState();
    void RefreshCloseOpenButton();
    // Sets the hovered state (the delay starts at 0.1 s when it turns on).
    void SetTitleHovered(int32_t hovered);
    // Applies a new bottom y while the grip capture is held.
    void ChangeHeight(int32_t bottom);
    // The drag rule: a new bottom from the grab offset and the cursor,
    // raised to the 26-pixel minimum; applied when within the game window.
    void DragGripTo(int32_t cursorY, int32_t gameWindowHeight);
    void StartGripDrag(int32_t cursorY);
    // The grip (shown) under the cursor, with the panel's parent position.
    bool GripUnder(const KPoint& origin, const KPoint& cursor) const;
    // The title strip under the cursor: from the title's x to the right
    // edge, 21 pixels down from the top.
    bool TitleStripUnder(const KPoint& origin, const KPoint& cursor) const;
    // The height-adjusting cursor, on a change only: on sets the viewport's
    // cursor 14, tells the grip the cursor entered and shows the tip of
    // string 14406 (290 wide) at the cursor; off sets cursor 0, ends the
    // adjusting and hides the tip.
    void SetHeightAdjustingCursor(int32_t on);
    static constexpr uint8_t kHeightCursor = 14;
    static constexpr uint32_t kHeightTipString = 14406;

    virtual void OnReduction();
    virtual void OnExpand();
    virtual void OnClose();
    virtual void OnOpen();
    virtual void OnRecover();
    virtual void OnHide();

    KWindowBase* m_pRecoverBtn = nullptr;
    KWindowBase* m_pReductionBtn = nullptr;
    KWindowBase* m_pExpandBtn = nullptr;
    KWindowBase* m_pCloseBtn = nullptr;
    KWindowBase* m_pOpenBtn = nullptr;
    KWindowBase* m_pHideBtn = nullptr;
    KWindowBase* m_pGrip = nullptr;
    KMissionTip* m_pRemainTimeTip = nullptr;

    int32_t m_bClosed = 0;
    int32_t m_bTitleHovered = 0;
    int32_t m_bHeightAdjusting = 0;
    int32_t m_bGripCapture = 0;
    int32_t m_nCursorState = 0;  // the last state given to SetHeightAdjustingCursor
    KBasicString m_strTitle;
    KOrvanTipReferenceData m_TipData;
    int32_t m_nGrabOffset = 0;
    float m_fHoverDelay = 0.0f;
    float m_fTitleWidth = 0.0f;
    int32_t m_nTitleX = 0;
    // The fade level (the window's alpha byte follows it).
    double m_dAlpha = 0.0;

private:
    // The cursor (the input manager's) over the shown grip.
    bool CursorOverGrip();
};
