#pragma once
// KOrvanAdmissionMarryDlg: the wedding admission window (dialog kind 1571),
// where the player hands in a wedding admission ticket.
//
// Built so far: one ticket slot on the put-an-item-in base, the status text
// of the admission the server reports (UpAdmissionMarryType), the
// double-click that takes the ticket out and the slot-emptied hook. Its
// checks, buttons and server requests come with the marriage windows.
// Its OK does nothing.
//
// Main thread only.
#include <cstdint>

#include "ui/KOrvanInputItemBaseDlg.h"

class KRichEditorBase;

class KOrvanAdmissionMarryDlg : public KOrvanInputItemBaseDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanAdmissionMarryDlg)
public:
    static constexpr uint16_t kKind = 1571;
    static constexpr int32_t kNoAdmission = 5;

    void class_PropertiesSetup() override;
    // The base binding, one slot; the status editor is the first rich
    // editor among the children.
    void InitWindow() override;
    uint16_t GetDialogKind() override { return kKind; }
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnOK() override {}
    void OnDropped(int32_t slot) override;
    using KOrvanInputItemBaseDlg::OnDropped;
    virtual void UpdateTicketStateString();

    // Stores the server's admission state and remaining seconds, then
    // refreshes the status text and the button.
    void UpAdmissionMarryType(int32_t state, int32_t remainSeconds);
    // Empties the status text.
    void ClearAdmissionData();

    KRichEditorBase* m_pStatusEditor = nullptr;
    const SInputItemSlot* m_pSlotRecord = nullptr;
    int32_t m_nAdmissionState = kNoAdmission;
    int32_t m_nRemainSeconds = 0;
};
