#pragma once
// KOrvanEventTipButtonDlg: the event-tip bar (dialog kind 0x81E), low in the
// middle of the screen. Each notice of presentation type 1 waits there as a
// blinking button, the newest on the left, at most four at a time; the
// notices past the fourth wait in the list and move up as buttons are
// clicked. Hovering a button shows the notice's subject; a click opens the
// event-tip window (0x81F) on it, tells the server the tip was read (40/2)
// and removes the button.
//
// The bar keeps pointers into CEventTipManager's records: ForgetEventTips
// drops them all, which the manager asks for before it frees the records.
// The bar takes the mouse only over its shown buttons.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Activity.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

struct SEventTipData;
class KButtonBase;

// One button place of the bar: layout child 0 is its button.
class KSubButtonEventTip : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSubButtonEventTip)
public:
    static constexpr int32_t kBigPicSize = 35;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    // Only a shown place, only outside the bar's cache pass, and only after
    // it was once through a cache pass: the blinking never ends up cached.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // The notice's id, or 0 when the place is empty.
    uint16_t GetKey() const;
    // The button's click: opens the event-tip window on the notice.
    void OnBtnReceive();

    KButtonBase* m_pButton = nullptr;
    const SEventTipData* m_pNotify = nullptr;
    KOrvanTipReferenceData m_TipData;
};

class KOrvanEventTipButtonDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanEventTipButtonDlg)
public:
    static constexpr uint16_t kKind = eDialog_EventTipButtonDlg;
    static constexpr int32_t kPlaces = 4;
    static constexpr uint8_t kNotFound = 255;
    static constexpr float kBlinkTime = 0.8f;
    static constexpr float kSpacing = 1.2f;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // The window's defaults: four empty places, no notices.
    void Init() override;
    void InitWindow() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    using KDialogBase::MouseCursorInWindow;

    static KOrvanEventTipButtonDlg* Find();

    // Mode 0 adds the notice, mode 1 removes it: 1 when the bar changed,
    // else 0 (any other mode 0).
    int32_t UpdateItem(const SEventTipData* tip, int32_t mode);
    // The index of the shown place that holds the id, or kNotFound.
    uint8_t GetIndexByKey(uint16_t id) const;
    // Lines up the shown places from x 3, y 2 by 1.2 widths.
    void AlignmentSubWindow();
    // Empties every place and the list and hides the bar.
    void ForgetEventTips();

    // The blink shared by every bar: 0.8 s, then the buttons flip between
    // their normal and hover pictures.
    static float s_fBlinkTimer;
    static int32_t s_bBlink;

    KSubButtonEventTip* m_pPlaces[kPlaces] = {};
    int32_t m_nShowCount = 0;
    std::vector<const SEventTipData*> m_vecItems;  // every notice not yet received, oldest first
};
