#pragma once
// KOrvanPetSoulPactConfirmDlg: the soul-pact confirmation window (dialog
// kind 1057), shown when a contract game ended without a bomb. Its text
// (filled by the soul-pact window) lists what the stops won; yes takes it
// (82/27 operation 13), again plays once more (operation 11), exit gives it
// up (82/38 for the soul-pact window's pet). Escape only hides it: the
// server keeps whatever it holds for the game. It keeps no game state.
//
// Children by position: 0 exit, 1 yes, 2 again, 3 the scroll bar, 4 the
// result text.
//
// Main thread only.
#include <cstdint>

#include "ui/KDialogBase.h"

class KButtonBase;
class KRichEditorBase;
class KScrollBarBase;

class KOrvanPetSoulPactConfirmDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetSoulPactConfirmDlg)
public:
    static constexpr uint16_t kKind = 1057;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position) override;
    using KDialogBase::OnScrollBarNotify;
    void OnCancel() override;

    void OnExit();
    void OnYes();
    void OnAgain();
    // 82/38: give the game's result up for a pet (12 bytes).
    static int C2SGiveUpSoulPact(uint64_t petId);

    KButtonBase* m_pExitBtn = nullptr;
    KButtonBase* m_pYesBtn = nullptr;
    KButtonBase* m_pAgainBtn = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    KRichEditorBase* m_pText = nullptr;
};
