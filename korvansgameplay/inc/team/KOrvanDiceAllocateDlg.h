#pragma once
// KOrvanDiceAllocateDlg: the dice allocation window (dialog kind 809): up
// to two dice offers, each a KSubDiceAlloc row with the item, two roll
// buttons, a cancel button and the time left. A button or the time running
// out sends the answer (93/0, route 3) and removes the row at once, without
// waiting for the server. A single offer sits in the lower of the two
// places. The whole window runs only while ENABLEDICEALLOCATE is on; it
// takes no whole list.
//
// Main thread only.
#include <cstdint>

#include "team/KOrvanBufferDlgBase.h"
#include "base/OrvansDialogKinds_Team_DiceAllocate.h"

class KSubDiceAlloc : public KSubItemBase {
    DECLARE_KRUNTIME_CLASS(KSubDiceAlloc)
public:
    static constexpr float kDefaultSeconds = 60.0f;
    static constexpr uint8_t kFirstRoll = 0;
    static constexpr uint8_t kSecondRoll = 1;
    static constexpr uint8_t kGiveUp = 2;

    KSubDiceAlloc();
    void class_PropertiesSetup() override {}
    void Destroy() override { KWindowBase::Destroy(); }
    // Children: cancel, first roll, second roll, item picture, time bar
    // (whose full time starts at 60 seconds).
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    // Event 9 (the time bar ran out): the cancel answer, the row goes.
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void OnBtnCancel();
    void OnBtnAlloc(uint8_t answer);
    // The state of the three buttons (0 normal, 2 disabled).
    void RefreshButtonState(int32_t state);
    // Hands the window a removal of the row's key with no replacing item.
    void HideUI();
    // The answer of cancel and time-out: 2, or 1 while ENABLEGIVEUPROLLDICE
    // is off.
    static uint8_t GiveUpAnswer();
    // Sends the dice answer for the row's key.
    void SendAnswer(uint8_t answer) const;

    KButtonBase* m_pSecondRollButton = nullptr;
    KButtonBase* m_pCancelButton = nullptr;

private:
    void Answer(KButtonBase* button, uint8_t answer);
};

class KOrvanDiceAllocateDlg : public KOrvanBufferDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanDiceAllocateDlg)
public:
    static constexpr uint16_t kKind = eDialog_DiceAllocateDlg;
    static constexpr int32_t kDiceRows = 2;
    static constexpr int32_t kDiceRowStep = 115;
    static constexpr int32_t kBottomGap = 365;

    void class_PropertiesSetup() override {}
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    uint16_t GetDialogKind() override { return kKind; }
    void UpdateItem(const SItemBufferNotify& notify) override;
    // The dice window takes no whole list.
    void UpdateItemAll(const SItemBufferList&) override {}
    void ClearData() override;
    void AlignmentSubWindow() override;

protected:
    const char16_t* LogName() const override { return u"KOrvanDiceAllocateDlg"; }
};
