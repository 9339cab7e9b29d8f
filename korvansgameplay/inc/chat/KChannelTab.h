#pragma once
// KChannelTab: a tab of the chat window (KOrvanChannelSetDlg). A tab button
// that carries its board (m_pAttachWindow, a KChannelBoard) and its index
// among the window's tabs (the button's "Param", 0..4). A tab can be dragged
// out of the window with its board and dropped anywhere on the screen or
// back on the window; the board travels with it in the drag pass.
//
// Layout keys beyond the tab button's: "SelfAttach" 1 with an
// "AttachWindow" child element whose "Kind" names the board's class (made as
// a sibling of the tab, reading the element's keys), or "SelfAttach" 0 with
// "AttachIndex", the position of an existing sibling.
//
// Main thread only.
#include <cstdint>

#include "ui/KTabButton.h"

class KChannelTab : public KTabButton {
    DECLARE_KRUNTIME_CLASS(KChannelTab)
public:
    static constexpr uint8_t kCurrentAlpha = 200;
    static constexpr uint8_t kOtherAlpha = 100;
    // The board stands 28 to the left of and 18 below its tab.
    static constexpr int32_t kBoardOffsetX = -28;
    static constexpr int32_t kBoardOffsetY = 18;

    void class_PropertiesSetup() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    // The chat window answers (KOrvanChannelSetDlg::AskDragData).
    int AskDragData(int32_t element, SDragData* data) override;

    int32_t TabIndex() const { return m_nParam; }

    KWindowBase* m_pAttachWindow = nullptr;  // the board, a sibling
    int32_t m_bFloating = 0;
    int32_t m_nDropX = 0;
    int32_t m_nDropY = 0;
};
