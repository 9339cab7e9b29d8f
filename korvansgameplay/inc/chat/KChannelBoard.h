#pragma once
// KChannelBoard: one message board of the chat window (KOrvanChannelSetDlg):
// a small dialog holding, by layout position, a read-only rich-text viewer,
// its vertical scroll bar, a mark that blinks while unseen lines wait below
// the view and a button that scrolls to the newest line.
//
// A board keeps showing the newest line while its view is at the bottom;
// scrolled up it stays where it is and the mark blinks (0.6 s half period).
// Its back picture fades between a resting alpha of 220 and 255: +8 per
// drawn frame while the cursor is over the board or its tab, -2 per frame
// back down (the step belongs to the drawing, so it follows the frames
// actually drawn).
//
// Main thread only.
#include <cstdint>

#include "ui/KOrvanTipReferenceData.h"
#include "ui/KDialogBase.h"

class KOrvanRichEditor;
class KScrollBarBase;

class KChannelBoard : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KChannelBoard)
public:
    static constexpr float kBlinkSeconds = 0.6f;
    static constexpr uint8_t kRestAlpha = 220;
    static constexpr uint8_t kFullAlpha = 255;
    static constexpr int32_t kFadeInStep = 8;
    static constexpr int32_t kFadeOutStep = -2;
    static constexpr uint32_t kScrollBottomTip = 14075;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseWheel(int32_t delta) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;
    void OnScrollBarNotify(int32_t position) override;
    void OnScrollBarNotify(int32_t position, KWindowBase* sender) override { OnScrollBarNotify(position); }
    void HideHyperLinkTip() override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;
    // Link clicks of the viewer go on to the chat window.
    int OnCommand(uint32_t command, intptr_t param) override;

    // Appends a line in a colour; the view follows only when it was at the
    // bottom (or not yet full).
    void AddMessage(const KBasicString& text, const KColor& color);
    void ClearMessage();
    // Fits the board to the chat window's height setting d: with H the
    // screen height and F the function bar's, the board is H - F - d - 38
    // high.
    void ChangeHeight(int32_t d);
    void FadeIn();
    void FadeOut();
    void OnScrollBottomCallBack();

    // Whether the view shows the newest line (or the board is not full).
    bool IsAtBottom() const;
    // The scroll bar rule: range = lines - rows shown, position = first
    // shown line, page = lines / 10.
    void ApplyScrollBarRule();
    // A window drawn straight to the screen (a floating or dragged pair)
    // draws its whole subtree: the marks a cache pass left make its
    // children skip themselves.
    static void ClearCachedMarks(KWindowBase* window);

    KOrvanRichEditor* m_pViewer = nullptr;          // child 0
    KScrollBarBase* m_pScrollBar = nullptr;         // child 1
    KWindowBase* m_pScrollBottomButton = nullptr;   // child 3
    KWindowBase* m_pNewMessageMark = nullptr;       // child 2
    float m_fBlinkTimer = kBlinkSeconds;
    int32_t m_bNewMessage = 0;
    KColor m_dwBoardColor{kRestAlpha, 255, 255, 255};  // the alpha byte is the fade level
    int32_t m_nAlphaStep = 0;
    KOrvanTipReferenceData m_TipData;
};
