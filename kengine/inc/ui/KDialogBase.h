#pragma once
// KDialogBase: the base of every dialog, a window that the window manager
// registers under a 16-bit dialog kind (group << 8 | index), places in a
// layer of one or more layouts, ticks while it is shown and draws.
//
// Built so far: the kind, the home and current layers, show and hide with
// the exclusive check and the layer moves, the tick list, the press that
// brings a dialog to the top of its layer and the "CanMove" mouse move, the
// Escape key, the except list of exclusive dialogs and the modal lock.
// The cached picture and the layout attributes come with the dialog's
// drawing and layout reading.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "ui/KWindowBase.h"

// Show acts ("Act").
enum EShowAct : int32_t {
    eShowAct_Exclusive = 0,
    eShowAct_Top = 1,
    eShowAct_None = 2,
};

class KDialogBase : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KDialogBase)
public:
    static constexpr uint16_t kNoDialogKind = 0xFF00;

    KDialogBase();
    ~KDialogBase() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    void Destroy() override;

    int32_t GetWindowKind() override { return eWindowKind_Dialog; }
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonDBClick(const KPoint& origin, const KPoint& cursor) override { return 0; }
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int OnKey(uint8_t key) override;
    void OnIntoWindow() override;
    int OnShowWindow(int32_t shown) override;
    void ShowWindow(int32_t flags, int32_t arg) override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;

    // ---- dialog operations ----
    virtual uint16_t GetDialogKind() { return kNoDialogKind; }
    virtual void OnOK() {}
    virtual void OnCancel() {}
    virtual void DialogReserved() {}
    // 1: immovable and locked; 0: movable and unlocked. The manager's modal
    // flag follows.
    virtual void DoModel(int32_t modal);
    virtual void UpdateTriggerTip() {}

    int IsExceptDlg(uint16_t kind) const;
    void PushExclusiveExceptDlg(uint16_t kind);
    const KBasicString& GetOnShowSoundString() const { return m_strShowSound; }

    uint8_t m_byHomeLayer = 0;     // the layer it shows in
    uint8_t m_byCurrentLayer = 0;  // the layer whose list holds it now
    int32_t m_bCanMove = 0;        // "CanMove"
    int32_t m_bMoving = 0;
    int32_t m_nNextButtonX = 0;
    int32_t m_nShowAct = eShowAct_Top;  // "Act"
    KVector<uint16_t> m_vecExceptDlg;
    KBasicString m_strShowSound;  // "SystemSound"
};
