#pragma once
// The tips: KTip, the shared tip dialog (kind 0), and KTip2, the second tip
// (kind 1) shown beside it. A tip shows a KFormattedTextData through its
// KTipContentViewer child, sizes itself to the viewer (plus 5 pixels left
// and top, 1 right and bottom), starts at a place chosen by its start mode,
// moves 3 pixels beyond the anchor in its direction and keeps itself on the
// screen (FixPos), flipping past the anchor with a 5-pixel gap where the
// direction allows it, else pushed back to the edge.
//
// KTriggerTipWindow is a layout element that draws nothing: entering it
// asks its parent (the dialog) for the tip of its "ShowIndex" and shows it
// beside it; leaving it hides it.
//
// CTipManager (ui/KWindowManager.h) asks windows for their tips and places
// the pair.
//
// Main thread only.
#include <cstdint>

#include "ui/KDialogBase.h"
#include "ui/KFormattedTextData.h"

class KTipContentViewer;

// Where a tip starts before its direction moves it.
enum ETipStartMode : int32_t {
    eTipStart_Cursor = 0,
    eTipStart_ScreenCentre = 1,
    eTipStart_AnchorCentre = 2,
    eTipStart_CursorColumn = 3,
    eTipStart_Stay = 4,
    eTipStart_LeftOfCursor = 5,
    eTipStart_AnchorPoint = 6,
};

// The direction a tip moves from its start (any other value: none).
enum ETipPlacement : int32_t {
    eTipDir_Up = 0,
    eTipDir_Down = 1,
    eTipDir_Left = 2,
    eTipDir_LeftUp = 3,
    eTipDir_LeftDown = 4,
    eTipDir_Right = 5,
    eTipDir_RightUp = 6,
    eTipDir_RightDown = 7,
};

class KTip : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KTip)
public:
    static constexpr uint16_t kKind = 0;
    static constexpr int32_t kTextWidth = 290;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;
    using KDialogBase::MouseCursorInWindow;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    uint16_t GetDialogKind() override { return kKind; }

    // Copies the data, lays it out and shows the tip; -1 when the viewer
    // refuses the data (the tip is then not shown here).
    int SetTip(const KFormattedTextData* data);
    // The text at 290 pixels in white.
    int SetTip(const KBasicString& text);
    void SetPosition(const KPoint& point, int32_t startMode, int32_t direction, int32_t anchorWidth,
                     int32_t anchorHeight);
    void CaculatePos(const KPoint& point);
    void RecalcSize();
    void SetStartPos(const KPoint& anchor, KPoint& out);
    void FixPos(const KPoint& anchor, int32_t x, int32_t y);
    // Moves the tip exactly there: its own FixPos keeps it on the screen.
    void PlaceAt(int32_t x, int32_t y);

    KTipContentViewer* m_pViewer = nullptr;  // a child
    KFormattedTextData m_TextTip;
    KFormattedTextData m_TipData;
    int32_t m_nStartMode = 0;
    int32_t m_nAnchorWidth = 0;
    int32_t m_nAnchorHeight = 0;
    int32_t m_nDirection = 0;
    int32_t m_bMouseThrough = 1;
    float m_fBackAlpha = 0.9f;

protected:
    void InitTipWindow(const char16_t* framePicture);
};

class KTip2 : public KTip {
    DECLARE_KRUNTIME_CLASS(KTip2)
public:
    static constexpr uint16_t kKind = 1;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KTriggerTipWindow : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KTriggerTipWindow)
public:
    void class_PropertiesSetup() override;
    // "ShowIndex" (a number; anything else keeps 255), then the window's.
    int XMLSetProperties(TiXmlElement* element) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;

    int32_t m_nShowIndex = 255;
};
