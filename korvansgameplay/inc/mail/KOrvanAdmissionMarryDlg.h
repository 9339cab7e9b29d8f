#pragma once
// KOrvanAdmissionMarryDlg: the wedding admission window (dialog kind 1571),
// where the player hands in a wedding admission ticket.
//
// One ticket slot on the put-an-item-in base. Children: 0 the hint (shown
// while the slot is empty), 1 and 2 the base's first and third references,
// 3 OK, 4 the text box's scroll bar, 5 the text box, 6 the slot marker the
// slot icon is placed from. Only items
// of class 519 are taken; each gets a ticket state drawn on the client
// (Platform::Rand() modulo 5): state 0 counts down 100 s, during which OK
// is enabled; below 0 it becomes state 1. OK closes the window and sends
// nothing; closing it ends NPC function 77.
//
// Main thread only.
#include <cstdint>

#include "items/KOrvanInputItemBaseDlg.h"

class KRichEditorBase;
class KScrollBarBase;

class KOrvanAdmissionMarryDlg : public KOrvanInputItemBaseDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanAdmissionMarryDlg)
public:
    static constexpr uint16_t kKind = 1571;
    static constexpr int32_t kNoAdmission = 5;
    static constexpr int32_t kHintChild = 0;
    static constexpr int32_t kOKChild = 3;
    static constexpr int32_t kScrollBarChild = 4;
    static constexpr int32_t kTextBoxChild = 5;
    static constexpr int32_t kSlotMarkerChild = 6;
    static constexpr int32_t kHintCommandValue = 9;

    void class_PropertiesSetup() override;
    // The children by this window's order, then one slot.
    void InitWindow() override;
    uint16_t GetDialogKind() override { return kKind; }
    int OnCommand(uint32_t command, intptr_t param) override;
    int OnShowWindow(int32_t shown) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    void OnCancel() override;
    void OnDropped(int32_t slot) override;
    using KOrvanInputItemBaseDlg::OnDropped;
    int32_t CheckCorrectItem(SDragData* data) override;
    // CheckCorrectItem tells the player itself (wrong class) or nothing
    // (unknown item).
    void ProcessIncorrectItem(SDragData*) override {}
    void UpdateButtonState() override;
    // The tip of the slot whose index the tip manager gives; index -1 (or
    // one past the slot) gives no tip, whatever window is hovered.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void UpdateItemIcons() override;
    // Only this window's own scroll bar moves the text; the notice without
    // its sender moves nothing.
    void OnScrollBarNotify(int32_t position, KWindowBase* sender) override;
    void OnScrollBarNotify(int32_t) override {}
    virtual void UpdateTicketStateString();
    // The hint shows while the slot icon is hidden.
    void UpdateTriggerTip();

    // Stores the ticket state and the count-down (seconds), then refreshes
    // the status text and the button.
    void UpAdmissionMarryType(int32_t state, double countDown);
    // No ticket: a blank text at the top, state 5, OK off.
    void ClearAdmissionData();

    static constexpr uint32_t kTicketClass = 519;
    static constexpr double kCountDown = 100.0;

    KRichEditorBase* m_pStatusEditor = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    KWindowBase* m_pHint = nullptr;
    const SInputItemSlot* m_pSlotRecord = nullptr;
    int32_t m_nAdmissionState = kNoAdmission;
    double m_dCountDown = 0.0;
};
