#pragma once
// KOrvanLifeSkillInstanceInputDlg: the life-skill instance ticket dialog
// (dialog kind 272): one slot for a ticket (item class 519 or 524), a
// status text that says whether the ticket can be used and how long it
// stays valid, and OK that starts the instance with the ticket.
//
// Layout children by position: 0 guide window (hidden; clicking it opens
// the item-mall guide 9), 1 first child, 2 third child, 3 OK button, 4
// ticket label, 5 status scroll bar, 6 status text editor, 7 slot anchor.
//
// Main thread only.
#include <cstdint>

#include "items/KOrvanInputItemBaseDlg.h"

class KRichEditorBase;
class KLabel;
class KScrollBarBase;
class KOrvanTriggerTipWindow;

class KOrvanLifeSkillInstanceInputDlg : public KOrvanInputItemBaseDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanLifeSkillInstanceInputDlg)
public:
    static constexpr uint16_t kKind = 272;
    static constexpr int32_t kGuideCommand = 9;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position, KWindowBase* sender) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    uint16_t GetDialogKind() override { return kKind; }
    void OnOK() override;
    void OnCancel() override;
    void UpdateTriggerTip() override;
    void OnDropped(int32_t slot) override;
    using KOrvanInputItemBaseDlg::OnDropped;
    void UpdateItemIcons() override;
    int32_t CheckCorrectItem(SDragData* data) override;
    void UpdateButtonState() override;
    void OnDocked() override;
    // With ENABLEIBITEMGUIDEINFO the tips are QueryTipData_CN's, else the
    // base's slot tips.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    virtual void UpdateTicketStateString();
    // Over a slot (index 0 or more) the slot's item tip; off the slots the
    // guide window's item-mall guide line, else no tip (1).
    int QueryTipData_CN(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                        int32_t index);

    // The remaining-time text of a ticket: 8153, then days (18965), hours
    // (18966) and minutes (18963) as the minutes ask, or 19004 when none.
    static KBasicString RemainTimeText(int32_t remainMinutes);

    KRichEditorBase* m_pStatusEditor = nullptr;
    KLabel* m_pTicketLabel = nullptr;
    KScrollBarBase* m_pStatusScroll = nullptr;
    const SInputItemSlot* m_pSlotRecord = nullptr;
    int32_t m_nWord = 0;
    KOrvanTriggerTipWindow* m_pGuideWindow = nullptr;

private:
    void RefreshScroll();
};
