#pragma once
// KOrvanProposDlg: the marriage proposal window (dialog kind 1570), for
// both ends of a proposal.
//
// Composing (state 0): the player menu stores the other player's id and
// shows the window beside the backpack; two class-116 rings are dropped
// into the slots (their counts lent by the backpack until the window
// hides), a text is written and OK sends the proposal (86/0). Receiving
// (state 1): the marriage manager hands a proposal to SetWasPropos and
// shows the window; OK accepts and cancelling declines, both through
// CMarriageManager::C2SOvertureOfMarriageRes.
//
// Everything is off while ENABLESWEETHEART is off.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KItemPicture;
class KLabel;
class KRichEditorInput;
class KScrollBarBase;
struct SDragData;

class KOrvanProposDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanProposDlg)
public:
    static constexpr uint16_t kKind = 1570;
    static constexpr uint16_t kRingClass = 116;
    // The proposal's text, counted with its terminator.
    static constexpr int32_t kMaxTextUnits = 513;
    // The sub command (high half of a command) of the text input's events:
    // 10 content changed, 11 a key with the first shown row.
    static constexpr uint32_t kRichEditorInputSub = eSubCmd_RichEditorInput;

    struct SRingItem {
        uint8_t byBackpackIndex = 0;
        uint8_t byCount = 0;
        uint32_t unItemID = 0;
    };

    ~KOrvanProposDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;
    int OnCommand(uint32_t command, intptr_t param) override;
    // The ring slots' item tips (index 0 and 1); the tip manager is told the
    // hovered window's dialog.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    int OnMouseWheel(int32_t delta) override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    int AskDragData(int32_t element, SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;

    static KOrvanProposDlg* Find();
    // The texts (run once after creation).
    void Init() override;
    // A received proposal: 0 shown, -1 refused (switch off, the window
    // shown, an unknown ring, an empty name).
    int32_t SetWasPropos(const KBasicString& proposer, const KBasicString& text, uint32_t ringItemId);
    void ShowInit();
    void HideClear();
    void DlgDataClear();
    void UpdateData();
    void OnBtnCheckOK();
    void OnBtnCancel();
    // 0 accepts, -1 refuses.
    int32_t CheckDropDock(const SDragData* data);
    // Sends 86/0 from the text and the rings.
    int SendProposal(const KBasicString& text);

    uint64_t m_qwTargetId = 0;
    int32_t m_nState = 0;
    int32_t m_bAnswered = 0;
    SRingItem m_RingItem[2];
    int32_t m_nRowCount = 0;
    KBasicString m_strText[7];
    KLabel* m_pProposer = nullptr;
    KRichEditorInput* m_pInput = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    KLabel* m_pRingLine = nullptr;
    KItemPicture* m_pRing[2] = {};
    KOrvanTipReferenceData m_TipData;
    KButtonBase* m_pOKButton = nullptr;
    KButtonBase* m_pSecondButton = nullptr;

private:
    int32_t RingSlotUnderCursor() const;
    void ClearRing(int32_t slot);
    void SetCaptions(uint32_t ok, uint32_t second);
};
