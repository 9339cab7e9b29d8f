#pragma once
// KOrvanProposDlg: the marriage proposal window (dialog kind 1570).
//
// The least form: the 64-bit target id the context menu stores before it
// shows the window, and the received proposal it shows (SetWasPropos). Its
// OK and Cancel buttons answer through CMarriageManager::C2SOvertureOfMarriageRes.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KOrvanProposDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanProposDlg)
public:
    static constexpr uint16_t kKind = 1570;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    // Shows a received proposal: the proposer, the text and the value.
    void SetWasPropos(const KBasicString& proposer, const KBasicString& text, uint32_t value) {
        m_strProposer = proposer;
        m_strProposal = text;
        m_dwProposalValue = value;
        ++m_nProposals;
    }

    uint64_t m_qwTargetId = 0;
    KBasicString m_strProposer;
    KBasicString m_strProposal;
    uint32_t m_dwProposalValue = 0;
    int32_t m_nProposals = 0;
};
