#pragma once
// KEdit: the toolkit's single-line text input (layout class "KEdit", window
// kind 3).
//
// Built so far: the least form other widgets call (the combo box's field):
// the line being edited, SetWindowText/GetWindowText and the input lock.
// Typing, history, password and key-pad modes, the code guard and the
// item-link split come with the edit box's own work.
//
// Main thread only.
#include <cstdint>

#include "ui/KWindowBase.h"

class KEdit : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KEdit)
public:
    void class_PropertiesSetup() override;
    void Destroy() override;
    int32_t GetWindowKind() override { return eWindowKind_Edit; }
    int NeedIMEInput() override { return 1; }

    // Replaces the line being edited and puts the cursor at `cursor`
    // (clamped to the text); the owner gets OnEditNotify(0, this).
    virtual void SetWindowText(const KBasicString& text, int32_t cursor);
    void SetWindowText(int32_t number);
    // The line being edited.
    KBasicString GetWindowText();
    // Typing is off while locked.
    void SetLockInput(int32_t lock);
    int32_t IsInputLocked() const { return m_bLockInput; }

    KOwnedPtrVector<KBasicString> m_vecEntries;  // entry 0 is the line being edited
    uint8_t m_byShowEntry = 0;
    uint16_t m_wCursorPos = 0;
    int32_t m_bLockInput = 0;

private:
    KBasicString* EnsureEntry();
};
